/*
 * Defines Xlib functions under their own names, so calls that resolve to these definitions are
 * measured before being passed on to the next definition in the library search order. XOpenDisplay
 * decides which connections count. The grab, release, flush and reply wrappers then move a
 * per-connection grab record forward and add to shared totals. One mutex guards all of that state,
 * and it is released around the real calls that may block or lead back into a wrapper.
 * TakeRoundTrips hands the totals out and clears them.
 */
#include "bench/keystrokes/XRoundTrips.h"

#include <dlfcn.h>

#include <chrono>
#include <mutex>
#include <set>
#include <string>
#include <unordered_map>

// Last: its min and max macros would break the standard headers.
#include <X11/Xlib.h>
#include <X11/Xlibint.h>
#undef min
#undef max

namespace korvane::bench {

namespace {

using Clock = std::chrono::steady_clock;

// Moves from held to written to releasing; since means something only once written is set.
struct GrabState {
  bool held = false;
  bool written = false;    // the grab request has left the client
  bool releasing = false;  // its release is in the buffer
  Clock::time_point since{};
};

struct State {
  std::mutex mutex;
  bool capturing = false;
  std::set<Display*> counted;
  std::unordered_map<Display*, GrabState> grabs;
  std::unordered_map<void*, std::string> names;
  RoundTripCounts counts;
};

State& S() {
  // Never deleted, so a wrapper called during static destruction still finds its mutex and maps.
  static State* s = new State;
  return *s;
}

template <class F>
F Real(const char* name) {
  // RTLD_NEXT skips the object holding this code; a plain lookup by name could find the wrapper
  // itself and recurse.
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

std::string NameOf(void* address) {
  Dl_info info{};
  if (dladdr(address, &info) != 0 && info.dli_sname != nullptr) return info.dli_sname;
  return "?";
}

// The grab on display has reached the server (called with the mutex held).
void Written(Display* display) {
  auto it = S().grabs.find(display);
  // Only the first write of a grab sets the clock; later flushes and waits leave it alone.
  if (it == S().grabs.end() || !it->second.held || it->second.written) return;
  it->second.written = true;
  it->second.since = Clock::now();
}

}  // namespace

unsigned RoundTripCounts::Total(bool grabbed) const {
  unsigned n = 0;
  // Waits inside a grab are in both maps, so the two totals must not be added together.
  for (const auto& [name, waits] : grabbed ? inGrab : all) n += waits.count;
  return n;
}

double RoundTripCounts::WaitSeconds() const {
  double seconds = 0;
  for (const auto& [name, waits] : all) seconds += waits.seconds;
  return seconds;
}

void RoundTripCounts::Add(const RoundTripCounts& run) {
  using Calls = std::map<std::string, ReplyWaits>;
  auto add = [](Calls& to, const Calls& from) {
    for (const auto& [name, waits] : from) {
      to[name].count += waits.count;
      to[name].seconds += waits.seconds;
    }
  };
  add(all, run.all);
  add(inGrab, run.inGrab);
  grabs += run.grabs;
  grabbedSeconds += run.grabbedSeconds;
}

void StartCapturing() {
  std::lock_guard<std::mutex> lock(S().mutex);
  S().capturing = true;
}

void StopCapturing() {
  std::lock_guard<std::mutex> lock(S().mutex);
  // Connections already in the counted set go on being counted; only new ones are left out.
  S().capturing = false;
}

RoundTripCounts TakeRoundTrips() {
  std::lock_guard<std::mutex> lock(S().mutex);
  RoundTripCounts out = S().counts;
  // Grab records stay, so a grab still open here adds its seconds to the next result.
  S().counts = {};
  return out;
}

void ForgetConnections() {
  std::lock_guard<std::mutex> lock(S().mutex);
  S().counted.clear();
  S().grabs.clear();
}

}  // namespace korvane::bench

using namespace korvane::bench;

extern "C" {

Display* XOpenDisplay(const char* name) {
  static auto real = Real<Display* (*)(const char*)>("XOpenDisplay");
  Display* display = real(name);
  std::lock_guard<std::mutex> lock(S().mutex);
  // Inserted after the real call returns, so the round trips of opening the connection are not
  // counted.
  if (display != nullptr && S().capturing) S().counted.insert(display);
  return display;
}

int XGrabServer(Display* display) {
  static auto real = Real<int (*)(Display*)>("XGrabServer");
  {
    std::lock_guard<std::mutex> lock(S().mutex);
    if (S().counted.count(display) != 0) {
      S().grabs[display] = {true, false, false, {}};
      ++S().counts.grabs;
    }
  }
  return real(display);
}

int XUngrabServer(Display* display) {
  static auto real = Real<int (*)(Display*)>("XUngrabServer");
  {
    std::lock_guard<std::mutex> lock(S().mutex);
    auto it = S().grabs.find(display);
    // The release is only noted here; the time is added by the XFlush that follows.
    if (it != S().grabs.end() && it->second.held) it->second.releasing = true;
  }
  return real(display);
}

int XFlush(Display* display) {
  static auto real = Real<int (*)(Display*)>("XFlush");
  const int result = real(display);
  std::lock_guard<std::mutex> lock(S().mutex);
  auto it = S().grabs.find(display);
  if (it == S().grabs.end() || !it->second.held) return result;
  // The flush that follows the release (ServerGrab.h) ends the grab: a grab
  // written out with its release held the server for no time the client
  // could see. Any other flush inside it writes the grab out.
  if (it->second.releasing) {
    // Grab, flush at 10 ms, release, flush at 14 ms adds 0.004 s; grab, release, flush adds no
    // time, though the grab is still counted.
    if (it->second.written)
      S().counts.grabbedSeconds +=
          std::chrono::duration<double>(Clock::now() - it->second.since).count();
    it->second = {};
    return result;
  }
  Written(display);
  return result;
}

Status _XReply(Display* display, xReply* reply, int extra, Bool discard) {
  static auto real = Real<Status (*)(Display*, xReply*, int, Bool)>("_XReply");
  // Must be read in the wrapper itself: it is the address inside the function that called _XReply,
  // from which the name is found.
  void* const caller = __builtin_return_address(0);
  bool counted = false;
  {
    std::lock_guard<std::mutex> lock(S().mutex);
    counted = S().counted.count(display) != 0;
    // _XReply sends the buffered requests before it waits, so a pending grab goes out with them.
    if (counted) Written(display);
  }
  const auto start = Clock::now();
  const Status status = real(display, reply, extra, discard);
  if (!counted) return status;
  const double waited = std::chrono::duration<double>(Clock::now() - start).count();
  std::lock_guard<std::mutex> lock(S().mutex);
  // Keeps the name per call site, so dladdr runs once for each; sites with the same name share one
  // entry in the counts.
  std::string& name = S().names[caller];
  if (name.empty()) name = NameOf(caller);
  auto note = [&](ReplyWaits& waits) {
    ++waits.count;
    waits.seconds += waited;
  };
  note(S().counts.all[name]);
  auto it = S().grabs.find(display);
  if (it != S().grabs.end() && it->second.held) note(S().counts.inGrab[name]);
  return status;
}

}  // extern "C"
