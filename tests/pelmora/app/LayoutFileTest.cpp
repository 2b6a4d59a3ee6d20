// The shape-code pad's layout file (Qorkbname under the config directory):
// its first line, read only from a regular file and only so far.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "pelmora/app/DesktopPads.h"
#include "pelmora/forms/ZelFrm.h"
#include "tests/support/InChild.h"

namespace korvane::pelmora {
namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class LayoutFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/korvane-layout-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    fs::create_directories(dir_ / "korvane");
    const char* old = std::getenv("XDG_CONFIG_HOME");
    hadOld_ = old != nullptr;
    old_ = old ? old : "";
    setenv("XDG_CONFIG_HOME", dir_.c_str(), 1);
  }
  void TearDown() override {
    if (hadOld_)
      setenv("XDG_CONFIG_HOME", old_.c_str(), 1);
    else
      unsetenv("XDG_CONFIG_HOME");
    fs::remove_all(dir_);
  }
  fs::path File() const { return dir_ / "korvane" / kLayoutFileName; }
  fs::path dir_;
  std::string old_;
  bool hadOld_ = false;
};

TEST_F(LayoutFileTest, TheFirstLineOfARegularFile) {
  EXPECT_EQ(ReadLayoutFile(), std::nullopt) << "no file";
  std::ofstream(File()) << "wubi\nrest\n";
  EXPECT_EQ(ReadLayoutFile(), "wubi");
  std::ofstream(File(), std::ios::trunc) << "";
  EXPECT_EQ(ReadLayoutFile(), "");
}

// A FIFO, a link to an endless device and a long file without a line end:
// the built-in layout at once, and a message.
TEST_F(LayoutFileTest, NoFifoDeviceOrEndlessLineHoldsThePadUp) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;
    const char* said;
  };
  const Case cases[] = {
      {"fifo", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); },
       "is not a regular file"},
      {"link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
       "is not a regular file"},
      {"one long line", [](const fs::path& p) { std::ofstream(p) << std::string(1 << 20, 'x'); },
       "no line end"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(File());
    c.make(File());
    const fs::path said = dir_ / "stderr.txt";
    EXPECT_TRUE(korvane::child::InChild([] { return ReadLayoutFile().has_value() ? 1 : 0; },
                                        said.string()));
    EXPECT_NE(ReadText(said).find(c.said), std::string::npos) << ReadText(said);
  }
}

}  // namespace
}  // namespace korvane::pelmora
