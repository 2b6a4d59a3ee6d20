// The frame that the window draws itself: which part lies under a point.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/WindowHost.h"

namespace korvane {
namespace {

TEST(DecorTest, PartsOfA1024By369Window) {
  const int w = 1024;
  const int h = 369;
  Rect close = FrameDecor::CloseBox(w);
  Rect minimize = FrameDecor::MinimizeBox(w);
  struct Case {
    Point p;
    int code;
  };
  const Case cases[] = {
      {{-1, 100}, HTNOWHERE},
      {{1024, 100}, HTNOWHERE},
      {{100, 369}, HTNOWHERE},
      {{0, 0}, HTBORDER},
      {{3, 200}, HTBORDER},
      {{1020, 200}, HTBORDER},
      {{500, 365}, HTBORDER},
      {{500, 4}, HTCAPTION},
      {{500, 34}, HTCAPTION},
      {{4, 35}, HTCLIENT},
      {{1019, 364}, HTCLIENT},
      {{close.left, close.top}, HTCLOSE},
      {{close.right - 1, close.bottom - 1}, HTCLOSE},
      {{minimize.left + 3, minimize.top + 3}, HTMINBUTTON},
      {{close.left - 1, close.top + 3}, HTCAPTION},  // the gap between the boxes
  };
  for (const Case& c : cases)
    EXPECT_EQ(FrameDecor::HitTest(w, h, c.p), c.code) << c.p.x << "," << c.p.y;
  EXPECT_EQ(FrameDecor::ClientRect(w, h), (Rect{0, 0, 1016, 330}));
  EXPECT_EQ(FrameDecor::ClientOrigin(), (Point{4, 35}));
  EXPECT_EQ(FrameDecor::ClientRect(5, 5), (Rect{0, 0, 0, 0}));
  EXPECT_LT(minimize.right, close.left);
  EXPECT_GE(minimize.top, FrameDecor::kBorder);
  EXPECT_LE(close.bottom, FrameDecor::kBorder + FrameDecor::kCaption);
}

// Wherever a window is asked to go, enough of its caption strip stays on the
// work area to grab it beside the two boxes.
TEST(DecorTest, AWindowIsKeptWhereItsCaptionCanBeReached) {
  const Rect work{0, 0, 1280, 1024};
  struct Case {
    Rect window;
    Point placed;
  };
  const Case cases[] = {
      {{0, 481, 1280, 977}, {0, 481}},          // inside: as asked
      {{-636, 233, 644, 729}, {-636, 233}},     // mostly off the left edge, 644 pixels left
      {{-2000, 500, -720, 996}, {-1152, 500}},  // past the left edge: 128 pixels stay
      {{1250, 500, 2530, 996}, {1152, 500}},    // past the right edge
      {{1270, 500, 1406, 580}, {1152, 500}},    // a narrow window as well
      {{1200, 1000, 1300, 1080},
       {1180, 989}},                       // narrower than 128: all of it; caption above the bottom
      {{100, -150, 1380, 346}, {100, 0}},  // above the top
      {{100, 5000, 1380, 5496}, {100, 989}},  // below the bottom
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.window.left << "," << c.window.top);
    Point p = FrameDecor::Reachable(c.window, work);
    EXPECT_EQ(p, c.placed);
    Rect placed{p.x, p.y, p.x + c.window.Width(), p.y + c.window.Height()};
    int grabbable = std::min(placed.right, work.right) - std::max(placed.left, work.left);
    EXPECT_GE(grabbable, std::min(c.window.Width(), FrameDecor::kReachable));
    Rect caption = FrameDecor::CaptionRect(c.window.Width());
    EXPECT_LE(placed.top + caption.bottom, work.bottom);
    EXPECT_GE(placed.top, work.top);
  }
  // Off the left edge, what stays holds caption beside the boxes.
  Rect minimize = FrameDecor::MinimizeBox(1280);
  EXPECT_GT(FrameDecor::kReachable - (1280 - minimize.left), 60);
}

}  // namespace
}  // namespace korvane
