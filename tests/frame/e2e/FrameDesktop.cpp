#include "tests/frame/e2e/FrameDesktop.h"

#include <gtest/gtest.h>
// After GoogleTest: Xlib's macros would clash with its names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "platform/WindowHost.h"
#include "tests/pages/TenColumnStrokes.h"

namespace korvane::e2e {

namespace {

std::vector<unsigned long> Longs(X11Session& x, XWindow w, const char* property, Atom type) {
  Atom actual = 0;
  int format = 0;
  unsigned long n = 0, after = 0;
  unsigned char* data = nullptr;
  std::vector<unsigned long> out;
  if (XGetWindowProperty(x.display(), w, XInternAtom(x.display(), property, False), 0, 4096, False,
                         type, &actual, &format, &n, &after, &data) == Success &&
      data != nullptr && format == 32) {
    auto* values = reinterpret_cast<unsigned long*>(data);
    out.assign(values, values + n);
  }
  if (data != nullptr) XFree(data);
  return out;
}

XWindow Root(X11Session& x) { return DefaultRootWindow(x.display()); }

}  // namespace

std::string Str(const Geometry& g) {
  std::ostringstream s;
  s << g.width << "x" << g.height << "+" << g.x << "+" << g.y;
  return s.str();
}

Geometry WorkArea(X11Session& x) {
  std::vector<unsigned long> a = Longs(x, Root(x), "_NET_WORKAREA", XA_CARDINAL);
  Geometry g;
  if (a.size() >= 4)
    g = {static_cast<int>(a[0]), static_cast<int>(a[1]), static_cast<int>(a[2]),
         static_cast<int>(a[3])};
  return g;
}

pid_t ProcessOfWindow(X11Session& x, XWindow window) {
  const std::vector<unsigned long> p = Longs(x, window, "_NET_WM_PID", XA_CARDINAL);
  return p.empty() ? 0 : static_cast<pid_t>(p[0]);
}

XWindow WindowOfProcess(X11Session& x, pid_t pid) {
  XWindow found = 0;
  WaitUntil([&] {
    for (XWindow w : x.ClientWindows()) {
      if (ProcessOfWindow(x, w) == pid) {
        found = w;
        return true;
      }
    }
    return false;
  });
  return found;
}

Geometry Settled(X11Session& x, XWindow window) {
  Geometry last = x.GeometryOf(window);
  for (int round = 0; round < 20; ++round) {
    if (!x.CaughtUp(window)) {
      std::fprintf(stderr, "window %lu: its program or the window manager gave no answer\n",
                   window);
      break;
    }
    Geometry now = x.GeometryOf(window);
    if (now == last) break;
    last = now;
  }
  return last;
}

std::vector<std::string> AtomList(X11Session& x, XWindow window, const char* property) {
  std::vector<std::string> names;
  for (unsigned long atom : Longs(x, window, property, XA_ATOM)) {
    if (char* name = XGetAtomName(x.display(), atom)) {
      names.emplace_back(name);
      XFree(name);
    }
  }
  return names;
}

bool AcceptsInput(X11Session& x, XWindow window) {
  bool input = true;
  if (XWMHints* hints = XGetWMHints(x.display(), window)) {
    if (hints->flags & InputHint) input = hints->input != 0;
    XFree(hints);
  }
  return input;
}

XWindow FocusedWindow(X11Session& x) {
  Window focus = 0;
  int revert = 0;
  XGetInputFocus(x.display(), &focus, &revert);
  return focus;
}

std::vector<XWindow> Stacking(X11Session& x) {
  return Longs(x, Root(x), "_NET_CLIENT_LIST_STACKING", XA_WINDOW);
}

void GiveFocus(X11Session& x, XWindow window) {
  XSetInputFocus(x.display(), window, RevertToPointerRoot, CurrentTime);
  XFlush(x.display());
}

void Raise(X11Session& x, XWindow window) {
  XRaiseWindow(x.display(), window);
  XFlush(x.display());
}

void Drag(X11Session& x, XWindow window, ScreenPoint from, ScreenPoint to) {
  x.MovePointer(from.x, from.y);
  x.CaughtUp(window);
  Press(x, window);
  for (int step = 1; step <= 8; ++step) {
    x.MovePointer(from.x + (to.x - from.x) * step / 8, from.y + (to.y - from.y) * step / 8);
    x.CaughtUp(window);
  }
  Release(x, window);
}

Geometry MoveToClient(X11Session& x, XWindow window, Point c) {
  const Point o = FrameDecor::ClientOrigin();
  const Geometry g = x.GeometryOf(window);
  x.MovePointer(g.x + o.x + c.x, g.y + o.y + c.y);
  return Settled(x, window);
}

bool PointAtClient(X11Session& x, XWindow window, Point c) {
  Geometry g = Settled(x, window);
  for (int i = 0; i < 10; ++i) {
    Geometry now = MoveToClient(x, window, c);
    if (now == g) return true;
    g = now;
  }
  return false;
}

bool PointerOver(X11Session& x, XWindow window, XWindow* parent) {
  Window root = 0, child = 0, up = 0, *children = nullptr;
  unsigned n = 0, mask = 0;
  int rx = 0, ry = 0, wx = 0, wy = 0;
  XWindowAttributes a;
  const bool over = XQueryTree(x.display(), window, &root, &up, &children, &n) != 0 &&
                    XGetWindowAttributes(x.display(), window, &a) != 0 &&
                    a.map_state == IsViewable &&
                    XQueryPointer(x.display(), window, &root, &child, &rx, &ry, &wx, &wy, &mask) &&
                    wx >= 0 && wy >= 0 && wx < a.width && wy < a.height;
  if (children != nullptr) XFree(children);
  *parent = up;
  return over;
}

void Press(X11Session& x, XWindow window) {
  x.Button(true);
  x.CaughtUp(window);
}

void Release(X11Session& x, XWindow window) {
  x.Button(false);
  x.CaughtUp(window);
}

void Click(X11Session& x, XWindow window) {
  Press(x, window);
  Release(x, window);
}

bool Reachable(const Geometry& g) {
  return g.x <= 1280 - FrameDecor::kReachable && g.x + g.width >= FrameDecor::kReachable &&
         g.y >= 0 && g.y + FrameDecor::kBorder + FrameDecor::kCaption <= 1024;
}

namespace {

// Pixels of a screen rectangle (the part of it on the screen).
struct Ink {
  int text = 0, white = 0, all = 0;
};
Ink InkIn(X11Session& x, int x0, int y0, int x1, int y1, unsigned long text) {
  int screenWidth = 0, screenHeight = 0;
  x.ScreenSize(&screenWidth, &screenHeight);
  x0 = std::max(0, x0);
  y0 = std::max(0, y0);
  x1 = std::min(screenWidth, x1);
  y1 = std::min(screenHeight, y1);
  Ink ink;
  if (x1 <= x0 || y1 <= y0) return ink;
  XImage* image = XGetImage(x.display(), Root(x), x0, y0, static_cast<unsigned>(x1 - x0),
                            static_cast<unsigned>(y1 - y0), AllPlanes, ZPixmap);
  if (image == nullptr) return ink;
  for (int py = 0; py < y1 - y0; ++py) {
    for (int px = 0; px < x1 - x0; ++px) {
      const unsigned long pixel = XGetPixel(image, px, py) & 0xFFFFFF;
      ink.text += pixel == text;
      ink.white += pixel == 0xFFFFFF;
      ++ink.all;
    }
  }
  XDestroyImage(image);
  return ink;
}

}  // namespace

// The bar's items stand at the start of its row, a character half a key
// wide, an item of one character and its blank three quarters of a key.
void ExpectBarCharactersOnScreen(X11Session& x, XWindow window, double scale,
                                 const std::string& what) {
  constexpr unsigned long kBarText = 0x008080;  // the bar's text colour on the screen
  const Geometry g = Settled(x, window);
  const auto device = [scale](double logical) { return static_cast<int>(std::lround(logical * scale)); };
  const Rect client = FrameDecor::ClientRect(static_cast<int>(std::lround(g.width / scale)),
                                             static_cast<int>(std::lround(g.height / scale)));
  const int column = client.Width() / 10;
  const int row = client.Height() / 6;
  const Point o = FrameDecor::ClientOrigin();
  int checked = 0;
  for (int item = 0; item < 4; ++item) {
    const int left = g.x + device(o.x + item * column * 3 / 4);
    const int top = g.y + device(o.y);
    const int width = device(column / 2), height = device(row);
    const Ink ink = InkIn(x, left, top, left + width, top + height, kBarText);
    // Only a place that lies on the screen whole.
    if (ink.all < width * height) continue;
    ++checked;
    const std::string where = what + ", item " + std::to_string(item);
    EXPECT_GT(ink.white, ink.all / 3) << where << ": no bar";
    EXPECT_GT(ink.text, height) << where << ": no characters";
  }
  EXPECT_GE(checked, 2) << what << ": the bar's start is off the screen: " << Str(g);
}

using namespace std::chrono_literals;
using pages_test::Cells;

// Puts the pointer on logical client point (cx, cy) where the window is
// now; true when the window has then taken the place the frame gives it
// for that point: home less half the point. (A point left of the screen's
// edge leaves the pointer at the edge, and the window somewhere else.)
bool Pinyin1Strokes::PointAtClient(int cx, int cy) {
  const Point o = FrameDecor::ClientOrigin();
  Geometry g = x_.GeometryOf(window_);
  x_.MovePointer(g.x + static_cast<int>((o.x + cx) * scale_),
                 g.y + static_cast<int>((o.y + cy) * scale_));
  const int left = home_.x + static_cast<int>(std::lround((followOffset_ - (cx >> 1)) * scale_));
  const int top = home_.y - static_cast<int>(std::lround((cy >> 1) * scale_));
  // Exact at a whole scale; a fractional one rounds.
  const int slack = scale_ == std::floor(scale_) ? 0 : 1;
  // quenda3 has handled the move and openbox has placed the window.
  x_.CaughtUp(window_);
  return WaitUntil(
      [&] {
        Geometry now = x_.GeometryOf(window_);
        return std::abs(now.x - left) <= slack && std::abs(now.y - top) <= slack;
      },
      2s);
}

// Leaves the pointer resting on (cx, cy): once the window has taken its
// place for that point, one more move puts the pointer on it.
void Pinyin1Strokes::RestAtClient(int cx, int cy) {
  for (int i = 0; i < 12 && !PointAtClient(cx, cy); ++i) {
  }
  EXPECT_TRUE(PointAtClient(cx, cy))
      << "the window does not settle under client point " << cx << "," << cy << ": it is at "
      << Str(x_.GeometryOf(window_)) << ", its home " << Str(home_);
}

Point Pinyin1Strokes::Cell(int c, int r) const {
  const int width = static_cast<int>(std::lround(home_.width / scale_));
  const int height = static_cast<int>(std::lround(home_.height / scale_));
  const Rect client = FrameDecor::ClientRect(width, height);
  const int w = client.Width() / 10;
  const int h = client.Height() / 6;
  return {c * w + w / 2, r * h + h / 2};
}

void Pinyin1Strokes::Stroke(const Cells& cells) {
  Point p = Cell(cells.front().first, cells.front().second);
  RestAtClient(p.x, p.y);
  x_.Button(true);
  x_.CaughtUp(window_);
  for (size_t i = 1; i < cells.size(); ++i) {
    const Point q = Cell(cells[i].first, cells[i].second);
    for (int s = 1; s <= 4; ++s)
      PointAtClient(p.x + (q.x - p.x) * s / 4, p.y + (q.y - p.y) * s / 4);
    for (int d = 1; d <= 3; ++d) PointAtClient(q.x + 2 * d, q.y);
    p = q;
  }
  RestAtClient(p.x + 6, p.y);
  x_.Button(false);
  x_.CaughtUp(window_);
}

void Pinyin1Strokes::TypeZhongGuo(Receiver& receiver, const std::function<void()>& beforeTap) {
  Stroke(pages_test::kZhong);
  Stroke(pages_test::kGuo);
  EXPECT_TRUE(WaitUntil([&] { return x_.Title(window_) == "zhong-guo"; }, 10s))
      << "the caption after the strokes: " << x_.Title(window_);
  // Over the caption strip first: from then on the window keeps a quarter
  // of the screen to the right of its home while it follows, and the first
  // item of the bar can be reached without the pointer leaving the screen.
  Geometry g = x_.GeometryOf(window_);
  x_.MovePointer(g.x + g.width / 2, g.y + static_cast<int>((FrameDecor::kBorder + 10) * scale_));
  x_.CaughtUp(window_);
  followOffset_ = static_cast<int>(std::lround(home_.width / scale_)) >> 2;
  RestAtClient(20, Cell(0, 0).y);  // the first item of the bar
  if (beforeTap) beforeTap();
  x_.Button(true);
  x_.CaughtUp(window_);
  x_.Button(false);
  EXPECT_TRUE(receiver.WaitForText("中国", 10s)) << receiver.Text();
}

}  // namespace korvane::e2e
