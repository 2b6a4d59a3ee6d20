// korvane-grab-watch: started by a typing program (its only argument is that
// program's process id), with the page they share on descriptor 3. See
// GrabWatchShared.h. Uses nothing but system calls after its start, so it
// stays small and is never held up by anything of the program's.
#include <errno.h>
#include <fcntl.h>
#include <linux/futex.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/x11/GrabWatchShared.h"
#include "platform/x11/ProcessState.h"

namespace {

using korvane::keyout::GrabWatchShared;

// The state letter of a thread of pid ('T' stopped, 't' stopped by a
// debugger), '?' when it cannot be read.
char StateOf(pid_t pid, pid_t tid) {
  char path[64];
  std::snprintf(path, sizeof path, "/proc/%d/task/%d/stat", static_cast<int>(pid),
                static_cast<int>(tid));
  return korvane::keyout::ProcessState(path);
}

void Sleep(long ns) {
  timespec step{0, ns};
  while (clock_nanosleep(CLOCK_MONOTONIC, 0, &step, &step) == EINTR) {
  }
}

// Sleeps while *word is zero, at most the time given.
void WaitWhileZero(std::atomic<uint32_t>* word, long seconds) {
  timespec limit{seconds, 0};
  syscall(SYS_futex, reinterpret_cast<uint32_t*>(word), FUTEX_WAIT, 0u, &limit, nullptr, 0);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: korvane-grab-watch PID (started by a Korvane typing program)\n");
    return 2;
  }
  char* end = nullptr;
  const long program = std::strtol(argv[1], &end, 10);
  // Ends with the program (the thread that started it), and at once when
  // that has already happened.
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (end == argv[1] || *end != '\0' || program <= 1 || getppid() != program) return 0;
  void* page = mmap(nullptr, sizeof(GrabWatchShared), PROT_READ | PROT_WRITE, MAP_SHARED,
                    korvane::keyout::kGrabWatchFd, 0);
  if (page == MAP_FAILED) {
    std::fprintf(stderr, "korvane-grab-watch: the shared page cannot be mapped: %s\n",
                 std::strerror(errno));
    return 1;
  }
  close(korvane::keyout::kGrabWatchFd);
  // Holds none of the program's streams open from here on.
  const int null = open("/dev/null", O_RDWR | O_CLOEXEC);
  if (null >= 0) {
    dup2(null, STDIN_FILENO);
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    close(null);
  }
  auto* shared = static_cast<GrabWatchShared*>(page);
  const auto pid = static_cast<pid_t>(program);
  uint32_t seen = shared->generation.load();
  for (;;) {
    // The program started by another thread than the one that started this
    // one may outlive that thread: looked at once a second while idle.
    if (getppid() != pid) return 0;
    if (shared->grabs.load() == 0) {
      shared->watcherAsleep.store(1);
      if (shared->grabs.load() == 0) WaitWhileZero(&shared->grabs, 1);
      shared->watcherAsleep.store(0);
      seen = shared->generation.load();
      continue;
    }
    Sleep(korvane::keyout::kGrabWatchTickNs);
    // A grab that began after the last look is left a tick: most end
    // sooner, and their thread is not looked at.
    const uint32_t now = shared->generation.load();
    if (now != seen) {
      seen = now;
      continue;
    }
    if (shared->grabs.load() == 0 || shared->ending.load() != 0) continue;
    const pid_t holder = shared->holder.load();
    if (holder <= 0 || StateOf(pid, holder) != 'T') continue;
    // Stopped inside a grab: the program goes on and stops again once the
    // grab is released. Asked first, then looked again, so that a program
    // the user let go on meanwhile is not stopped again by us.
    shared->stopAfterGrab.store(1);
    if (StateOf(pid, holder) == 'T') {
      kill(pid, SIGCONT);
    } else {
      uint32_t asked = 1;
      shared->stopAfterGrab.compare_exchange_strong(asked, 0);
    }
  }
}
