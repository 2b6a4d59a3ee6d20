/*
 * Sorts X protocol errors by display and request serial. Xlib calls the handler on the thread that
 * is reading the connection, so the marks and the chain of open traps are thread-local and need no
 * lock. An error goes first to a matching mark, then to the innermost trap for its display, and
 * otherwise to stderr.
 */
#include "platform/x11/XErrorTrap.h"

#include <X11/Xlib.h>

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <vector>

namespace korvane {

namespace {

thread_local XErrorTrap* tOpenTrap = nullptr;

struct KeptErrorOf {
  Display* display = nullptr;
  unsigned long serial = 0;
  int code = 0;
};
thread_local std::vector<KeptErrorOf> tKept;

}  // namespace

int HandleXError(Display* display, void* event) {
  auto* error = static_cast<XErrorEvent*>(event);
  for (KeptErrorOf& kept : tKept) {
    if (kept.display == display && kept.serial == error->serial) {
      if (kept.code == 0) kept.code = error->error_code;
      return 0;
    }
  }
  for (XErrorTrap* trap = tOpenTrap; trap != nullptr; trap = trap->outer_) {
    if (trap->display_ == display) {
      // The first error stays; later ones do not overwrite a nonzero code.
      if (trap->errorCode_ == 0) trap->errorCode_ = error->error_code;
      return 0;
    }
  }
  char text[256];
  XGetErrorText(display, error->error_code, text, sizeof text);
  std::fprintf(stderr, "korvane: X request %d failed: %s\n", error->request_code, text);
  return 0;
}

namespace {

int Dispatch(Display* display, XErrorEvent* error) { return HandleXError(display, error); }

}  // namespace

void XErrorTrap::Install() {
  static std::once_flag once;
  std::call_once(once, [] { XSetErrorHandler(Dispatch); });
}

unsigned long KeepErrorOfNext(Display* display) {
  XErrorTrap::Install();
  const unsigned long serial = NextRequest(display);
  // The serial is a prediction: the request to watch must be the very next one issued on display.
  tKept.push_back({display, serial, 0});
  return serial;
}

std::optional<int> KeptError(Display* display, unsigned long serial) {
  const auto it = std::find_if(tKept.begin(), tKept.end(), [&](const KeptErrorOf& k) {
    return k.display == display && k.serial == serial;
  });
  // A serial never marked, or already collected, also reads as 0.
  if (it == tKept.end()) return 0;
  if (LastKnownRequestProcessed(display) < serial) return std::nullopt;
  const int code = it->code;
  tKept.erase(it);
  return code;
}

void DropKeptError(Display* display, unsigned long serial) {
  std::erase_if(tKept, [&](const KeptErrorOf& k) {
    return k.display == display && (serial == 0 || k.serial == serial);
  });
}

void AwaitRequests(Display* display) {
  // With request 7 answered and 8 next, nothing is outstanding and no round trip is made.
  if (LastKnownRequestProcessed(display) + 1 != NextRequest(display)) XSync(display, False);
}

XErrorTrap::XErrorTrap(Display* display) : display_(display), outer_(tOpenTrap) {
  Install();
  AwaitRequests(display_);  // errors of earlier requests are not this trap's
  tOpenTrap = this;
}

XErrorTrap::~XErrorTrap() {
  // Waits while this trap is still linked, so late errors land here. Traps must close in reverse
  // order of opening.
  AwaitRequests(display_);
  tOpenTrap = outer_;
}

bool XErrorTrap::Failed() {
  AwaitRequests(display_);
  return errorCode_ != 0;
}

}  // namespace korvane
