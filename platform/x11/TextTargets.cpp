// The window each send is meant for, and the text of a window that lost the
// focus before it was typed.
#include "platform/x11/XTestKeyOutput.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <set>
#include <thread>

#include "platform/x11/ClaimRecords.h"
#include "platform/x11/KeyOutputRequests.h"
#include "platform/x11/KeyOutputTimes.h"
#include "platform/x11/XErrorTrap.h"

namespace korvane {

using namespace keyout;

unsigned long XTestKeyOutput::SendTarget() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (textDepth_ > 0 && textTargetKnown_) return textTarget_;
  }
  unsigned long active = 0;
  {
    std::lock_guard<std::mutex> lock(queryMutex_);
    DrainQueryEvents();
    // The window manager's answer is kept until it announces another (a
    // look is a round trip, and text comes a key at a time). A window
    // manager that died leaves its last answer on the root, stale: without
    // one, the window that holds the input focus (which announces nothing
    // to us) is looked up each time.
    const auto now = Clock::now();
    if (!activeKnown_ || now - activeAt_ >= kActiveMaxAge) {
      std::vector<unsigned long> named;
      if (WindowManagerRuns())
        named = ReadLongs(query_, DefaultRootWindow(query_), activeAtom_, XA_WINDOW);
      activeKnown_ = !named.empty() && named[0] != 0;
      activeAt_ = now;
      active_ = activeKnown_ ? named[0] : ClientWindowOfFocus(query_, stateAtom_);
    }
    active = active_;
  }
  std::lock_guard<std::mutex> lock(mutex_);
  if (textDepth_ > 0) {
    textTarget_ = active;
    textTargetKnown_ = true;
  }
  return active;
}

void XTestKeyOutput::DrainQueryEvents() {
  while (XEventsQueued(query_, QueuedAfterReading) > 0) {
    XEvent ev;
    XNextEvent(query_, &ev);
    if (ev.type == PropertyNotify && ev.xproperty.atom == activeAtom_) activeKnown_ = false;
    // A window manager that ends destroys its check window; one that starts
    // names its own.
    if ((ev.type == DestroyNotify && ev.xdestroywindow.window == wmCheck_) ||
        (ev.type == PropertyNotify && ev.xproperty.atom == wmCheckAtom_)) {
      wmKnown_ = activeKnown_ = false;
    }
  }
}

bool XTestKeyOutput::WindowManagerRuns() {
  if (wmKnown_) return wmCheck_ != 0;
  wmKnown_ = true;
  if (!WindowManagerAlive(query_, wmCheckAtom_, &wmCheck_)) return false;
  // Its end, as the destruction of its check window.
  XErrorTrap trap(query_);
  XSelectInput(query_, wmCheck_, StructureNotifyMask);
  XSync(query_, False);
  if (trap.Failed()) wmCheck_ = 0;
  return wmCheck_ != 0;
}

void XTestKeyOutput::DropUndelivered(unsigned long window) {
  const bool shiftHeld = std::any_of(down_.begin(), down_.end(),
                                     [](const auto& held) { return IsShiftKeysym(held.first); });
  UndeliveredText lost;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    const size_t n = TargetRun(queue_);
    lost = DescribeUndelivered(window, queue_, n, shiftHeld);
    queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(n));
  }
  // Keys of its text still down are released (their releases were in the
  // part not typed).
  ReleaseHeldKeys();
  downLevel_.clear();
  Report(lost);
}

void XTestKeyOutput::Report(const UndeliveredText& lost) {
  std::function<void(const UndeliveredText&)> handler;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    handler = onUndelivered_;
  }
  std::fprintf(stderr, "%s: \"%s\"\n", lost.Message().c_str(), lost.Utf8().c_str());
  if (handler) handler(lost);
}

void XTestKeyOutput::ReportAbandoned(bool shiftHeld) {
  std::deque<KeyEvent> rest;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    rest.swap(queue_);
  }
  while (!rest.empty()) {
    const size_t n = TargetRun(rest);
    UndeliveredText lost = DescribeUndelivered(rest.front().target, rest, n, shiftHeld);
    lost.cause = UndeliveredText::Cause::Ended;
    rest.erase(rest.begin(), rest.begin() + static_cast<std::ptrdiff_t>(n));
    shiftHeld = false;
    if (lost.characters.empty() && lost.otherKeys == 0) continue;
    std::fprintf(stderr, "%s: \"%s\"\n", lost.Message().c_str(), lost.Utf8().c_str());
  }
}

bool XTestKeyOutput::PendingFor(unsigned long window) const {
  return std::any_of(pending_.begin(), pending_.end(),
                     [window](const Pending& p) { return p.window == window; });
}

}  // namespace korvane
