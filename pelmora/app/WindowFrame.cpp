#include "pelmora/app/WindowFrame.h"

#include <QGuiApplication>
#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "platform/x11/XErrorTrap.h"

// Xlib's macros after every other header.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace korvane::pelmora {

namespace {

// A property of 32-bit items (windows, cardinals, atoms) of a window, at most
// `most` of them; empty when the window lacks it.
std::vector<unsigned long> Longs(Display* display, Window window, const char* name, Atom type,
                                 long most = 16) {
  Atom property = XInternAtom(display, name, False);
  Atom actualType = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::vector<unsigned long> values;
  if (XGetWindowProperty(display, window, property, 0, most, False, type, &actualType, &format,
                         &count, &after, &data) == Success &&
      data) {
    if (actualType == type && format == 32) {
      const unsigned long* v = reinterpret_cast<const unsigned long*>(data);
      values.assign(v, v + count);
    }
    XFree(data);
  }
  return values;
}

// Whether a window manager announces itself (on the root and on its own
// check window); without one nothing frames a window.
bool WindowManagerAnnounced(Display* display) {
  XErrorTrap trap(display);
  std::vector<unsigned long> check =
      Longs(display, DefaultRootWindow(display), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
  if (check.size() != 1) return false;
  std::vector<unsigned long> own =
      Longs(display, static_cast<Window>(check[0]), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
  return !trap.Failed() && own.size() == 1 && own[0] == check[0];
}

// The extents the window manager gives the window (zero when it leaves the
// window unframed); nothing while it has not said.
std::optional<QMargins> FrameExtents(Display* display, Window window) {
  std::vector<unsigned long> e = Longs(display, window, "_NET_FRAME_EXTENTS", XA_CARDINAL);
  if (e.size() != 4) return std::nullopt;
  return QMargins(static_cast<int>(e[0]), static_cast<int>(e[2]), static_cast<int>(e[1]),
                  static_cast<int>(e[3]));
}

}  // namespace

std::optional<QMargins> FrameBeforeShown(QWidget& widget) {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  Display* display = x11 ? x11->display() : nullptr;
  if (!display) return std::nullopt;
  Window root = DefaultRootWindow(display);
  XErrorTrap trap(display);
  if (!WindowManagerAnnounced(display)) return QMargins();
  std::vector<unsigned long> supported = Longs(display, root, "_NET_SUPPORTED", XA_ATOM, 4096);
  const Atom request = XInternAtom(display, "_NET_REQUEST_FRAME_EXTENTS", False);
  if (std::find(supported.begin(), supported.end(), request) == supported.end())
    return std::nullopt;
  // The window exists (unmapped) for the window manager to answer on.
  Window window = static_cast<Window>(widget.winId());
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = request;
  event.xclient.format = 32;
  XSendEvent(display, root, False, SubstructureNotifyMask | SubstructureRedirectMask, &event);
  XFlush(display);
  // The window manager answers by setting the extents; one that takes long
  // (a busy machine) leaves the frame to be learnt after the window shows.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
  while (!trap.Failed()) {
    if (std::optional<QMargins> frame = FrameExtents(display, window)) return frame;
    if (std::chrono::steady_clock::now() >= deadline) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return std::nullopt;
}

std::optional<QMargins> WindowManagerFrame(QWidget& widget) {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  Display* display = x11 ? x11->display() : nullptr;
  // Not on X11: the platform's own frame is all there is to know.
  if (!display) return MeasuredFrame(widget);
  Window window = static_cast<Window>(widget.winId());
  Window root = DefaultRootWindow(display);
  XErrorTrap trap(display);
  if (!WindowManagerAnnounced(display)) return QMargins();
  auto extents = [&] { return FrameExtents(display, window); };
  if (std::optional<QMargins> frame = extents()) return frame;
  // A window manager without extents has managed the window once it has
  // mapped it: the frame is then the window it put the window into (Qt
  // measures it), or none when it left the window on the root.
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable)
    return std::nullopt;
  Window treeRoot = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display, window, &treeRoot, &parent, &children, &count)) return std::nullopt;
  if (children) XFree(children);
  if (trap.Failed()) return std::nullopt;
  // The extents may have come while the window was being mapped.
  if (std::optional<QMargins> frame = extents()) return frame;
  if (parent == root) return QMargins();
  return MeasuredFrame(widget);
}

QMargins MeasuredFrame(const QWidget& window) {
  QRect outer = window.frameGeometry();
  QRect inner = window.geometry();
  QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(),
                 outer.right() - inner.right(), outer.bottom() - inner.bottom());
  if (frame.left() < 0 || frame.top() < 0 || frame.right() < 0 || frame.bottom() < 0)
    return QMargins();
  return frame;
}

}  // namespace korvane::pelmora
