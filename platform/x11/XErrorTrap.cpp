#include "platform/x11/XErrorTrap.h"

#include <X11/Xlib.h>

#include <cstdio>
#include <mutex>

namespace korvane {

namespace {

thread_local XErrorTrap* tOpenTrap = nullptr;

}  // namespace

int HandleXError(Display* display, void* event) {
  auto* error = static_cast<XErrorEvent*>(event);
  for (XErrorTrap* trap = tOpenTrap; trap != nullptr; trap = trap->outer_) {
    if (trap->display_ == display) {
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

XErrorTrap::XErrorTrap(Display* display) : display_(display), outer_(tOpenTrap) {
  Install();
  XSync(display_, False);  // errors of earlier requests are not this trap's
  tOpenTrap = this;
}

XErrorTrap::~XErrorTrap() {
  XSync(display_, False);
  tOpenTrap = outer_;
}

bool XErrorTrap::Failed() {
  XSync(display_, False);
  return errorCode_ != 0;
}

}  // namespace korvane
