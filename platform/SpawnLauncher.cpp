#include "platform/SpawnLauncher.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

extern char** environ;

namespace korvane {

namespace {

bool IsExecutableFile(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

}  // namespace

SpawnLauncher::SpawnLauncher(std::vector<std::string> extraDirs) : extraDirs_(std::move(extraDirs)) {}

std::string SpawnLauncher::ExecutableDir() {
  char buffer[4096];
  ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return {};
  std::string path(buffer, static_cast<size_t>(n));
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string SpawnLauncher::Resolve(const std::string& program) const {
  if (program.empty()) return {};
  if (program.find('/') != std::string::npos) return IsExecutableFile(program) ? program : std::string();
  std::vector<std::string> dirs;
  if (const char* path = std::getenv("PATH")) {
    std::string list(path);
    size_t start = 0;
    for (;;) {
      size_t colon = list.find(':', start);
      std::string dir = list.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
      // Only absolute directories: an empty or relative entry would make the
      // current directory decide which program runs.
      if (!dir.empty() && dir[0] == '/') dirs.push_back(dir);
      if (colon == std::string::npos) break;
      start = colon + 1;
    }
  }
  dirs.insert(dirs.end(), extraDirs_.begin(), extraDirs_.end());
  for (const std::string& dir : dirs) {
    std::string candidate = dir + "/" + program;
    if (IsExecutableFile(candidate)) return candidate;
  }
  return {};
}

void SpawnLauncher::ReportOnce(const std::string& program, const std::string& why) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!reported_.insert(program).second) return;
  std::fprintf(stderr, "korvane: cannot start %s: %s\n", program.c_str(), why.c_str());
}

bool SpawnLauncher::Start(const std::string& program, const std::vector<std::string>& args) {
  std::string path = Resolve(program);
  if (path.empty()) {
    ReportOnce(program, "no such program on PATH" +
                            (extraDirs_.empty() ? std::string() : " or in " + extraDirs_.front()));
    return false;
  }

  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);

  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t none;
  sigset_t all;
  sigemptyset(&none);
  sigfillset(&all);
  // The program starts in a session of its own with the default handling of
  // every signal and none blocked, whatever this process has set up.
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &all);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);

  pid_t pid = 0;
  int error = posix_spawn(&pid, path.c_str(), &actions, &attr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  if (error != 0) {
    ReportOnce(program, std::strerror(error));
    return false;
  }
  // Nothing waits for the program; a thread of its own collects its exit.
  std::thread([pid] {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
}

}  // namespace korvane
