#include "platform/x11/SignalRestore.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/x11/ClaimRecords.h"
#include "platform/x11/ProcessState.h"
#include "platform/x11/ServerGrab.h"

extern char** environ;

namespace korvane::keyout {

namespace {

// The live key outputs, read by the fatal signals' handler: a slot is
// filled (its display first) before its owner is stored, and its owner
// cleared before it is used again.
constexpr int kSlots = 8;
constexpr size_t kDisplayLength = 128;
struct Slot {
  std::atomic<unsigned long> owner{0};
  char display[kDisplayLength] = {};
};
Slot gSlots[kSlots];
std::mutex gSlotsMutex;

int gSignalPipe[2] = {-1, -1};
void (*gOrderly)() = nullptr;
std::atomic<int> gFatalSeen{0};

// What the handler needs, made before any signal comes: the program's own
// file, and room for the restorer's environment.
char gExe[PATH_MAX] = {};
constexpr size_t kEnvironmentEntries = 1024;
char* gEnvironment[kEnvironmentEntries + 2] = {};
char gOrders[sizeof kRestorerVariable + kSlots * (kDisplayLength + 20) + 64] = {};

constexpr int kOrderlySignals[] = {SIGQUIT, SIGTERM, SIGINT,  SIGHUP,  SIGUSR1,
                                   SIGUSR2, SIGALRM, SIGXCPU, SIGXFSZ, SIGPIPE};
constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS, SIGABRT};

// Async-signal-safe text building: append s at *at within end.
void Append(char*& at, char* end, const char* s) {
  while (*s != '\0' && at < end) *at++ = *s++;
}

void AppendHex(char*& at, char* end, unsigned long value) {
  char digits[2 * sizeof value];
  int n = 0;
  do {
    digits[n++] = "0123456789abcdef"[value & 0xF];
    value >>= 4;
  } while (value != 0);
  while (n > 0 && at < end) *at++ = digits[--n];
}

// Runs the restorer and waits for it; async-signal-safe throughout.
void RunRestorer(int sig) {
  char* at = gOrders;
  char* end = gOrders + sizeof gOrders - 1;
  Append(at, end, kRestorerVariable);
  Append(at, end, "=");
  AppendHex(at, end, static_cast<unsigned long>(getpid()));
  Append(at, end, ":");
  AppendHex(at, end, static_cast<unsigned long>(sig));
  Append(at, end, ";");
  bool any = false;
  for (Slot& slot : gSlots) {
    const unsigned long owner = slot.owner.load(std::memory_order_acquire);
    if (owner == 0) continue;
    Append(at, end, slot.display);
    Append(at, end, "|");
    AppendHex(at, end, owner);
    Append(at, end, ";");
    any = true;
  }
  *at = '\0';
  if (!any || gExe[0] == '\0') return;
  size_t n = 0;
  for (char** e = environ; e != nullptr && *e != nullptr && n < kEnvironmentEntries; ++e) {
    if (std::strncmp(*e, kRestorerVariable, std::strlen(kRestorerVariable)) != 0)
      gEnvironment[n++] = *e;
  }
  gEnvironment[n++] = gOrders;
  gEnvironment[n] = nullptr;
  char name[] = "korvane-keymap-restore";
  char* argv[] = {name, nullptr};
  const pid_t child = _Fork();
  if (child == 0) {
    execve(gExe, argv, gEnvironment);
    _exit(127);
  }
  if (child < 0) return;
  // The restorer ends the program itself (see RestoreAsAsked); this wait
  // ends only when it could not.
  int status = 0;
  const timespec step{0, 10 * 1000 * 1000};
  for (long waited = 0; waited < kRestorerWait.count(); waited += 10) {
    const pid_t done = waitpid(child, &status, WNOHANG);
    if (done == child || (done < 0 && errno != EINTR)) break;
    nanosleep(&step, nullptr);
  }
}

void OnFatalSignal(int sig, siginfo_t*, void*) {
  if (gFatalSeen.exchange(1) != 0) {
    // Another thread's fault while the restorer runs: the first one ends
    // the program.
    for (;;) pause();
  }
  signal(sig, SIG_DFL);
  NoteProgramEnding();
  RunRestorer(sig);
  raise(sig);
}

void OnOrderlySignal(int sig, siginfo_t* info, void*) {
  // A write of our own to a connection closed at the other end: it fails
  // with EPIPE, which its caller handles.
  if (sig == SIGPIPE && info != nullptr && info->si_pid == getpid()) return;
  const int saved = errno;
  const unsigned char b = static_cast<unsigned char>(sig);
  [[maybe_unused]] ssize_t n = write(gSignalPipe[1], &b, 1);
  errno = saved;
}

void WatchSignals() {
  for (;;) {
    unsigned char b = 0;
    ssize_t n = read(gSignalPipe[0], &b, 1);
    if (n == 1) {
      if (gOrderly != nullptr) gOrderly();
      signal(b, SIG_DFL);
      raise(b);
    } else if (n < 0 && errno != EINTR) {
      return;
    }
  }
}

// Catches sig when it still has its default action.
bool Catch(int sig, void (*handler)(int, siginfo_t*, void*), int flags) {
  struct sigaction old {};
  if (sigaction(sig, nullptr, &old) != 0 || (old.sa_flags & SA_SIGINFO) != 0 ||
      old.sa_handler != SIG_DFL)
    return false;
  struct sigaction act {};
  act.sa_sigaction = handler;
  sigemptyset(&act.sa_mask);
  act.sa_flags = SA_SIGINFO | flags;
  return sigaction(sig, &act, nullptr) == 0;
}

pid_t gStopped = 0;
int gEndingSignal = 0;

// Ends the program that asked, by its signal (whose default action it has
// by now), and lets it go on to that end.
void EndStopped() {
  if (gStopped <= 0) return;
  kill(gStopped, gEndingSignal);
  kill(gStopped, SIGCONT);
}

void EndStoppedAndDie(int sig) {
  EndStopped();
  signal(sig, SIG_DFL);
  raise(sig);
}

// Started as the restorer: does its work before the program proper begins
// and ends there. The program that asked for it is stopped meanwhile (its
// other threads go on after a fault, and a typing thread would map again
// what is being emptied), and is sent its signal again before it goes on,
// so that it ends at once, by that signal; also when the restorer fails or
// runs out of time.

// Waits (a little) until the program has stopped.
void AwaitStopped(pid_t pid) {
  const std::string stat = "/proc/" + std::to_string(pid) + "/stat";
  for (int i = 0; i < 200; ++i) {
    const char state = ProcessState(stat.c_str());
    if (state == '?' || state == 'T' || state == 't') return;
    usleep(5000);
  }
}

void RestoreAsAsked(const char* orders) {
  const std::string all = orders;
  unsetenv(kRestorerVariable);
  char* rest = nullptr;
  const auto pid = static_cast<pid_t>(std::strtol(all.c_str(), &rest, 16));
  if (rest != nullptr && *rest == ':')
    gEndingSignal = static_cast<int>(std::strtol(rest + 1, nullptr, 16));
  if (pid <= 0 || gEndingSignal <= 0) return;
  gStopped = pid;
  for (int sig : kFatalSignals) signal(sig, EndStoppedAndDie);
  signal(SIGALRM, EndStoppedAndDie);
  alarm(static_cast<unsigned>(kRestorerWait.count() / 1000));
  struct Order {
    Display* display;
    unsigned long owner;
  };
  std::vector<Order> work;
  for (size_t start = all.find(';'); start != std::string::npos && start + 1 < all.size();) {
    ++start;
    size_t stop = all.find(';', start);
    if (stop == std::string::npos) stop = all.size();
    const std::string order = all.substr(start, stop - start);
    start = stop;
    const size_t bar = order.rfind('|');
    if (bar == std::string::npos) continue;
    const unsigned long owner = std::strtoul(order.c_str() + bar + 1, nullptr, 16);
    Display* display = owner != 0 ? XOpenDisplay(order.substr(0, bar).c_str()) : nullptr;
    if (display != nullptr) work.push_back({display, owner});
  }
  // The program is stopped only once this connection holds the server:
  // never while it holds it itself (its grabs are short while it runs).
  if (!work.empty()) {
    XGrabServer(work.front().display);
    XSync(work.front().display, False);
  }
  kill(pid, SIGSTOP);
  AwaitStopped(pid);
  for (const Order& o : work) {
    int event = 0, error = 0, major = 0, minor = 0;
    if (XTestQueryExtension(o.display, &event, &error, &major, &minor)) {
      int lo = 8, hi = 255;
      XDisplayKeycodes(o.display, &lo, &hi);
      for (int kc = lo; kc <= hi; ++kc)
        XTestFakeKeyEvent(o.display, static_cast<unsigned>(kc), False, CurrentTime);
    }
    RestoreClaimsOf(o.display, o.owner);
    XCloseDisplay(o.display);
  }
  std::fprintf(stderr, "korvane: signal %d (%s): the key map is given back\n", gEndingSignal,
               strsignal(gEndingSignal));
  EndStopped();
}

struct RestorerStart {
  RestorerStart() {
    if (const char* orders = std::getenv(kRestorerVariable)) {
      RestoreAsAsked(orders);
      std::_Exit(0);
    }
  }
} gRestorerStart;

}  // namespace

void InstallSignalRestore(void (*orderly)()) {
  static std::once_flag once;
  std::call_once(once, [orderly] {
    gOrderly = orderly;
    const ssize_t n = readlink("/proc/self/exe", gExe, sizeof gExe - 1);
    gExe[n > 0 ? n : 0] = '\0';
    if (pipe2(gSignalPipe, O_CLOEXEC) == 0) {
      for (int sig : kOrderlySignals) Catch(sig, OnOrderlySignal, SA_RESTART);
      std::thread(WatchSignals).detach();
    } else {
      // A write to a connection the server has closed must still fail
      // rather than end the program before anything is restored.
      struct sigaction old {};
      if (sigaction(SIGPIPE, nullptr, &old) == 0 && old.sa_handler == SIG_DFL)
        signal(SIGPIPE, SIG_IGN);
    }
    // A stack overflow is handled on a stack of its own (the installing
    // thread's).
    static char alternate[64 * 1024];
    stack_t stack{};
    stack.ss_sp = alternate;
    stack.ss_size = sizeof alternate;
    sigaltstack(&stack, nullptr);
    for (int sig : kFatalSignals) Catch(sig, OnFatalSignal, SA_ONSTACK);
  });
}

void PublishOwner(const std::string& display, unsigned long owner) {
  std::lock_guard<std::mutex> lock(gSlotsMutex);
  for (Slot& slot : gSlots) {
    if (slot.owner.load() != 0) continue;
    std::snprintf(slot.display, sizeof slot.display, "%s", display.c_str());
    slot.owner.store(owner, std::memory_order_release);
    return;
  }
}

void WithdrawOwner(unsigned long owner) {
  std::lock_guard<std::mutex> lock(gSlotsMutex);
  for (Slot& slot : gSlots) {
    if (slot.owner.load() == owner) slot.owner.store(0, std::memory_order_release);
  }
}

}  // namespace korvane::keyout
