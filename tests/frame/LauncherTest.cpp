// Starting programs: detached, with an argument list, never through a shell.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/SpawnLauncher.h"

namespace korvane {
namespace {

namespace fs = std::filesystem;

class LauncherTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/korvane-launch-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    oldPath_ = std::getenv("PATH") ? std::getenv("PATH") : "";
  }
  void TearDown() override {
    setenv("PATH", oldPath_.c_str(), 1);
    fs::remove_all(dir_);
  }
  // A program that writes its arguments, one a line, to out.
  fs::path WriteProgram(const fs::path& where, const std::string& name) {
    fs::create_directories(where);
    fs::path program = where / name;
    std::ofstream script(program);
    script << "#!/bin/sh\nPATH=/usr/bin:/bin\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" << (dir_ / "out").string()
           << ".tmp\"\nmv \"" << (dir_ / "out").string() << ".tmp\" \"" << (dir_ / "out").string() << "\"\n";
    script.close();
    chmod(program.c_str(), 0755);
    return program;
  }
  std::string WaitForOutput() {
    for (int i = 0; i < 500; ++i) {
      std::ifstream in(dir_ / "out");
      if (in) {
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return "(no output)";
  }

  fs::path dir_;
  std::string oldPath_;
};

TEST_F(LauncherTest, ArgumentsArriveAsTheyAreWithoutAShell) {
  WriteProgram(dir_ / "bin", "korvane-echo");
  setenv("PATH", (dir_ / "bin").c_str(), 1);
  SpawnLauncher launcher;
  ASSERT_TRUE(launcher.Start("korvane-echo", {"a b", "$(touch pwned); x", "*", ""}));
  EXPECT_EQ(WaitForOutput(), "a b\n$(touch pwned); x\n*\n\n");
  EXPECT_FALSE(fs::exists("pwned"));
}

TEST_F(LauncherTest, AProgramNextToTheCallerIsFoundAfterPath) {
  WriteProgram(dir_ / "beside", "korvane-beside");
  setenv("PATH", "/nonexistent", 1);
  SpawnLauncher launcher({(dir_ / "beside").string()});
  EXPECT_EQ(launcher.Resolve("korvane-beside"), (dir_ / "beside" / "korvane-beside").string());
  ASSERT_TRUE(launcher.Start("korvane-beside", {"x"}));
  EXPECT_EQ(WaitForOutput(), "x\n");
}

TEST_F(LauncherTest, RelativePathEntriesAreNotSearched) {
  WriteProgram(dir_, "korvane-here");
  fs::path previous = fs::current_path();
  fs::current_path(dir_);
  setenv("PATH", ":.:bin", 1);
  SpawnLauncher launcher;
  EXPECT_EQ(launcher.Resolve("korvane-here"), "");
  fs::current_path(previous);
}

TEST_F(LauncherTest, AMissingProgramIsReportedOnce) {
  setenv("PATH", dir_.c_str(), 1);
  SpawnLauncher launcher;
  testing::internal::CaptureStderr();
  EXPECT_FALSE(launcher.Start("korvane-missing", {}));
  EXPECT_FALSE(launcher.Start("korvane-missing", {}));
  EXPECT_FALSE(launcher.Start("korvane-other", {}));
  std::string err = testing::internal::GetCapturedStderr();
  size_t first = err.find("korvane-missing");
  ASSERT_NE(first, std::string::npos);
  EXPECT_EQ(err.find("korvane-missing", first + 1), std::string::npos) << err;
  EXPECT_NE(err.find("korvane-other"), std::string::npos);
}

TEST_F(LauncherTest, NonExecutableFilesAndDirectoriesAreNotPrograms) {
  fs::create_directories(dir_ / "bin" / "korvane-dir");
  std::ofstream(dir_ / "bin" / "korvane-plain") << "#!/bin/sh\n";
  setenv("PATH", (dir_ / "bin").c_str(), 1);
  SpawnLauncher launcher;
  EXPECT_EQ(launcher.Resolve("korvane-dir"), "");
  EXPECT_EQ(launcher.Resolve("korvane-plain"), "");
  EXPECT_EQ(launcher.Resolve(""), "");
}

}  // namespace
}  // namespace korvane
