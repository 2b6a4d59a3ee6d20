// fcitx5 killed while the input-method switch follows it: its IBus front
// end's address file stays behind, naming the session bus, where nothing
// answers as IBus any more. The switch reports that the framework is now
// none, and no line names IBus.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QStandardPaths>
#include <QString>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/dbus/DBusInputMethodSwitch.h"
#include "tests/platform/dbus/SwitchTestLoop.h"
#include "tests/support/e2e/Fcitx5.h"

namespace korvane {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The IBus address that a file of IBus's address folder names, "" for none.
std::string IbusAddressWritten() {
  const fs::path folder =
      QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation).toStdString() +
      "/ibus/bus";
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    const std::string address = DBusInputMethodSwitch::IbusAddressFromFile(text.str());
    if (!address.empty()) return address;
  }
  return {};
}

TEST(Fcitx5EndE2e, AKilledFcitx5LeavingItsIbusAddressFileIsNoIbus) {
  static int argc = 1;
  static char name[] = "platform_dbus_e2e";
  static char* argv[] = {name, nullptr};
  QCoreApplication application(argc, argv);
  unsetenv("IBUS_ADDRESS");
  e2e::Fcitx5 fcitx5(false);
  if (!fcitx5.problem().empty()) GTEST_SKIP() << fcitx5.problem();
  ASSERT_TRUE(fcitx5.Start()) << fcitx5.problem();
  // Its IBus front end wrote the address file.
  ASSERT_TRUE(LoopUntil([] { return !IbusAddressWritten().empty(); }, 60s))
      << "fcitx5 wrote no IBus address file";
  StderrToFile reported;
  {
    // It finds fcitx5 on the bus as it starts.
    DBusInputMethodSwitch inputMethods;
    fcitx5.Kill();
    EXPECT_FALSE(IbusAddressWritten().empty()) << "the address file went with fcitx5";
    const std::string ended = "the input-method framework is now none (was fcitx5)";
    EXPECT_TRUE(LoopUntil([&] { return reported.Text().find(ended) != std::string::npos; }, 60s))
        << reported.Text();
  }
  EXPECT_EQ(reported.Text().find("IBus"), std::string::npos) << reported.Text();
}

}  // namespace
}  // namespace korvane
