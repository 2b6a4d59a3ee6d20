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

void XTestKeyOutput::DropUndelivered(unsigned long window) {
  const bool shiftHeld = std::any_of(down_.begin(), down_.end(),
                                     [](const auto& held) { return IsShiftKeysym(held.first); });
  const std::deque<KeyEvent> run = keys_.TakeRun();
  const UndeliveredText lost = DescribeUndelivered(window, run, run.size(), shiftHeld);
  // Keys of its text still down are released (their releases were in the
  // part not typed).
  ReleaseHeldKeys();
  downLevel_.clear();
  Report(lost);
}

void XTestKeyOutput::Report(const UndeliveredText& lost) {
  const std::function<void(const UndeliveredText&)> handler = keys_.UndeliveredHandler();
  std::fprintf(stderr, "%s: \"%s\"\n", lost.Message().c_str(), lost.Utf8().c_str());
  if (handler) handler(lost);
}

void XTestKeyOutput::ReportAbandoned(bool shiftHeld) {
  std::deque<KeyEvent> rest = keys_.TakeAll();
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

}  // namespace korvane
