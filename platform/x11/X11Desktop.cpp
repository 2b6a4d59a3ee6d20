/*
 * Answers questions about the desktop from remembered values and sends window requests, all over
 * one Xlib connection. The constructor selects property changes on the root window; TakeNotices
 * drains them and clears the matching flags, so WorkArea, ActiveWindow and IsWindow call it before
 * they trust what they remember. Activate builds on the last two and polls until the window
 * manager's announcement arrives. Without a display the public methods return empty, zero or
 * false, or do nothing.
 */
#include "platform/x11/X11Desktop.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include "platform/x11/XErrorTrap.h"

namespace korvane {

namespace {

// Reads up to count 32-bit items of a property; an empty vector when the
// property is missing or of another format.
std::vector<unsigned long> ReadCardinals(Display* display, Window window, Atom property, Atom type,
                                         long count) {
  Atom actualType = 0;
  int actualFormat = 0;
  unsigned long items = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  std::vector<unsigned long> result;
  if (XGetWindowProperty(display, window, property, 0, count, False, type, &actualType,
                         &actualFormat, &items, &after, &data) == Success &&
      data != nullptr) {
    if (actualFormat == 32) {
      // Xlib hands out 32-bit items as an array of longs, even where a long has 64 bits, so the
      // cast must not be to a 32-bit type.
      auto* values = reinterpret_cast<unsigned long*>(data);
      result.assign(values, values + items);
    }
  }
  if (data != nullptr) XFree(data);
  return result;
}

}  // namespace

X11Desktop::X11Desktop() {
  display_ = XOpenDisplay(nullptr);
  if (display_ == nullptr) return;
  activeAtom_ = InternAtom("_NET_ACTIVE_WINDOW");
  workAreaAtom_ = InternAtom("_NET_WORKAREA");
  currentDesktopAtom_ = InternAtom("_NET_CURRENT_DESKTOP");
  // Selected before any property is read, so a change after a read is announced. The flush is
  // needed because TakeNotices never sends what is buffered.
  XSelectInput(display_, DefaultRootWindow(display_), PropertyChangeMask);
  XFlush(display_);
}

X11Desktop::~X11Desktop() {
  if (display_ != nullptr) XCloseDisplay(display_);
}

unsigned long X11Desktop::InternAtom(const char* name) {
  // False creates a missing atom, so the value also matches when a window manager starts later.
  return XInternAtom(display_, name, False);
}

Rect X11Desktop::Screen() {
  if (display_ == nullptr) return {};
  int screen = DefaultScreen(display_);
  return {0, 0, DisplayWidth(display_, screen), DisplayHeight(display_, screen)};
}

// Needs an open display; the callers check that first.
void X11Desktop::TakeNotices() {
  // Reads what the connection holds without flushing or waiting.
  while (XEventsQueued(display_, QueuedAfterReading) > 0) {
    XEvent event;
    XNextEvent(display_, &event);
    if (event.type != PropertyNotify) continue;
    Atom atom = event.xproperty.atom;
    if (atom == activeAtom_) {
      activeKnown_ = false;
      gone_.clear();
    }
    if (atom == workAreaAtom_ || atom == currentDesktopAtom_) workAreaKnown_ = false;
  }
}

Rect X11Desktop::WorkArea() {
  Rect screen = Screen();
  if (display_ == nullptr) return screen;
  TakeNotices();
  if (workAreaKnown_) return workArea_;
  Window root = DefaultRootWindow(display_);
  long desktop = 0;
  std::vector<unsigned long> current =
      ReadCardinals(display_, root, currentDesktopAtom_, XA_CARDINAL, 1);
  if (!current.empty()) desktop = static_cast<long>(current[0]);
  // The property holds x, y, width and height for each desktop in turn: for desktop 2, 12 items
  // are requested and items 8 to 11 used. There 0, 30, 1920, 1050 become the edges 0, 30, 1920,
  // 1080.
  std::vector<unsigned long> area =
      ReadCardinals(display_, root, workAreaAtom_, XA_CARDINAL, 4 * (desktop + 1));
  workArea_ = screen;
  if (area.size() >= static_cast<size_t>(4 * (desktop + 1))) {
    const unsigned long* a = &area[static_cast<size_t>(4 * desktop)];
    Rect work{static_cast<int>(a[0]), static_cast<int>(a[1]), static_cast<int>(a[0] + a[2]),
              static_cast<int>(a[1] + a[3])};
    if (work.Width() > 0 && work.Height() > 0) workArea_ = work;
  }
  // Set for the fallback to the screen too, so a missing or short property is not requested again
  // until a notice comes.
  workAreaKnown_ = true;
  return workArea_;
}

WindowHandle X11Desktop::ActiveWindow() {
  if (display_ == nullptr) return 0;
  TakeNotices();
  if (activeKnown_) return active_;
  std::vector<unsigned long> active =
      ReadCardinals(display_, DefaultRootWindow(display_), activeAtom_, XA_WINDOW, 1);
  active_ = active.empty() ? 0 : active[0];
  activeKnown_ = true;
  return active_;
}

bool X11Desktop::IsWindow(WindowHandle window) {
  if (display_ == nullptr || window == 0) return false;
  TakeNotices();
  if (std::find(gone_.begin(), gone_.end(), window) != gone_.end()) return false;
  // A vanished window answers with an error: caught for this request only.
  XErrorTrap trap(display_);
  XWindowAttributes attributes;
  Status status = XGetWindowAttributes(display_, static_cast<Window>(window), &attributes);
  const bool exists = status != 0 && !trap.Failed();
  if (!exists) {
    // A few are enough: the active window that went, and the target window.
    if (gone_.size() >= 16) gone_.erase(gone_.begin());
    gone_.push_back(window);
  }
  return exists;
}

unsigned long X11Desktop::Requests() const {
  // NextRequest is the serial the next request will get, so one less is the last one sent.
  return display_ != nullptr ? NextRequest(display_) - 1 : 0;
}

void X11Desktop::Iconify(WindowHandle window) {
  if (display_ == nullptr || window == 0) return;
  XWindowAttributes own;
  if (XGetWindowAttributes(display_, static_cast<Window>(window), &own) && own.override_redirect) {
    XUnmapWindow(display_, static_cast<Window>(window));
    XSync(display_, False);
    return;
  }
  XIconifyWindow(display_, static_cast<Window>(window), DefaultScreen(display_));
  XSync(display_, False);
  // The window manager unmaps the window on its own time: wait for that (a
  // busy manager may take long), so that the caller works with it gone.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  for (;;) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display_, static_cast<Window>(window), &attributes) ||
        attributes.map_state != IsViewable)
      return;
    // Giving up looks the same to the caller as success: the window may still be shown.
    if (std::chrono::steady_clock::now() >= deadline) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

void X11Desktop::Restore(WindowHandle window) {
  if (display_ == nullptr || window == 0) return;
  XMapRaised(display_, static_cast<Window>(window));
  XSync(display_, False);
}

bool X11Desktop::Activate(WindowHandle window, int waitMs) {
  // Also covers a missing display and a zero window, so display_ can be used below.
  if (!IsWindow(window)) return false;
  Window root = DefaultRootWindow(display_);
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = static_cast<Window>(window);
  event.xclient.message_type = activeAtom_;
  event.xclient.format = 32;
  event.xclient.data.l[0] = 2;  // the request comes from a pager-like tool: always honoured
  event.xclient.data.l[1] = CurrentTime;
  event.xclient.data.l[2] = 0;
  // Sent to the root with these masks, the message reaches the window manager, which selects for
  // them there.
  XSendEvent(display_, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
  // Without this the request could stay in the output buffer during the whole wait, since
  // ActiveWindow sends nothing while its remembered value holds.
  XFlush(display_);
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
  for (;;) {
    // Checked before the deadline, so a waitMs of 0 still gets one look.
    if (ActiveWindow() == window) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

}  // namespace korvane
