#include "platform/x11/ServerGrab.h"

#include <errno.h>
#include <sched.h>
#include <signal.h>

#include <atomic>
#include <mutex>

namespace korvane::keyout {

namespace {

// Grabs held by the program's typing threads, a stop that waits for their
// end, and a stop being taken. Lock-free: the signal handler reads and
// writes them.
std::atomic<int> gGrabs{0};
std::atomic<bool> gStopWaiting{false};
std::atomic<int> gStopping{0};
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free);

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

}  // namespace

void NoteGrabTaken() {
  gGrabs.fetch_add(1);
  // A handler on another thread that found no grab is about to stop the
  // program: the grab waits until the program has gone on.
  while (gStopping.load() != 0) sched_yield();
}

void NoteGrabReleased() {
  if (gGrabs.fetch_sub(1) != 1) return;
  gStopping.fetch_add(1);
  if (gStopWaiting.exchange(false)) StopNow();
  gStopping.fetch_sub(1);
}

void HoldStopsWhileGrabbed() {
  static std::once_flag once;
  std::call_once(once, [] {
    // A program that ignores the stop, or handles it itself, keeps that.
    struct sigaction old {};
    if (sigaction(SIGTSTP, nullptr, &old) != 0 || (old.sa_flags & SA_SIGINFO) != 0 ||
        old.sa_handler != SIG_DFL)
      return;
    Catch(OnTerminalStop);
  });
}

}  // namespace korvane::keyout
