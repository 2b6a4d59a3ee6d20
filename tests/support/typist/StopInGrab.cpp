// Linked into the typing program with XGrabServer wrapped, for the tests of
// a stopped typist.
//
// With KORVANE_STOP_IN_GRAB set (to TSTP, a stop from the terminal, or
// STOP, which no program can catch), the first time each place in the
// program takes the server, the program sends itself that signal once the
// server has granted the grab, and says so on stderr. (The test starts it
// in a process group of its own, where a stop from the terminal is taken.)
#include <X11/Xlib.h>
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <set>
#include <string_view>

extern "C" int __real_XGrabServer(Display* display);

namespace {

const char* const kStopInGrab = std::getenv("KORVANE_STOP_IN_GRAB");
const int kStopSignal =
    kStopInGrab != nullptr && std::string_view(kStopInGrab) == "STOP" ? SIGSTOP : SIGTSTP;

}  // namespace

extern "C" int __wrap_XGrabServer(Display* display) {
  const int result = __real_XGrabServer(display);
  if (kStopInGrab == nullptr) return result;
  static std::mutex mutex;
  static std::set<void*> seen;
  void* const place = __builtin_return_address(0);
  {
    std::lock_guard<std::mutex> lock(mutex);
    if (!seen.insert(place).second) return result;
  }
  // Granted once the server has answered a request sent after it.
  XSync(display, False);
  std::fprintf(stderr, "korvane_grab_stop_typist: %s while holding the server (taken at %p)\n",
               kStopSignal == SIGSTOP ? "SIGSTOP" : "SIGTSTP", place);
  raise(kStopSignal);
  return result;
}
