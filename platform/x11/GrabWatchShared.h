// What a typing program and its grab watcher (korvane-grab-watch) share: a
// page of memory, passed to the watcher as its descriptor kGrabWatchFd.
//
// The program counts its server grabs there; the watcher sleeps on that
// count (a futex) while it is zero, and while it is not, looks every few
// milliseconds whether the thread that took the grab has been stopped. A
// stop nobody can catch (SIGSTOP, or a stop signal from the terminal) that
// lands inside a grab would hold every client of the display until the
// program goes on: the watcher lets it go on (SIGCONT), and the program
// stops again by itself once the grab is released.
#pragma once

#include <atomic>
#include <cstdint>

namespace korvane::keyout {

struct GrabWatchShared {
  // Grabs the program holds (or is about to send, or has just released).
  std::atomic<uint32_t> grabs{0};
  // Counts grabs taken while none was held: one grab lasting across two
  // looks of the watcher keeps its number.
  std::atomic<uint32_t> generation{0};
  // The watcher is (about to be) asleep on grabs: a grab wakes it.
  std::atomic<uint32_t> watcherAsleep{0};
  // The thread that took the latest grab.
  std::atomic<int32_t> holder{0};
  // Set by the watcher before it lets the program go on from a stop inside
  // a grab: the program stops again once its last grab is released.
  std::atomic<uint32_t> stopAfterGrab{0};
  // The program is ending by a fatal signal (the key-map restorer stops it
  // on purpose): it is never let go on.
  std::atomic<uint32_t> ending{0};
};

static_assert(std::atomic<uint32_t>::is_always_lock_free &&
              std::atomic<int32_t>::is_always_lock_free);

// The descriptor the watcher finds the shared page on.
constexpr int kGrabWatchFd = 3;

// How often the watcher looks while a grab is held.
constexpr long kGrabWatchTickNs = 4'000'000;

}  // namespace korvane::keyout
