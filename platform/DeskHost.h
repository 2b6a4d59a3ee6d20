// The main window's screen is one monitor: the monitor under the pointer at
// start, later the one that holds most of the window. DeskHost stands between
// the frame and the window system's host and gives the frame that monitor's
// free area (the monitor less the panels) as its screen, with its top left
// as (0, 0): the frame's sizes, home positions and size presets then fall on
// that monitor whatever its place on the desktop. Every position passes
// through it in both directions. All sizes are in the units the window system
// places windows in (logical pixels on a scaled desktop).
#pragma once

#include <functional>
#include <vector>

#include "platform/WindowHost.h"

namespace korvane {

// One monitor as the window system reports it: where it lies on the desktop
// and the part of it that panels leave free.
struct MonitorArea {
  Rect geometry;
  Rect available;
};

// The monitor for a desktop point: the one that holds it, else the nearest;
// -1 when there is none.
int MonitorAt(const std::vector<MonitorArea>& monitors, Point p);
// The monitor that holds the largest part of a window; the one for its top
// left corner when it lies on none.
int MonitorOf(const std::vector<MonitorArea>& monitors, const Rect& window);
// The smallest rectangle around every monitor's free area.
Rect FreeBounds(const std::vector<MonitorArea>& monitors);

class DeskHost : public WindowHost {
 public:
  // What DeskHost asks of the window system besides the window itself.
  class Screens {
   public:
    virtual ~Screens() = default;
    virtual std::vector<MonitorArea> Monitors() = 0;
    // The pointer's desktop position.
    virtual Point Pointer() = 0;
    // Where the window is now, desktop coordinates.
    virtual Rect WindowGeometry() = 0;
  };

  // window: the host over the real window, in desktop coordinates.
  DeskHost(WindowHost& window, Screens& screens) : window_(window), screens_(screens) {}

  // Called when the monitor changes, with the old origin less the new: the
  // frame's home position, kept in the old monitor's coordinates, moves by it
  // so that it stays where it is on the desktop.
  std::function<void(Point shift)> OnRebase;

  // The frame's coordinates of a desktop point, and back.
  Point ToFrame(Point desktop) const { return {desktop.x - origin_.x, desktop.y - origin_.y}; }
  Point ToDesktop(Point frame) const { return {frame.x + origin_.x, frame.y + origin_.y}; }
  Rect ToFrame(const Rect& r) const;
  // Takes the monitor under a desktop point as the frame's screen (a caption
  // drag follows the window's top left from monitor to monitor).
  void FollowPoint(Point desktop);
  // The free area of the frame's monitor, desktop coordinates.
  Rect Area();

  // WindowHost.
  int FullScreenWidth() override;
  int FullScreenHeight() override;
  Rect WorkArea() override;
  bool CreateFrameWindow(int width, int height) override;
  void ShowTopmost(int x, int y) override;
  void MoveWindow(int x, int y, int width, int height, bool repaint) override;
  Rect ClientRect() override { return window_.ClientRect(); }
  Point ScreenToClient(Point screen) override { return window_.ScreenToClient(ToDesktop(screen)); }
  int DefaultHitTest(Point screen) override { return window_.DefaultHitTest(ToDesktop(screen)); }
  void Invalidate() override { window_.Invalidate(); }
  void ShowMinimized(bool minimized) override { window_.ShowMinimized(minimized); }
  void SetCaption(const std::string& gbk) override { window_.SetCaption(gbk); }
  WindowHandle MainWindowHandle() override { return window_.MainWindowHandle(); }
  WindowHandle ForegroundWindow() override { return window_.ForegroundWindow(); }
  bool IsWindow(WindowHandle window) override { return window_.IsWindow(window); }
  void SetForegroundWindow(WindowHandle window) override { window_.SetForegroundWindow(window); }

 private:
  // The monitor the window is on now (before it is shown: the pointer's),
  // taken as the frame's screen.
  void Follow();
  void Take(const std::vector<MonitorArea>& monitors, int index);

  WindowHost& window_;
  Screens& screens_;
  bool shown_ = false;
  bool chosen_ = false;
  Rect area_;  // free area of the frame's monitor, desktop coordinates
  Point origin_;
};

}  // namespace korvane
