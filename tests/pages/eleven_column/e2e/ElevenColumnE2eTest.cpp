// Pages 拼2 and 英2 of the real quenda3 on an X display, driven by real
// pointer motion over the drawn keys: a pinyin stroke and a pick type a
// Chinese character, an English stroke and a pick type a word, and Ctrl, Alt,
// Del start the configured system monitor once. The keys these pages send
// reach X as the keys they name.
#include <X11/keysym.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <thread>

#include "platform/KeyOutput.h"
#include "platform/WindowHost.h"
#include "platform/x11/XTestKeyOutput.h"
#include "tests/frame/e2e/FrameDesktop.h"

namespace korvane::e2e {
namespace {

using namespace std::chrono_literals;

class ElevenColumnE2e : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(x.ok()) << "no X display";
    x.MovePointer(640, 5);
    char dir[] = "/tmp/korvane-eleven-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    scratch = dir;
    // The system monitor stands in as a script that notes each start.
    monitor = scratch + "/monitor";
    std::ofstream(monitor) << "#!/bin/sh\necho started >> \"$1\"\n";
    chmod(monitor.c_str(), 0755);
    receiver = std::make_unique<Receiver>(x);
    ASSERT_NE(receiver->window(), 0u);
    quenda3 = std::make_unique<Process>(
        BinaryDir() + "/quenda3/quenda3", std::vector<std::string>{},
        std::vector<std::string>{"KORVANE_SYSTEM_MONITOR=" + monitor + " " + scratch + "/starts"});
    window = WindowOfProcess(x, quenda3->pid());
    ASSERT_NE(window, 0u) << "quenda3 shows no window";
    Settled(x, window);
  }

  void TearDown() override {
    quenda3.reset();
    receiver.reset();
    std::system(("rm -rf " + scratch).c_str());
  }

  // Puts the pointer over client point (cx, cy); the window follows the
  // pointer, so the pointer is placed again until the window stays (each
  // placement handled by quenda3 before the next). Where the point would lie
  // left of or above the screen, the pointer waits at the screen's edge,
  // stepping by a pixel so that each placement moves it.
  void PointAtClient(int cx, int cy) {
    Point o = FrameDecor::ClientOrigin();
    Geometry g = Settled(x, window);
    int lastX = -1, lastY = -1;
    for (int i = 0; i < 30; ++i) {
      int sx = g.x + o.x + cx;
      int sy = g.y + o.y + cy;
      bool clipped = sx < 0 || sy < 0;
      sx = std::max(sx, 0);
      sy = std::max(sy, 0);
      if (sx == lastX && sy == lastY) {
        if (!clipped) return;
        sx = lastX == 0 ? 1 : sx;
        sy = lastY == 0 && sx != 1 ? 1 : sy;
      }
      x.MovePointer(sx, sy);
      lastX = sx;
      lastY = sy;
      g = Settled(x, window);
    }
    ADD_FAILURE() << "the window does not settle under the pointer";
  }

  // The middle of cell (c, r) of a board of equal cells.
  Point CellMiddle(int c, int r, int columns, int rows) {
    Geometry g = Settled(x, window);
    int w = g.width / columns;
    int h = FrameDecor::ClientRect(g.width, g.height).Height() / rows;
    return {c * w + w / 2, r * h + h / 2};
  }

  // A stroke over cells: press on the first, a few moves on each, release on the last.
  void Stroke(const std::vector<std::pair<int, int>>& cells, int columns = 11, int rows = 5) {
    Point p = CellMiddle(cells[0].first, cells[0].second, columns, rows);
    PointAtClient(p.x, p.y);
    Press(x, window);
    for (const auto& [c, r] : cells) {
      Point q = CellMiddle(c, r, columns, rows);
      for (int dx : {-6, -2, 2, 6}) PointAtClient(q.x + dx, q.y);
    }
    Release(x, window);
  }
  void Tap(int c, int r) {
    Point p = CellMiddle(c, r, 11, 5);
    PointAtClient(p.x, p.y);
    Click(x, window);
  }
  // A tap on row 0 at the first item of the bar shown there.
  void PickFirstBarItem() {
    Point p = CellMiddle(0, 0, 11, 5);
    PointAtClient(12, p.y);
    Click(x, window);
  }

  // From page 拼1, where quenda3 starts, through its page menu: a stroke from
  // Space (8,4) to 拼2 (8,5) or 英2 (9,4) of the ten-column board.
  void MenuFromPinyin1(int c, int r) { Stroke({{8, 4}, {c, r}}, 10, 6); }
  // The page menu of the eleven-column board: a stroke from Space (3,4) to
  // the menu's cell on row 3 (英2 at column 1, 拼2 at column 3).
  void Menu(int column) { Stroke({{3, 4}, {column, 3}}); }

  int MonitorStarts() {
    std::ifstream in(scratch + "/starts");
    int n = 0;
    for (std::string line; std::getline(in, line);) ++n;
    return n;
  }

  X11Session x;
  std::string scratch;
  std::string monitor;
  std::unique_ptr<Receiver> receiver;
  std::unique_ptr<Process> quenda3;
  XWindow window = 0;
};

// The first character of UTF-8 text as a code point.
char32_t FirstCodePoint(const std::string& s) {
  if (s.empty()) return 0;
  unsigned char c = static_cast<unsigned char>(s[0]);
  if (c < 0x80) return c;
  if ((c & 0xF0) == 0xE0 && s.size() >= 3) {
    return ((c & 0x0F) << 12) | ((s[1] & 0x3F) << 6) | (s[2] & 0x3F);
  }
  return 0xFFFD;
}

TEST_F(ElevenColumnE2e, APinyinStrokeAndAPickTypeChinese) {
  MenuFromPinyin1(8, 5);
  // n (8,2), up to the final i: with the anchor at column 7, row 1 column 8.
  Stroke({{8, 2}, {8, 1}});
  PickFirstBarItem();
  ASSERT_TRUE(WaitUntil([&] { return !receiver->Text().empty(); })) << "nothing arrived";
  std::string text = receiver->Text();
  char32_t first = FirstCodePoint(text);
  EXPECT_TRUE(first >= 0x4E00 && first <= 0x9FFF) << "received: " << text;
}

TEST_F(ElevenColumnE2e, AnEnglishStrokeAndAPickTypeAWord) {
  MenuFromPinyin1(8, 5);
  Menu(1);
  // h (5,3), over t, up to the final e above it (anchor column 5).
  Stroke({{5, 3}, {5, 2}, {5, 1}});
  PickFirstBarItem();
  // The word arrives a key at a time: wait for its last letter, the e.
  WaitUntil([&] {
    std::string t = receiver->Text();
    return t.size() > 2 && std::tolower(static_cast<unsigned char>(t.back())) == 'e';
  });
  std::string text = receiver->Text();
  ASSERT_GT(text.size(), 1u) << "nothing arrived";
  ASSERT_EQ(text[0], ' ') << "received: " << text;
  for (size_t i = 1; i < text.size(); ++i)
    EXPECT_TRUE(std::isalpha(static_cast<unsigned char>(text[i]))) << text;
  EXPECT_EQ(std::tolower(static_cast<unsigned char>(text[1])), 'h') << text;
  EXPECT_EQ(std::tolower(static_cast<unsigned char>(text.back())), 'e') << text;
}

TEST_F(ElevenColumnE2e, CtrlAltDelStartsTheConfiguredMonitorOnce) {
  MenuFromPinyin1(8, 5);
  Tap(0, 4);  // the symbol face
  Tap(1, 4);  // Ctrl
  Tap(1, 1);  // Alt
  Tap(9, 0);  // Del
  EXPECT_TRUE(WaitUntil([&] { return MonitorStarts() >= 1; })) << "the monitor did not start";
  // A second start would have been made with the first: quenda3 has handled
  // the tap and the monitor script has had time to note a second start.
  x.CaughtUp(window);
  std::this_thread::sleep_for(500ms);
  EXPECT_EQ(MonitorStarts(), 1);
}

// The Print key itself goes to the window manager of the test display.
TEST_F(ElevenColumnE2e, PrintScreenStepsTheWindowAsideAndComesBack) {
  MenuFromPinyin1(8, 5);
  Tap(0, 4);  // the symbol face
  // The watch runs beside the tap, on a display connection of its own.
  X11Session watcher;
  auto hidden = [&] {
    std::vector<std::string> state = AtomList(watcher, window, "_NET_WM_STATE");
    return std::find(state.begin(), state.end(), "_NET_WM_STATE_HIDDEN") != state.end();
  };
  ASSERT_FALSE(hidden());
  bool wasHidden = false;
  std::thread watch([&] { wasHidden = WaitUntil(hidden); });
  Tap(9, 1);  // PrtS
  watch.join();
  EXPECT_TRUE(wasHidden) << "the window was not minimised";
  EXPECT_TRUE(WaitUntil([&] { return !hidden(); })) << "the window did not come back";
}

// Every key that the two pages send, tapped through the X11 key output, reaches
// the receiver as the key it names (Qt key codes, read from the releases).
// Keys that would move the focus or change the keyboard's state (Tab, Caps
// Lock) are left out, and so is Print, which the window manager of the test
// display takes for its own screenshot.
TEST(ElevenColumnKeysE2e, VirtualKeysArriveAsTheirKeys) {
  X11Session x;
  ASSERT_TRUE(x.ok()) << "no X display";
  XTestKeyOutput keys;
  ASSERT_TRUE(keys.ok());
  Receiver receiver(x);
  struct Case {
    uint16_t vk;
    int qtKey;
  } const cases[] = {{0x1B, 0x01000000}, {0x08, 0x01000003}, {0x0D, 0x01000004}, {0x2E, 0x01000007},
                     {0x24, 0x01000010}, {0x23, 0x01000011}, {0x25, 0x01000012}, {0x26, 0x01000013},
                     {0x27, 0x01000014}, {0x28, 0x01000015}, {0x21, 0x01000016}, {0x22, 0x01000017},
                     {0x70, 0x01000030}, {0x79, 0x01000039}, {0x20, 0x20},       {0x30, 0x30},
                     {0x39, 0x39},       {0x56, 0x56},       {0xC0, 0x60},       {0xDC, 0x5C},
                     {0xBD, 0x2D},       {0xBB, 0x3D},       {0xBA, 0x3B},       {0xDE, 0x27},
                     {0xDB, 0x5B},       {0xDD, 0x5D},       {0xBF, 0x2F},       {0xBC, 0x2C},
                     {0xBE, 0x2E}};
  for (const Case& c : cases) {
    size_t before = receiver.Releases().size();
    keys.Send({{c.vk, 0, 0}, {c.vk, 0, kKeyEventKeyUp}});
    char want[16];
    std::snprintf(want, sizeof want, "%x ", c.qtKey);
    bool arrived = WaitUntil([&] {
      auto releases = receiver.Releases();
      for (size_t i = before; i < releases.size(); ++i) {
        if (releases[i].rfind(want, 0) == 0) return true;
      }
      return false;
    });
    EXPECT_TRUE(arrived) << "virtual key " << std::hex << c.vk;
  }
}

}  // namespace
}  // namespace korvane::e2e
