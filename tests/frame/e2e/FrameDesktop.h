// What the main-window tests ask of the X display beyond the shared session:
// a program's window, geometry that has stopped changing, window states and
// hints, the stacking order, the keyboard focus and the work area.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "tests/support/e2e/X11Session.h"

namespace korvane::e2e {

std::string Str(const Geometry& g);  // "WxH+X+Y"

Geometry WorkArea(X11Session& x);
// The managed window of process pid, 0 when none appears in time.
XWindow WindowOfProcess(X11Session& x, pid_t pid);
// The window's geometry once it has stayed the same for a while.
Geometry Settled(X11Session& x, XWindow window);
std::vector<std::string> AtomList(X11Session& x, XWindow window, const char* property);
bool AcceptsInput(X11Session& x, XWindow window);
XWindow FocusedWindow(X11Session& x);
// Managed windows, bottom to top.
std::vector<XWindow> Stacking(X11Session& x);
// Gives the window the keyboard focus directly, past the window manager.
void GiveFocus(X11Session& x, XWindow window);
void Raise(X11Session& x, XWindow window);

struct ScreenPoint {
  int x = 0, y = 0;
};
// Drags from one screen point to another in eight steps, the button held.
void Drag(X11Session& x, ScreenPoint from, ScreenPoint to);
// Enough of quenda3's caption strip lies on the 1280 x 1024 screen to grab it.
bool Reachable(const Geometry& g);

}  // namespace korvane::e2e
