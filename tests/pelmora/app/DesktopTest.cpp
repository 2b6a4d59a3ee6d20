// The real settings store in the XDG config directory, and the IBus address
// file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <QCoreApplication>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/dbus/DBusInputMethodSwitch.h"
#include "platform/qt/QtSettings.h"
#include "tests/support/InChild.h"

namespace korvane {
namespace {

namespace fs = std::filesystem;

// Puts the settings store through real files, links, FIFOs, devices and folders without write
// permission, and checks both what is left on disk and what is said on stderr. Before a test body
// runs, the fixture points XDG_CONFIG_HOME at a fresh directory, and each QtSettings finds its
// file through that variable, so it must be made after the files are laid out. Cases that could
// block or that change the user run through InChild, with their stderr read back from a file. The
// last tests cover the input-method switch without a framework and the parsing of the IBus
// address.
class QtSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Has to be a writable array: mkdtemp replaces the X's in place, and only afterwards does it
    // hold the directory's name.
    char pattern[] = "/tmp/korvane-settings-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    const char* old = std::getenv("XDG_CONFIG_HOME");
    // The text is copied because the setenv below may invalidate getenv's pointer. An unset
    // variable and an empty one both give "" here, so hadOld_ decides whether TearDown sets or
    // unsets it.
    old_ = old ? old : "";
    hadOld_ = old != nullptr;
    setenv("XDG_CONFIG_HOME", dir_.c_str(), 1);
  }
  void TearDown() override {
    if (hadOld_)
      setenv("XDG_CONFIG_HOME", old_.c_str(), 1);
    else
      unsetenv("XDG_CONFIG_HOME");
    // Symbolic links are removed themselves and not followed, so the links the tests make cannot
    // lead the deletion out of this directory.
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
    // The comma, "?" and "=" all mean something in an INI file or an address; the value has to
    // survive them unchanged.
    settings.Write("Browser", "HomePage", "https://a.example/x?q=1,2");
  }
  // A second object, made after the first is destroyed, shows that the values outlive the store
  // that wrote them.
  QtSettings again("korvane", "Pelmora");
  EXPECT_EQ(again.Read("Settings", "MainLeft"), "-60");
  EXPECT_EQ(again.Read("Browser", "StartAddress"), "");  // present, though empty
  EXPECT_EQ(again.Read("Browser", "HomePage"), "https://a.example/x?q=1,2");
}

TEST_F(QtSettingsTest, AHandWrittenListValueReadsBackAsItsText) {
  fs::create_directories(dir_ / "korvane");
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // store is made.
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
  // Fails for the same cause as the write before it, but under another key; the message still may
  // not come twice.
  settings.Write("Settings", "MainTop", "1");
  std::string err = testing::internal::GetCapturedStderr();
  size_t first = err.find("cannot write");
  ASSERT_NE(first, std::string::npos) << err;
  EXPECT_EQ(err.find("cannot write", first + 1), std::string::npos) << err;
}

using korvane::child::InChild;

// Gives an empty string for a file that cannot be opened, so a search for an expected message in a
// missing file fails the test instead of passing it.
std::string ReadText(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A settings folder that cannot be made: the message names the folder that
// failed and its own cause, not the missing file of a folder that is not
// there. (Run as nobody when the tests run as root, whom permissions do not
// stop.)
TEST_F(QtSettingsTest, AFolderThatCannotBeMadeIsNamedWithItsCause) {
  // mkdtemp makes the directory for its owner alone. Others need to read and enter it, or the
  // child running as another user would be stopped here and not at the folder the case is about.
  fs::permissions(dir_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                            fs::perms::others_read | fs::perms::others_exec);
  fs::create_directories(dir_ / "locked");
  fs::permissions(dir_ / "locked", fs::perms::owner_read | fs::perms::owner_exec |
                                       fs::perms::group_read | fs::perms::group_exec |
                                       fs::perms::others_read | fs::perms::others_exec);
  // "gone" is never made, so the link dangles: the name exists, but there is no folder behind it.
  fs::create_symlink(dir_ / "gone" / "config", dir_ / "dangling");
  struct Case {
    const char* name;
    fs::path configHome;  // XDG_CONFIG_HOME
    fs::path failing;     // the folder the message names
    const char* cause;
  };
  const Case cases[] = {
      {"a folder that may not be written in", dir_ / "locked" / "config",
       dir_ / "locked" / "config", "Permission denied"},
      {"a link to a folder that is not there", dir_ / "dangling", dir_ / "dangling",
       "a symbolic link to a missing folder is in the way"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Overwrites the fixture's value for this case only; TearDown restores from old_, so the loop
    // need not put anything back.
    setenv("XDG_CONFIG_HOME", c.configHome.c_str(), 1);
    const fs::path said = dir_ / "stderr.txt";
    EXPECT_TRUE(child::InChild(
        [] {
          // The group goes first, because after setuid the process may no longer change it. Giving
          // up root cannot be undone, so it is done in the function handed to InChild and not in
          // the test body, which still has to clean up.
          if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) return 2;
          QtSettings settings("korvane", "Pelmora");
          settings.Write("Settings", "MainLeft", "1");
          return 0;
        },
        said));
    const std::string err = ReadText(said);
    // The message holds two paths. In the first case the file is
    // locked/config/korvane/Pelmora.ini, but the folder named is locked/config, the first one on
    // the way that cannot be made.
    EXPECT_NE(err.find("cannot write the settings file " + (c.configHome / "korvane").string() +
                       "/Pelmora.ini: the folder " + c.failing.string() + " cannot be made (" +
                       c.cause + ")"),
              std::string::npos)
        << err;
    EXPECT_EQ(err.find("No such file"), std::string::npos) << err;
  }
}

TEST_F(QtSettingsTest, ALinkToARegularFileIsFollowedAndItsTargetReplacedWhole) {
  fs::create_directories(dir_ / "korvane");
  std::ofstream(dir_ / "real.ini") << "[Settings]\nMainTop=5\n";
  // A relative target is resolved from the link's own folder: korvane/../real.ini is the real.ini
  // written above.
  fs::create_symlink("../real.ini", dir_ / "korvane" / "Pelmora.ini");
  {
    QtSettings settings("korvane", "Pelmora");
    EXPECT_EQ(settings.Read("Settings", "MainTop"), "5");
    settings.Write("Settings", "MainLeft", "7");
  }
  EXPECT_TRUE(fs::is_symlink(dir_ / "korvane" / "Pelmora.ini"));
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir_ / "real.ini")));
  const std::string text = ReadText(dir_ / "real.ini");
  EXPECT_NE(text.find("MainLeft=7"), std::string::npos) << text;
  // MainTop was only in the old file and was never written here, so replacing the file must carry
  // over the keys already there.
  EXPECT_NE(text.find("MainTop=5"), std::string::npos) << text;
  // No temporary file is left beside either.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "korvane"), fs::directory_iterator()), 1);
  // Exactly two entries are expected: the korvane folder and real.ini.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 2);
}

// A FIFO or a device as the settings file, or as the target of its link: the
// program starts at once with the defaults, says so, and leaves the file as
// it is when it writes its settings.
TEST_F(QtSettingsTest, AFifoOrADeviceIsNeitherWaitedForNorReplaced) {
  enum class Kind { Fifo, Device };
  struct Case {
    const char* name;
    Kind kind;
    bool linked;
  };
  const Case cases[] = {{"fifo", Kind::Fifo, false},
                        {"link to a fifo", Kind::Fifo, true},
                        {"device", Kind::Device, false},
                        {"link to a device", Kind::Device, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The previous case's file or link would make mkfifo, mknod or create_symlink fail because the
    // name is taken.
    fs::remove_all(dir_ / "korvane");
    fs::remove_all(dir_ / "special");
    fs::create_directories(dir_ / "korvane");
    // The special file sits either at the settings path itself or beside the folder, with a link
    // at the settings path leading to it.
    const fs::path special = c.linked ? dir_ / "special" : dir_ / "korvane" / "Pelmora.ini";
    int made = c.kind == Kind::Fifo ? mkfifo(special.c_str(), 0600)
                                    : mknod(special.c_str(), S_IFCHR | 0600, makedev(1, 3));
    if (made != 0 && c.kind == Kind::Device) continue;  // only root makes devices
    ASSERT_EQ(made, 0);
    if (c.linked) fs::create_symlink(special, dir_ / "korvane" / "Pelmora.ini");
    const fs::path said = dir_ / "stderr.txt";
    // Opening a FIFO for reading normally waits until someone opens it for writing, so a store
    // that simply opened it would hang the whole test run if it were used in the test body.
    EXPECT_TRUE(InChild(
        [] {
          QtSettings settings("korvane", "Pelmora");
          if (settings.Read("Settings", "MainLeft").has_value()) return 1;
          settings.Write("Settings", "MainLeft", "3");
          return 0;
        },
        said))
        << "the settings file held up the start";
    // symlink_status does not follow links, so a regular file or a link put in place of the FIFO
    // or device would show as a different type.
    const auto status = fs::symlink_status(special);
    EXPECT_EQ(status.type(), c.kind == Kind::Fifo ? fs::file_type::fifo : fs::file_type::character);
    EXPECT_NE(ReadText(said).find("is not a regular file"), std::string::npos) << ReadText(said);
  }
}

TEST_F(QtSettingsTest, AFileOverTheLimitIsNotReadNorReplaced) {
  fs::create_directories(dir_ / "korvane");
  const fs::path file = dir_ / "korvane" / "Pelmora.ini";
  {
    std::ofstream out(file);
    // A valid MainLeft stands at the very top, so the empty result below shows that the start of
    // an oversized file is not used either.
    out << "[Settings]\nMainLeft=9\n[Junk]\n";
    // Each line takes at least 12 bytes, as "k0=xxxxxxxx" and its newline do, so an eighth of the
    // limit in lines makes at least one and a half times the limit.
    for (std::size_t i = 0; i < QtSettings::kSizeLimit / 8; ++i) out << "k" << i << "=xxxxxxxx\n";
  }
  const auto size = fs::file_size(file);
  testing::internal::CaptureStderr();
  QtSettings settings("korvane", "Pelmora");
  EXPECT_FALSE(settings.Read("Settings", "MainLeft").has_value());
  settings.Write("Settings", "MainLeft", "3");
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("is larger than"), std::string::npos) << err;
  // A file rewritten with just the one new setting would be far smaller, so an equal size shows
  // that it was not replaced.
  EXPECT_EQ(fs::file_size(file), size);
}

// Settings that cannot be kept say why, once: a file (or a link's target)
// that is not INI is left as it is, and so is one that the settings would
// push past the limit.
TEST_F(QtSettingsTest, SettingsThatCannotBeKeptSayWhyOnce) {
  struct Case {
    const char* name;
    std::string content;  // of the file, or of the link's target
    bool linked;
    std::string value;  // written under two keys
    const char* reason;
  };
  // The value alone is as long as the limit, so any section header or key name takes the file past
  // it.
  const std::string big(QtSettings::kSizeLimit, 'v');
  // The literal is split after \x7f because E is a hex digit and would otherwise be read as part
  // of the escape.
  static const char kElf[] =
      "\x7f"
      "ELF\x02\x01\x01\0\0\0[\xff\xfe\n";
  // The binary text is built with its length, since it contains zero bytes at which a plain C
  // string would end; the 1 taken off is the literal's own terminator.
  const Case cases[] = {
      {"binary", std::string(kElf, sizeof kElf - 1), false, "1", "is not an INI file"},
      {"text without keys", "this is a letter, not settings\n", false, "1", "is not an INI file"},
      {"link to text without keys", "this is a letter, not settings\n", true, "1",
       "is not an INI file"},
      {"settings past the limit", "[Settings]\nMainTop=5\n", false, big,
       "would be larger than 1048576 bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir_ / "korvane");
    fs::remove_all(dir_ / "target.ini");
    fs::create_directories(dir_ / "korvane");
    const fs::path file = c.linked ? dir_ / "target.ini" : dir_ / "korvane" / "Pelmora.ini";
    std::ofstream(file, std::ios::binary) << c.content;
    if (c.linked) fs::create_symlink(file, dir_ / "korvane" / "Pelmora.ini");
    testing::internal::CaptureStderr();
    {
      // The inner scope destroys the store while stderr is still captured, so anything it says on
      // its way out is counted too.
      QtSettings settings("korvane", "Pelmora");
      settings.Write("Settings", "MainLeft", c.value);
      settings.Write("Settings", "MainTop", c.value);
    }
    const std::string err = testing::internal::GetCapturedStderr();
    // Every line says why: at most one when the file is read, and the
    // failed writes once.
    std::istringstream lines(err);
    // said counts all lines, unwritten those about failed writes, and the difference is what was
    // said on reading. One line of each kind gives 2 and 1 and passes; a second "cannot write"
    // line fails, though two writes were made.
    int said = 0, unwritten = 0;
    for (std::string line; std::getline(lines, line); ++said) {
      EXPECT_NE(line.find(c.reason), std::string::npos) << line;
      if (line.find("cannot write") != std::string::npos) ++unwritten;
    }
    EXPECT_GE(said, 1);
    EXPECT_LE(said - unwritten, 1) << err;
    EXPECT_LE(unwritten, 1) << err;
    // Also in the linked case the message has to name the settings path, not the target that the
    // link leads to.
    EXPECT_NE(err.find((dir_ / "korvane" / "Pelmora.ini").string()), std::string::npos) << err;
    // Compared inside EXPECT_TRUE so that a failure does not print the binary content.
    EXPECT_TRUE(ReadText(file) == c.content) << "the file was changed";
  }
}

TEST_F(QtSettingsTest, WithoutAnInputMethodFrameworkSwitchingDoesNothingAndSaysSoOnce) {
  // No session bus, no IBus address (its file would be under the empty
  // config directory of the fixture).
  setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/korvane-bus", 1);
  unsetenv("IBUS_ADDRESS");
  int argc = 1;
  char name[] = "pelmora_desktop_tests";
  // QCoreApplication keeps referring to argc and argv, so they are locals declared before it and
  // outlive it.
  char* argv[] = {name, nullptr};
  QCoreApplication application(argc, argv);
  // The switch says what it found as it is made.
  testing::internal::CaptureStderr();
  DBusInputMethodSwitch inputMethods;
  EXPECT_EQ(inputMethods.Current(), "");
  EXPECT_FALSE(inputMethods.Activate("pinyin"));
  EXPECT_FALSE(inputMethods.Activate("wubi"));
  EXPECT_FALSE(inputMethods.Activate(""));
  std::string err = testing::internal::GetCapturedStderr();
  size_t first = err.find("no input-method framework");
  ASSERT_NE(first, std::string::npos) << err;
  EXPECT_EQ(err.find("no input-method framework", first + 1), std::string::npos) << err;
  // Besides the single complaint, the output has to give the cause, here the bus socket path that
  // does not exist.
  EXPECT_NE(err.find("the session bus cannot be reached"), std::string::npos) << err;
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
  // In the first case the result begins after the first "=" and runs to the line's end, so the
  // later "=" signs and ",guid=1" stay in it. No such line, an empty text or an indented line
  // gives "".
  for (const Case& c : cases)
    EXPECT_EQ(DBusInputMethodSwitch::IbusAddressFromFile(c.text), c.address) << c.text;
}

}  // namespace
}  // namespace korvane
