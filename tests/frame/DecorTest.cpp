// The frame that the window draws itself: which part lies under a point.
#include <gtest/gtest.h>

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
  for (const Case& c : cases) EXPECT_EQ(FrameDecor::HitTest(w, h, c.p), c.code) << c.p.x << "," << c.p.y;
  EXPECT_EQ(FrameDecor::ClientRect(w, h), (Rect{0, 0, 1016, 330}));
  EXPECT_EQ(FrameDecor::ClientOrigin(), (Point{4, 35}));
  EXPECT_EQ(FrameDecor::ClientRect(5, 5), (Rect{0, 0, 0, 0}));
  EXPECT_LT(minimize.right, close.left);
  EXPECT_GE(minimize.top, FrameDecor::kBorder);
  EXPECT_LE(close.bottom, FrameDecor::kBorder + FrameDecor::kCaption);
}

}  // namespace
}  // namespace korvane
