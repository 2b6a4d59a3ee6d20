#include "platform/x11/ServerGrab.h"

#include <errno.h>
#include <fcntl.h>
#include <linux/futex.h>
#include <limits.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <new>
#include <string>

#include "platform/SpawnAttributes.h"
#include "platform/x11/GrabWatchShared.h"

extern char** environ;

namespace korvane::keyout {

namespace {

// Grabs held by the program's typing threads, a stop that waits for their
// end, and a stop being taken. Lock-free: the signal handler reads and
// writes them.
std::atomic<int> gGrabs{0};
std::atomic<bool> gStopWaiting{false};
std::atomic<int> gStopping{0};
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free);

// The page shared with the grab watcher (and its descriptor, for a watcher
// started again), and the watcher; none when it could not be started.
GrabWatchShared* gWatch = nullptr;
int gWatchPage = -1;
std::atomic<pid_t> gWatcher{0};
std::string gWatcherPath;

pid_t ThisThread() {
  thread_local const pid_t tid = gettid();
  return tid;
}

// Stops the program as SIGTSTP's default action would, and catches the
// signal again once it goes on. Async-signal-safe.
void StopNow();

void OnTerminalStop(int) {
  const int saved = errno;
  // Said before the grabs are counted: a grab counted after this waits
  // (NoteGrabTaken) until the stop has been taken and the program goes on,
  // so the program never stops between the count and the grab.
  gStopping.fetch_add(1);
  gStopWaiting.store(true);
  // Either this handler or the thread that releases the last grab takes
  // the waiting stop, never both and never neither.
  if (gGrabs.load() == 0 && gStopWaiting.exchange(false)) StopNow();
  gStopping.fetch_sub(1);
  errno = saved;
}

void Catch(void (*handler)(int)) {
  struct sigaction act {};
  act.sa_handler = handler;
  sigemptyset(&act.sa_mask);
  act.sa_flags = SA_RESTART;
  sigaction(SIGTSTP, &act, nullptr);
}

void StopNow() {
  struct sigaction deflt {};
  deflt.sa_handler = SIG_DFL;
  sigemptyset(&deflt.sa_mask);
  sigaction(SIGTSTP, &deflt, nullptr);
  sigset_t tstp, before;
  sigemptyset(&tstp);
  sigaddset(&tstp, SIGTSTP);
  // Within the handler the signal is blocked: let the raised one through.
  pthread_sigmask(SIG_UNBLOCK, &tstp, &before);
  raise(SIGTSTP);
  // Gone on (SIGCONT), or not stopped at all (an orphaned process group).
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  Catch(OnTerminalStop);
}

void OnContinue(int, siginfo_t* info, void*) {
  // Let go on by anyone but the watcher (the user, the shell's fg): the
  // stop the watcher asked for is off.
  if (info != nullptr && info->si_pid == gWatcher.load()) return;
  if (GrabWatchShared* watch = gWatch) watch->stopAfterGrab.store(0);
}

// The watcher beside the program (installed) or, for a program of the build
// tree, the one built there.
std::string WatcherPath() {
  char exe[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (n <= 0) return {};
  exe[n] = '\0';
  std::string dir = exe;
  dir.erase(dir.rfind('/'));
  const std::string candidates[] = {dir + "/korvane-grab-watch",
                                    dir + "/" KORVANE_BIN_TO_LIBRARIES "/korvane-grab-watch"};
  for (const std::string& path : candidates) {
    if (access(path.c_str(), X_OK) == 0) return path;
  }
#ifdef KORVANE_BUILD_TREE
  if (std::strncmp(exe, KORVANE_BUILD_TREE "/", std::strlen(KORVANE_BUILD_TREE) + 1) == 0 &&
      access(KORVANE_GRAB_WATCH_BUILT, X_OK) == 0)
    return KORVANE_GRAB_WATCH_BUILT;
#endif
  return {};
}

void TellWatcherMissing(const std::string& why) {
  std::fprintf(stderr,
               "korvane: %s; a stop (SIGSTOP) that comes while the key output holds the X "
               "server holds the whole display until the program goes on\n",
               why.c_str());
}

// Starts the watcher on the shared page; its process id, 0 when it could
// not be started (the reason is in why).
pid_t SpawnWatcher(std::string& why) {
  // In a process group of its own: a stop sent to the program's group does
  // not reach it.
  const OwnGroupSpawnAttributes attr;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, gWatchPage, kGrabWatchFd);
  posix_spawn_file_actions_addclosefrom_np(&actions, kGrabWatchFd + 1);
  std::string pid = std::to_string(getpid());
  char name[] = "korvane-grab-watch";
  char* argv[] = {name, pid.data(), nullptr};
  pid_t watcher = 0;
  const int error =
      posix_spawn(&watcher, gWatcherPath.c_str(), &actions, attr.get(), argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) {
    why = gWatcherPath + ": " + std::strerror(error);
    return 0;
  }
  return watcher;
}

void StartGrabWatch() {
  gWatcherPath = WatcherPath();
  if (gWatcherPath.empty()) return TellWatcherMissing("korvane-grab-watch is not beside the program");
  int fd = memfd_create("korvane-grab-watch", MFD_CLOEXEC);
  // The watcher's descriptor is made by a dup2 that must clear close-on-exec.
  if (fd == kGrabWatchFd) {
    const int moved = fcntl(fd, F_DUPFD_CLOEXEC, kGrabWatchFd + 1);
    close(fd);
    fd = moved;
  }
  void* page = MAP_FAILED;
  if (fd >= 0 && ftruncate(fd, sizeof(GrabWatchShared)) == 0)
    page = mmap(nullptr, sizeof(GrabWatchShared), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (page == MAP_FAILED) {
    const int error = errno;
    if (fd >= 0) close(fd);
    return TellWatcherMissing(std::string("no memory to share with korvane-grab-watch: ") +
                              std::strerror(error));
  }
  auto* shared = new (page) GrabWatchShared();
  // Kept open: a watcher that ends is started again on the same page.
  gWatchPage = fd;
  std::string why;
  const pid_t watcher = SpawnWatcher(why);
  if (watcher == 0) {
    munmap(page, sizeof(GrabWatchShared));
    close(fd);
    gWatchPage = -1;
    return TellWatcherMissing(why);
  }
  gWatcher.store(watcher);
  gWatch = shared;
  // A continue from anyone else cancels the stop the watcher asked for
  // (unless the program handles SIGCONT itself).
  struct sigaction old {};
  if (sigaction(SIGCONT, nullptr, &old) == 0 && (old.sa_flags & SA_SIGINFO) == 0 &&
      old.sa_handler == SIG_DFL) {
    struct sigaction act {};
    act.sa_sigaction = OnContinue;
    sigemptyset(&act.sa_mask);
    act.sa_flags = SA_SIGINFO | SA_RESTART;
    sigaction(SIGCONT, &act, nullptr);
  }
}

// Before a grab: a watcher that ended (killed, or gone with the thread that
// started it) is started again, one that was stopped is let go on; said once.
void KeepWatcher() {
  const pid_t watcher = gWatcher.load();
  if (gWatch == nullptr || watcher == 0) return;
  static std::mutex mutex;
  std::unique_lock<std::mutex> lock(mutex, std::try_to_lock);
  if (!lock.owns_lock() || gWatcher.load() != watcher) return;
  int status = 0;
  const pid_t changed = waitpid(watcher, &status, WNOHANG | WUNTRACED);
  if (changed == 0) return;
  static bool told = false;
  auto tell = [](const std::string& what) {
    if (told) return;
    told = true;
    std::fprintf(stderr, "korvane: korvane-grab-watch %s\n", what.c_str());
  };
  if (changed == watcher && WIFSTOPPED(status)) {
    kill(watcher, SIGCONT);
    return tell("was stopped; it is let go on");
  }
  // Ended (reaped now, or by someone else already).
  std::string why;
  const pid_t again = SpawnWatcher(why);
  gWatcher.store(again);
  const std::string how = changed == watcher && WIFSIGNALED(status)
                              ? " (signal " + std::to_string(WTERMSIG(status)) + ")"
                          : changed == watcher && WIFEXITED(status)
                              ? " (exit status " + std::to_string(WEXITSTATUS(status)) + ")"
                              : "";
  if (again != 0) return tell("ended" + how + "; it is started again");
  told = false;
  tell("ended" + how + " and cannot be started again");
  TellWatcherMissing(why);
}

}  // namespace

void NoteGrabTaken() {
  KeepWatcher();
  gGrabs.fetch_add(1);
  // A handler on another thread that found no grab is about to stop the
  // program: the grab waits until the program has gone on.
  while (gStopping.load() != 0) sched_yield();
  if (GrabWatchShared* watch = gWatch) {
    watch->holder.store(ThisThread());
    if (watch->grabs.fetch_add(1) == 0) {
      watch->generation.fetch_add(1);
      if (watch->watcherAsleep.load() != 0)
        syscall(SYS_futex, reinterpret_cast<uint32_t*>(&watch->grabs), FUTEX_WAKE, 1, nullptr,
                nullptr, 0);
    }
  }
}

void NoteGrabReleased() {
  if (GrabWatchShared* watch = gWatch) watch->grabs.fetch_sub(1);
  if (gGrabs.fetch_sub(1) != 1) return;
  gStopping.fetch_add(1);
  if (gStopWaiting.exchange(false)) StopNow();
  // The watcher let the program go on from a stop inside the grab: the
  // stop is taken now.
  if (GrabWatchShared* watch = gWatch; watch != nullptr && watch->stopAfterGrab.exchange(0) != 0)
    kill(getpid(), SIGSTOP);
  gStopping.fetch_sub(1);
}

void NoteProgramEnding() {
  if (GrabWatchShared* watch = gWatch) watch->ending.store(1);
}

void HoldStopsWhileGrabbed() {
  static std::once_flag once;
  std::call_once(once, [] {
    StartGrabWatch();
    // A program that ignores the stop, or handles it itself, keeps that.
    struct sigaction old {};
    if (sigaction(SIGTSTP, nullptr, &old) != 0 || (old.sa_flags & SA_SIGINFO) != 0 ||
        old.sa_handler != SIG_DFL)
      return;
    Catch(OnTerminalStop);
  });
}

}  // namespace korvane::keyout
