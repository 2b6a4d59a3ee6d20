// quenda3 as an X program on Wayland desktops, under the rootless Xwayland
// of weston, mutter (GNOME), kwin (KDE) and sway: its window never takes the
// keyboard focus from an X receiver, lies inside the output's work area, and
// real pointer strokes on 拼1 (XTest into Xwayland) type 中国 into the
// receiver, also when the receiver is shown after it over the keys the
// strokes cross. A compositor that cannot start here is skipped with the reason.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/frame/e2e/FrameDesktop.h"
#include "tests/support/e2e/Compositor.h"
// After GoogleTest: Xlib's macros would clash with its names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace korvane::e2e {
namespace {

// The output of each compositor; weston's is its window on the 1280 x 1024
// test display.
constexpr int kWidth = 1200, kHeight = 960;

class WaylandE2e : public ::testing::TestWithParam<Compositor> {
 protected:
  void SetUp() override {
    {
      // The test display's pointer stays off weston's window (which the
      // window manager centres on a larger screen): over it, weston would
      // move Xwayland's pointer to where it is whenever a window moves under
      // it, away from where the test put it.
      X11Session host;
      int width = 0, height = 0;
      if (host.ok()) host.ScreenSize(&width, &height);
      if (width > 0 && height > 0) host.MovePointer(width - 1, height - 1);
    }
    compositor_ = std::make_unique<NestedCompositor>(GetParam(), kWidth, kHeight);
    if (compositor_->display().empty())
      GTEST_SKIP() << CompositorName(GetParam())
                   << " cannot start here: " << compositor_->problem();
    Use("DISPLAY", compositor_->display());
    if (!compositor_->xauthority().empty()) Use("XAUTHORITY", compositor_->xauthority());
  }
  void TearDown() override {
    for (const auto& [name, value] : before_) {
      if (value)
        setenv(name.c_str(), value->c_str(), 1);
      else
        unsetenv(name.c_str());
    }
    compositor_.reset();
  }
  // Sets an environment variable for the test and the programs it starts.
  void Use(const std::string& name, const std::string& value) {
    const char* old = std::getenv(name.c_str());
    before_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    setenv(name.c_str(), value.c_str(), 1);
  }

  std::unique_ptr<NestedCompositor> compositor_;
  std::vector<std::pair<std::string, std::optional<std::string>>> before_;
};

// The shown windows of process pid, at any depth below the root (a window
// that bypasses the window manager is the root's child; a managed one lies
// within the manager's frame).
std::vector<XWindow> ShownWindowsOf(X11Session& x, pid_t pid) {
  Display* d = x.display();
  const Atom pidAtom = XInternAtom(d, "_NET_WM_PID", False);
  std::vector<XWindow> found;
  std::function<void(Window, int)> walk = [&](Window w, int depth) {
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(d, w, &root, &parent, &children, &count)) return;
    for (unsigned i = 0; i < count; ++i) {
      Atom type = 0;
      int format = 0;
      unsigned long items = 0, after = 0;
      unsigned char* data = nullptr;
      if (XGetWindowProperty(d, children[i], pidAtom, 0, 1, False, XA_CARDINAL, &type, &format,
                             &items, &after, &data) == Success &&
          data != nullptr) {
        XWindowAttributes attributes;
        if (items == 1 && static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data)) == pid &&
            XGetWindowAttributes(d, children[i], &attributes) && attributes.map_state == IsViewable)
          found.push_back(children[i]);
        XFree(data);
      } else if (depth < 3) {
        walk(children[i], depth + 1);
      }
    }
    if (children != nullptr) XFree(children);
  };
  walk(DefaultRootWindow(d), 0);
  return found;
}

// The work area the window manager announces, else the whole screen.
Geometry WorkAreaOrScreen(X11Session& x) {
  Geometry area = WorkArea(x);
  if (area.width > 0 && area.height > 0) return area;
  int width = 0, height = 0;
  x.ScreenSize(&width, &height);
  return {0, 0, width, height};
}

bool Inside(const Geometry& g, const Geometry& area) {
  return g.x >= area.x && g.y >= area.y && g.x + g.width <= area.x + area.width &&
         g.y + g.height <= area.y + area.height;
}

TEST_P(WaylandE2e, TheWindowLeavesTheFocusToTheReceiverLiesInTheWorkAreaAndTypes) {
  X11Session x;
  ASSERT_TRUE(x.ok()) << "no connection to " << compositor_->display();
  Receiver receiver(x);
  ASSERT_NE(receiver.window(), 0u) << "the receiving program did not show its window";
  ASSERT_EQ(FocusedWindow(x), receiver.window()) << "the receiver did not get the focus";
  x.MovePointer(kWidth / 2, 2);

  // From its start until it is shown and both it and the window manager
  // have handled all that came of that, the focus stays with the receiver.
  Process quenda3(ProgramPath("quenda3"), {});
  ASSERT_GT(quenda3.pid(), 0);
  std::vector<std::string> taken;
  auto noteFocus = [&](const char* when) {
    const XWindow focus = FocusedWindow(x), active = x.ActiveWindow();
    if (focus != receiver.window())
      taken.push_back(std::string(when) + ": focus on " + std::to_string(focus));
    if (active != 0 && active != receiver.window())
      taken.push_back(std::string(when) + ": active window " + std::to_string(active));
  };
  std::vector<XWindow> shown;
  ASSERT_TRUE(WaitUntil([&] {
    noteFocus("while it starts");
    shown = ShownWindowsOf(x, quenda3.pid());
    return !shown.empty();
  })) << "quenda3 shows no window";
  ASSERT_EQ(shown.size(), 1u);
  const XWindow window = shown.front();
  const Geometry home = Settled(x, window);
  noteFocus("once shown");
  EXPECT_EQ(taken, std::vector<std::string>{});

  const Geometry area = WorkAreaOrScreen(x);
  EXPECT_TRUE(Inside(home, area)) << Str(home) << " is not inside the work area " << Str(area);
  EXPECT_GT(home.width, area.width / 2) << Str(home);

  Pinyin1Strokes(x, window, home, 1).TypeZhongGuo(receiver);
  noteFocus("after the strokes");
  EXPECT_EQ(taken, std::vector<std::string>{});
}

// A window shown after quenda3 lies above it in the X server's stacking
// order, while the compositor may draw quenda3 above it (weston does): the
// receiver, shown later over the rows the strokes cross, must leave quenda3
// the pointer's moves and presses there.
TEST_P(WaylandE2e, AWindowShownLaterOverTheKeysLeavesThemTheStrokes) {
  X11Session x;
  ASSERT_TRUE(x.ok()) << "no connection to " << compositor_->display();
  x.MovePointer(kWidth / 2, 2);
  Process quenda3(ProgramPath("quenda3"), {});
  ASSERT_GT(quenda3.pid(), 0);
  std::vector<XWindow> shown;
  ASSERT_TRUE(WaitUntil([&] { return !(shown = ShownWindowsOf(x, quenda3.pid())).empty(); }))
      << "quenda3 shows no window";
  ASSERT_EQ(shown.size(), 1u);
  const XWindow window = shown.front();
  const Geometry home = Settled(x, window);

  // Over the first columns of the lower rows, where the window stands while
  // the strokes are drawn (it follows the pointer up by half its place).
  Use("KORVANE_RECEIVER_PLACE",
      std::to_string(home.x) + "," + std::to_string(home.y + home.height / 3));
  Receiver receiver(x);
  ASSERT_NE(receiver.window(), 0u) << "the receiving program did not show its window";
  ASSERT_TRUE(WaitUntil([&] { return FocusedWindow(x) == receiver.window(); }))
      << "the receiver did not get the focus";
  EXPECT_EQ(Settled(x, window), home);

  Pinyin1Strokes(x, window, home, 1).TypeZhongGuo(receiver);
}

INSTANTIATE_TEST_SUITE_P(Compositors, WaylandE2e,
                         ::testing::Values(Compositor::Weston, Compositor::Mutter, Compositor::Kwin,
                                           Compositor::Sway),
                         [](const auto& info) { return std::string(CompositorName(info.param)); });

}  // namespace
}  // namespace korvane::e2e
