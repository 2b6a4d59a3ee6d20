// quenda3 without an X display: a plain message and exit status 1, no abort.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace korvane {
namespace {

struct Outcome {
  int status = -1;
  std::string err;
};

// Runs quenda3 with DISPLAY set to display, or without it for nullptr.
Outcome RunQuenda3(const char* display) {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    std::string entry(*e);
    if (entry.rfind("DISPLAY=", 0) != 0 && entry.rfind("QT_QPA_PLATFORM=", 0) != 0)
      env.push_back(entry);
  }
  if (display != nullptr) env.push_back(std::string("DISPLAY=") + display);
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

  char errName[] = "/tmp/korvane-nodisplay-XXXXXX";
  int errFd = mkstemp(errName);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, errFd, STDERR_FILENO);
  char* argv[] = {const_cast<char*>(QUENDA3_PROGRAM), nullptr};
  pid_t pid = 0;
  Outcome run;
  if (posix_spawn(&pid, QUENDA3_PROGRAM, &actions, nullptr, argv, envp.data()) == 0)
    waitpid(pid, &run.status, 0);
  posix_spawn_file_actions_destroy(&actions);
  close(errFd);
  std::ifstream in(errName);
  std::stringstream text;
  text << in.rdbuf();
  run.err = text.str();
  unlink(errName);
  return run;
}

TEST(NoDisplay, QuendaSaysSoAndEndsWithStatusOne) {
  struct Case {
    const char* display;
    std::string message;
  } cases[] = {
      {nullptr, "quenda3: DISPLAY is not set; quenda3 needs an X display\n"},
      {"", "quenda3: DISPLAY is not set; quenda3 needs an X display\n"},
      {":64999", "quenda3: cannot open the X display \":64999\"\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.display == nullptr ? "(unset)" : c.display);
    Outcome run = RunQuenda3(c.display);
    ASSERT_TRUE(WIFEXITED(run.status))
        << "ended by signal " << WTERMSIG(run.status) << ": " << run.err;
    EXPECT_EQ(WEXITSTATUS(run.status), 1);
    EXPECT_EQ(run.err, c.message);
  }
}

}  // namespace
}  // namespace korvane
