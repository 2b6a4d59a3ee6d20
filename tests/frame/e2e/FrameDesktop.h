// What the main-window tests ask of the X display beyond the shared session:
// a program's window, geometry that has stopped changing, window states and
// hints, the stacking order, the keyboard focus and the work area.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/WindowHost.h"
#include "tests/support/e2e/X11Session.h"

namespace korvane::e2e {

std::string Str(const Geometry& g);  // "WxH+X+Y"

Geometry WorkArea(X11Session& x);
// The managed window of process pid, 0 when none appears in time.
XWindow WindowOfProcess(X11Session& x, pid_t pid);
// The process a window says it belongs to (_NET_WM_PID), 0 when it says none.
pid_t ProcessOfWindow(X11Session& x, XWindow window);
// The window's geometry once its program and the window manager have caught
// up with every event before the call, and with what those set off (until
// two rounds give the same geometry).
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
// Drags from one screen point to another in eight steps, the button held;
// the program of `window` has handled each step before the next.
void Drag(X11Session& x, XWindow window, ScreenPoint from, ScreenPoint to);

// quenda3's window follows the pointer over its client area (it moves by half
// the pointer's client position from its home). MoveToClient moves the
// pointer once to where client point c is now and returns the geometry once
// quenda3 has handled the move. PointAtClient places the pointer again until
// the window stays, so that the pointer rests on c; false when it does not
// settle.
Geometry MoveToClient(X11Session& x, XWindow window, Point c);
bool PointAtClient(X11Session& x, XWindow window, Point c);
// Whether window is mapped with the pointer over it; *parent is its parent
// now (a window manager that takes it over gives it another).
bool PointerOver(X11Session& x, XWindow window, XWindow* parent);
// A press and a release where the pointer is, each handled before the return.
void Press(X11Session& x, XWindow window);
void Release(X11Session& x, XWindow window);
void Click(X11Session& x, XWindow window);
// Enough of quenda3's caption strip lies on the 1280 x 1024 screen to grab it.
bool Reachable(const Geometry& g);

// The candidate bar of quenda3's ten-column pages as the screen shows it,
// on a desktop at scale `scale`: each of the bar's first item places that
// lies on the screen whole shows the bar's white background and ink of its
// text colour, more than a stroke of a character's height would leave (a
// failure of the test otherwise). `what` names the case in the failures.
void ExpectBarCharactersOnScreen(X11Session& x, XWindow window, double scale,
                                 const std::string& what);

// Strokes on page 拼1 of quenda3, in the frame's logical pixels, on a
// desktop at scale `scale` (device pixels per logical pixel), starting with
// the window at its home geometry. Each point is reached once the window
// stands at the place the frame gives it for that point.
class Pinyin1Strokes {
 public:
  Pinyin1Strokes(X11Session& x, XWindow window, Geometry home, double scale)
      : x_(x), window_(window), home_(home), scale_(scale) {}
  // The strokes for zhong and guo and a tap on the bar's first item: the
  // receiver's text becomes 中国 (a failure of the test otherwise).
  // `beforeTap` runs with the pointer resting on the bar's first item.
  void TypeZhongGuo(Receiver& receiver, const std::function<void()>& beforeTap = {});

 private:
  bool PointAtClient(int cx, int cy);
  void RestAtClient(int cx, int cy);
  Point Cell(int c, int r) const;
  void Stroke(const std::vector<std::pair<int, int>>& cells);

  X11Session& x_;
  XWindow window_;
  Geometry home_;
  double scale_;
  int followOffset_ = 0;
};

}  // namespace korvane::e2e
