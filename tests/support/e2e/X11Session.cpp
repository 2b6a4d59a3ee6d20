/*
 * Drives an X display for end-to-end tests and reads back what the programs on it made of the
 * input. Pointer and key events go in through XTest on display_, while a second connection,
 * pings_, asks programs and the window manager for answers, so that a test can wait until its
 * input was handled. Process spawns and reaps child programs. Receiver combines both: it starts a
 * program that logs what it receives, finds its window by a unique title, gives it the focus and
 * then learns the outcome by reading the log again. WaitUntil polls the conditions these steps
 * depend on.
 */
#include "tests/support/e2e/X11Session.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace korvane::e2e {

namespace {

std::string HexDecode(const std::string& hex) {
  std::string out;
  // Two digits make one byte, so "6162" gives "ab"; an odd digit at the end is dropped. std::stoi
  // throws on a pair that does not start with a hex digit.
  for (size_t i = 0; i + 1 < hex.size(); i += 2)
    out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  return out;
}

// Windows come and go while the tests look at them; a request on a window
// that has just gone is not a failure of the test.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

Atom AtomNamed(Display* d, const char* name) { return XInternAtom(d, name, False); }

// Reads the events of d until one matches, false when none has by the deadline.
bool WaitForEvent(Display* d, const std::function<bool(const XEvent&)>& match,
                  std::chrono::milliseconds timeout) {
  using Clock = std::chrono::steady_clock;
  const auto end = Clock::now() + timeout;
  for (;;) {
    // The queue is emptied before poll: events Xlib has already read from the socket would not
    // wake it. Events that do not match are taken off the queue and lost to later waits.
    while (XPending(d) > 0) {
      XEvent e;
      XNextEvent(d, &e);
      if (match(e)) return true;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
    if (left.count() <= 0) return false;
    pollfd p{ConnectionNumber(d), POLLIN, 0};
    // Waits for 100 ms at most, then looks at the queue and the deadline again.
    poll(&p, 1, static_cast<int>(std::min<long>(left.count(), 100)));
  }
}

}  // namespace

X11Session::X11Session() {
  // The handler holds for the whole process, not only for this session; Xlib's default one would
  // end the program at the first error.
  XSetErrorHandler(IgnoreXError);
  // A busy server may turn a connection away: try again for a while.
  WaitUntil(
      [&] {
        // A connection that succeeded is kept while the other is tried again.
        if (display_ == nullptr) display_ = XOpenDisplay(nullptr);
        if (pings_ == nullptr) pings_ = XOpenDisplay(nullptr);
        return display_ != nullptr && pings_ != nullptr;
      },
      std::chrono::seconds(10));
  if (pings_ != nullptr) {
    // Never mapped, so never managed: the window manager answers a request
    // for its frame extents by setting a property on it.
    pingWindow_ = XCreateSimpleWindow(pings_, DefaultRootWindow(pings_), 0, 0, 1, 1, 0, 0, 0);
    // Without this mask the property set in answer to PingWindowManager would bring no event to
    // this connection.
    XSelectInput(pings_, pingWindow_, PropertyChangeMask);
    // Answers to pings come to the root window with the structure mask
    // (Qt) or the substructure masks (GTK).
    XSelectInput(pings_, DefaultRootWindow(pings_), StructureNotifyMask | SubstructureNotifyMask);
    XSync(pings_, False);
  }
}

X11Session::~X11Session() {
  if (pings_) XCloseDisplay(pings_);
  if (display_) XCloseDisplay(display_);
}

bool X11Session::PingProgram(XWindow w, std::chrono::milliseconds timeout) {
  if (pings_ == nullptr || w == 0) return false;
  // The pointer and key events this session made reach the program before
  // the ping: the server has done the requests of this connection before
  // it takes the ping from the other. (Else a move could follow the ping,
  // reach the program together with the next move, and be merged into it.)
  XSync(display_, False);
  // The answer goes to the root window, for the clients that select its
  // structure events (Qt's mask) or redirect its children (the window manager).
  const Window root = DefaultRootWindow(pings_);
  // Sends the window a _NET_WM_PING message and waits for the copy that the program sends back to
  // the root window.
  const Atom protocols = AtomNamed(pings_, "WM_PROTOCOLS");
  const Atom ping = AtomNamed(pings_, "_NET_WM_PING");
  // A new number for each ping, so that a late answer to one that timed out is not taken for the
  // answer to this one.
  const long serial = ++pingSerial_;
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = w;
  e.xclient.message_type = protocols;
  e.xclient.format = 32;
  e.xclient.data.l[0] = static_cast<long>(ping);
  e.xclient.data.l[1] = CurrentTime;
  e.xclient.data.l[2] = static_cast<long>(w);
  e.xclient.data.l[3] = serial;  // the answer carries the message back whole
  // With an empty event mask the server delivers the message to the client that created the
  // window, whatever events that client selected.
  XSendEvent(pings_, w, False, NoEventMask, &e);
  XFlush(pings_);
  return WaitForEvent(
      pings_,
      [&](const XEvent& r) {
        // The answer differs from the ping in its window field, which now names the root; the
        // other fields checked come back unchanged.
        return r.type == ClientMessage && r.xclient.window == root &&
               r.xclient.message_type == protocols &&
               r.xclient.data.l[0] == static_cast<long>(ping) && r.xclient.data.l[3] == serial;
      },
      timeout);
}

bool X11Session::PingWindowManager(std::chrono::milliseconds timeout) {
  if (pings_ == nullptr) return false;
  // A manager that does not offer frame extents (weston's for Xwayland)
  // cannot be asked; it is taken as caught up.
  if (!WindowManagerAnswersFrameExtents()) return true;
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = pingWindow_;
  e.xclient.message_type = AtomNamed(pings_, "_NET_REQUEST_FRAME_EXTENTS");
  e.xclient.format = 32;
  // Requests to the window manager go to the root window with the substructure masks, which is
  // where a manager listens.
  XSendEvent(pings_, DefaultRootWindow(pings_), False,
             SubstructureRedirectMask | SubstructureNotifyMask, &e);
  XFlush(pings_);
  const Atom extents = AtomNamed(pings_, "_NET_FRAME_EXTENTS");
  return WaitForEvent(
      pings_,
      [&](const XEvent& r) {
        // The value of the extents does not matter here; that the property was set shows that the
        // manager got to the request.
        return r.type == PropertyNotify && r.xproperty.window == pingWindow_ &&
               r.xproperty.atom == extents;
      },
      timeout);
}

bool X11Session::WindowManagerAnswersFrameExtents() {
  const Atom wanted = AtomNamed(pings_, "_NET_REQUEST_FRAME_EXTENTS");
  Atom type = None;
  int format = 0;
  unsigned long n = 0, after = 0;
  unsigned char* data = nullptr;
  bool found = false;
  if (XGetWindowProperty(pings_, DefaultRootWindow(pings_), AtomNamed(pings_, "_NET_SUPPORTED"), 0,
                         4096, False, XA_ATOM, &type, &format, &n, &after, &data) == Success &&
      data != nullptr) {
    // Xlib hands out items of format 32 as an array of long, whatever the width of long, so they
    // can be read as Atom. A root without the property leaves data null, and the answer is false.
    const auto* atoms = reinterpret_cast<const Atom*>(data);
    found = std::find(atoms, atoms + n, wanted) != atoms + n;
    XFree(data);
  }
  return found;
}

bool X11Session::CaughtUp(XWindow w, std::chrono::milliseconds timeout) {
  // Stops at the first part that fails. Each part has the whole timeout to itself, so with 2 s the
  // call can take about 6 s.
  return PingProgram(w, timeout) && PingProgram(w, timeout) && PingWindowManager(timeout);
}

std::vector<XWindow> X11Session::ClientWindows() {
  std::vector<XWindow> out;
  Atom prop = XInternAtom(display_, "_NET_CLIENT_LIST", False);
  Atom type = None;
  int format;
  unsigned long n = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display_, DefaultRootWindow(display_), prop, 0, 4096, False, XA_WINDOW,
                         &type, &format, &n, &after, &data) == Success &&
      data) {
    auto* ids = reinterpret_cast<unsigned long*>(data);
    out.assign(ids, ids + n);
    XFree(data);
  }
  // The type stays None only when the property could not be read or does not exist. A list that
  // exists but is empty has a type, and gives an empty result without the walk.
  if (type == None) {
    // A manager that keeps no list (weston's for Xwayland): the windows it
    // has given a WM_STATE, within its frames.
    Atom state = XInternAtom(display_, "WM_STATE", False);
    // Children of the root are at depth 0, and the walk goes down as far as depth 2, which leaves
    // room for frames around a client. Below a window that has the state it does not look further.
    std::function<void(Window, int)> walk = [&](Window w, int depth) {
      Window root = 0, parent = 0, *children = nullptr;
      unsigned count = 0;
      // A window that went away during the walk ends only its own branch.
      if (!XQueryTree(display_, w, &root, &parent, &children, &count)) return;
      for (unsigned i = 0; i < count; ++i) {
        Atom got = None;
        int f = 0;
        unsigned long items = 0, left = 0;
        unsigned char* value = nullptr;
        if (XGetWindowProperty(display_, children[i], state, 0, 2, False, AnyPropertyType, &got, &f,
                               &items, &left, &value) == Success &&
            value)
          XFree(value);
        // The type alone tells that the property is there; its value is not needed.
        if (got != None) {
          out.push_back(children[i]);
        } else if (depth < 2) {
          walk(children[i], depth + 1);
        }
      }
      if (children) XFree(children);
    };
    walk(DefaultRootWindow(display_), 0);
  }
  return out;
}

std::string X11Session::ClipboardText(std::chrono::milliseconds timeout) {
  // A connection and a window of its own keep the selection's events apart from those of display_.
  Display* d = XOpenDisplay(DisplayString(display_));
  if (d == nullptr) return "";
  const Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
  const Atom clipboard = XInternAtom(d, "CLIPBOARD", False);
  const Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
  const Atom into = XInternAtom(d, "KORVANE_TEST_CLIPBOARD", False);
  // Asks the clipboard's owner to write its text, as UTF-8, into a property of the window w;
  // SelectionNotify then tells that it is done.
  XConvertSelection(d, clipboard, utf8, into, w, CurrentTime);
  XFlush(d);
  std::string text;
  XEvent e;
  const bool answered = WaitUntil(
      [&] { return XCheckTypedWindowEvent(d, w, SelectionNotify, &e) != 0; }, timeout);
  // Property None in the answer means that there is no owner or that it cannot give UTF-8. This, a
  // timeout and an empty clipboard all give "".
  if (answered && e.xselection.property != None) {
    Atom type = None;
    int format = 0;
    unsigned long n = 0, after = 0;
    unsigned char* data = nullptr;
    // The length counts units of four bytes, so up to 64 MiB are read; True deletes the property
    // once it has been read to its end.
    if (XGetWindowProperty(d, w, into, 0, 1 << 24, True, AnyPropertyType, &type, &format, &n,
                           &after, &data) == Success &&
        data != nullptr) {
      // Text comes in items of 8 bits. An answer in another format, such as the announcement of a
      // transfer in pieces, is not text and leaves the result empty.
      if (format == 8) text.assign(reinterpret_cast<char*>(data), n);
      XFree(data);
    }
  }
  XDestroyWindow(d, w);
  XCloseDisplay(d);
  return text;
}

std::string X11Session::Title(XWindow w) {
  Atom prop = XInternAtom(display_, "_NET_WM_NAME", False);
  Atom utf8 = XInternAtom(display_, "UTF8_STRING", False);
  Atom type;
  int format;
  unsigned long n = 0, after = 0;
  unsigned char* data = nullptr;
  std::string title;
  // Reads 1024 units of four bytes: a title is cut after 4096 bytes.
  if (XGetWindowProperty(display_, w, prop, 0, 1024, False, utf8, &type, &format, &n, &after,
                         &data) == Success &&
      data) {
    title.assign(reinterpret_cast<char*>(data), n);
    XFree(data);
  }
  if (title.empty()) {  // xterm names its window only in WM_NAME
    char* name = nullptr;
    if (XFetchName(display_, w, &name) && name) {
      title = name;
      XFree(name);
    }
  }
  return title;
}

XWindow X11Session::WaitForWindow(const std::string& title, std::chrono::milliseconds timeout) {
  XWindow found = 0;
  WaitUntil(
      [&] {
        // The list is fetched anew at each poll, as the window may not exist yet. Titles must be
        // equal as a whole; 0 is returned when none is by the deadline.
        for (XWindow w : ClientWindows()) {
          if (Title(w) == title) {
            found = w;
            return true;
          }
        }
        return false;
      },
      timeout);
  return found;
}

XWindow X11Session::ActiveWindow() {
  Atom prop = XInternAtom(display_, "_NET_ACTIVE_WINDOW", False);
  Atom type;
  int format;
  unsigned long n = 0, after = 0;
  unsigned char* data = nullptr;
  XWindow w = 0;
  if (XGetWindowProperty(display_, DefaultRootWindow(display_), prop, 0, 1, False, XA_WINDOW, &type,
                         &format, &n, &after, &data) == Success &&
      data) {
    if (n == 1) w = *reinterpret_cast<unsigned long*>(data);
    XFree(data);
  }
  return w;
}

void X11Session::Activate(XWindow w) {
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = w;
  e.xclient.message_type = XInternAtom(display_, "_NET_ACTIVE_WINDOW", False);
  e.xclient.format = 32;
  // Source indication 2 stands for a pager in the window manager specification, a request made
  // directly by the user; managers may hold back those of ordinary applications.
  e.xclient.data.l[0] = 2;
  e.xclient.data.l[1] = CurrentTime;
  XSendEvent(display_, DefaultRootWindow(display_), False,
             SubstructureRedirectMask | SubstructureNotifyMask, &e);
  // The request is only sent: whoever needs the window active has to wait for ActiveWindow() to
  // name it, as Receiver::Focus does.
  XFlush(display_);
}

Geometry X11Session::GeometryOf(XWindow w) {
  Geometry g;
  XWindowAttributes attrs;
  // A window that has gone gives the Geometry as it is constructed.
  if (!XGetWindowAttributes(display_, w, &attrs)) return g;
  Window child;
  // The position in attrs is relative to the parent, which may be the manager's frame, so the
  // window's origin is translated to root coordinates instead.
  XTranslateCoordinates(display_, w, DefaultRootWindow(display_), 0, 0, &g.x, &g.y, &child);
  g.width = attrs.width;
  g.height = attrs.height;
  return g;
}

void X11Session::ScreenSize(int* width, int* height) {
  *width = DisplayWidth(display_, DefaultScreen(display_));
  *height = DisplayHeight(display_, DefaultScreen(display_));
}

void X11Session::MovePointer(int x, int y) {
  // Screen -1 means the one the pointer is on.
  XTestFakeMotionEvent(display_, -1, x, y, CurrentTime);
  XFlush(display_);
}

void X11Session::Button(bool down) {
  XTestFakeButtonEvent(display_, 1, down ? True : False, CurrentTime);
  XFlush(display_);
}

// Moves, presses and releases the first button, with a wait between the steps. With handledBy each
// step waits until that window's program and the window manager have answered, or the time is up;
// otherwise there is a fixed pause of 30 ms, and none after the release.
void X11Session::Click(int x, int y, XWindow handledBy) {
  auto pause = [&] {
    if (handledBy != 0) {
      CaughtUp(handledBy);
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
  };
  MovePointer(x, y);
  pause();
  Button(true);
  pause();
  Button(false);
  if (handledBy != 0) CaughtUp(handledBy);
}

void X11Session::Key(unsigned long keysym, bool down) {
  // Only the keycode is used, and no modifier is pressed with it: XK_A finds the key of "a" and
  // types "a" unless Shift or a lock is on. A keysym that is on no key gives 0, and nothing is
  // sent.
  KeyCode kc = XKeysymToKeycode(display_, keysym);
  if (kc) XTestFakeKeyEvent(display_, kc, down ? True : False, CurrentTime);
  XFlush(display_);
}

void X11Session::TapKeysym(unsigned long keysym) {
  Key(keysym, true);
  Key(keysym, false);
}

void X11Session::Sync() { XSync(display_, False); }

std::vector<unsigned long> X11Session::Keymap() {
  int min = 0, max = 0, per = 0;
  XDisplayKeycodes(display_, &min, &max);
  // The result is one flat table with per keysyms for each keycode, beginning at min: the entry
  // for keycode kc at level n is at (kc - min) * per + n. Keycodes 8 to 255 with 7 keysyms each
  // make 1736 entries.
  KeySym* syms = XGetKeyboardMapping(display_, static_cast<KeyCode>(min), max - min + 1, &per);
  std::vector<unsigned long> map(
      syms, syms + static_cast<size_t>(max - min + 1) * static_cast<size_t>(per));
  XFree(syms);
  return map;
}

std::vector<unsigned> X11Session::KeysDown() {
  char keys[32] = {};
  XQueryKeymap(display_, keys);
  std::vector<unsigned> down;
  for (unsigned kc = 0; kc < 256; ++kc) {
    // One bit for each keycode, lowest bit first: keycode 38 is bit 6 of byte 4.
    if (keys[kc / 8] & (1 << (kc % 8))) down.push_back(kc);
  }
  return down;
}

bool X11Session::LockOn(unsigned long lockKeysym) {
  XkbStateRec state;
  if (XkbGetState(display_, XkbUseCoreKbd, &state) != Success) return false;
  // Compares the locked modifiers with those the keysym is bound to in the current map. A keysym
  // bound to none gives 0, and so false.
  return (state.locked_mods & XkbKeysymToModifiers(display_, lockKeysym)) != 0;
}

void X11Session::LockGroup(unsigned group) {
  XkbLockGroup(display_, XkbUseCoreKbd, group);
  // The round trip makes sure the server has switched the group before the caller sends keys.
  XSync(display_, False);
}

// Polls every 20 ms. The time is checked only between calls of cond, so a slow condition can take
// the wait past the timeout.
bool WaitUntil(const std::function<bool()>& cond, std::chrono::milliseconds timeout) {
  auto end = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < end) {
    if (cond()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // One last look after the deadline, for a condition that came true during the last sleep; it
  // also means that cond runs at least once with a timeout of zero.
  return cond();
}

Process::Process(const std::string& path, const std::vector<std::string>& args,
                 const std::vector<std::string>& env, bool ownGroup) {
  std::vector<char*> argv;
  // The arrays hold pointers into path, args and envStrings, which all live until posix_spawn has
  // returned.
  argv.push_back(const_cast<char*>(path.c_str()));
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  // The entries given replace those of the same name (the first of two
  // would be the one a program reads).
  auto nameOf = [](const std::string& entry) { return entry.substr(0, entry.find('=')); };
  std::vector<std::string> envStrings;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    // Only the names are compared: a given "LC_ALL=C.UTF-8" removes an inherited "LC_ALL=de_DE".
    const bool replaced = std::any_of(env.begin(), env.end(), [&](const std::string& given) {
      return nameOf(given) == nameOf(entry);
    });
    if (!replaced) envStrings.push_back(entry);
  }
  for (const auto& e : env) envStrings.push_back(e);
  std::vector<char*> envp;
  // The pointers are taken only now that envStrings is complete: adding another entry could move
  // the strings and leave the pointers dangling.
  for (auto& e : envStrings) envp.push_back(e.data());
  envp.push_back(nullptr);
  // Every signal at its default action, whatever the test was started with
  // (a shell starts background jobs with SIGINT ignored).
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t all;
  sigfillset(&all);
  posix_spawnattr_setsigdefault(&attr, &all);
  sigset_t none;
  // The child would otherwise inherit the signals blocked in the calling thread, and could miss
  // the SIGTERM that ends it.
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attr, &none);
  short flags = POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK;
  if (ownGroup) {
    // Group 0 makes the child the leader of a new group whose number is its pid, so signals sent
    // to the test's group do not reach it.
    posix_spawnattr_setpgroup(&attr, 0);
    flags |= POSIX_SPAWN_SETPGROUP;
  }
  posix_spawnattr_setflags(&attr, flags);
  // The path is used as it is, without a search in PATH. A pid of -1 marks a program that did not
  // start: Running() is then false and the destructor does nothing.
  if (posix_spawn(&pid_, path.c_str(), nullptr, &attr, argv.data(), envp.data()) != 0) pid_ = -1;
  posix_spawnattr_destroy(&attr);
}

Process::~Process() {
  // A child that Running() has already reaped must not be signalled: its pid may belong to another
  // process by now.
  if (pid_ <= 0 || ended_) return;
  kill(pid_, SIGTERM);
  // Leaves it about a second (50 times 20 ms) to end by itself before SIGKILL.
  for (int i = 0; i < 50; ++i) {
    if (waitpid(pid_, nullptr, WNOHANG) == pid_) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  kill(pid_, SIGKILL);
  // Blocks until the child is reaped, so that no zombie stays behind.
  waitpid(pid_, nullptr, 0);
}

KeyMapNotices::KeyMapNotices() : display_(XOpenDisplay(nullptr)) {
  if (display_ == nullptr) return;
  int opcode = 0, event = 0, error = 0, major = XkbMajorVersion, minor = XkbMinorVersion;
  if (!XkbQueryExtension(display_, &opcode, &event, &error, &major, &minor)) return;
  // The map read carries the core keyboard's device number.
  XkbDescPtr core = XkbGetMap(display_, XkbKeyTypesMask, XkbUseCoreKbd);
  if (core == nullptr) return;
  coreDevice_ = core->device_spec;
  XkbFreeKeyboard(core, 0, True);
  XkbSelectEvents(display_, XkbUseCoreKbd, XkbMapNotifyMask, XkbMapNotifyMask);
  XSync(display_, False);
  // Set last, once the events are selected and the server has confirmed it; the early returns
  // above leave it unset.
  xkbEvent_ = event;
}

KeyMapNotices::~KeyMapNotices() {
  if (display_ != nullptr) XCloseDisplay(display_);
}

unsigned KeyMapNotices::Count() {
  if (!ok()) return 0;
  // Every event sent before the reply is queued once it has come.
  XSync(display_, False);
  while (XPending(display_) > 0) {
    XEvent e;
    XNextEvent(display_, &e);
    const auto& xkb = reinterpret_cast<const XkbEvent&>(e);
    // All Xkb events share one event code, and xkb_type tells them apart. Notices about the maps
    // of other devices are not counted.
    if (e.type == xkbEvent_ && xkb.any.xkb_type == XkbMapNotify &&
        xkb.any.device == static_cast<unsigned>(coreDevice_))
      ++count_;
  }
  // The count runs on from call to call, so changes during a step are the difference between the
  // counts after and before it.
  return count_;
}

// Starts n shells that spin without pause, to keep processors busy. Each one ends with its
// Process, when loops_ is destroyed.
BusyLoops::BusyLoops(int n) {
  for (int i = 0; i < n; ++i) {
    loops_.push_back(std::make_unique<Process>(
        "/bin/sh", std::vector<std::string>{"-c", "while :; do :; done"}));
  }
}

bool Process::Running() {
  if (pid_ <= 0 || ended_) return false;
  // This reaps the child, which can be done only once: status_ keeps the result for Ended(), and
  // ended_ prevents further waits.
  if (waitpid(pid_, &status_, WNOHANG) == pid_) ended_ = true;
  return !ended_;
}

std::string Process::Ended() {
  if (pid_ <= 0) return "not started";
  // Running() has to come first, as it fills in status_; "" means that the program still runs.
  if (Running()) return "";
  if (WIFSIGNALED(status_)) return "signal " + std::to_string(WTERMSIG(status_));
  return "exit status " + std::to_string(WEXITSTATUS(status_));
}

const char* ReceiverKindName(ReceiverKind kind) {
  switch (kind) {
    case ReceiverKind::Qt:
      return "Qt";
    case ReceiverKind::Gtk:
      return "Gtk";
    case ReceiverKind::Xterm:
      return "Xterm";
  }
  return "?";
}

ScratchDir::ScratchDir(const std::string& prefix) {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  const bool inRuntime = runtime != nullptr && *runtime != '\0' &&
                         std::filesystem::is_directory(runtime) && access(runtime, W_OK) == 0;
  std::string pattern = std::string(inRuntime ? runtime : "/tmp") + "/" + prefix + "-XXXXXX";
  // mkdtemp puts the final name into pattern itself. When it fails, path_ stays empty and the
  // destructor removes nothing.
  if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
}

ScratchDir::~ScratchDir() {
  std::error_code ignored;
  if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
}

Receiver::Receiver(X11Session& x, const std::string& title, ReceiverKind kind, int stallAfter,
                   bool dropsTwins, bool replacesWindow)
    : x_(x), kind_(kind), dir_("korvane-receiver") {
  log_ = dir_.path() + "/log";
  // A title of its own, so a closing window of an earlier receiver is never taken for it.
  static int serial = 0;
  // With title "typing", pid 4711 and the first receiver of the process this is "typing-4711-1".
  const std::string unique =
      title + "-" + std::to_string(getpid()) + "-" + std::to_string(++serial);
  const std::string stall = std::to_string(stallAfter);
  const char* source = std::getenv("KORVANE_SOURCE_DIR");
  const std::string scripts =
      std::string(source != nullptr ? source : ".") + "/tests/support/receiver/";
  switch (kind) {
    case ReceiverKind::Qt:
      // dropsTwins reaches only this receiver, and replacesWindow only the GTK one; an xterm gets
      // neither.
      process_ = std::make_unique<Process>(BinaryDir() + "/tests/support/korvane_receiver",
                                           std::vector<std::string>{log_, unique, stall, dropsTwins ? "twins" : ""});
      break;
    case ReceiverKind::Gtk:
      process_ = std::make_unique<Process>(
          "/usr/bin/python3",
          std::vector<std::string>{scripts + "gtk_receiver.py", log_, unique, stall,
                                   replacesWindow ? "replace" : ""});
      break;
    case ReceiverKind::Xterm:
      // The script inside the terminal writes the log, while the Process, and so pid(), is
      // xterm's. The UTF-8 locale lets the terminal take in characters beyond ASCII.
      process_ = std::make_unique<Process>(
          "/usr/bin/xterm",
          std::vector<std::string>{"-T", unique, "-geometry", "60x4+300+700", "-fa",
                                   "Liberation Mono", "-e", "/usr/bin/python3",
                                   scripts + "tty_receiver.py", log_, stall},
          std::vector<std::string>{"LC_ALL=C.UTF-8"});
      break;
  }
  // This is 0 when no window with the title appears in time; Focus() then returns at once.
  window_ = x_.WaitForWindow(unique);
  Focus();
}

pid_t Receiver::pid() const { return process_ ? process_->pid() : -1; }

void Receiver::Focus() {
  if (!window_) return;
  // The window manager may announce the window active before its input focus
  // reaches the line edit: probe with a blank until one arrives, then erase
  // it. The Qt receiver has handled the blank (or never got it) once it
  // answers a ping; a GTK one answers before its input method is done with
  // the key, and xterm answers none: they are given seconds. A blank of an
  // earlier probe that was only late is erased with the last.
  const std::string before = Text();
  auto blanks = [&] {
    const std::string now = Text();
    // Counts only when the text is the old one with nothing but blanks added: "ab" grown to "ab  "
    // gives 2, while any other change gives 0, so that no real text is erased.
    if (now.size() <= before.size() || now.compare(0, before.size(), before) != 0) return 0;
    const std::string added = now.substr(before.size());
    return added.find_first_not_of(' ') == std::string::npos ? static_cast<int>(added.size()) : 0;
  };
  const auto probe = kind_ == ReceiverKind::Qt ? std::chrono::seconds(2) : std::chrono::seconds(10);
  // Returns at the first blank that arrives. After twenty probes without one it returns as well,
  // with no sign to the caller.
  for (int attempt = 0; attempt < 20; ++attempt) {
    x_.Activate(window_);
    WaitUntil([&] { return x_.ActiveWindow() == window_; }, std::chrono::seconds(5));
    x_.TapKeysym(XK_space);
    if (kind_ != ReceiverKind::Xterm) x_.CaughtUp(window_);
    if (WaitUntil([&] { return blanks() > 0; }, probe)) {
      // The number is taken once, before erasing: blanks() would shrink as the BackSpaces arrive.
      for (int n = blanks(); n > 0; --n) x_.TapKeysym(XK_BackSpace);
      WaitUntil([&] { return Text() == before; });
      return;
    }
  }
}

std::vector<std::string> Receiver::LogLines() {
  std::vector<std::string> lines;
  std::istringstream in(ReadFile(log_));
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

std::string Receiver::Text() {
  std::string text;
  for (const auto& line : LogLines()) {
    // Each "text " line replaces the one before, so the last one counts: "text 61" followed by
    // "text 6162" gives "ab". Without such a line the text is empty.
    if (line.rfind("text ", 0) == 0) text = HexDecode(line.substr(5));
  }
  return text;
}

std::string Receiver::Replacement() {
  std::string text;
  for (const auto& line : LogLines()) {
    // As in Text(), the last line with this prefix wins.
    if (line.rfind("other ", 0) == 0) text = HexDecode(line.substr(6));
  }
  return text;
}

std::vector<std::string> Receiver::Presses() {
  std::vector<std::string> out;
  for (const auto& line : LogLines()) {
    if (line.rfind("press ", 0) != 0) continue;
    std::istringstream in(line.substr(6));
    std::string key, mods, hex;
    in >> key >> mods >> hex;
    // Only the third field is hex: "press 38 0 61" becomes "38 0 a". A line without it ends in a
    // blank.
    out.push_back(key + " " + mods + " " + HexDecode(hex));
  }
  return out;
}

std::vector<std::string> Receiver::Releases() {
  std::vector<std::string> out;
  for (const auto& line : LogLines()) {
    if (line.rfind("release ", 0) == 0) out.push_back(line.substr(8));
  }
  return out;
}

bool Receiver::WaitForText(const std::string& utf8, std::chrono::milliseconds timeout) {
  // The whole text must be equal; one that merely begins with utf8 does not end the wait.
  return WaitUntil([&] { return Text() == utf8; }, timeout);
}

// The window the root names as the window manager's check window, 0 when none.
static XWindow CheckWindow(Display* d) {
  XWindow out = 0;
  Atom type = 0;
  int format = 0;
  unsigned long n = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(d, DefaultRootWindow(d), AtomNamed(d, "_NET_SUPPORTING_WM_CHECK"), 0, 1,
                         False, XA_WINDOW, &type, &format, &n, &after, &data) == Success &&
      data != nullptr && n == 1)
    out = *reinterpret_cast<unsigned long*>(data);
  if (data != nullptr) XFree(data);
  return out;
}

XWindow X11Session::ManagerCheckWindow() { return CheckWindow(display_); }

pid_t WindowManagerProcess() {
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr) return 0;
  // Compared with whole entries, so that ":9" is not taken for ":99".
  const std::string want = std::string("DISPLAY=") + display;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string name = entry.path().filename();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    // The kernel ends the name in comm with a newline.
    if (ReadFile(entry.path() / "comm") != "openbox\n") continue;
    // The entries are separated by zero bytes. The environment of another user's process cannot be
    // read; it comes back empty and matches nothing.
    const std::string environment = ReadFile(entry.path() / "environ");
    size_t start = 0;
    while (start < environment.size()) {
      size_t end = environment.find('\0', start);
      if (end == std::string::npos) end = environment.size();
      if (environment.compare(start, end - start, want) == 0) return std::stoi(name);
      start = end + 1;
    }
  }
  return 0;
}

namespace {

// The check window names itself while its window manager runs.
bool Alive(Display* d, XWindow check) {
  // The id in the root's property may be left over from a manager that died. Its window is then
  // gone, the property cannot be read and self stays 0.
  XWindow self = 0;
  Atom type = 0;
  int format = 0;
  unsigned long n = 0, after = 0;
  unsigned char* data = nullptr;
  if (check != 0 &&
      XGetWindowProperty(d, check, AtomNamed(d, "_NET_SUPPORTING_WM_CHECK"), 0, 1, False,
                         XA_WINDOW, &type, &format, &n, &after, &data) == Success &&
      data != nullptr && n == 1)
    self = *reinterpret_cast<unsigned long*>(data);
  if (data != nullptr) XFree(data);
  return check != 0 && self == check;
}

}  // namespace

bool StartWindowManager(X11Session& x, const std::vector<std::string>& args) {
  // A window manager that died may have left its check window's id, which
  // the next one may be given again.
  XWindow before = CheckWindow(x.display());
  // With before at 0, a new manager that is given the same id again still counts as a change
  // below.
  if (!Alive(x.display(), before)) before = 0;
  std::vector<char*> argv{const_cast<char*>("openbox")};
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  // Its output goes to a file without a name, read when it does not come
  // up: it outlives the test, and a test runner waits for every holder of
  // the test's output to close it.
  char logName[] = "/tmp/korvane-openbox-XXXXXX";
  const int log = mkstemp(logName);
  // The name goes at once, but the file lives on while this process or openbox holds it open, so
  // nothing is left to clean up.
  if (log != -1) unlink(logName);
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  if (log != -1) {
    // These actions run only in the child; the test's own output stays as it is.
    posix_spawn_file_actions_adddup2(&quiet, log, 1);
    posix_spawn_file_actions_adddup2(&quiet, log, 2);
  } else {
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
  }
  pid_t pid = 0;
  const bool started = posix_spawnp(&pid, "openbox", &quiet, nullptr, argv.data(), environ) == 0;
  posix_spawn_file_actions_destroy(&quiet);
  XWindow now = 0;
  // The check window must both differ from the earlier one and name itself: a running manager that
  // is being replaced is alive too, but has the old id.
  const bool announced = started && WaitUntil([&] {
                           now = CheckWindow(x.display());
                           return now != before && Alive(x.display(), now);
                         });
  // A request made while it starts up may go unanswered: asked again.
  const bool up =
      announced && WaitUntil([&] { return x.PingWindowManager(std::chrono::seconds(1)); });
  if (!up) {
    std::string output;
    char buffer[4096];
    ssize_t n = 0;
    // Reads from given offsets, because the descriptor shares its file position with openbox, and
    // that stands at the end of what openbox wrote.
    for (off_t at = 0; log != -1 && (n = pread(log, buffer, sizeof buffer, at)) > 0; at += n)
      output.append(buffer, static_cast<size_t>(n));
    int status = 0;
    std::string state = "running";
    // Does not wait: an openbox that has ended is reaped and its end reported, and one that still
    // runs stays "running".
    if (started && waitpid(pid, &status, WNOHANG) == pid)
      state = WIFEXITED(status) ? "exited with " + std::to_string(WEXITSTATUS(status))
                                : "ended by signal " + std::to_string(WTERMSIG(status));
    std::fprintf(stderr,
                 "openbox %s: %s (pid %d, %s); check window 0x%lx before, 0x%lx now; its "
                 "output:\n%s\n",
                 args.empty() ? "" : args[0].c_str(),
                 !started    ? "did not start"
                 : announced ? "announced itself but answers no request"
                             : "did not announce itself",
                 static_cast<int>(pid), state.c_str(), before, now, output.c_str());
  }
  if (log != -1) close(log);
  return up;
}

std::string BinaryDir() {
  const char* dir = std::getenv("KORVANE_BINARY_DIR");
  return dir ? dir : ".";
}

std::string ProgramPath(const std::string& name) {
  // An installed program takes precedence over the build's; an empty variable counts as unset.
  const char* installed = std::getenv("KORVANE_INSTALLED_BIN_DIR");
  if (installed != nullptr && *installed != '\0') return std::string(installed) + "/" + name;
  return BinaryDir() + "/quenda3/" + name;
}

int Occurrences(const std::string& text, const std::string& part) {
  int count = 0;
  // The search goes on one byte after each find, so overlapping places count: "aa" occurs twice in
  // "aaa".
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

std::string ReadFile(const std::string& path) {
  // A file that cannot be opened gives "", the same as an empty one; callers that poll a log rely
  // on this before it exists.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string StacksOf(pid_t pid) {
  // gdb halts the process while it is attached, and timeout bounds that to a minute. Its error
  // messages go into the text too, so a failed attach shows there.
  const std::string command = "timeout 60 gdb -batch -nx -p " + std::to_string(pid) +
                              " -ex 'thread apply all bt 25' 2>&1";
  std::string text;
  if (FILE* out = popen(command.c_str(), "r")) {
    char buffer[4096];
    std::size_t n = 0;
    while ((n = fread(buffer, 1, sizeof buffer, out)) > 0) text.append(buffer, n);
    pclose(out);
  }
  return text;
}

}  // namespace korvane::e2e
