/*
 * Drives and inspects an X display for tests over one Xlib connection that the constructor opens.
 * Ok() must hold before a method that talks to the display is called, since display_ is used there
 * without a check. What the window manager reports is read from properties, largely through
 * ReadLongs on the root window, and waits poll with WaitUntil instead of handling events. Methods
 * that only send requests end in XFlush, because Xlib would otherwise hold them in its buffer.
 */
#include "X11Session.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sstream>
#include <thread>

extern char** environ;

namespace korvane::e2e {

namespace {

// Xlib hands format 32 items back as C longs, 64 bits wide on 64-bit Linux, so they are read as
// unsigned long and not as 32-bit integers. A missing property or one of another type gives an
// empty list. The length 4096 counts 32-bit units, so later items are left out.
std::vector<unsigned long> ReadLongs(Display* d, XWindow w, Atom property, Atom type) {
  Atom actualType = 0;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  std::vector<unsigned long> out;
  if (XGetWindowProperty(d, w, property, 0, 4096, False, type, &actualType, &format, &items, &after, &data) ==
          Success &&
      data != nullptr && format == 32) {
    auto* values = reinterpret_cast<unsigned long*>(data);
    out.assign(values, values + items);
  }
  if (data != nullptr) XFree(data);
  return out;
}

// Xlib's default handler ends the process on a protocol error. A window can vanish between being
// listed and being queried, so errors are dropped and show up as failed or empty results.
int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

}  // namespace

std::string ToString(const Geometry& g) {
  std::ostringstream s;
  s << g.width << "x" << g.height << "+" << g.x << "+" << g.y;
  return s.str();
}

bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  auto deadline = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < deadline) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // Asking again after the deadline catches a condition met during the last sleep, and lets a zero
  // timeout still ask once.
  return done();
}

X11Session::X11Session() {
  display_ = XOpenDisplay(nullptr);
  if (display_ != nullptr) XSetErrorHandler(IgnoreErrors);
}

X11Session::~X11Session() {
  if (display_ != nullptr) XCloseDisplay(display_);
}

unsigned long X11Session::InternAtom(const char* name) { return XInternAtom(display_, name, False); }

bool X11Session::WaitForWindowManager() {
  // A window manager that has only just started may let a new window's map
  // request go unanswered: map probes until one is managed.
  for (int attempt = 0; attempt < 5; ++attempt) {
    XWindow probe = CreateWindow(0, 0, 10, 10, "korvane-probe");
    bool managed = WaitUntil(
        [&] {
          for (XWindow w : ReadLongs(display_, DefaultRootWindow(display_), InternAtom("_NET_CLIENT_LIST"), XA_WINDOW)) {
            if (w == probe) return true;
          }
          return false;
        },
        std::chrono::seconds(2));
    DestroyWindow(probe);
    if (managed) return true;
  }
  return false;
}

Geometry X11Session::Screen() {
  int s = DefaultScreen(display_);
  return {0, 0, DisplayWidth(display_, s), DisplayHeight(display_, s)};
}

Geometry X11Session::WorkArea() {
  std::vector<unsigned long> a = ReadLongs(display_, DefaultRootWindow(display_), InternAtom("_NET_WORKAREA"), XA_CARDINAL);
  // The property lists x, y, width and height per desktop, so the first four values are desktop
  // 0's.
  if (a.size() < 4) return Screen();
  return {static_cast<int>(a[0]), static_cast<int>(a[1]), static_cast<int>(a[2]), static_cast<int>(a[3])};
}

pid_t X11Session::Start(const std::string& path, const std::string& dir) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
  char* argv[] = {const_cast<char*>(path.c_str()), nullptr};
  pid_t pid = -1;
  // A failed spawn leaves pid unspecified, so it is set back to -1, which Stop ignores.
  if (posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

void X11Session::Stop(pid_t pid) {
  // kill with 0 would signal the test's own process group, and with -1 nearly every process it may
  // signal, so a failed Start must not get through.
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  int status = 0;
  waitpid(pid, &status, 0);
}

XWindow X11Session::FindWindow(pid_t pid, std::chrono::milliseconds timeout) {
  XWindow found = 0;
  WaitUntil(
      [&] {
        for (XWindow w : ReadLongs(display_, DefaultRootWindow(display_), InternAtom("_NET_CLIENT_LIST"), XA_WINDOW)) {
          // Windows are matched by the process id they publish, so pid must be the process that
          // owns the window, not a launcher that spawned it.
          std::vector<unsigned long> p = ReadLongs(display_, w, InternAtom("_NET_WM_PID"), XA_CARDINAL);
          if (!p.empty() && static_cast<pid_t>(p[0]) == pid) {
            found = w;
            return true;
          }
        }
        return false;
      },
      timeout);
  return found;
}

Geometry X11Session::WindowGeometry(XWindow window) {
  XWindowAttributes a{};
  if (!XGetWindowAttributes(display_, window, &a)) return {};
  int x = 0, y = 0;
  XWindow child = 0;
  // The attributes' x and y are relative to the parent, which is a frame under a reparenting
  // window manager, so the window's own origin is translated to root coordinates.
  XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &x, &y, &child);
  return {x, y, a.width, a.height};
}

// Polls every 10 ms and restarts the quiet period at each change: a last move seen at 200 ms
// returns at about 320 ms. A window that keeps changing is given up on after 3 s, with its latest
// geometry.
Geometry X11Session::Settled(XWindow window) {
  Geometry last = WindowGeometry(window);
  auto stableSince = std::chrono::steady_clock::now();
  auto deadline = stableSince + std::chrono::seconds(3);
  while (std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    Geometry now = WindowGeometry(window);
    if (!(now == last)) {
      last = now;
      stableSince = std::chrono::steady_clock::now();
    } else if (std::chrono::steady_clock::now() - stableSince > std::chrono::milliseconds(120)) {
      break;
    }
  }
  return last;
}

std::string X11Session::Property(XWindow window, const char* name) {
  Atom actualType = 0;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  std::string out;
  // The type is left open so that STRING and UTF8_STRING both match; with format 8, items is a
  // byte count.
  if (XGetWindowProperty(display_, window, InternAtom(name), 0, 4096, False, AnyPropertyType, &actualType, &format, &items,
                         &after, &data) == Success &&
      data != nullptr && format == 8) {
    out.assign(reinterpret_cast<char*>(data), items);
  }
  if (data != nullptr) XFree(data);
  return out;
}

std::vector<std::string> X11Session::AtomList(XWindow window, const char* name) {
  std::vector<std::string> names;
  for (unsigned long a : ReadLongs(display_, window, InternAtom(name), XA_ATOM)) {
    char* text = XGetAtomName(display_, a);
    if (text != nullptr) {
      names.emplace_back(text);
      XFree(text);
    }
  }
  return names;
}

// Missing hints, or hints without the InputHint flag, count as accepting input; only an explicit
// refusal gives false.
bool X11Session::AcceptsInput(XWindow window) {
  XWMHints* hints = XGetWMHints(display_, window);
  bool input = true;
  if (hints != nullptr) {
    if (hints->flags & InputHint) input = hints->input != 0;
    XFree(hints);
  }
  return input;
}

XWindow X11Session::ActiveWindow() {
  std::vector<unsigned long> a = ReadLongs(display_, DefaultRootWindow(display_), InternAtom("_NET_ACTIVE_WINDOW"), XA_WINDOW);
  return a.empty() ? 0 : a[0];
}

XWindow X11Session::FocusedWindow() {
  XWindow focus = 0;
  int revert = 0;
  XGetInputFocus(display_, &focus, &revert);
  return focus;
}

std::vector<XWindow> X11Session::Stacking() {
  return ReadLongs(display_, DefaultRootWindow(display_), InternAtom("_NET_CLIENT_LIST_STACKING"), XA_WINDOW);
}

bool X11Session::Activate(XWindow window) {
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = window;
  e.xclient.message_type = InternAtom("_NET_ACTIVE_WINDOW");
  e.xclient.format = 32;
  // Source indication 2 marks a request from a pager or similar tool; window managers may refuse
  // one from an ordinary application to prevent focus stealing.
  e.xclient.data.l[0] = 2;
  e.xclient.data.l[1] = CurrentTime;
  XSendEvent(display_, DefaultRootWindow(display_), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
  XFlush(display_);
  return WaitUntil([&] { return ActiveWindow() == window; }, std::chrono::seconds(3));
}

void X11Session::Focus(XWindow window) {
  XSetInputFocus(display_, window, RevertToPointerRoot, CurrentTime);
  XFlush(display_);
}

void X11Session::Raise(XWindow window) {
  XRaiseWindow(display_, window);
  XFlush(display_);
}

XWindow X11Session::CreateWindow(int x, int y, int width, int height, const char* title) {
  XWindow root = DefaultRootWindow(display_);
  XWindow w = XCreateSimpleWindow(display_, root, x, y, static_cast<unsigned>(width), static_cast<unsigned>(height), 0,
                                  0, WhitePixel(display_, DefaultScreen(display_)));
  XStoreName(display_, w, title);
  XWMHints hints{};
  hints.flags = InputHint;
  hints.input = True;
  XSetWMHints(display_, w, &hints);
  XSizeHints size{};
  // Marks position and size as the user's choice, so the window manager is asked not to place the
  // window itself. Hints go in before XMapWindow because they are read when the window is mapped.
  size.flags = USPosition | USSize;
  size.x = x;
  size.y = y;
  size.width = width;
  size.height = height;
  XSetWMNormalHints(display_, w, &size);
  XMapWindow(display_, w);
  XFlush(display_);
  return w;
}

void X11Session::DestroyWindow(XWindow window) {
  XDestroyWindow(display_, window);
  XFlush(display_);
}

void X11Session::MovePointer(int x, int y) {
  // Screen -1 means the one the pointer is on, and CurrentTime, being 0, means no delay.
  XTestFakeMotionEvent(display_, -1, x, y, CurrentTime);
  XFlush(display_);
}

void X11Session::Button(bool down) {
  XTestFakeButtonEvent(display_, 1, down ? True : False, CurrentTime);
  XFlush(display_);
}

void X11Session::Click() {
  Button(true);
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  Button(false);
}

}  // namespace korvane::e2e
