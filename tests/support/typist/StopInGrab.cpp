// Linked into the typing program with XGrabServer wrapped, for the tests of
// a typist stopped from its terminal (SIGTSTP).
//
// With KORVANE_STOP_IN_GRAB set, the first time each place in the program
// takes the server, the program sends itself SIGTSTP once the server has
// granted the grab, and says so on stderr. (The test starts it in a process
// group of its own, where the stop is taken.)
#include <X11/Xlib.h>
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <set>

extern "C" int __real_XGrabServer(Display* display);

namespace {

const bool kStopInGrab = std::getenv("KORVANE_STOP_IN_GRAB") != nullptr;

}  // namespace

extern "C" int __wrap_XGrabServer(Display* display) {
  const int result = __real_XGrabServer(display);
  if (!kStopInGrab) return result;
  static std::mutex mutex;
  static std::set<void*> seen;
  void* const place = __builtin_return_address(0);
  {
    std::lock_guard<std::mutex> lock(mutex);
    if (!seen.insert(place).second) return result;
  }
  // Granted once the server has answered a request sent after it.
  XSync(display, False);
  std::fprintf(stderr, "korvane_grab_stop_typist: SIGTSTP while holding the server (taken at %p)\n",
               place);
  raise(SIGTSTP);
  return result;
}
