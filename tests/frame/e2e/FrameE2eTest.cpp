// quenda3 on a real X display: the start geometry, staying on top, never
// taking the focus, giving the focus back at a press, following the pointer,
// the caption drag and the size presets of the Zoom key.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <thread>

#include "X11Session.h"
#include "platform/WindowHost.h"
#include "quenda3/frame/App.h"

namespace korvane::e2e {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class FrameE2e : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(x.Ok()) << "no X display";
    ASSERT_TRUE(x.WaitForWindowManager());
    x.MovePointer(640, 5);
    char pattern[] = "/tmp/korvane-e2e-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
    const char* binary = std::getenv("KORVANE_BINARY_DIR");
    std::string program = std::string(binary != nullptr ? binary : KORVANE_BINARY_DIR) + "/quenda3/quenda3";
    pid = x.Start(program, dir.string());
    ASSERT_GT(pid, 0);
    window = x.FindWindow(pid);
    ASSERT_NE(window, 0u) << "quenda3 shows no window";
    home = x.Settled(window);
  }
  void TearDown() override {
    x.Stop(pid);
    for (XWindow w : ours) x.DestroyWindow(w);
    if (!dir.empty()) fs::remove_all(dir);
  }

  XWindow Ours(int left, int top, int width, int height, const char* title) {
    XWindow w = x.CreateWindow(left, top, width, height, title);
    ours.push_back(w);
    return w;
  }

  // Puts the pointer over client point (cx, cy) of quenda3. The window moves
  // at every pointer move, so the pointer is placed again until the window
  // stays where it is; returns the window's geometry then.
  Geometry PointAtClient(int cx, int cy) {
    Point o = FrameDecor::ClientOrigin();
    Geometry g = x.Settled(window);
    for (int i = 0; i < 10; ++i) {
      x.MovePointer(g.x + o.x + cx, g.y + o.y + cy);
      Geometry now = x.Settled(window);
      if (now == g) return now;
      g = now;
    }
    ADD_FAILURE() << "the window does not settle under the pointer";
    return g;
  }

  // The client point in the middle of cell (c, r) of page 拼1 at the window's size.
  static Point TenColumnCell(const Geometry& g, int c, int r) {
    Rect client = FrameDecor::ClientRect(g.width, g.height);
    int w = g.width / 10;
    int h = client.Height() / 6;
    return {c * w + w / 2, r * h + h / 2};
  }

  X11Session x;
  fs::path dir;
  pid_t pid = -1;
  XWindow window = 0;
  Geometry home;
  std::vector<XWindow> ours;
};

TEST_F(FrameE2e, StartsAtTheStartGeometryOnTopAndWithoutFocus) {
  ASSERT_EQ(x.Screen(), (Geometry{0, 0, 1280, 1024}));
  ASSERT_EQ(x.WorkArea(), (Geometry{0, 0, 1280, 1024}));
  const int fullHeight = 1024 - FrameDecor::kCaption;  // the full-screen client height
  EXPECT_EQ(home, (Geometry{0, (2 * fullHeight - 1024) >> 1, 1280, fullHeight >> 1})) << ToString(home);
  std::vector<std::string> state = x.AtomList(window, "_NET_WM_STATE");
  EXPECT_NE(std::find(state.begin(), state.end(), "_NET_WM_STATE_ABOVE"), state.end());
  EXPECT_FALSE(x.AcceptsInput(window));
  EXPECT_EQ(x.Property(window, "_NET_WM_NAME"), kProductTitle);
  EXPECT_NE(x.ActiveWindow(), window);
}

TEST_F(FrameE2e, StaysAboveARaisedWindow) {
  XWindow cover = Ours(100, 500, 700, 400, "korvane-cover");
  ASSERT_TRUE(x.Activate(cover));
  x.Raise(cover);
  std::this_thread::sleep_for(200ms);
  std::vector<XWindow> stacking = x.Stacking();
  auto ours = std::find(stacking.begin(), stacking.end(), window);
  auto theirs = std::find(stacking.begin(), stacking.end(), cover);
  ASSERT_NE(ours, stacking.end());
  ASSERT_NE(theirs, stacking.end());
  EXPECT_GT(ours, theirs) << "quenda3 is below the raised window";
}

TEST_F(FrameE2e, AClickLeavesTheActiveWindowAsItIs) {
  XWindow editor = Ours(200, 80, 400, 200, "korvane-editor");
  ASSERT_TRUE(x.Activate(editor));
  PointAtClient(300, 150);
  x.Click();
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(x.ActiveWindow(), editor);
  EXPECT_NE(x.FocusedWindow(), window);
}

TEST_F(FrameE2e, APressGivesTheFocusBackToTheLastWindowTypedInto) {
  XWindow editor = Ours(200, 80, 400, 200, "korvane-editor");
  ASSERT_TRUE(x.Activate(editor));
  PointAtClient(300, 150);  // quenda3 notes the editor as the target
  // Then quenda3's own window takes the focus.
  x.Focus(window);
  ASSERT_TRUE(WaitUntil([&] { return x.ActiveWindow() == window; }, 3s)) << "the window manager did not follow";
  x.Click();
  EXPECT_TRUE(WaitUntil([&] { return x.ActiveWindow() == editor && x.FocusedWindow() == editor; }, 3s))
      << "active " << x.ActiveWindow() << " focus " << x.FocusedWindow() << " editor " << editor;
}

TEST_F(FrameE2e, FollowsThePointerFromItsHomePosition) {
  Point o = FrameDecor::ClientOrigin();
  x.MovePointer(home.x + o.x + 100, home.y + o.y + 41);
  Geometry moved = x.Settled(window);
  EXPECT_EQ(moved, (Geometry{home.x - 50, home.y - 20, home.width, home.height})) << ToString(moved);

  // Over the caption strip the window stays; from then on it keeps a quarter
  // of the screen width to the right while it follows.
  x.MovePointer(moved.x + 200, moved.y + FrameDecor::kBorder + 10);
  EXPECT_EQ(x.Settled(window), moved);
  x.MovePointer(moved.x + o.x + 100, moved.y + o.y + 41);
  Geometry shifted = x.Settled(window);
  EXPECT_EQ(shifted, (Geometry{home.x + 1280 / 4 - 50, home.y - 20, home.width, home.height})) << ToString(shifted);
}

TEST_F(FrameE2e, ACaptionDragMovesTheHomePosition) {
  int grabX = home.x + 300;
  int grabY = home.y + FrameDecor::kBorder + 10;
  x.MovePointer(grabX, grabY);
  ASSERT_EQ(x.Settled(window), home);
  x.Button(true);
  for (int step = 1; step <= 5; ++step) {
    x.MovePointer(grabX + 20 * step, grabY - 40 * step);
    std::this_thread::sleep_for(30ms);
  }
  x.Button(false);
  Geometry dropped = x.Settled(window);
  EXPECT_EQ(dropped, (Geometry{home.x + 100, home.y - 200, home.width, home.height})) << ToString(dropped);
}

TEST_F(FrameE2e, TheZoomKeyStepsThroughTheSizePresets) {
  const int w = 1280;
  const int h = 1024 - FrameDecor::kCaption;
  const Geometry presets[] = {
      {w / 4, h - h / 4, w / 2, h / 4},  // 1
      {0, h - h / 4, w, h / 4},          // 2
      {0, h - h / 8, w / 2, h / 8},      // 3
      {w / 4, h - h / 8, w / 4, h / 8},  // 4
      {w / 4, h - h / 8, w / 8, h / 8},  // 5
      {0, h / 2, w, h / 2},              // 0
  };
  Geometry now = home;
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i + 1);
    // The Zoom key of page 拼1 is in row 0, three columns left of the anchor column 4.
    Point zoom = TenColumnCell(now, 1, 0);
    PointAtClient(zoom.x, zoom.y);
    x.Click();
    now = x.Settled(window);
    EXPECT_EQ(now, presets[i]) << ToString(now);
  }
}

}  // namespace
}  // namespace korvane::e2e
