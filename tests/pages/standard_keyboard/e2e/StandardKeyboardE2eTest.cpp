// The standard keyboard page of the real quenda3 on an X display: every row
// clicked key by key types into the receiving program, Shift and Ctrl latch
// for one key, and afterwards no key is held and the keymap is as before.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <thread>

#include "platform/WindowHost.h"
#include "quenda3/pages/StandardKeyboardLayout.h"
#include "tests/frame/e2e/FrameDesktop.h"

namespace korvane::e2e {
namespace {

using namespace std::chrono_literals;

class StandardKeyboardE2e : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(x.ok()) << "no X display";
    x.MovePointer(640, 5);
    keymapBefore = x.Keymap();
    receiver = std::make_unique<Receiver>(x);
    ASSERT_NE(receiver->window(), 0u);
    quenda3 =
        std::make_unique<Process>(BinaryDir() + "/quenda3/quenda3", std::vector<std::string>{},
                                  std::vector<std::string>{"KORVANE_START_PAGE=0"});
    window = WindowOfProcess(x, quenda3->pid());
    ASSERT_NE(window, 0u) << "quenda3 shows no window";
    home = Settled(x, window);
    Rect client = FrameDecor::ClientRect(home.width, home.height);
    cellWidth = client.Width() / 17;
    if (cellWidth >= 30) cellWidth -= 1;
    cellHeight = client.Height() / 5;
  }

  // The client point in the middle of key (c, r): the middle of the x that
  // the page's hit-test gives to column c in row r.
  Point KeyPoint(int c, int r) const {
    int first = -1, last = -1;
    for (int px = 1; px <= 19 * cellWidth; ++px) {
      if (standard_keyboard::ColumnAt(r, px, cellWidth) == c) {
        if (first < 0) first = px;
        last = px;
      }
    }
    return {(first + last) / 2, r * cellHeight + cellHeight / 2};
  }

  // The window moves against the pointer, by half the pointer's client
  // position from its home: the pointer goes where that puts it over the key,
  // and is placed again until the window stays; then the key is clicked.
  void ClickKey(int c, int r) {
    Point p = KeyPoint(c, r);
    Point o = FrameDecor::ClientOrigin();
    Point pointer{home.x + o.x + p.x - p.x / 2, home.y + o.y + p.y - p.y / 2};
    x.MovePointer(pointer.x, pointer.y);
    Geometry g = Settled(x, window);
    for (int i = 0; i < 10 && (g.x + o.x + p.x != pointer.x || g.y + o.y + p.y != pointer.y); ++i) {
      pointer = {g.x + o.x + p.x, g.y + o.y + p.y};
      x.MovePointer(pointer.x, pointer.y);
      g = Settled(x, window);
    }
    Click(x, window);
  }

  void ClickKeys(int r, int from, int to) {
    for (int c = from; c <= to; ++c) ClickKey(c, r);
  }

  X11Session x;
  std::vector<unsigned long> keymapBefore;
  std::unique_ptr<Receiver> receiver;
  std::unique_ptr<Process> quenda3;
  XWindow window = 0;
  Geometry home;
  int cellWidth = 0;
  int cellHeight = 0;
};

TEST_F(StandardKeyboardE2e, EachRowTypesItsKeysAndTheLatchesLastOneKey) {
  struct Row {
    int row, from, to;
    const char* text;
  };
  const Row rows[] = {
      {0, 1, 13, "`1234567890-="},
      {1, 1, 13, "qwertyuiop[]\\"},
      {2, 1, 11, "asdfghjkl;'"},
      {3, 1, 10, "zxcvbnm,./"},
  };
  std::string expected;
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "row " << row.row);
    ClickKeys(row.row, row.from, row.to);
    expected += row.text;
    ASSERT_TRUE(receiver->WaitForText(expected)) << "received: " << receiver->Text();
  }
  ClickKey(3, 4);   // the space bar, sent at its release
  ClickKey(14, 0);  // Backspace takes it again
  ClickKey(3, 4);
  expected += " ";
  ASSERT_TRUE(receiver->WaitForText(expected)) << "received: " << receiver->Text();

  // Shift for one key: "A" then "a"; on a digit "!" then "1".
  ClickKey(0, 3);
  ClickKey(1, 2);
  ClickKey(1, 2);
  ClickKey(11, 3);
  ClickKey(2, 0);
  ClickKey(2, 0);
  expected += "Aa!1";
  ASSERT_TRUE(receiver->WaitForText(expected)) << "received: " << receiver->Text();

  // Ctrl for one key: Ctrl+A selects everything, the next "z" replaces it,
  // the "z" after that is typed plainly.
  ClickKey(0, 4);
  ClickKey(1, 2);
  ClickKey(1, 3);
  ClickKey(1, 3);
  EXPECT_TRUE(receiver->WaitForText("zz")) << "received: " << receiver->Text();

  // FN and the key F2: both reach the receiver, F22 on a spare keycode.
  ClickKey(13, 3);
  ClickKey(2, 0);
  const std::string f22 = "1000045 ", f2 = "1000031 ";
  EXPECT_TRUE(WaitUntil([&] {
    auto presses = receiver->Presses();
    auto isKey = [](const std::string& key) {
      return [key](const std::string& p) { return p.rfind(key, 0) == 0; };
    };
    auto at22 = std::find_if(presses.begin(), presses.end(), isKey(f22));
    return at22 != presses.end() && std::find_if(at22, presses.end(), isKey(f2)) != presses.end();
  }));

  // Nothing is left held, and the spare keycodes are empty again.
  x.MovePointer(640, 5);
  EXPECT_TRUE(WaitUntil([&] { return x.KeysDown().empty(); }));
  EXPECT_TRUE(WaitUntil([&] { return x.Keymap() == keymapBefore; }))
      << "the keymap was left changed";
}

}  // namespace
}  // namespace korvane::e2e
