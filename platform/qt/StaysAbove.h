// Keeps a window that bypasses the window manager (override-redirect) above
// the managed windows in the X server's stacking order.
//
// No window manager keeps such a window on top: a window it maps or raises
// later goes above it. On a Wayland desktop that is unseen but not harmless:
// weston draws the window above the others as it stands, while its Xwayland
// hands each pointer event to the X window that lies on top at that point.
// Over the part of the window that a managed window covers in the X
// stacking order (a window shown later, the active one), presses and moves
// go to that window, which the user does not even see there, and strokes
// drawn on the keys lose their points.
//
// The watch selects the root window's substructure notices on Qt's own
// connection: whenever a managed window (not override-redirect, so menus
// and tooltips of other programs stay above) is mapped or restacked, the
// window is raised again. A raise that changes nothing costs the server
// nothing and sends no notice.
#pragma once

#include <xcb/xcb.h>

class QWindow;

namespace korvane {

class StaysAbove {
 public:
  // Starts the watch for window (its native window is created first), once.
  // Does nothing off X11.
  void Watch(QWindow* window);
  // An event of Qt's connection. True when it is one of the notices only
  // the watch asked for, about another window, which Qt is not to see.
  bool Take(const void* event);

 private:
  void Raise();

  xcb_connection_t* connection_ = nullptr;
  xcb_window_t window_ = XCB_WINDOW_NONE;
  xcb_window_t root_ = XCB_WINDOW_NONE;
  // Qt itself selected the root's substructure notices, and handles them.
  bool qtWatches_ = false;
};

}  // namespace korvane
