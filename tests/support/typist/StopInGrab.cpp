// Linked into the typing program with XGrabServer wrapped, for the tests of
// a stopped typist.
//
// With KORVANE_STOP_IN_GRAB set (to TSTP, a stop from the terminal, or
// STOP, which no program can catch), the first time each place in the
// program takes the server, the program sends itself that signal once the
// server has granted the grab, and says so on stderr. (The test starts it
// in a process group of its own, where a stop from the terminal is taken.)
//
// With KORVANE_GRAB_ANSWERS naming a file, each grab's end appends a line
// there: how many replies the program awaited on that connection while it
// held the grab, and where the grab was taken ("<count> <address>", the
// address within the program's file, for addr2line).
#include <dlfcn.h>
#include <signal.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <set>
#include <string_view>

// Last: its min and max macros would break the standard headers.
#include <X11/Xlib.h>
#include <X11/Xlibint.h>
#undef min
#undef max

extern "C" int __real_XGrabServer(Display* display);
extern "C" int __real_XUngrabServer(Display* display);

namespace {

const char* const kStopInGrab = std::getenv("KORVANE_STOP_IN_GRAB");
const int kStopSignal =
    kStopInGrab != nullptr && std::string_view(kStopInGrab) == "STOP" ? SIGSTOP : SIGTSTP;

const char* const kGrabAnswers = std::getenv("KORVANE_GRAB_ANSWERS");

// The grabs held, by connection: where each was taken and the replies
// awaited under it.
struct Held {
  void* place = nullptr;
  int replies = 0;
};
std::mutex gHeldMutex;
std::map<Display*, Held>& HeldGrabs() {
  static auto* held = new std::map<Display*, Held>;
  return *held;
}

}  // namespace

// Every reply Xlib waits for passes here (the program's definition comes
// before the library's).
extern "C" Status _XReply(Display* display, xReply* reply, int extra, Bool discard) {
  static auto real =
      reinterpret_cast<Status (*)(Display*, xReply*, int, Bool)>(dlsym(RTLD_NEXT, "_XReply"));
  if (kGrabAnswers != nullptr) {
    std::lock_guard<std::mutex> lock(gHeldMutex);
    auto it = HeldGrabs().find(display);
    if (it != HeldGrabs().end()) ++it->second.replies;
  }
  return real(display, reply, extra, discard);
}

extern "C" int __wrap_XUngrabServer(Display* display) {
  if (kGrabAnswers != nullptr) {
    std::lock_guard<std::mutex> lock(gHeldMutex);
    auto it = HeldGrabs().find(display);
    if (it != HeldGrabs().end()) {
      Dl_info info{};
      const auto base = dladdr(it->second.place, &info) != 0
                            ? reinterpret_cast<uintptr_t>(info.dli_fbase)
                            : 0;
      if (FILE* out = std::fopen(kGrabAnswers, "a")) {
        std::fprintf(out, "%d 0x%zx\n", it->second.replies,
                     static_cast<size_t>(reinterpret_cast<uintptr_t>(it->second.place) - base));
        std::fclose(out);
      }
      HeldGrabs().erase(it);
    }
  }
  return __real_XUngrabServer(display);
}

extern "C" int __wrap_XGrabServer(Display* display) {
  const int result = __real_XGrabServer(display);
  if (kGrabAnswers != nullptr) {
    std::lock_guard<std::mutex> lock(gHeldMutex);
    HeldGrabs()[display] = {__builtin_return_address(0), 0};
  }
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
