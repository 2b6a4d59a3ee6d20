// Runs a piece of a test in a child process, so that a call that hangs or
// runs away fails the test instead of holding it up.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

namespace korvane::child {

// Runs body in a child process with its stderr in stderrFile; true when the
// child ends with status 0 within the deadline (it is killed otherwise). The
// deadline is far past the milliseconds a body takes, also on a busy
// machine: it catches a body that is held up for good.
inline bool InChild(const std::function<int()>& body, const std::string& stderrFile,
                    std::chrono::milliseconds deadline = std::chrono::seconds(60)) {
  pid_t pid = fork();
  if (pid == 0) {
    int fd = open(stderrFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd >= 0) dup2(fd, 2);
    _exit(body());
  }
  const auto end = std::chrono::steady_clock::now() + deadline;
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > end) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace korvane::child
