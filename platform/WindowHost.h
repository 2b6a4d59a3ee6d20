// The main window as the program's logic sees it: screen metrics, creating,
// moving and showing the window, its caption, repaints, which part of the
// window lies under a screen point, and the windows of other programs (the
// foreground window that typed input goes to, and giving it the focus back).
#pragma once

#include <cstdint>
#include <string>

namespace korvane {

using WindowHandle = uint64_t;  // an X window id; 0 = none

struct Point {
  int x = 0;
  int y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

struct Rect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool Contains(Point p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

// Button-state flag of the mouse messages: the left button is held. The
// letter boards record a stroke only from moves that carry it.
inline constexpr unsigned MK_LBUTTON = 0x0001;

// Which part of the window lies under a screen point.
inline constexpr int HTNOWHERE = 0;
inline constexpr int HTCLIENT = 1;
inline constexpr int HTCAPTION = 2;
inline constexpr int HTMINBUTTON = 8;
inline constexpr int HTBORDER = 18;
inline constexpr int HTCLOSE = 20;

// The frame that the main window draws around its client area: a border on
// every side and a caption strip under the top border, with a minimize and a
// close box at the strip's right end. All sizes in pixels.
struct FrameDecor {
  static constexpr int kBorder = 4;
  static constexpr int kCaption = 31;
  static constexpr int kBox = 23;    // side of the minimize and close boxes
  static constexpr int kBoxGap = 4;  // space between and beside the boxes

  // Offset of the client area from the window's top left.
  static Point ClientOrigin() { return {kBorder, kBorder + kCaption}; }
  // Client area of a window of the given outer size, in client coordinates.
  static Rect ClientRect(int width, int height) {
    int w = width - 2 * kBorder;
    int h = height - 2 * kBorder - kCaption;
    return {0, 0, w < 0 ? 0 : w, h < 0 ? 0 : h};
  }
  // The caption strip and the two boxes, in window coordinates.
  static Rect CaptionRect(int width) {
    return {kBorder, kBorder, width - kBorder, kBorder + kCaption};
  }
  static Rect CloseBox(int width) {
    int right = width - kBorder - kBoxGap;
    int top = kBorder + (kCaption - kBox) / 2;
    return {right - kBox, top, right, top + kBox};
  }
  static Rect MinimizeBox(int width) {
    Rect close = CloseBox(width);
    return {close.left - kBoxGap - kBox, close.top, close.left - kBoxGap, close.bottom};
  }
  // Hit-test code of a point given in window coordinates of a window of the
  // given size: HTNOWHERE outside it.
  static int HitTest(int width, int height, Point p) {
    Rect window{0, 0, width, height};
    if (!window.Contains(p)) return HTNOWHERE;
    Rect client = ClientRect(width, height);
    Point o = ClientOrigin();
    if (Rect{o.x, o.y, o.x + client.right, o.y + client.bottom}.Contains(p)) return HTCLIENT;
    if (CloseBox(width).Contains(p)) return HTCLOSE;
    if (MinimizeBox(width).Contains(p)) return HTMINBUTTON;
    if (CaptionRect(width).Contains(p)) return HTCAPTION;
    return HTBORDER;
  }

  // How much of the window's width stays on the screen at least: enough of
  // the caption strip to grab it beside the two boxes.
  static constexpr int kReachable = 128;
  // The top left nearest to window's that keeps the window reachable in the
  // work area: at least kReachable pixels (the whole width of a narrower
  // window) across, and the whole caption strip down.
  static Point Reachable(const Rect& window, const Rect& work) {
    int w = window.Width();
    int keep = w < kReachable ? w : kReachable;
    int x = window.left;
    int y = window.top;
    if (x > work.right - keep) x = work.right - keep;
    if (x < work.left - (w - keep)) x = work.left - (w - keep);
    if (y > work.bottom - (kBorder + kCaption)) y = work.bottom - (kBorder + kCaption);
    if (y < work.top) y = work.top;
    return {x, y};
  }
};

class WindowHost {
 public:
  virtual ~WindowHost() = default;

  // Full-screen client area: the work area's width, and its height less a
  // caption strip. The work area is the screen less the panels.
  virtual int FullScreenWidth() = 0;
  virtual int FullScreenHeight() = 0;
  virtual Rect WorkArea() = 0;

  // Creates the main window, not yet shown, at the given outer size: always
  // on top, never activated by a click, no menu, not resizable by dragging.
  // False when no window could be created.
  virtual bool CreateFrameWindow(int width, int height) = 0;
  // Places the window at the top of the z-order at (x, y) without changing its
  // size, shows it and paints it at once.
  virtual void ShowTopmost(int x, int y) = 0;
  // Moves and sizes the window (outer geometry, screen pixels).
  virtual void MoveWindow(int x, int y, int width, int height, bool repaint) = 0;
  // The client area at the window's present size, in client coordinates.
  virtual Rect ClientRect() = 0;
  virtual Point ScreenToClient(Point screen) = 0;
  // The part of the window under a screen point (HTCLIENT, HTCAPTION, ...).
  virtual int DefaultHitTest(Point screen) = 0;
  // Requests a repaint of the whole client area.
  virtual void Invalidate() = 0;
  // Minimises the window (true) or shows it again (false); the window system
  // has the request when the call returns.
  virtual void ShowMinimized(bool minimized) = 0;
  // Caption of the main window (GBK).
  virtual void SetCaption(const std::string& gbk) = 0;

  // The main window itself, the window that has the keyboard focus now (0
  // when none), whether a window still exists, and making a window the
  // foreground window with the keyboard focus.
  virtual WindowHandle MainWindowHandle() = 0;
  virtual WindowHandle ForegroundWindow() = 0;
  virtual bool IsWindow(WindowHandle window) = 0;
  virtual void SetForegroundWindow(WindowHandle window) = 0;
};

}  // namespace korvane
