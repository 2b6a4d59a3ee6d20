// Runs a program to its end for a test: its arguments, this process's
// environment with some entries left out or set, and a deadline after which
// it is killed; what it wrote on stdout and stderr, and how it ended.
#pragma once

#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

extern char** environ;

namespace korvane::program {

struct Environment {
  // Names whose entries are left out.
  std::vector<std::string> removed;
  // Entries set (name, value), in place of any the environment has.
  std::vector<std::pair<std::string, std::string>> set;
};

struct Run {
  enum class End { NotStarted, Exited, Signalled, StillRunning };
  End end = End::NotStarted;
  int exitStatus = -1;  // when it exited
  int signal = 0;       // when a signal ended it
  std::string out, err;

  bool exited() const { return end == End::Exited; }
  // "exit status N", "signal N", "still running" (killed at the deadline)
  // or "not started".
  std::string Ended() const {
    switch (end) {
      case End::Exited:
        return "exit status " + std::to_string(exitStatus);
      case End::Signalled:
        return "signal " + std::to_string(signal);
      case End::StillRunning:
        return "still running";
      case End::NotStarted:
        break;
    }
    return "not started";
  }
};

namespace detail {

inline bool Named(const std::string& entry, const std::string& name) {
  return entry.size() > name.size() && entry.compare(0, name.size(), name) == 0 &&
         entry[name.size()] == '=';
}

// The file's text; the file is removed.
inline std::string TakeFile(const char* path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  unlink(path);
  return text.str();
}

}  // namespace detail

inline Run RunProgram(const std::string& program, const std::vector<std::string>& args,
                      const Environment& environment = {},
                      std::chrono::milliseconds deadline = std::chrono::minutes(1)) {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry(*e);
    bool keep = true;
    for (const std::string& name : environment.removed) keep = keep && !detail::Named(entry, name);
    for (const auto& [name, value] : environment.set) keep = keep && !detail::Named(entry, name);
    if (keep) env.push_back(entry);
  }
  for (const auto& [name, value] : environment.set) env.push_back(name + "=" + value);
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<std::string> argStore = {program};
  argStore.insert(argStore.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : argStore) argv.push_back(a.data());
  argv.push_back(nullptr);

  Run run;
  char outName[] = "/tmp/korvane-run-out-XXXXXX";
  char errName[] = "/tmp/korvane-run-err-XXXXXX";
  const int outFd = mkstemp(outName);
  const int errFd = mkstemp(errName);
  if (outFd < 0 || errFd < 0) {
    run.err = "cannot create the files for the program's output";
    if (outFd >= 0) close(outFd), unlink(outName);
    if (errFd >= 0) close(errFd), unlink(errName);
    return run;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, outFd, STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, errFd, STDERR_FILENO);
  pid_t pid = 0;
  if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) == 0) {
    const auto end = std::chrono::steady_clock::now() + deadline;
    int status = 0;
    pid_t done = 0;
    while ((done = waitpid(pid, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (done == 0) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      run.end = Run::End::StillRunning;
    } else if (done == pid && WIFEXITED(status)) {
      run.end = Run::End::Exited;
      run.exitStatus = WEXITSTATUS(status);
    } else if (done == pid && WIFSIGNALED(status)) {
      run.end = Run::End::Signalled;
      run.signal = WTERMSIG(status);
    }
  }
  posix_spawn_file_actions_destroy(&actions);
  close(outFd);
  close(errFd);
  run.out = detail::TakeFile(outName);
  run.err = detail::TakeFile(errName);
  return run;
}

}  // namespace korvane::program
