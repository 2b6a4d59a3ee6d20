// quenda3 on scaled desktops and on two monitors, each on an X server of the
// test's own: a scaled Xvfb (Xft.dpi 192 and 144) and Xorg's dummy driver with
// two outputs of different sizes side by side. The window lies on one
// monitor inside its work area, in the desktop's scale (its caption strip
// too), and a stroke on 拼1 still types into the receiving program.
#include <gtest/gtest.h>
// After GoogleTest: Xlib's macros would clash with its names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "tests/frame/e2e/FrameDesktop.h"
#include "tests/pages/TenColumnStrokes.h"
#include "platform/WindowHost.h"

extern char** environ;

namespace korvane::e2e {
namespace {

using namespace std::chrono_literals;
using pages_test::Cells;

// An X server of the test's own with openbox on it. While it lives DISPLAY
// names it, so the session, the receiver and quenda3 all use it.
class OwnServer {
 public:
  ~OwnServer() {
    wm_.reset();
    if (server_ > 0) {
      kill(server_, SIGTERM);
      waitpid(server_, nullptr, 0);
    }
    if (!oldDisplay_.empty()) setenv("DISPLAY", oldDisplay_.c_str(), 1);
  }

  // Xvfb with one screen of width x height device pixels.
  bool StartXvfb(int width, int height) {
    std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    return Start(
        {"Xvfb", "-displayfd", "3", "-screen", "0", screen, "-nolisten", "tcp", "-noreset"});
  }

  // Xorg on its dummy driver, outputs DUMMY0 (1920 x 1080 at 0, 0) and
  // DUMMY1 (1280 x 1024 at 1920, 0).
  bool StartTwoMonitors() {
    folder_ = std::make_unique<ScratchDir>("korvane-screens");
    const std::string dir = folder_->path();
    if (dir.empty()) return false;
    std::ofstream(dir + "/dummy.conf") << R"(Section "Device"
  Identifier "card"
  Driver "dummy"
  VideoRam 256000
EndSection
Section "Monitor"
  Identifier "monitor"
  HorizSync 5.0-1000.0
  VertRefresh 5.0-200.0
EndSection
Section "Screen"
  Identifier "screen"
  Device "card"
  Monitor "monitor"
  DefaultDepth 24
  SubSection "Display"
    Depth 24
    Virtual 3200 1080
  EndSubSection
EndSection
Section "ServerFlags"
  Option "AutoAddDevices" "false"
  Option "AutoAddGPU" "false"
EndSection
)";
    if (!Start({"Xorg", "-displayfd", "3", "-config", dir + "/dummy.conf", "-noreset", "-nolisten",
                "tcp", "-logfile", dir + "/Xorg.log"}))
      return false;
    return Run("xrandr --addmode DUMMY1 1280x1024") &&
           Run("xrandr --fb 3200x1080 --output DUMMY0 --mode 1920x1080 --pos 0x0 "
               "--output DUMMY1 --mode 1280x1024 --pos 1920x0");
  }

  // Xft.dpi in the server's resources, as a desktop's scaling sets it.
  void SetDpi(int dpi) {
    Display* d = XOpenDisplay(nullptr);
    std::string resources = "Xft.dpi:\t" + std::to_string(dpi) + "\n";
    XChangeProperty(d, DefaultRootWindow(d), XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(resources.data()),
                    static_cast<int>(resources.size()));
    XCloseDisplay(d);
  }

  // openbox announces itself, and answers requests through its event loop,
  // before it manages new windows (a window mapped then is seen at times
  // neither managed nor listed): it is given a second more once it answers.
  bool StartWindowManager() {
    wm_ = std::make_unique<Process>("/usr/bin/openbox", std::vector<std::string>{});
    X11Session x;
    return x.ok() &&
           WaitUntil([] {
             return Run("xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window");
           }) &&
           WaitUntil([&] { return x.PingWindowManager(std::chrono::seconds(1)); }) &&
           Run("sleep 1");
  }

 private:
  bool Start(const std::vector<std::string>& args) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    int rc = posix_spawnp(&server_, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (rc != 0) {
      close(fds[0]);
      server_ = -1;
      return false;
    }
    std::string number;
    char c = 0;
    while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (number.empty()) return false;
    if (const char* old = std::getenv("DISPLAY")) oldDisplay_ = old;
    setenv("DISPLAY", (":" + number).c_str(), 1);
    return WaitUntil([] { return Run("xdpyinfo >/dev/null 2>&1"); });
  }

  static bool Run(const std::string& command) { return std::system(command.c_str()) == 0; }

  pid_t server_ = -1;
  std::string oldDisplay_;
  std::unique_ptr<ScratchDir> folder_;  // Xorg's configuration and log; removed after it ends
  std::unique_ptr<Process> wm_;
};

// A monitor in device pixels.
struct Monitor {
  int x, y, width, height;
};

class ScreensE2e : public ::testing::Test {
 protected:
  // Starts quenda3 with the pointer at (px, py) and waits for its window.
  void StartQuenda3(int px, int py, double scale) {
    scale_ = scale;
    x_ = std::make_unique<X11Session>();
    ASSERT_TRUE(x_->ok());
    x_->MovePointer(px, py);
    quenda3_ =
        std::make_unique<Process>(BinaryDir() + "/quenda3/quenda3", std::vector<std::string>{});
    window_ = WindowOfProcess(*x_, quenda3_->pid());
    ASSERT_NE(window_, 0u) << "quenda3 shows no window"
                           << (quenda3_->Running() ? " (it runs)" : "; it ended: " + quenda3_->Ended());
    home_ = Settled(*x_, window_);
  }

  // The window's device geometry when it lies on monitor m at scale s, with
  // the logical geometry the frame gives it: a logical length l is l * s
  // device pixels, a logical position counts from the monitor's top left.
  static std::string Expected(const Monitor& m, double s, int lx, int ly, int lw, int lh) {
    return Str({m.x + static_cast<int>(std::lround(lx * s)),
                m.y + static_cast<int>(std::lround(ly * s)), static_cast<int>(std::lround(lw * s)),
                static_cast<int>(std::lround(lh * s))});
  }

  // How many device pixels the caption strip is high: the run of its colour
  // down the window at a point left of its boxes.
  int CaptionHeight() {
    Geometry g = x_->GeometryOf(window_);
    // Between the caption's text and its minimize box, 60 logical pixels
    // left of the window's right edge.
    const int column = g.width - static_cast<int>(std::lround(60 * scale_));
    XImage* image = XGetImage(x_->display(), window_, column, 0, 1,
                              static_cast<unsigned>(g.height / 2), AllPlanes, ZPixmap);
    if (image == nullptr) return -1;
    int run = 0;
    for (int y = 0; y < g.height / 2; ++y) {
      unsigned long p = XGetPixel(image, 0, y);
      if (((p >> 16) & 0xff) == 122 && ((p >> 8) & 0xff) == 150 && (p & 0xff) == 223) ++run;
    }
    XDestroyImage(image);
    return run;
  }
  // Waits for the caption strip to be painted as high as expected.
  void ExpectCaptionHeight(double expected) {
    int height = -1;
    EXPECT_TRUE(WaitUntil(
        [&] {
          height = CaptionHeight();
          return std::abs(height - expected) <= 1;
        },
        kPatience))
        << "caption strip " << height << " device pixels high, not " << expected;
  }

  // A screenshot of the whole display into KORVANE_SCREENSHOT_DIR, when set.
  // The point (dx, dy) from the top left of cell (c, r) of the ten-column
  // board, in logical client pixels, at the window's present size.
  Point CellPoint(int c, int r, int dx, int dy) const {
    const Geometry g = x_->GeometryOf(window_);
    const int width = static_cast<int>(std::lround(g.width / scale_));
    const int height = static_cast<int>(std::lround(g.height / scale_));
    const Rect client = FrameDecor::ClientRect(width, height);
    const int w = client.Width() / 10;
    const int h = client.Height() / 6;
    return {c * w + dx, r * h + dy};
  }

  static void Shot(const std::string& name) {
    const char* dir = std::getenv("KORVANE_SCREENSHOT_DIR");
    if (dir == nullptr) return;
    std::system(("import -window root " + std::string(dir) + "/" + name + ".png").c_str());
  }

  // The strokes for zhong and guo on 拼1 and a tap on the bar: 中国 arrives.
  // With the pointer on the bar's start, before the tap, the bar's
  // characters are on the screen.
  void TypeZhongGuo(Receiver& receiver) {
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    name = name.substr(name.rfind('/') + 1);
    Pinyin1Strokes(*x_, window_, home_, scale_).TypeZhongGuo(receiver, [&] {
      ExpectBarCharactersOnScreen(*x_, window_, scale_, "after zhong-guo");
      Shot(name + "-bar");
    });
    Shot(name);
  }

  // --- Every key where it is drawn (scale 1). ---
  // How many pixels of a screen rectangle have one of two colours.
  int PixelsOf(int sx, int sy, int width, int height, unsigned long a, unsigned long b) {
    XImage* image = XGetImage(x_->display(), DefaultRootWindow(x_->display()), sx, sy,
                              static_cast<unsigned>(width), static_cast<unsigned>(height),
                              AllPlanes, ZPixmap);
    if (image == nullptr) return -1;
    int count = 0;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const unsigned long pixel = XGetPixel(image, x, y) & 0xFFFFFF;
        if (pixel == a || pixel == b) ++count;
      }
    }
    XDestroyImage(image);
    return count;
  }
  // The pointer rests on cell (c, r), near its lower left corner (where a
  // column that is not where it is drawn shows first): the screen point,
  // once the window stays. As a hand
  // does it: the pointer goes where that point is drawn now, and where that
  // lies past the screen's left or top edge it goes to the edge, a pixel in
  // and out in turn, while the window comes to meet it.
  ScreenPoint RestOnCell(int c, int r) {
    const Geometry g = x_->GeometryOf(window_);
    const Rect client = FrameDecor::ClientRect(g.width, g.height);
    const Point p = CellPoint(c, r, 6, client.Height() / 6 - 6);
    const Point o = FrameDecor::ClientOrigin();
    ScreenPoint last{-1, -1};
    for (int i = 0; i < 40; ++i) {
      const Geometry now = Settled(*x_, window_);
      ScreenPoint at{now.x + o.x + p.x, now.y + o.y + p.y};
      if (at.x == last.x && at.y == last.y && at.x >= 0 && at.y >= 0) return at;
      const ScreenPoint want = at;
      if (at.x < 0) at.x = i % 2;
      if (at.y < 0) at.y = i % 2;
      x_->MovePointer(at.x, at.y);
      last = want;
    }
    ADD_FAILURE() << "the pointer does not come to rest on cell " << c << "," << r;
    return last;
  }
  // The key under the pointer is drawn lit, on every cell of the board that
  // holds a key: the frame lights the key it hits, so what is drawn under
  // the pointer is what a press there hits. Row 5 holds keys only from two
  // columns left of the anchor column to four right of it.
  void ExpectEveryKeyLitWhereThePointerIs(int anchor, const std::string& what) {
    constexpr unsigned long kLitKey = 0x80FF80;  // letter and function keys
    constexpr unsigned long kLitFinal = 0x800080;  // the finals keys
    const int a = anchor < 2 ? 2 : (anchor > 6 ? 6 : anchor);
    for (int r = 0; r < 6; ++r) {
      for (int c = 0; c < 10; ++c) {
        if (r == 5 && (c < a - 2 || c > a + 4)) continue;
        const ScreenPoint at = RestOnCell(c, r);
        // The cell under the pointer as the screen shows it: most of what
        // its label leaves free is lit.
        const Geometry g = x_->GeometryOf(window_);
        const Rect client = FrameDecor::ClientRect(g.width, g.height);
        const int w = client.Width() / 10;
        const int h = client.Height() / 6;
        const Point o = FrameDecor::ClientOrigin();
        const int column = (at.x - g.x - o.x) / w;
        const int row = (at.y - g.y - o.y) / h;
        EXPECT_EQ(column, c);
        EXPECT_EQ(row, r);
        // The part of the cell on the screen.
        const int left = std::max(0, g.x + o.x + column * w + 1);
        const int top = std::max(0, g.y + o.y + row * h + 1);
        const int width = g.x + o.x + (column + 1) * w - 1 - left;
        const int height = g.y + o.y + (row + 1) * h - 1 - top;
        int lit = 0;
        EXPECT_TRUE(WaitUntil(
            [&] {
              lit = PixelsOf(left, top, width, height, kLitKey, kLitFinal);
              return 4 * lit >= width * height;
            },
            kPatience))
            << what << ": cell " << c << "," << r << " under the pointer is not lit (" << lit
            << " of " << width * height << " pixels)";
      }
    }
  }
  // A tap on cell (c, r) where the pointer rests.
  void TapCell(int c, int r) {
    RestOnCell(c, r);
    x_->Button(true);
    x_->CaughtUp(window_);
    x_->Button(false);
    x_->CaughtUp(window_);
  }
  // A stroke over cells, each rested on, the button held from the first.
  void StrokeCells(const Cells& cells) {
    RestOnCell(cells.front().first, cells.front().second);
    x_->Button(true);
    x_->CaughtUp(window_);
    for (size_t i = 1; i < cells.size(); ++i) RestOnCell(cells[i].first, cells[i].second);
    x_->Button(false);
    x_->CaughtUp(window_);
  }

  OwnServer server_;  // first in, last out: the rest needs its display
  std::unique_ptr<X11Session> x_;
  std::unique_ptr<Process> quenda3_;
  XWindow window_ = 0;
  Geometry home_;
  double scale_ = 1;
};

// A screen of width x height device pixels at a desktop scale (Xft.dpi
// 96 x scale, as the desktop's display settings set it).
struct Screen {
  const char* name;
  int width, height;
  double scale;
};

void PrintTo(const Screen& s, std::ostream* os) {
  *os << s.width << "x" << s.height << " at scale " << s.scale;
}

class FirstWordE2e : public ScreensE2e, public ::testing::WithParamInterface<Screen> {};

// The README's first word on the screens people have: the window starts
// across the lower half of the screen, as wide as the screen, its caption
// strip in the desktop's scale; the strokes for zhong and guo show the bar's
// characters, and a tap on the first item types 中国.
TEST_P(FirstWordE2e, TheWindowFitsTheScreenAndTheFirstWordIsTyped) {
  const Screen& s = GetParam();
  ASSERT_TRUE(server_.StartXvfb(s.width, s.height)) << "Xvfb did not start";
  if (s.scale != 1) server_.SetDpi(static_cast<int>(std::lround(96 * s.scale)));
  ASSERT_TRUE(server_.StartWindowManager()) << "openbox did not start";
  StartQuenda3(s.width / 2, 10, s.scale);
  // The screen in logical pixels, and the full-screen client height.
  const int width = static_cast<int>(std::lround(s.width / s.scale));
  const int height = static_cast<int>(std::lround(s.height / s.scale));
  const int client = height - FrameDecor::kCaption;
  EXPECT_EQ(Str(home_), Expected({0, 0, s.width, s.height}, s.scale, 0,
                                 (2 * client - height) >> 1, width, client >> 1));
  ExpectCaptionHeight(FrameDecor::kCaption * s.scale);
  Receiver receiver(*x_);
  receiver.Focus();
  TypeZhongGuo(receiver);
}

INSTANTIATE_TEST_SUITE_P(Screens, FirstWordE2e,
                         ::testing::Values(Screen{"FullHd", 1920, 1080, 1},
                                           Screen{"Uhd", 3840, 2160, 1},
                                           Screen{"Qhd200Percent", 2560, 1440, 2},
                                           Screen{"FullHd150Percent", 1920, 1080, 1.5}),
                         [](const ::testing::TestParamInfo<Screen>& info) {
                           return std::string(info.param.name);
                         });

// At every Zoom size of a 1920 x 1080 screen, on 拼1 and on 英1, the key
// under the pointer is the key the frame hits (it lights it), and a tap on
// each letter of 英1 types that letter into the composition the caption
// shows; Zoom steps to the next size.
TEST_F(ScreensE2e, At1920x1080EveryKeyIsHitWhereItIsDrawnAtEveryZoomSize) {
  ASSERT_TRUE(server_.StartXvfb(1920, 1080)) << "Xvfb did not start";
  ASSERT_TRUE(server_.StartWindowManager()) << "openbox did not start";
  StartQuenda3(960, 10, 1);
  Receiver receiver(*x_);
  receiver.Focus();
  int anchor = 4;  // the anchor column of the finals, moved by presses on letters
  for (int size = 0; size < 6; ++size) {
    const Geometry at = Settled(*x_, window_);
    const std::string where = "size " + std::to_string(size) + " (" + Str(at) + ")";
    ExpectEveryKeyLitWhereThePointerIs(anchor, "拼1 " + where);
    StrokeCells({{8, 4}, {7, 5}});  // Space to the menu cell 英1
    ExpectEveryKeyLitWhereThePointerIs(anchor, "英1 " + where);
    std::string typed;
    for (int r = 2; r <= 4; ++r) {
      for (int c = 0; c < 10; ++c) {
        const char letter = "qwertyuiopasdfghjkl  zxcvbnm  "[(r - 2) * 10 + c];
        if (letter == ' ') continue;
        TapCell(c, r);
        if (r < 4 || (c >= 1 && c <= 7)) anchor = c;
        typed += (typed.empty() ? "" : "-") + std::string(1, letter);
        EXPECT_TRUE(WaitUntil([&] { return x_->Title(window_) == typed; }, 10s))
            << where << ": after a tap on " << letter << " the caption is \""
            << x_->Title(window_) << "\"";
      }
    }
    StrokeCells({{9, 3}, {8, 2}});  // Esc: the drag from Backspace
    anchor = 9;
    StrokeCells({{8, 4}, {7, 3}});  // back to 拼1
    const int a = anchor > 6 ? 6 : anchor;
    TapCell(a - 3, 0);  // Zoom
    EXPECT_TRUE(WaitUntil([&] { return !(Settled(*x_, window_) == at); }, 10s))
        << where << ": Zoom did not change the size";
  }
}

// At 150 % the window lies inside the screen, as wide as the screen and
// half as high less the caption.
TEST_F(ScreensE2e, AtScale1Point5TheWindowFitsTheScreen) {
  ASSERT_TRUE(server_.StartXvfb(2560, 1440)) << "Xvfb did not start";
  server_.SetDpi(144);
  ASSERT_TRUE(server_.StartWindowManager()) << "openbox did not start";
  StartQuenda3(1280, 10, 1.5);
  EXPECT_EQ(home_.x, 0);
  EXPECT_NEAR(home_.width, 2560, 2);
  EXPECT_GE(home_.y, 0);
  EXPECT_LE(home_.y + home_.height, 1440);
  EXPECT_NEAR(home_.height, (1440 - 31 * 1.5) / 2, 3);
  ExpectCaptionHeight(FrameDecor::kCaption * 1.5);
  Shot("scale-1.5");
}

// Two monitors, 1920 x 1080 and 1280 x 1024 to its right: the window starts
// on the monitor under the pointer, inside it, and a stroke types.
TEST_F(ScreensE2e, OnTwoMonitorsTheWindowLiesOnThePointersMonitorAndTypes) {
  ASSERT_TRUE(server_.StartTwoMonitors()) << "Xorg (dummy driver) did not start";
  ASSERT_TRUE(server_.StartWindowManager()) << "openbox did not start";
  const Monitor second{1920, 0, 1280, 1024};
  StartQuenda3(2500, 10, 1);
  EXPECT_EQ(Str(home_), Expected(second, 1, 0, (2 * 993 - 1024) >> 1, 1280, 993 >> 1));
  Receiver receiver(*x_);
  receiver.Focus();
  TypeZhongGuo(receiver);
}

// The same two monitors at 200 %, the pointer on the larger one.
TEST_F(ScreensE2e, OnTwoMonitorsAtScale2TheWindowLiesOnThePointersMonitor) {
  ASSERT_TRUE(server_.StartTwoMonitors()) << "Xorg (dummy driver) did not start";
  server_.SetDpi(192);
  ASSERT_TRUE(server_.StartWindowManager()) << "openbox did not start";
  StartQuenda3(300, 300, 2);
  // 960 x 540 logical pixels; full-screen client height 509.
  EXPECT_EQ(Str(home_), Expected({0, 0, 1920, 1080}, 2, 0, (2 * 509 - 540) >> 1, 960, 509 >> 1));
  ExpectCaptionHeight(2 * FrameDecor::kCaption);
  Shot("two-monitors-scale-2");
}

}  // namespace
}  // namespace korvane::e2e
