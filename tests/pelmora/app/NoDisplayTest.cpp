// pelmora without an X display: a plain message and exit status 1, no abort.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace korvane {
namespace {

TEST(PelmoraNoDisplay, SaysItNeedsADisplayAndEndsWithStatusOne) {
  struct Case {
    const char* display;  // nullptr: unset
    std::string message;
  } cases[] = {
      {nullptr, "pelmora: DISPLAY is not set; pelmora needs an X display\n"},
      {"", "pelmora: DISPLAY is not set; pelmora needs an X display\n"},
      {":64999", "pelmora: cannot open the X display \":64999\"\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.display == nullptr ? "(unset)" : c.display);
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
      std::string entry(*e);
      if (entry.rfind("DISPLAY=", 0) != 0 && entry.rfind("QT_QPA_PLATFORM=", 0) != 0)
        env.push_back(entry);
    }
    if (c.display != nullptr) env.push_back(std::string("DISPLAY=") + c.display);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    char errName[] = "/tmp/korvane-pelmora-nodisplay-XXXXXX";
    int errFd = mkstemp(errName);
    ASSERT_GE(errFd, 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, errFd, STDERR_FILENO);
    char* argv[] = {const_cast<char*>(PELMORA_PROGRAM), nullptr};
    pid_t pid = 0;
    int status = -1;
    if (posix_spawn(&pid, PELMORA_PROGRAM, &actions, nullptr, argv, envp.data()) == 0)
      waitpid(pid, &status, 0);
    posix_spawn_file_actions_destroy(&actions);
    close(errFd);
    std::ifstream in(errName);
    std::stringstream err;
    err << in.rdbuf();
    unlink(errName);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status) << ": " << err.str();
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(err.str(), c.message);
  }
}

}  // namespace
}  // namespace korvane
