// Seeded random pointer use of the real quenda3 window for a few minutes:
// moves and clicks over and around it, strokes, drags in and out of it,
// caption drags (against the screen edges too) and Zoom presses. Afterwards
// quenda3 still runs, its window can still be reached, dragged and zoomed,
// no key is left down, the keymap is as it was and the receiving program has
// kept the focus throughout. The seed and the counts are printed; set
// KORVANE_MONKEY_SEED and KORVANE_MONKEY_SECONDS to repeat or shorten a run.
// Before each press quenda3 has handled every move before it, so that the
// press lands where the test sees the window; when something goes wrong the
// last actions are printed with where the window was, and how quenda3 ended.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "tests/frame/e2e/FrameDesktop.h"
#include "platform/WindowHost.h"

// Last: Xlib's macros (None, Status) would clash with the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace korvane::e2e {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

long EnvNumber(const char* name, long fallback) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? std::strtol(value, nullptr, 10) : fallback;
}

std::vector<KeySym> Keymap(Display* d) {
  int low = 0, high = 0, perCode = 0;
  XDisplayKeycodes(d, &low, &high);
  KeySym* syms = XGetKeyboardMapping(d, static_cast<KeyCode>(low), high - low + 1, &perCode);
  std::vector<KeySym> map(syms, syms + (high - low + 1) * perCode);
  XFree(syms);
  return map;
}

int KeysDown(Display* d) {
  char keys[32];
  XQueryKeymap(d, keys);
  int down = 0;
  for (char k : keys) down += __builtin_popcount(static_cast<unsigned char>(k));
  return down;
}

// The last actions, printed when something goes wrong.
class ActionLog {
 public:
  void Note(const std::string& action, const Geometry& g) {
    lines_.push_back(action + " (window " + Str(g) + ")");
    if (lines_.size() > 24) lines_.pop_front();
  }
  std::string Last() const {
    std::string out;
    for (const auto& line : lines_) out += "  " + line + "\n";
    return out;
  }

 private:
  std::deque<std::string> lines_;
};

std::string At(ScreenPoint p) { return std::to_string(p.x) + "," + std::to_string(p.y); }

// Where the pointer is and what lies under it (the deepest window, and
// whether that is quenda3's window or inside it), which window is active
// and which has the focus: enough to tell a press the test misplaced from
// one quenda3 mishandled.
// A window by its id, name and class, or those of the nearest window above
// it that has a class (a program's window; the window manager's own windows
// have their name only).
std::string Describe(X11Session& x, XWindow w) {
  Display* d = x.display();
  std::string out = std::to_string(w);
  for (Window at = w; at != 0 && at != DefaultRootWindow(d);) {
    XClassHint hint{};
    const std::string title = x.Title(at);
    if (XGetClassHint(d, at, &hint) != 0) {
      out += " (" + std::string(hint.res_class != nullptr ? hint.res_class : "") + " \"" + title +
             "\")";
      if (hint.res_name != nullptr) XFree(hint.res_name);
      if (hint.res_class != nullptr) XFree(hint.res_class);
      return out;
    }
    if (!title.empty()) return out + " (\"" + title + "\", no class)";
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (XQueryTree(d, at, &root, &parent, &children, &count) == 0) break;
    if (children != nullptr) XFree(children);
    at = parent;
  }
  return out + " (no name)";
}

// Where the pointer is and the deepest window under it; whether that is
// quenda3's window or inside it.
struct UnderPointer {
  int x = 0, y = 0;
  Window window = 0;
  bool quenda3 = false;
  bool buttonDown = false;
};

UnderPointer Under(X11Session& x, XWindow window) {
  Display* d = x.display();
  UnderPointer u;
  u.window = DefaultRootWindow(d);
  Window root = 0, child = 0;
  int winX = 0, winY = 0;
  unsigned mask = 0;
  for (Window at = DefaultRootWindow(d);
       XQueryPointer(d, at, &root, &child, &u.x, &u.y, &winX, &winY, &mask) && child != 0;
       at = child) {
    u.window = child;
    if (child == window) u.quenda3 = true;
  }
  u.buttonDown = (mask & Button1Mask) != 0;
  return u;
}

// A child of the root whose rectangle holds a point, with its attributes.
struct RootChildAt {
  XWindow window = 0;
  XWindowAttributes attributes{};
};

// The root's children whose rectangle holds the point, topmost first,
// mapped or not.
std::vector<RootChildAt> RootChildrenAt(X11Session& x, int px, int py) {
  Display* d = x.display();
  Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  std::vector<RootChildAt> out;
  if (XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count) == 0) return out;
  for (unsigned i = count; i-- > 0;) {
    RootChildAt c{children[i], {}};
    if (XGetWindowAttributes(d, children[i], &c.attributes) == 0) continue;
    const XWindowAttributes& a = c.attributes;
    if (px < a.x || py < a.y || px >= a.x + a.width || py >= a.y + a.height) continue;
    out.push_back(c);
  }
  if (children != nullptr) XFree(children);
  return out;
}

// The root's children at the point, topmost first, with their map state:
// which window covered which when a press went astray.
std::string StackAt(X11Session& x, int px, int py) {
  std::string out;
  for (const RootChildAt& c : RootChildrenAt(x, px, py)) {
    const XWindowAttributes& a = c.attributes;
    if (!out.empty()) out += " above ";
    out += Describe(x, c.window) + " " + std::to_string(a.width) + "x" +
           std::to_string(a.height) + "+" + std::to_string(a.x) + "+" + std::to_string(a.y) +
           (a.override_redirect ? " override-redirect" : "") +
           (a.map_state == IsViewable ? "" : " (not viewable)");
  }
  return out;
}

// Whether the topmost window at the point is an override-redirect window
// (a menu or popup) of the program pid.
bool PopupAt(X11Session& x, int px, int py, pid_t pid) {
  for (const RootChildAt& c : RootChildrenAt(x, px, py)) {
    if (c.attributes.map_state != IsViewable) continue;
    return c.attributes.override_redirect && ProcessOfWindow(x, c.window) == pid;
  }
  return false;
}

std::string Scene(X11Session& x, XWindow window) {
  const UnderPointer u = Under(x, window);
  return "pointer " + std::to_string(u.x) + "," + std::to_string(u.y) + " over window " +
         (u.quenda3 ? std::to_string(u.window) + " (quenda3's)" : Describe(x, u.window)) +
         ", button " + (u.buttonDown ? "down" : "up") + "; quenda3 " + std::to_string(window) +
         " at " + Str(x.GeometryOf(window)) + "; active " + Describe(x, x.ActiveWindow()) +
         ", focus " + Describe(x, FocusedWindow(x)) + "; at the pointer, top first: " +
         StackAt(x, u.x, u.y);
}

// The keys quenda3 types go to the receiving program, and the window
// manager takes its shortcuts among them (close the window, go to another
// desktop, unfocus, show the desktop): while the test runs, the display's
// openbox is replaced by one with the same settings, one desktop and no key
// bindings; afterwards one with the usual settings takes over again.
class WindowManagerWithoutKeys {
 public:
  explicit WindowManagerWithoutKeys(X11Session& x) : x_(x) {
    std::string rc = ReadFile("/etc/xdg/openbox/rc.xml");
    const size_t keys = rc.find("<keyboard>");
    const size_t keysEnd = rc.find("</keyboard>");
    if (keys == std::string::npos || keysEnd == std::string::npos) return;
    rc.replace(keys, keysEnd - keys, "<keyboard>");
    const size_t number = rc.find("<number>", rc.find("<desktops>"));
    if (number != std::string::npos)
      rc.replace(number, rc.find("</number>", number) - number, "<number>1");
    char dir[] = "/tmp/korvane-monkey-wm-XXXXXX";
    if (mkdtemp(dir) == nullptr) return;
    dir_ = dir;
    std::ofstream(dir_ + "/rc.xml") << rc;
    Replace({"--replace", "--config-file", dir_ + "/rc.xml"});
  }
  ~WindowManagerWithoutKeys() {
    if (dir_.empty()) return;
    Replace({"--replace"});
    std::filesystem::remove_all(dir_);
  }
  bool ok() const { return ok_; }

 private:
  // Starts openbox in place of the running one, and waits until it manages
  // the windows.
  void Replace(const std::vector<std::string>& args) { ok_ = StartWindowManager(x_, args); }

  X11Session& x_;
  std::string dir_;
  bool ok_ = false;
};

struct Counts {
  long moves = 0, clicks = 0, strokes = 0, outAndIn = 0, captionDrags = 0, zooms = 0, skipped = 0;
  long missed = 0;   // presses the X server gave to another window than quenda3's
  long toPopup = 0;  // presses a menu of the receiver took (it lay above quenda3)
  long raced = 0;    // presses where quenda3's window no longer was (it moved after the look)
};

TEST(MonkeyE2e, RandomPointerUseLeavesTheWindowWorking) {
  X11Session x;
  ASSERT_TRUE(x.ok());
  const unsigned seed = static_cast<unsigned>(
      EnvNumber("KORVANE_MONKEY_SEED", static_cast<long>(std::random_device{}() % 1000000)));
  const long seconds = EnvNumber("KORVANE_MONKEY_SECONDS", 300);
  std::printf("monkey: seed %u, %ld seconds\n", seed, seconds);
  std::fflush(stdout);

  WindowManagerWithoutKeys manager(x);
  ASSERT_TRUE(manager.ok()) << "openbox could not be started without its key bindings";
  Receiver receiver(x);
  ASSERT_EQ(x.ActiveWindow(), receiver.window());
  x.MovePointer(640, 5);
  Process quenda3(BinaryDir() + "/quenda3/quenda3", {});
  ASSERT_GT(quenda3.pid(), 0);
  XWindow window = WindowOfProcess(x, quenda3.pid());
  ASSERT_NE(window, 0u);
  Settled(x, window);
  receiver.Focus();
  ASSERT_TRUE(WaitUntil([&] { return x.ActiveWindow() == receiver.window(); }));
  const std::vector<KeySym> keymap = Keymap(x.display());

  std::mt19937 rng(seed);
  auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); };
  auto clampX = [](int v) { return std::max(0, std::min(1279, v)); };
  auto clampY = [](int v) { return std::max(0, std::min(1023, v)); };
  const Point o = FrameDecor::ClientOrigin();
  Counts n;
  long focusLost = 0;
  long receiverLeft = 0;
  long unreachable = 0;
  ActionLog log;
  auto ended = [&] {
    return "quenda3 ended (" + quenda3.Ended() + "); seed " + std::to_string(seed) +
           "; the last actions:\n" + log.Last();
  };

  // A point over the window or a little around it.
  auto around = [&](const Geometry& g) {
    return ScreenPoint{clampX(g.x + pick(-40, g.width + 40)),
                       clampY(g.y + pick(-40, g.height + 40))};
  };
  // Presses go to quenda3's window only (the receiver and the desktop are
  // left alone), and never to its minimize and close boxes.
  auto onBoxes = [&](const Geometry& g, ScreenPoint p) {
    int wx = p.x - g.x, wy = p.y - g.y;
    if (wx < 0 || wy < 0 || wx >= g.width || wy >= g.height) return true;
    return wy < FrameDecor::kBorder + FrameDecor::kCaption && wx >= g.width - 80;
  };

  // Puts the pointer at p; false (and counted) when a press there would
  // miss the window or hit its boxes, where the window is once quenda3 has
  // handled the move (the window follows the pointer).
  auto readyToPress = [&](ScreenPoint p) {
    x.MovePointer(p.x, p.y);
    if (!onBoxes(Settled(x, window), p)) return true;
    ++n.skipped;
    return false;
  };

  // Presses the button. A press that the X server gives to another window
  // (quenda3 moved its window between the look above and the press) is
  // noted and counted: the test's look raced quenda3.
  auto press = [&] {
    x.Button(true);
    const UnderPointer u = Under(x, window);
    if (u.quenda3) return;
    // A key quenda3 typed (Menu, Shift+F10) may have opened the receiver's
    // context menu: a menu above every window, which rightly takes the press.
    if (PopupAt(x, u.x, u.y, receiver.pid())) {
      ++n.toPopup;
      return;
    }
    // The window no longer lay under the pointer: it finished a move of its
    // own (after a zoom, say) once the test had seen it at rest. The look
    // raced quenda3; the press was not one inside the window.
    const Geometry now = x.GeometryOf(window);
    if (u.x < now.x || u.y < now.y || u.x >= now.x + now.width || u.y >= now.y + now.height) {
      log.Note("the window moved away before the press: " + Scene(x, window), now);
      ++n.raced;
      return;
    }
    log.Note("the press went to another window: " + Scene(x, window), x.GeometryOf(window));
    if (n.missed++ < 3)
      std::printf("monkey: a press went to another window:\n%s", log.Last().c_str());
  };

  XWindow lastActive = receiver.window();
  const auto end = Clock::now() + std::chrono::seconds(seconds);
  auto nextCheck = Clock::now() + 10s;
  while (Clock::now() < end) {
    Geometry g = x.GeometryOf(window);
    int action = pick(0, 99);
    if (action < 40) {
      ScreenPoint p = around(g);
      x.MovePointer(p.x, p.y);
      log.Note("move to " + At(p), g);
      ++n.moves;
    } else if (action < 60) {
      ScreenPoint p = around(g);
      if (readyToPress(p)) {
        log.Note("click at " + At(p), x.GeometryOf(window));
        press();
        std::this_thread::sleep_for(std::chrono::milliseconds(pick(5, 40)));
        x.Button(false);
        ++n.clicks;
      }
    } else if (action < 80) {
      // A stroke over the client area, a few pixels to a few cells long.
      ScreenPoint p{clampX(g.x + o.x + pick(0, std::max(1, g.width - 2 * o.x))),
                    clampY(g.y + o.y + pick(0, std::max(1, g.height - o.y - 4)))};
      if (!readyToPress(p)) continue;
      log.Note("stroke from " + At(p), x.GeometryOf(window));
      press();
      for (int step = pick(1, 12); step > 0; --step) {
        p = {clampX(p.x + pick(-60, 60)), clampY(p.y + pick(-40, 40))};
        x.MovePointer(p.x, p.y);
        ++n.moves;
        std::this_thread::sleep_for(std::chrono::milliseconds(pick(2, 15)));
      }
      x.Button(false);
      ++n.strokes;
    } else if (action < 88) {
      // Out of the window with the button held, and back in.
      ScreenPoint p = around(g);
      if (!readyToPress(p)) continue;
      log.Note("out and in from " + At(p), x.GeometryOf(window));
      press();
      x.MovePointer(clampX(g.x + pick(-300, g.width + 300)), clampY(g.y - pick(1, 200)));
      std::this_thread::sleep_for(10ms);
      x.MovePointer(clampX(g.x + pick(0, g.width)), clampY(g.y + pick(0, g.height)));
      std::this_thread::sleep_for(10ms);
      x.Button(false);
      ++n.outAndIn;
    } else if (action < 96) {
      // A caption drag to anywhere, the screen edges included, from where
      // the window is once quenda3 has handled the moves before.
      g = Settled(x, window);
      ScreenPoint grab{g.x + pick(10, std::max(11, g.width - 90)),
                       g.y + FrameDecor::kBorder + pick(2, FrameDecor::kCaption - 2)};
      if (grab.x < 0 || grab.x > 1279 || grab.y < 0 || grab.y > 1023) {
        ++n.skipped;
        continue;
      }
      ScreenPoint to{pick(0, 4) == 0 ? 1279 * pick(0, 1) : pick(0, 1279),
                     pick(0, 4) == 0 ? 1023 * pick(0, 1) : pick(0, 1023)};
      log.Note("caption drag from " + At(grab) + " to " + At(to), g);
      Drag(x, window, grab, to);
      ++n.captionDrags;
    } else {
      // The Zoom key of page 拼1: column 1 of row 0 (the anchor column is 4),
      // where the window has come to rest under the pointer.
      g = Settled(x, window);
      Rect client = FrameDecor::ClientRect(g.width, g.height);
      Point zoom{client.Width() / 10 + client.Width() / 20, client.Height() / 12};
      if (g.x + o.x + zoom.x < 0 || g.x + o.x + zoom.x > 1279 || g.y + o.y + zoom.y < 0 ||
          g.y + o.y + zoom.y > 1023 || !PointAtClient(x, window, zoom)) {
        ++n.skipped;
        continue;
      }
      g = x.GeometryOf(window);
      ScreenPoint at{g.x + o.x + zoom.x, g.y + o.y + zoom.y};
      if (onBoxes(g, at)) {
        ++n.skipped;
        continue;
      }
      log.Note("zoom press at " + At(at), g);
      press();
      std::this_thread::sleep_for(10ms);
      x.Button(false);
      ++n.zooms;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(pick(1, 8)));
    const XWindow active = x.ActiveWindow();
    if (active != lastActive) {
      log.Note("the active window is now " + Describe(x, active) + ", the focus on " +
                   Describe(x, FocusedWindow(x)),
               x.GeometryOf(window));
      lastActive = active;
    }
    if (active == window && focusLost++ == 0)
      std::printf("monkey: quenda3 took the focus; the last actions:\n%s", log.Last().c_str());
    if (Clock::now() >= nextCheck) {
      nextCheck = Clock::now() + 10s;
      ASSERT_TRUE(quenda3.Running()) << ended();
      if (!Reachable(Settled(x, window))) ++unreachable;
      // A press of quenda3 gives the focus back to the receiver; until then
      // a press that missed the window may have left it elsewhere.
      if (x.ActiveWindow() != receiver.window() && receiverLeft++ < 3)
        std::printf("monkey: the receiver has not the focus: %s; the last actions:\n%s",
                    Scene(x, window).c_str(), log.Last().c_str());
    }
  }
  std::printf(
      "monkey: seed %u: %ld moves, %ld clicks, %ld strokes, %ld drags out and in, %ld caption "
      "drags, "
      "%ld zooms, %ld presses skipped (off the window or on its boxes), %ld presses that went "
      "to another window, %ld taken by a menu of the receiver, %ld where the window had moved "
      "away\n",
      seed, n.moves, n.clicks, n.strokes, n.outAndIn, n.captionDrags, n.zooms, n.skipped, n.missed,
      n.toPopup, n.raced);
  std::fflush(stdout);

  ASSERT_TRUE(quenda3.Running()) << ended();
  EXPECT_EQ(focusLost, 0) << "quenda3 took the focus; seed " << seed;
  EXPECT_EQ(unreachable, 0) << "the window was out of reach; seed " << seed;
  EXPECT_EQ(n.missed, 0) << "presses inside the window went elsewhere; seed " << seed;
  x.MovePointer(640, 0);
  x.CaughtUp(window);
  EXPECT_TRUE(WaitUntil([&] { return KeysDown(x.display()) == 0; }))
      << "a key is left down; seed " << seed;
  // The keymap is restored once typing has been idle a moment.
  EXPECT_TRUE(WaitUntil([&] { return Keymap(x.display()) == keymap; }))
      << "the keymap changed; seed " << seed;

  // Not stuck: the caption drags the window home, and Zoom acts there.
  Geometry g = Settled(x, window);
  ASSERT_TRUE(Reachable(g)) << Str(g) << "; seed " << seed;
  // The caption's leftmost point on the screen (clear of the boxes), and a
  // home the pointer can reach there: a window as wide as the screen that
  // lies far to the left is grabbed far into it, and with the pointer at
  // the screen's edge it can come no further right than 1279 less that.
  const int grabX = std::min(std::max(g.x + 20, 10), g.x + g.width - 100);
  const int homeX = std::min(200, 1279 - (grabX - g.x));
  log.Note("the last caption drag", g);
  // As Drag, with the scene at the press and the window after each step.
  const ScreenPoint from{grabX, g.y + FrameDecor::kBorder + 10};
  const ScreenPoint to{grabX + homeX - g.x, from.y + 300 - g.y};
  x.MovePointer(from.x, from.y);
  x.CaughtUp(window);
  Press(x, window);
  std::string steps = "  pressed: " + Scene(x, window) + "\n";
  for (int step = 1; step <= 8; ++step) {
    x.MovePointer(from.x + (to.x - from.x) * step / 8, from.y + (to.y - from.y) * step / 8);
    x.CaughtUp(window);
    steps += "  step " + std::to_string(step) + ": window " + Str(x.GeometryOf(window)) + "\n";
  }
  Release(x, window);
  Geometry moved = Settled(x, window);
  EXPECT_EQ(Str(moved), Str({homeX, 300, g.width, g.height}))
      << "seed " << seed << "; the drag from " << At(from) << " to " << At(to) << ":\n"
      << steps << "the last actions:\n"
      << log.Last();
  // A press there gives the focus back to the receiving program, whatever
  // the clicks beside the window did to it.
  // The window follows the pointer: the pointer is placed again until the
  // window stays under it.
  Geometry at = moved;
  for (int i = 0; i < 10; ++i) {
    x.MovePointer(at.x + o.x + 5, at.y + o.y + 5);
    Geometry now = Settled(x, window);
    if (Str(now) == Str(at)) break;
    at = now;
  }
  x.Button(true);
  x.Button(false);
  const std::string pressed = Scene(x, window);
  EXPECT_TRUE(WaitUntil([&] { return x.ActiveWindow() == receiver.window(); }))
      << "the receiver " << receiver.window() << " has not the focus; at the press: " << pressed
      << "; now: " << Scene(x, window) << "; seed " << seed << "; the last actions:\n"
      << log.Last();
}

}  // namespace
}  // namespace korvane::e2e
