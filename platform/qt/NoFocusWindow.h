// A window that never takes the focus: besides the input hint False (Qt's
// Qt::WindowDoesNotAcceptFocus), its WM_PROTOCOLS must not list
// WM_TAKE_FOCUS, which Qt puts there for every window. With it the window
// manager counts the window as one that takes the focus itself when offered,
// and may offer it (a new window, the focus falling back) and announce it as
// the active window, while the keys typed go nowhere.
//
// A window that bypasses the window manager (override-redirect) is shown by
// a Wayland compositor's own X window manager as it stands; wlroots (sway)
// still gives it the keyboard focus unless its _NET_WM_WINDOW_TYPE names it
// a utility (or a menu, tooltip, notification and the like).
#pragma once

class QWindow;

namespace korvane {

// Takes WM_TAKE_FOCUS out of the window's WM_PROTOCOLS (creating the native
// window first); a window with Qt::BypassWindowManagerHint gets the type
// _NET_WM_WINDOW_TYPE_UTILITY. Called before the window is mapped: the request goes over
// Qt's own connection, ahead of the map. Does nothing off X11.
void KeepOutOfFocus(QWindow* window);

// Whether the X server is the Xwayland of a Wayland compositor (its outputs
// are named XWAYLAND0, XWAYLAND1, ...).
bool OnXwayland();

}  // namespace korvane
