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

#include "platform/SpawnAttributes.h"

extern char** environ;

namespace korvane {

namespace {

// What keeps path from being run: "" when it is an executable regular file.
std::string Unrunnable(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return std::strerror(errno);
  if (S_ISDIR(st.st_mode)) return "is a directory";
  if (!S_ISREG(st.st_mode)) return "is not a regular file";
  if (access(path.c_str(), X_OK) != 0) return "is not executable";
  return {};
}

bool Exists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

// Creates dir and its missing parents (mode 0700); true when it is a directory then.
bool MakeDirs(const std::string& dir) {
  if (dir.empty()) return false;
  for (size_t slash = dir.find('/', 1);; slash = dir.find('/', slash + 1)) {
    std::string part = dir.substr(0, slash);
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    if (slash == std::string::npos) break;
  }
  struct stat st;
  return stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

SpawnLauncher::SpawnLauncher(std::vector<std::string> firstDirs)
    : firstDirs_(std::move(firstDirs)) {}

std::string SpawnLauncher::ExecutableDir() {
  char buffer[4096];
  ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return {};
  std::string path(buffer, static_cast<size_t>(n));
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string SpawnLauncher::StateDir() {
  const char* state = std::getenv("XDG_STATE_HOME");
  if (state != nullptr && state[0] == '/') return std::string(state) + "/korvane";
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') return std::string(home) + "/.local/state/korvane";
  return {};
}

std::vector<std::string> SpawnLauncher::SearchDirs() const {
  std::vector<std::string> dirs;
  for (const std::string& dir : firstDirs_) {
    if (!dir.empty()) dirs.push_back(dir);
  }
  if (const char* path = std::getenv("PATH")) {
    std::string list(path);
    size_t start = 0;
    for (;;) {
      size_t colon = list.find(':', start);
      std::string dir =
          list.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
      // Only absolute directories: an empty or relative entry would make the
      // current directory decide which program runs.
      if (!dir.empty() && dir[0] == '/') dirs.push_back(dir);
      if (colon == std::string::npos) break;
      start = colon + 1;
    }
  }
  return dirs;
}

std::string SpawnLauncher::Resolve(const std::string& program) const {
  if (program.empty()) return {};
  if (program.find('/') != std::string::npos)
    return Unrunnable(program).empty() ? program : std::string();
  for (const std::string& dir : SearchDirs()) {
    std::string candidate = dir + "/" + program;
    if (Unrunnable(candidate).empty()) return candidate;
  }
  return {};
}

std::string SpawnLauncher::WhyNot(const std::string& program) const {
  if (program.empty()) return "no program named";
  if (!Resolve(program).empty()) return {};
  if (program.find('/') != std::string::npos) return program + " " + Unrunnable(program);
  // The first file of that name that is there but cannot run says most.
  for (const std::string& dir : SearchDirs()) {
    std::string candidate = dir + "/" + program;
    if (Exists(candidate)) return candidate + " " + Unrunnable(candidate);
  }
  std::string where;
  for (const std::string& dir : firstDirs_) where += dir + " or ";
  return where.empty() ? "no such program on PATH" : "no such program in " + where + "on PATH";
}

int SpawnLauncher::OpenLog(const std::string& program) const {
  if (!logDir_.empty() && MakeDirs(logDir_)) {
    std::string name = program.substr(program.rfind('/') + 1);
    std::string log = logDir_ + "/" + name + ".log";
    int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) return fd;
  }
  return open("/dev/null", O_WRONLY | O_CLOEXEC);
}

void SpawnLauncher::ReportOnce(const std::string& program, const std::string& why) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!reported_.insert(program).second) return;
  std::fprintf(stderr, "korvane: cannot start %s: %s\n", program.c_str(), why.c_str());
}

bool SpawnLauncher::Start(const std::string& program, const std::vector<std::string>& args) {
  std::string path = Resolve(program);
  if (path.empty()) {
    ReportOnce(program, WhyNot(program));
    return false;
  }

  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);

  // The program starts in a process group of its own, in this process's
  // session: a new session is also a scheduling group of its own
  // (autogroup), and beside a busy group some kernels give such a group no
  // CPU for a minute or more (6.18.44's fair scheduler re-places the running
  // group's entity at each change of its weight, so that entity never falls
  // behind the others).
  const OwnGroupSpawnAttributes attr;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  // Its output goes to its log, so it neither writes into this program's
  // streams nor holds a pipe of ours open after this program has ended.
  int log = OpenLog(program);
  if (log >= 0) {
    posix_spawn_file_actions_adddup2(&actions, log, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, log, STDERR_FILENO);
  } else {
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  }
#ifdef __GLIBC__
  // Nor does it inherit any other descriptor of ours (a pipe, the X connection).
  posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
#endif

  pid_t pid = 0;
  int error = posix_spawn(&pid, path.c_str(), &actions, attr.get(), argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (log >= 0) close(log);
  if (error != 0) {
    ReportOnce(program, path + ": " + std::strerror(error));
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
