// X errors caught per request on a real display: a trap waits only for
// requests not yet answered, and the error of a request kept for later goes
// to it, whichever trap is open when the error arrives.
#include <gtest/gtest.h>
// After gtest, whose None the X headers' macro would clash with.
#include <X11/Xlib.h>

#include <optional>

#include "platform/x11/XErrorTrap.h"

namespace korvane {
namespace {

struct Connection {
  Display* display = XOpenDisplay(nullptr);
  ~Connection() {
    if (display != nullptr) XCloseDisplay(display);
  }
};

// A window that existed and is gone: every request naming it fails.
Window GoneWindow(Display* d) {
  const Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 10, 10, 0, 0, 0);
  XDestroyWindow(d, w);
  XSync(d, False);
  return w;
}

void Ping(Display* d, Window w) {
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = w;
  e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  XSendEvent(d, w, False, NoEventMask, &e);
}

TEST(XErrorsE2E, ATrapWaitsOnlyForRequestsNotYetAnsweredAndCatchesOnlyItsOwn) {
  Connection c;
  ASSERT_NE(c.display, nullptr) << "no X display";
  Display* d = c.display;
  const Window gone = GoneWindow(d);
  XInternAtom(d, "WM_PROTOCOLS", False);  // looked up once, before the requests counted

  // Everything answered: opening, asking and closing a trap sends nothing.
  {
    const unsigned long next = NextRequest(d);
    XErrorTrap trap(d);
    EXPECT_FALSE(trap.Failed());
    EXPECT_EQ(NextRequest(d), next);
  }
  // A failing request sent before the trap opens is not the trap's.
  {
    Ping(d, gone);
    XErrorTrap trap(d);
    EXPECT_FALSE(trap.Failed());
    Ping(d, gone);
    EXPECT_TRUE(trap.Failed());
  }
}

TEST(XErrorsE2E, AKeptErrorGoesToItsRequestNotToTheTrapOpenWhenItArrives) {
  Connection c;
  ASSERT_NE(c.display, nullptr) << "no X display";
  Display* d = c.display;
  const Window gone = GoneWindow(d);
  XInternAtom(d, "WM_PROTOCOLS", False);

  const unsigned long failing = KeepErrorOfNext(d);
  Ping(d, gone);
  const unsigned long fine = KeepErrorOfNext(d);
  Ping(d, DefaultRootWindow(d));
  // Not answered yet: nothing known.
  EXPECT_EQ(KeptError(d, failing), std::nullopt);
  {
    // The error arrives during this trap's wait, and is not its.
    XErrorTrap trap(d);
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(d, &focus, &revert);
    EXPECT_FALSE(trap.Failed());
  }
  EXPECT_EQ(KeptError(d, failing), std::optional<int>(BadWindow));
  EXPECT_EQ(KeptError(d, fine), std::optional<int>(0));
  // Once looked at, the request is forgotten: a later error of the same
  // serial could not be its.
  EXPECT_EQ(KeptError(d, failing), std::optional<int>(0));

  // One dropped unlooked-at leaves the next trap to catch errors as before.
  const unsigned long dropped = KeepErrorOfNext(d);
  DropKeptError(d, dropped);
  XErrorTrap trap(d);
  Ping(d, gone);
  EXPECT_TRUE(trap.Failed());
}

}  // namespace
}  // namespace korvane
