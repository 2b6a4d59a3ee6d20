// The real settings store in the XDG config directory, and the IBus address
// file.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/dbus/DBusInputMethodSwitch.h"
#include "platform/qt/QtSettings.h"

namespace korvane {
namespace {

namespace fs = std::filesystem;

// Runs the settings store against a real INI file in a throwaway directory, and checks how the
// input-method switch answers when it finds no framework and how the IBus address is picked out of
// a file's text. The fixture points XDG_CONFIG_HOME at a fresh directory before a test body runs,
// so a QtSettings has to be made inside the body. TearDown puts the variable back as it was and
// deletes the directory.
class QtSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the X's, so this has to be a writable array, not a
    // pointer to a literal.
    char pattern[] = "/tmp/korvane-settings-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    const char* old = std::getenv("XDG_CONFIG_HOME");
    // Copied before setenv, which may invalidate the pointer from getenv. hadOld_ tells an unset
    // variable from an empty one, as both leave old_ empty.
    old_ = old ? old : "";
    hadOld_ = old != nullptr;
    setenv("XDG_CONFIG_HOME", dir_.c_str(), 1);
  }
  void TearDown() override {
    if (hadOld_)
      setenv("XDG_CONFIG_HOME", old_.c_str(), 1);
    else
      unsetenv("XDG_CONFIG_HOME");
    fs::remove_all(dir_);
  }
  fs::path dir_;
  std::string old_;
  bool hadOld_ = false;
};

TEST_F(QtSettingsTest, ValuesLiveInTheIniFileUnderTheConfigDirectory) {
  {
    QtSettings settings("korvane", "Pelmora");
    EXPECT_EQ(settings.FileName(), (dir_ / "korvane" / "Pelmora.ini").string());
    EXPECT_FALSE(settings.Read("Settings", "MainLeft").has_value());
    settings.Write("Settings", "MainLeft", "-60");
    settings.Write("Browser", "StartAddress", "");
    settings.Write("Browser", "HomePage", "https://a.example/x?q=1,2");
  }
  // The first store is destroyed by now, so the values have to come from what it left behind.
  QtSettings again("korvane", "Pelmora");
  EXPECT_EQ(again.Read("Settings", "MainLeft"), "-60");
  EXPECT_EQ(again.Read("Browser", "StartAddress"), "");  // present, though empty
  EXPECT_EQ(again.Read("Browser", "HomePage"), "https://a.example/x?q=1,2");
}

// Qt's INI format splits an unquoted value at commas, so 1,5 parses as a list of two; the store
// has to give back the text "1,5".
TEST_F(QtSettingsTest, AHandWrittenListValueReadsBackAsItsText) {
  fs::create_directories(dir_ / "korvane");
  std::ofstream(dir_ / "korvane" / "Pelmora.ini") << "[Settings]\nMainLeft=1,5\nMainTop=700\n";
  QtSettings settings("korvane", "Pelmora");
  EXPECT_EQ(settings.Read("Settings", "MainLeft"), "1,5");
  EXPECT_EQ(settings.Read("Settings", "MainTop"), "700");
}

TEST_F(QtSettingsTest, AnUnwritableStoreIsReportedOnce) {
  // A directory where the file should be: not writable, even for root.
  fs::create_directories(dir_ / "korvane" / "Pelmora.ini");
  QtSettings settings("korvane", "Pelmora");
  testing::internal::CaptureStderr();
  settings.Write("Settings", "MainLeft", "1");
  // A different key, so the silence expected here does not depend on repeating the same write.
  settings.Write("Settings", "MainTop", "1");
  std::string err = testing::internal::GetCapturedStderr();
  size_t first = err.find("cannot write");
  ASSERT_NE(first, std::string::npos) << err;
  EXPECT_EQ(err.find("cannot write", first + 1), std::string::npos) << err;
}

TEST_F(QtSettingsTest, WithoutAnInputMethodFrameworkSwitchingDoesNothingAndSaysSoOnce) {
  // No session bus, no IBus address (its file would be under the empty
  // config directory of the fixture).
  setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/korvane-bus", 1);
  unsetenv("IBUS_ADDRESS");
  int argc = 1;
  char name[] = "pelmora_desktop_tests";
  char* argv[] = {name, nullptr};
  QCoreApplication application(argc, argv);
  // Made before the capture starts, so the message counted below has to come from the calls.
  DBusInputMethodSwitch inputMethods;
  testing::internal::CaptureStderr();
  EXPECT_EQ(inputMethods.Current(), "");
  EXPECT_FALSE(inputMethods.Activate("pinyin"));
  EXPECT_FALSE(inputMethods.Activate("wubi"));
  EXPECT_FALSE(inputMethods.Activate(""));
  std::string err = testing::internal::GetCapturedStderr();
  size_t first = err.find("no input-method framework");
  ASSERT_NE(first, std::string::npos) << err;
  EXPECT_EQ(err.find("no input-method framework", first + 1), std::string::npos) << err;
}

TEST(IbusAddress, TheAddressLineOfTheFile) {
  struct Case {
    const char* text;
    const char* address;
  } cases[] = {
      {"# This file is created by ibus-daemon, please do not modify it.\n"
       "IBUS_ADDRESS=unix:abstract=/home/u/.cache/ibus/dbus-X,guid=1\nIBUS_DAEMON_PID=42\n",
       "unix:abstract=/home/u/.cache/ibus/dbus-X,guid=1"},
      {"IBUS_DAEMON_PID=42\n", ""},
      {"", ""},
      {"  IBUS_ADDRESS=unix:path=/x\n", ""},
  };
  // The address runs to the end of its line and keeps its own "=" and ","; an indented
  // IBUS_ADDRESS line does not count.
  for (const Case& c : cases)
    EXPECT_EQ(DBusInputMethodSwitch::IbusAddressFromFile(c.text), c.address) << c.text;
}

}  // namespace
}  // namespace korvane
