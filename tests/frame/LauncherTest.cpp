// Starting programs: detached, with an argument list, never through a shell.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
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
    script << "#!/bin/sh\nPATH=/usr/bin:/bin\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \""
           << (dir_ / "out").string() << ".tmp\"\nmv \"" << (dir_ / "out").string() << ".tmp\" \""
           << (dir_ / "out").string() << "\"\n";
    script.close();
    chmod(program.c_str(), 0755);
    return program;
  }
  // Waits for the program's output (a minute at most: it comes within
  // milliseconds on an idle machine).
  std::string WaitForOutput() {
    for (int i = 0; i < 6000; ++i) {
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

TEST_F(LauncherTest, AProgramNextToTheCallerIsFound) {
  WriteProgram(dir_ / "beside", "korvane-beside");
  setenv("PATH", "/nonexistent", 1);
  SpawnLauncher launcher({(dir_ / "beside").string()});
  EXPECT_EQ(launcher.Resolve("korvane-beside"), (dir_ / "beside" / "korvane-beside").string());
  ASSERT_TRUE(launcher.Start("korvane-beside", {"x"}));
  EXPECT_EQ(WaitForOutput(), "x\n");
}

TEST_F(LauncherTest, TheProgramNextToTheCallerWinsOverOneOnPath) {
  WriteProgram(dir_ / "bin", "korvane-both");
  WriteProgram(dir_ / "beside", "korvane-both");
  setenv("PATH", (dir_ / "bin").c_str(), 1);
  SpawnLauncher launcher({(dir_ / "beside").string()});
  EXPECT_EQ(launcher.Resolve("korvane-both"), (dir_ / "beside" / "korvane-both").string());
}

// The started program writes to its own log (or nowhere), never into the
// caller's streams, and holds none of the caller's descriptors.
TEST_F(LauncherTest, TheProgramsOutputGoesToItsLog) {
  fs::create_directories(dir_ / "bin");
  std::ofstream(dir_ / "bin" / "korvane-talk")
      << "#!/bin/sh\necho to-out; echo to-err >&2\nls /proc/self/fd > \"" << (dir_ / "fds").string()
      << "\"\n"
      << "mv \"" << (dir_ / "fds").string() << "\" \"" << (dir_ / "out").string() << "\"\n";
  chmod((dir_ / "bin" / "korvane-talk").c_str(), 0755);
  setenv("PATH", "/usr/bin:/bin", 1);
  int extra = open("/dev/null", O_RDONLY);  // a descriptor the program must not get
  ASSERT_GE(extra, 3);
  for (bool withLog : {true, false}) {
    SCOPED_TRACE(withLog);
    fs::remove(dir_ / "out");
    SpawnLauncher launcher({(dir_ / "bin").string()});
    if (withLog) launcher.SetLogDirectory((dir_ / "logs" / "korvane").string());
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    ASSERT_TRUE(launcher.Start("korvane-talk", {}));
    std::string fds = WaitForOutput();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(fds, "0\n1\n2\n3\n") << "3 is ls's own directory";
    if (withLog) {
      std::ifstream log(dir_ / "logs" / "korvane" / "korvane-talk.log");
      std::stringstream text;
      text << log.rdbuf();
      EXPECT_EQ(text.str(), "to-out\nto-err\n");
    }
  }
  close(extra);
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

// The message says what is wrong with the file that is there.
TEST_F(LauncherTest, TheReasonAProgramCannotStartIsNamed) {
  fs::create_directories(dir_ / "bin" / "korvane-dir");
  std::ofstream(dir_ / "bin" / "korvane-plain") << "#!/bin/sh\n";
  setenv("PATH", (dir_ / "bin").c_str(), 1);
  SpawnLauncher launcher({(dir_ / "beside").string()});
  const std::string bin = (dir_ / "bin").string();
  struct Case {
    std::string program;
    std::string why;
  } cases[] = {
      {"korvane-plain", bin + "/korvane-plain is not executable"},
      {"korvane-dir", bin + "/korvane-dir is a directory"},
      {"korvane-none", "no such program in " + (dir_ / "beside").string() + " or on PATH"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    EXPECT_EQ(launcher.WhyNot(c.program), c.why);
    // Without folders of its own the launcher looks on PATH alone.
    if (c.program == "korvane-none") {
      EXPECT_EQ(SpawnLauncher().WhyNot(c.program), "no such program on PATH");
    }
    testing::internal::CaptureStderr();
    EXPECT_FALSE(launcher.Start(c.program, {}));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "korvane: cannot start " + c.program + ": " + c.why + "\n");
  }
}

// The started program outlives what a terminal does to its caller: the
// hangup (or interrupt) that the terminal or the shell sends to the caller's
// process group does not reach it, because it runs in a group of its own. It
// stays in the caller's session, so it also stays in the caller's scheduling
// group (a session of its own would be an autogroup of its own).
TEST_F(LauncherTest, TheProgramOutlivesTheSignalsToItsCallersGroup) {
  const fs::path fifo = dir_ / "fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  fs::create_directories(dir_ / "bin");
  // Holds the fifo open for reading, tells its process id, group and session,
  // and writes "alive" once a line comes through the fifo.
  std::ofstream(dir_ / "bin" / "korvane-linger")
      << "#!/bin/sh\nPATH=/usr/bin:/bin\nexec 3<>\"" << fifo.string() << "\"\n"
      << "cut -d' ' -f1,5,6 /proc/$$/stat > \"" << (dir_ / "ids.tmp").string() << "\"\n"
      << "mv \"" << (dir_ / "ids.tmp").string() << "\" \"" << (dir_ / "ids").string() << "\"\n"
      << "read line <&3\n"
      << "echo alive > \"" << (dir_ / "out.tmp").string() << "\"\n"
      << "mv \"" << (dir_ / "out.tmp").string() << "\" \"" << (dir_ / "out").string() << "\"\n";
  chmod((dir_ / "bin" / "korvane-linger").c_str(), 0755);

  for (int sig : {SIGHUP, SIGINT}) {
    SCOPED_TRACE(strsignal(sig));
    fs::remove(dir_ / "ids");
    fs::remove(dir_ / "out");
    // The caller: the leader of a session and group of its own, as a shell
    // started by a terminal is.
    pid_t caller = fork();
    ASSERT_GE(caller, 0);
    if (caller == 0) {
      setsid();
      SpawnLauncher launcher({(dir_ / "bin").string()});
      if (!launcher.Start("korvane-linger", {})) _exit(1);
      for (;;) pause();
    }
    long pid = 0, group = 0, session = 0;
    for (int i = 0; i < 6000 && !(std::ifstream(dir_ / "ids") >> pid >> group >> session); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (pid <= 0) {
      kill(caller, SIGKILL);
      waitpid(caller, nullptr, 0);
      FAIL() << "the program did not start";
    }
    EXPECT_EQ(group, pid) << "a process group of its own";
    EXPECT_EQ(session, caller) << "the caller's session";

    ASSERT_EQ(kill(-caller, sig), 0);
    int status = 0;
    ASSERT_EQ(waitpid(caller, &status, 0), caller);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << "the caller got the signal";

    int line = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
    EXPECT_GE(line, 0) << "the program no longer reads its fifo";
    if (line >= 0) {
      EXPECT_EQ(write(line, "go\n", 3), 3);
      close(line);
    }
    EXPECT_EQ(WaitForOutput(), "alive\n");
    kill(static_cast<pid_t>(pid), SIGKILL);
  }
}

}  // namespace
}  // namespace korvane
