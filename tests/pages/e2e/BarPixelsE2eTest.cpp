// The candidate bar of the real quenda3 as the screen shows it: after a tap
// on "a" and after the stroke for guo on page 拼1 (real pointer events), the
// bar's row holds ink of the bar's text colour under every item, read from
// the screen's pixels. CTest runs it on displays of several sizes
// (scripts/with-display.sh with KORVANE_DISPLAY_SIZE), where the bar's font
// grows with the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/WindowHost.h"
#include "tests/frame/e2e/FrameDesktop.h"
#include "tests/pages/TenColumnStrokes.h"

// After gtest, whose names Xlib's macros would take.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace korvane::e2e {
namespace {

using namespace pages_test;

constexpr unsigned long kBarText = 0x008080;  // the bar's text colour on the screen

class BarPixelsE2e : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(x.ok()) << "no X display";
    x.ScreenSize(&screenWidth, &screenHeight);
    x.MovePointer(screenWidth / 2, 5);
    receiver = std::make_unique<Receiver>(x);
    quenda3 = std::make_unique<Process>(ProgramPath("quenda3"), std::vector<std::string>{});
    window = WindowOfProcess(x, quenda3->pid());
    ASSERT_NE(window, 0u) << "quenda3 shows no window";
    home = Settled(x, window);
    receiver->Focus();
  }

  // The middle of ten-column cell (c, r) of the client area.
  Point Cell(int c, int r) const {
    const Rect client = FrameDecor::ClientRect(home.width, home.height);
    const int w = client.Width() / 10;
    const int h = client.Height() / 6;
    return {c * w + w / 2, r * h + h / 2};
  }
  int RowHeight() const { return FrameDecor::ClientRect(home.width, home.height).Height() / 6; }

  // A stroke: press on the first cell, travel to each next one in small
  // steps, release on the last; each event handled before the next.
  void Stroke(const Cells& cells) {
    Point p = Cell(cells.front().first, cells.front().second);
    ASSERT_TRUE(PointAtClient(x, window, p));
    Press(x, window);
    for (size_t i = 1; i < cells.size(); ++i) {
      const Point q = Cell(cells[i].first, cells[i].second);
      for (int s = 1; s <= 4; ++s)
        MoveToClient(x, window, {p.x + (q.x - p.x) * s / 4, p.y + (q.y - p.y) * s / 4});
      for (int d = 1; d <= 3; ++d) MoveToClient(x, window, {q.x + 2 * d, q.y});
      p = q;
    }
    Release(x, window);
  }

  // The pixels of the bar's text colour and of its white background on the
  // screen in client columns [left, right) of row 0, where the window is now
  // (the part on the screen).
  struct Ink {
    int text = 0, white = 0, all = 0;
  };
  Ink BarInk(int left, int right) {
    const Geometry g = Settled(x, window);
    const Point o = FrameDecor::ClientOrigin();
    const int x0 = std::max(0, g.x + o.x + left);
    const int x1 = std::min(screenWidth, g.x + o.x + right);
    const int y0 = std::max(0, g.y + o.y);
    const int y1 = std::min(screenHeight, g.y + o.y + RowHeight());
    Ink ink;
    if (x1 <= x0 || y1 <= y0) return ink;
    XImage* image =
        XGetImage(x.display(), DefaultRootWindow(x.display()), x0, y0,
                  static_cast<unsigned>(x1 - x0), static_cast<unsigned>(y1 - y0), AllPlanes, ZPixmap);
    if (image == nullptr) return ink;
    for (int py = 0; py < y1 - y0; ++py) {
      for (int px = 0; px < x1 - x0; ++px) {
        const unsigned long pixel = XGetPixel(image, px, py) & 0xFFFFFF;
        ink.text += pixel == kBarText;
        ink.white += pixel == 0xFFFFFF;
        ++ink.all;
      }
    }
    XDestroyImage(image);
    return ink;
  }

  X11Session x;
  int screenWidth = 0, screenHeight = 0;
  std::unique_ptr<Receiver> receiver;
  std::unique_ptr<Process> quenda3;
  XWindow window = 0;
  Geometry home;
};

// The bar's items stand at the start of its row, a character half a key
// wide, an item of one character and its blank three quarters of a key: each
// of the first item places (those on the screen) shows the bar's white background (the keys
// of row 0 are gone) and ink of its text colour, more than a stroke of a
// character's height would leave.
TEST_F(BarPixelsE2e, TheBarsCharactersReachTheScreen) {
  const struct {
    const char* name;
    Cells stroke;
  } strokes[] = {{"a tap on a", {{0, 3}}}, {"the stroke for guo", kGuo}};
  const int column = FrameDecor::ClientRect(home.width, home.height).Width() / 10;
  for (const auto& s : strokes) {
    SCOPED_TRACE(s.name);
    Stroke(s.stroke);
    // The window follows the pointer: with the pointer on the start of the
    // bar the bar's start is on the screen.
    ASSERT_TRUE(PointAtClient(x, window, {column / 8, RowHeight() / 2}));
    int checked = 0;
    for (int item = 0; item < 4; ++item) {
      const int left = item * column * 3 / 4;
      const Ink ink = BarInk(left, left + column / 2);
      // Only a place that lies on the screen whole.
      if (ink.all < (column / 2) * RowHeight()) continue;
      ++checked;
      const std::string where =
          "item " + std::to_string(item) + " on " + std::to_string(screenWidth) + "x" +
          std::to_string(screenHeight);
      EXPECT_GT(ink.white, ink.all / 3) << where << ": no bar";
      EXPECT_GT(ink.text, RowHeight()) << where << ": no characters";
    }
    EXPECT_GE(checked, 2) << "the bar's start is off the screen: " << Str(Settled(x, window));
  }
}

}  // namespace
}  // namespace korvane::e2e
