// The window's screen is one monitor of the desktop, in the window system's
// logical pixels: the start geometry and the size presets fall on the
// monitor under the pointer (later the one the window is on), inside the
// part of it that panels leave free, whatever the desktop's scale and the
// monitor's place.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/DeskHost.h"
#include "platform/FakeKeyOutput.h"
#include "platform/FakeWindowHost.h"
#include "platform/Launcher.h"
#include "quenda3/frame/MainFrame.h"

namespace korvane {
namespace {

struct FakeScreens : DeskHost::Screens {
  std::vector<MonitorArea> Monitors() override { return monitors; }
  Point Pointer() override { return pointer; }
  Rect WindowGeometry() override { return window->window; }
  std::vector<MonitorArea> monitors;
  Point pointer;
  FakeWindowHost* window = nullptr;
};

// The frame over a DeskHost over the recording window, wired as quenda3 wires them.
struct DeskFrame {
  explicit DeskFrame(std::vector<MonitorArea> monitors, Point pointer) {
    screens.monitors = std::move(monitors);
    screens.pointer = pointer;
    screens.window = &window;
    frame = std::make_unique<CMainFrame>(keys, desk, launcher);
    desk.OnRebase = [this](Point shift) {
      frame->OnMove({frame->WindowX + shift.x, frame->WindowY + shift.y});
    };
    frame->PreCreateWindow();
    desk.ShowTopmost(frame->WindowX, frame->WindowY);
  }
  FakeKeyOutput keys;
  FakeWindowHost window;
  FakeScreens screens;
  DeskHost desk{window, screens};
  FakeLauncher launcher;
  std::unique_ptr<CMainFrame> frame;
};

MonitorArea Whole(Rect r) { return {r, r}; }

std::string Str(const Rect& r) {
  return std::to_string(r.Width()) + "x" + std::to_string(r.Height()) + "+" +
         std::to_string(r.left) + "+" + std::to_string(r.top);
}

bool Inside(const Rect& inner, const Rect& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

// Monitors as the window system gives them in logical pixels: a monitor of
// W x H device pixels at scale s is W/s x H/s, its top left where it lies.
TEST(DeskHostTest, StartAndPresetsFallOnTheMonitorUnderThePointer) {
  struct Case {
    const char* name;
    std::vector<MonitorArea> monitors;
    Point pointer;
    int monitor;        // the monitor the window must be on
    const char* start;  // the start geometry, "WxH+X+Y"
  };
  const Rect big{0, 0, 1920, 1080};
  const Rect small{1920, 0, 3200, 1024};
  const Case cases[] = {
      {"1280x1024 at scale 1", {Whole({0, 0, 1280, 1024})}, {640, 5}, 0, "1280x496+0+481"},
      {"2560x1440 at scale 2", {Whole({0, 0, 1280, 720})}, {640, 5}, 0, "1280x344+0+329"},
      {"2560x1440 at scale 1.5", {Whole({0, 0, 1707, 960})}, {640, 5}, 0, "1707x464+0+449"},
      {"two monitors, pointer on the larger",
       {Whole(big), Whole(small)},
       {100, 700},
       0,
       "1920x524+0+509"},
      {"two monitors, pointer on the smaller",
       {Whole(big), Whole(small)},
       {2500, 10},
       1,
       "1280x496+1920+481"},
      {"pointer below the smaller monitor",
       {Whole(big), Whole(small)},
       {2500, 1060},
       1,
       "1280x496+1920+481"},
      {"a top panel on the larger monitor",
       {{big, {0, 30, 1920, 1080}}, Whole(small)},
       {100, 700},
       0,
       "1920x509+0+524"},
      {"two monitors at scale 2, pointer on the smaller",
       {Whole({0, 0, 960, 540}), Whole({1920, 0, 2560, 512})},
       {2000, 100},
       1,
       "640x240+1920+225"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DeskFrame t(c.monitors, c.pointer);
    const Rect free = c.monitors[static_cast<size_t>(c.monitor)].available;
    EXPECT_EQ(Str(t.window.window), c.start);
    EXPECT_TRUE(Inside(t.window.window, free)) << Str(t.window.window);
    // Presets 1-5 and back to 0: each on the same monitor, its width the
    // monitor's free width divided as the preset says.
    const int widths[] = {free.Width() >> 1, free.Width(),      free.Width() >> 1,
                          free.Width() >> 2, free.Width() >> 3, free.Width()};
    for (int preset = 1; preset <= 6; ++preset) {
      t.frame->CycleWindowSize();
      const Rect w = t.window.window;
      SCOPED_TRACE(preset);
      EXPECT_TRUE(Inside(w, free)) << Str(w);
      EXPECT_EQ(w.Width(), std::max(widths[preset - 1], 136));
    }
  }
}

// A caption drag carries the window to the other monitor: from then on the
// presets divide that monitor, and the change of screen moves nothing.
TEST(DeskHostTest, TheWindowsMonitorFollowsADragAndTheRestStays) {
  const Rect big{0, 0, 1920, 1080};
  const Rect small{1920, 0, 3200, 1024};
  DeskFrame t({Whole(big), Whole(small)}, {100, 700});
  ASSERT_EQ(Str(t.window.window), "1920x524+0+509");
  // The caption dragged so that the window's top left is at (2000, 100).
  t.desk.FollowPoint({2000, 100});
  Rect proposed = t.desk.ToFrame(Rect{2000, 100, 2000 + 1920, 100 + 524});
  t.frame->OnMoving(0, proposed);
  EXPECT_EQ(Str(t.window.window), "1920x524+2000+100");
  // The frame's screen is now the smaller monitor; asking for it moves nothing.
  EXPECT_EQ(t.desk.FullScreenWidth(), 1280);
  EXPECT_EQ(Str(t.window.window), "1920x524+2000+100");
  t.frame->CycleWindowSize();
  EXPECT_EQ(Str(t.window.window), "640x248+2240+745");
  // Dragged back by its top left onto the larger one.
  t.desk.FollowPoint({300, 200});
  proposed = t.desk.ToFrame(Rect{300, 200, 940, 448});
  t.frame->OnMoving(0, proposed);
  EXPECT_EQ(Str(t.window.window), "640x248+300+200");
  t.frame->CycleWindowSize();
  EXPECT_EQ(Str(t.window.window), "1920x262+0+787");
  // Dragged by its top left to the larger monitor's right end, most of it on
  // the smaller: the next question about the screen takes the smaller one,
  // and the home position stays where it is on the desktop.
  t.desk.FollowPoint({1500, 100});
  proposed = t.desk.ToFrame(Rect{1500, 100, 3420, 362});
  t.frame->OnMoving(0, proposed);
  EXPECT_EQ(t.desk.FullScreenWidth(), 1280);
  EXPECT_EQ(t.desk.ToDesktop({t.frame->WindowX, t.frame->WindowY}), (Point{1500, 100}));
  t.frame->ShowPage(PageId::Pinyin1, PageSwitch::Menu);  // a page switch goes home
  EXPECT_EQ(Str(t.window.window), "1920x262+1500+100");
}

TEST(DeskHostTest, TheMonitorOfAPointAndOfAWindow) {
  const std::vector<MonitorArea> two = {Whole({0, 0, 1920, 1080}), Whole({1920, 0, 3200, 1024})};
  EXPECT_EQ(MonitorAt(two, {1919, 0}), 0);
  EXPECT_EQ(MonitorAt(two, {1920, 0}), 1);
  EXPECT_EQ(MonitorAt(two, {-50, 500}), 0);    // left of everything: the nearest
  EXPECT_EQ(MonitorAt(two, {3000, 1070}), 1);  // under the smaller one
  EXPECT_EQ(MonitorAt({}, {0, 0}), -1);
  EXPECT_EQ(MonitorOf(two, {1800, 0, 2100, 100}), 1);  // most of it on the second
  EXPECT_EQ(MonitorOf(two, {1700, 0, 2000, 100}), 0);
  EXPECT_EQ(MonitorOf(two, {-900, -900, -800, -800}), 0);
  EXPECT_EQ(
      Str(FreeBounds({{{0, 0, 1920, 1080}, {0, 30, 1920, 1080}}, Whole({1920, 40, 3200, 1024})})),
      "3200x1050+0+30");
}

}  // namespace
}  // namespace korvane
