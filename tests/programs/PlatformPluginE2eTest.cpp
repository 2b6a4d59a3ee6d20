// quenda3 and pelmora asked for a Qt platform that has no plugin, beside a
// working X display: one line on stderr and exit status 1, no abort.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/qt/PlatformPlugin.h"

extern char** environ;

namespace korvane {
namespace {

struct Outcome {
  std::string ended;  // "exit status N", "signal N", or "still running"
  std::string err;
};

// Runs program with args and QT_QPA_PLATFORM set to platform (unset for
// nullptr); a program still running after a minute is killed.
Outcome Start(const char* program, const std::vector<std::string>& args, const char* platform) {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    std::string entry(*e);
    if (entry.rfind("QT_QPA_PLATFORM=", 0) != 0) env.push_back(entry);
  }
  if (platform != nullptr) env.push_back(std::string("QT_QPA_PLATFORM=") + platform);
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<std::string> argStore = {program};
  argStore.insert(argStore.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : argStore) argv.push_back(a.data());
  argv.push_back(nullptr);

  char errName[] = "/tmp/korvane-platform-err-XXXXXX";
  const int errFd = mkstemp(errName);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, errFd, STDERR_FILENO);
  Outcome run{"not started", ""};
  pid_t pid = 0;
  if (posix_spawn(&pid, program, &actions, nullptr, argv.data(), envp.data()) == 0) {
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    pid_t done = 0;
    while ((done = waitpid(pid, &status, WNOHANG)) == 0 &&
           std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (done == 0) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      run.ended = "still running";
    } else if (WIFEXITED(status)) {
      run.ended = "exit status " + std::to_string(WEXITSTATUS(status));
    } else {
      run.ended = "signal " + std::to_string(WTERMSIG(status));
    }
  }
  posix_spawn_file_actions_destroy(&actions);
  close(errFd);
  std::ifstream in(errName);
  std::stringstream text;
  text << in.rdbuf();
  run.err = text.str();
  unlink(errName);
  return run;
}

TEST(PlatformPlugin, AMissingPluginIsOneLineAndStatusOne) {
  ASSERT_NE(std::getenv("DISPLAY"), nullptr);
  struct Case {
    const char* platform;           // QT_QPA_PLATFORM, nullptr: unset
    std::vector<std::string> args;  // Qt's options
    const char* named;              // what the line names
  } cases[] = {
      {"nosuch", {}, "\"nosuch\""},
      {"NoSuch:option=1;alsonot", {}, "\"nosuch\", \"alsonot\""},
      {"xcb", {"-platform", "nosuch"}, "\"nosuch\""},
      {nullptr, {"--platform=nosuch"}, "\"nosuch\""},
  };
  for (const char* program : {QUENDA3_PROGRAM, PELMORA_PROGRAM}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(program) + " " + (c.platform ? c.platform : "(unset)"));
      const Outcome run = Start(program, c.args, c.platform);
      EXPECT_EQ(run.ended, "exit status 1") << run.err;
      const std::string name = std::string(program).substr(std::string(program).rfind('/') + 1);
      EXPECT_EQ(run.err.rfind(name + ": Qt has no platform plugin " + c.named + " (", 0), 0u)
          << run.err;
      EXPECT_NE(run.err.find("xcb"), std::string::npos) << run.err;  // what there is instead
      EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
  }
}

// What the programs look for is what Qt finds: the platform this display
// runs on is there, in whatever spelling Qt accepts.
TEST(PlatformPlugin, ThePlatformsQtHasAreFound) {
  struct Case {
    const char* platform;
    std::vector<std::string> args;
  } cases[] = {
      {"xcb", {}},
      {"XCB:nograb", {}},
      {"nosuch;xcb", {}},
      {"nosuch", {"-platform", "offscreen"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.platform);
    setenv("QT_QPA_PLATFORM", c.platform, 1);
    std::vector<std::string> arguments{"program"};
    arguments.insert(arguments.end(), c.args.begin(), c.args.end());
    EXPECT_EQ(MissingPlatformPlugin(arguments), "");
  }
  unsetenv("QT_QPA_PLATFORM");
}

}  // namespace
}  // namespace korvane
