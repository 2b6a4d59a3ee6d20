// The main window as the program's logic sees it: screen metrics, moving and
// showing, caption, repaint, and the target window that typed input goes to.
#pragma once

#include <cstdint>
#include <string>

namespace korvane {

using WindowHandle = uint64_t;  // an X window id; 0 = none

struct Rect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

class WindowHost {
 public:
  virtual ~WindowHost() = default;
  // Full-screen client area (the screen less the task bar and a caption) and work area.
  virtual int FullScreenWidth() = 0;
  virtual int FullScreenHeight() = 0;
  virtual Rect WorkArea() = 0;
  // Caption of the main window (GBK).
  virtual void SetCaption(const std::string& gbk) = 0;
};

}  // namespace korvane
