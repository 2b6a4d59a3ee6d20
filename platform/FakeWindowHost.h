// Recording WindowHost for tests: a window with the FrameDecor frame whose
// geometry follows every create, show and move, a configurable desktop, and a
// set of other programs' windows with one of them in the foreground.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "platform/RecordLog.h"
#include "platform/WindowHost.h"

namespace korvane {

class FakeWindowHost : public WindowHost {
 public:
  int FullScreenWidth() override { return fullWidth; }
  int FullScreenHeight() override { return fullHeight; }
  Rect WorkArea() override { return workArea; }

  bool CreateFrameWindow(int width, int height) override {
    window = {0, 0, width, height};
    created = true;
    return createSucceeds;
  }
  void ShowTopmost(int x, int y) override {
    window = {x, y, x + window.Width(), y + window.Height()};
    shown = true;
    ++showCount;
  }
  void MoveWindow(int x, int y, int width, int height, bool repaint) override {
    window = {x, y, x + width, y + height};
    RecordInLog(moves, window, logLimit);
    if (repaint) ++invalidations;
  }
  Rect ClientRect() override {
    if (clientHeightOverride >= 0)
      return {0, 0, FrameDecor::ClientRect(window.Width(), 0).right, clientHeightOverride};
    return FrameDecor::ClientRect(window.Width(), window.Height());
  }
  Point ScreenToClient(Point screen) override {
    Point o = FrameDecor::ClientOrigin();
    return {screen.x - window.left - o.x, screen.y - window.top - o.y};
  }
  int DefaultHitTest(Point screen) override {
    if (hitTestOverride >= 0) return hitTestOverride;
    return FrameDecor::HitTest(window.Width(), window.Height(),
                               {screen.x - window.left, screen.y - window.top});
  }
  void Invalidate() override { ++invalidations; }
  void ShowMinimized(bool minimized) override { minimizes.push_back(minimized); }
  void SetCaption(const std::string& gbk) override {
    caption = gbk;
    RecordInLog(captions, gbk, logLimit);
  }

  WindowHandle MainWindowHandle() override { return self; }
  WindowHandle ForegroundWindow() override { return foreground; }
  bool IsWindow(WindowHandle w) override { return w == self || windows.count(w) > 0; }
  void SetForegroundWindow(WindowHandle w) override {
    RecordInLog(activations, w, logLimit);
    foreground = w;
  }

  // Screen point of a client point at the window's present place.
  Point ClientToScreen(Point client) const {
    Point o = FrameDecor::ClientOrigin();
    return {client.x + window.left + o.x, client.y + window.top + o.y};
  }

  int fullWidth = 1024;
  int fullHeight = 738;
  Rect workArea{0, 0, 1024, 740};
  bool createSucceeds = true;
  bool created = false;
  bool shown = false;
  int showCount = 0;
  Rect window;              // outer geometry, screen pixels
  std::vector<Rect> moves;  // every MoveWindow, in order
  int invalidations = 0;
  int clientHeightOverride = -1;  // >= 0: the client height regardless of the window size
  int hitTestOverride = -1;       // >= 0: the answer of DefaultHitTest
  std::string caption;
  std::vector<std::string> captions;
  WindowHandle self = 0x100;
  WindowHandle foreground = 0;
  std::set<WindowHandle> windows;  // other programs' windows that exist
  std::vector<WindowHandle> activations;
  std::vector<bool> minimizes;  // every ShowMinimized, in order
  // Nonzero: each log keeps only its latest logLimit entries.
  std::size_t logLimit = 0;
};

}  // namespace korvane
