// The desktop as the main window's host needs it, over an Xlib connection of
// its own: the screen and its work area, the active window that the window
// manager announces (_NET_ACTIVE_WINDOW), whether a window still exists, and
// asking the window manager to activate a window. The active window and the
// work area are read once and then again only after the root window has
// announced a change of them, so asking costs no round trip to the server.
#pragma once

#include <vector>

#include "platform/WindowHost.h"

struct _XDisplay;

namespace korvane {

class X11Desktop {
 public:
  // Opens the display named by DISPLAY; Ok() tells whether that worked (the
  // caller reports it).
  X11Desktop();
  ~X11Desktop();
  X11Desktop(const X11Desktop&) = delete;
  X11Desktop& operator=(const X11Desktop&) = delete;

  bool Ok() const { return display_ != nullptr; }

  Rect Screen();
  // The work area of the current desktop (_NET_WORKAREA); the screen when the
  // window manager announces none.
  Rect WorkArea();
  // The window manager's active window, 0 when none.
  WindowHandle ActiveWindow();
  // Whether window exists. A window found gone is not asked about again (no
  // request, no error) until the window manager names another active window:
  // only then may its id belong to a new window.
  bool IsWindow(WindowHandle window);
  // Asks the window manager to activate window (a _NET_ACTIVE_WINDOW request
  // with source indication 2) and waits until it has done so, at most
  // waitMs milliseconds. True when the window became active.
  bool Activate(WindowHandle window, int waitMs = 200);
  // Asks the window manager to iconify window, and waits (at most 2 s) until
  // it is no longer shown; or maps it again and raises it. The requests have
  // reached the X server when the call returns. A window that bypasses the
  // window manager (override-redirect) is unmapped instead: no manager
  // would act on the request.
  void Iconify(WindowHandle window);
  void Restore(WindowHandle window);
  // The requests sent on the desktop's own connection so far.
  unsigned long Requests() const;

 private:
  unsigned long InternAtom(const char* name);
  // Takes the root window's property notices that have arrived, without
  // waiting for more: a change forgets what was read of that property.
  void TakeNotices();

  _XDisplay* display_ = nullptr;
  unsigned long activeAtom_ = 0;
  unsigned long workAreaAtom_ = 0;
  unsigned long currentDesktopAtom_ = 0;
  bool activeKnown_ = false;
  WindowHandle active_ = 0;
  std::vector<WindowHandle> gone_;  // found gone since the active window last changed
  bool workAreaKnown_ = false;
  Rect workArea_;
};

}  // namespace korvane
