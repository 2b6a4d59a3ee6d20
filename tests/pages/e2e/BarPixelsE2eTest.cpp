// The candidate bar of the real quenda3 as the screen shows it: after a tap
// on "a" and after the stroke for guo on page 拼1 (real pointer events), the
// bar's row holds ink of the bar's text colour under every item, read from
// the screen's pixels. CTest runs it on displays of several sizes
// (scripts/with-display.sh with KORVANE_DISPLAY_SIZE), where the bar's font
// grows with the screen.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/WindowHost.h"
#include "tests/frame/e2e/FrameDesktop.h"
#include "tests/pages/TenColumnStrokes.h"

// After gtest, whose names Xlib's macros would take.
#include <X11/Xlib.h>

namespace korvane::e2e {
namespace {

using namespace pages_test;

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

  X11Session x;
  int screenWidth = 0, screenHeight = 0;
  std::unique_ptr<Receiver> receiver;
  std::unique_ptr<Process> quenda3;
  XWindow window = 0;
  Geometry home;
};

// The bar's characters reach the screen after a tap and after a stroke.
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
    ExpectBarCharactersOnScreen(
        x, window, 1, std::string(s.name) + " on " + std::to_string(screenWidth) + "x" +
                          std::to_string(screenHeight));
  }
}

}  // namespace
}  // namespace korvane::e2e
