// The standard keyboard page's keys: the staggered hit-test, the two key
// layers, the send rule at the press, the latches, compose mode (also where
// the PY3 key carries it), Ctrl+Alt+Del, the page menu and the Ctrl strokes
// at the release.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "tests/pages/standard_keyboard/StandardKeyboardFixture.h"
#include "quenda3/pages/StandardKeyboardLayout.h"
#include "tests/support/BarsAccess.h"
#include "tests/support/ComposerAccess.h"

namespace korvane {
namespace {

namespace sk = standard_keyboard;

// ---------------------------------------------------------------------------
// Hit-test.

TEST(StandardKeyboardHitTest, CellBoundsPerRow) {
  // W = 60: h = 30, q = 15; a cell holds x with left < x <= right.
  struct Case {
    int row, column, left, right;
  };
  const Case cases[] = {
      {0, 0, 0, 60},       {0, 13, 780, 840},   {0, 14, 840, 930},   {0, 15, 930, 990},
      {0, 16, 990, 1050},  {0, 17, 1050, 1110}, {1, 0, 0, 90},       {1, 1, 90, 150},
      {1, 13, 810, 870},   {1, 16, 990, 1050},  {2, 0, 0, 105},      {2, 1, 105, 165},
      {2, 11, 705, 765},   {2, 12, 765, 945},   {2, 13, 945, 990},   {2, 14, 990, 1050},
      {2, 15, 1050, 1110}, {3, 0, 0, 135},      {3, 1, 135, 195},    {3, 10, 675, 735},
      {3, 11, 735, 810},   {3, 12, 810, 870},   {3, 13, 870, 930},   {3, 14, 930, 990},
      {3, 16, 1050, 1110}, {4, 0, 0, 60},       {4, 2, 120, 180},    {4, 3, 180, 570},
      {4, 4, 570, 630},    {4, 11, 990, 1050},  {4, 12, 1050, 1110},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "row " << c.row << " column " << c.column);
    EXPECT_EQ(sk::ColumnAt(c.row, c.left + 1, 60), c.column);
    EXPECT_EQ(sk::ColumnAt(c.row, c.right, 60), c.column);
    EXPECT_NE(sk::ColumnAt(c.row, c.right + 1, 60), c.column);
  }
}

TEST(StandardKeyboardHitTest, OffTheBoard) {
  EXPECT_EQ(sk::ColumnAt(0, 0, 60), 0);
  EXPECT_EQ(sk::ColumnAt(0, -1, 60), OFF_GRID);
  EXPECT_EQ(sk::ColumnAt(4, 19 * 60, 60), 13);
  EXPECT_EQ(sk::ColumnAt(4, 19 * 60 + 1, 60), OFF_GRID);
  EXPECT_EQ(sk::ColumnAt(5, 100, 60), OFF_GRID);
  EXPECT_EQ(sk::ColumnAt(OFF_GRID, 100, 60), OFF_GRID);
}

TEST_F(StandardKeyboardTest, RowsAreCellHeightsHighAndTheSixthHasNoKeys) {
  ASSERT_EQ(frame.CellWidth, 58);  // a client area 1016 wide: 1016 / 17 - 1
  ASSERT_EQ(frame.CellHeight, 66);
  struct Case {
    int y, row, column;
  };
  const Case cases[] = {{1, 0, 1},
                        {66, 0, 1},
                        {67, 1, 0},
                        {330, 4, 1},
                        {331, 5, OFF_GRID},
                        {396, 5, OFF_GRID},
                        {397, OFF_GRID, OFF_GRID},
                        {-1, OFF_GRID, OFF_GRID}};
  for (const Case& c : cases) {
    int column = 7, row = 7;
    Keyboard().HitTestStandardKeyboard(frame, column, row, 70, c.y);
    EXPECT_EQ(row, c.row) << "y " << c.y;
    EXPECT_EQ(column, c.column) << "y " << c.y;
  }
}

TEST(StandardKeyboardLayout, KeyIndexStaysInsideItsRow) {
  EXPECT_EQ(sk::KeyIndex(0, 0), 0);
  EXPECT_EQ(sk::KeyIndex(16, 0), 16);
  EXPECT_EQ(sk::KeyIndex(17, 0), -1);
  EXPECT_EQ(sk::KeyIndex(15, 2), 49);
  EXPECT_EQ(sk::KeyIndex(16, 2), -1);
  EXPECT_EQ(sk::KeyIndex(12, 4), 79);
  EXPECT_EQ(sk::KeyIndex(13, 4), -1);
  EXPECT_EQ(sk::KeyIndex(OFF_GRID, 1), -1);
  EXPECT_EQ(sk::KeyIndex(0, 5), -1);
}

// ---------------------------------------------------------------------------
// Layers.

TEST(StandardKeyboardLayers, TheFnLayerDiffersOnlyOnTheNumberRow) {
  const uint16_t* normal = StandardKeyboardPage::VkLayoutTable[0];
  const uint16_t* fn = StandardKeyboardPage::VkLayoutTable[1];
  for (int i = 0; i < sk::kLayerSize; ++i) {
    if (i >= 1 && i <= 12) {
      EXPECT_EQ(fn[i], 0x70 + i - 1) << i;
    } else if (i == 13) {
      EXPECT_EQ(fn[i], 0xBD);
    } else {
      EXPECT_EQ(fn[i], normal[i]) << i;
    }
  }
  // Spot checks of the normal layer at each row base and at the marks.
  EXPECT_EQ(normal[0], 0x1B);
  EXPECT_EQ(normal[17], 0x09);
  EXPECT_EQ(normal[34], 0x14);
  EXPECT_EQ(normal[50], 0x10);
  EXPECT_EQ(normal[67], 0x11);
  EXPECT_EQ(normal[50 + 13], FnKeyCode);
  EXPECT_EQ(normal[67 + 10], ZoomKeyCode);
  EXPECT_EQ(normal[67 + 11], PageSwitchKeyCode);
  EXPECT_EQ(normal[34 + 15], 0x82);
  EXPECT_EQ(normal[50 + 16], 0x83);
  EXPECT_EQ(normal[67 + 12], 0x84);
}

TEST_F(StandardKeyboardTest, FnLayerLastsForOneKey) {
  Click(13, 3);  // FN
  EXPECT_EQ(Sent(), "vk85+vk85^");
  EXPECT_EQ(frame.FnLatch, 1);
  Click(2, 0);
  EXPECT_EQ(Sent(), "vk71+vk71^");  // F2
  EXPECT_EQ(frame.FnLatch, 0);
  Click(2, 0);
  EXPECT_EQ(Sent(), "1+1^");

  Click(13, 3);
  Click(13, 0);
  EXPECT_EQ(Sent(), "vk85+vk85^ vkBD+vkBD^");  // = becomes - on the FN layer

  Click(13, 3);
  Click(13, 3);  // FN twice: both sent, the latch ends
  EXPECT_EQ(Sent(), "vk85+vk85^ vk85+vk85^");
  EXPECT_EQ(frame.FnLatch, 0);
}

// ---------------------------------------------------------------------------
// The send rule and the latches.

TEST_F(StandardKeyboardTest, SendRuleOrder) {
  struct Case {
    const char* name;
    int shift, ctrl, alt;
    int column, row;
    const char* sent;
    int shiftAfter, ctrlAfter, altAfter;
  };
  const Case cases[] = {
      {"plain key", 0, 0, 0, 1, 2, "A+A^", 0, 0, 0},
      {"Ctrl before Alt", 0, 1, 1, 1, 2, "Ctrl A A^ Ctrl^", 0, 0, 1},
      {"Alt before Shift", 1, 0, 1, 1, 2, "Alt A A^ Alt^", 0, 0, 0},
      {"Shift", 1, 0, 0, 1, 2, "Shift A+A^ Shift^", 0, 0, 0},
      {"Shift on a named key too", 1, 0, 0, 7, 4, "Shift vk25+vk25^ Shift^", 0, 0, 0},
      {"Ctrl on the space bar sends at once", 0, 1, 0, 3, 4, "Ctrl Space Space^ Ctrl^", 0, 0, 0},
      {"Shift on the space bar sends at once", 1, 0, 0, 3, 4, "Shift Space+Space^ Shift^", 0, 0, 0},
      {"Ctrl on Ctrl: a chord, the latch stays", 0, 1, 0, 0, 4, "Ctrl Ctrl Ctrl^ Ctrl^", 0, 1, 0},
      {"Shift with Ctrl: the chord, then the latch", 0, 1, 0, 0, 3, "Ctrl Shift Shift^ Ctrl^", 1, 0,
       0},
      {"first Shift: it only latches", 0, 0, 0, 11, 3, "", 1, 0, 0},
      {"second Shift: the latch stays", 1, 0, 0, 0, 3, "", 1, 0, 0},
      {"Alt sends and latches", 0, 0, 0, 4, 4, "Alt+Alt^", 0, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    frame.ShiftLatch = c.shift;
    frame.CtrlLatch = c.ctrl;
    frame.AltLatch = c.alt;
    Move(c.column, c.row);
    Sent();
    Press(c.column, c.row);
    EXPECT_EQ(Sent(), c.sent);
    EXPECT_EQ(frame.PressedLabel, "");
    Release(c.column, c.row);
    EXPECT_EQ(Sent(), "");
    EXPECT_EQ(frame.ShiftLatch, c.shiftAfter);
    EXPECT_EQ(frame.CtrlLatch, c.ctrlAfter);
    EXPECT_EQ(frame.AltLatch, c.altAfter);
  }
}

TEST_F(StandardKeyboardTest, ShiftAndCtrlLatchForOneKey) {
  Click(0, 3);  // a Shift tap only latches
  EXPECT_EQ(Sent(), "");
  Click(2, 1);
  Click(2, 1);
  EXPECT_EQ(Sent(), "Shift W+W^ Shift^ W+W^");

  Click(0, 4);  // a Ctrl click: the Ctrl tap at the release
  EXPECT_EQ(Sent(), "Ctrl+Ctrl^");
  EXPECT_EQ(frame.CtrlLatch, 1);
  Click(3, 3);
  Click(3, 3);
  EXPECT_EQ(Sent(), "Ctrl C C^ Ctrl^ C+C^");
}

TEST_F(StandardKeyboardTest, AShiftClickWithoutPointerMovementKeepsItsLatch) {
  Click(1, 2);
  Sent();
  // Press and release on Shift where the pointer already is.
  frame.PointerMoved = 0;
  Move(0, 3);
  frame.PointerMoved = 0;
  Press(0, 3);
  Release(0, 3);
  EXPECT_EQ(frame.ShiftLatch, 1);
  Click(1, 2);
  EXPECT_EQ(Sent(), "Shift A+A^ Shift^");
}

TEST_F(StandardKeyboardTest, HeldModifierKeysLatchNothing) {
  frame.KeyHistory[1] = 0x41;
  keys.shiftDown = true;
  Press(11, 3);
  EXPECT_EQ(Sent(), "");
  EXPECT_EQ(frame.ShiftLatch, 0);
  EXPECT_EQ(frame.KeyHistory[1], 0x41) << "the history does not move on";
  Release(11, 3);

  keys.shiftDown = false;
  keys.controlDown = true;
  frame.FnLatch = 1;
  frame.CtrlLatch = 1;
  Press(0, 4);
  EXPECT_EQ(Sent(), "Ctrl Ctrl Ctrl^ Ctrl^");
  EXPECT_EQ(frame.CtrlLatch, 0);
  EXPECT_EQ(frame.KeyHistory[1], 0x41);
}

TEST_F(StandardKeyboardTest, CapsLockFollowsTheSystem) {
  keys.capsLock = true;
  Click(0, 2);
  EXPECT_EQ(Sent(), "vk14+vk14^");
  EXPECT_EQ(frame.CapsState, 1);
  keys.capsLock = false;
  Click(5, 1);
  EXPECT_EQ(frame.CapsState, 0);
}

// ---------------------------------------------------------------------------
// Keys that do something else.

TEST_F(StandardKeyboardTest, CtrlAltDelStartsTheSystemMonitorAndSendsNothing) {
  launcher.installed = {"xterm"};
  const int orders[2][2][2] = {{{0, 4}, {2, 4}}, {{4, 4}, {6, 4}}};  // Ctrl, Alt; Alt, Ctrl
  for (const auto& order : orders) {
    launcher.calls.clear();
    Click(order[0][0], order[0][1]);
    Click(order[1][0], order[1][1]);
    Sent();
    Click(14, 1);  // Del
    EXPECT_EQ(Sent(), "");
    EXPECT_EQ(launcher.calls.size(), 1u);
    EXPECT_EQ(frame.CtrlLatch, 0);
    EXPECT_EQ(frame.AltLatch, 0);
  }
  // Del after Ctrl alone is a Delete key.
  Click(0, 4);
  Sent();
  Click(14, 1);
  EXPECT_EQ(Sent(), "Ctrl vk2E vk2E^ Ctrl^");
}

TEST_F(StandardKeyboardTest, PrintScreenTakesTheScreenWithoutTheWindow) {
  frame.CtrlLatch = 1;
  Click(14, 2);
  EXPECT_EQ(host.minimizes, (std::vector<bool>{true, false}));
  EXPECT_EQ(Sent(), "vk2C+vk2C^");
  EXPECT_EQ(frame.CtrlLatch, 1);
}

TEST_F(StandardKeyboardTest, ZoomAndThePY3Key) {
  Click(10, 4);
  EXPECT_EQ(frame.SizePreset, 1);
  EXPECT_EQ(Sent(), "");
  ShowPage(PageId::StandardKeyboard);
  Move(11, 4);
  Press(11, 4);
  EXPECT_TRUE(frame.IsPage(PageId::PinyinPY3));
  EXPECT_EQ(Sent(), "");
  EXPECT_EQ(host.window, (Rect{frame.WindowX, frame.WindowY, frame.WindowX + frame.WindowWidth,
                               frame.WindowY + frame.WindowHeight}));
}

TEST_F(StandardKeyboardTest, CellsWithoutAKeyDoNothing) {
  // Right of the last key of row 0 (the table's next row would give Tab),
  // of row 4 (beyond the table), the sixth row, and the margin below the rows.
  frame.KeyHistory[2] = 0x41;
  const Point points[] = {{17 * 59 + 40, 30}, {18 * 59 + 40, 4 * 66 + 30}, {100, 5 * 66 + 30}};
  for (Point p : points) {
    frame.OnMouseMove(MK_LBUTTON, p);
    frame.OnLButtonDown(MK_LBUTTON, p);
    frame.OnLButtonUp(0, p);
    EXPECT_EQ(Sent(), "") << p.x << "," << p.y;
    EXPECT_EQ(frame.KeyHistory[2], 0x41);
  }
}

// ---------------------------------------------------------------------------
// Strokes from the space bar and from the Ctrl keys.

TEST_F(StandardKeyboardTest, TheSpaceBarIsSentAtTheRelease) {
  Move(3, 4);
  Press(3, 4);
  EXPECT_EQ(Sent(), "");
  EXPECT_EQ(frame.PressedLabel, "Space");
  Release(3, 4);
  EXPECT_EQ(Sent(), "Space+Space^");
  EXPECT_EQ(frame.PressedLabel, "");
}

TEST_F(StandardKeyboardTest, PageMenu) {
  struct Case {
    int column;
    PageId page;  // -1: nothing happens
  };
  const Case cases[] = {
      {1, PageId::PinyinPY3}, {2, PageId::English2},         {3, PageId::English1},
      {4, PageId::Pinyin2},   {5, PageId::StandardKeyboard}, {6, PageId::Pinyin1},
      {7, PageId::Radical},   {8, PageId::Keypad},           {0, PageId::NoPage},
      {9, PageId::NoPage},    {10, PageId::NoPage}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.column);
    ShowPage(PageId::StandardKeyboard);
    frame.ReturnToEnglish1 = 0;
    frame.ReturnToPinyin1 = 1;
    frame.KeypadNumFace = 1;
    host.moves.clear();
    Move(3, 4);
    Press(3, 4);
    Move(c.column, 3);
    Release(c.column, 3);
    EXPECT_EQ(Sent(), "");
    EXPECT_TRUE(frame.IsPage(c.page == PageId::NoPage ? PageId::StandardKeyboard : c.page));
    EXPECT_EQ(frame.ReturnToEnglish1, c.page == PageId::English1 ? 1 : 0);
    EXPECT_EQ(frame.ReturnToPinyin1, c.page == PageId::Pinyin1 ? 0 : 1);
    EXPECT_EQ(frame.KeypadNumFace, c.page == PageId::Keypad ? 0 : 1);
    if (c.page != PageId::NoPage) {
      ASSERT_FALSE(host.moves.empty());
      EXPECT_EQ(host.moves.back(),
                (Rect{frame.WindowX, frame.WindowY, frame.WindowX + frame.WindowWidth,
                      frame.WindowY + frame.WindowHeight}));
    }
  }
}

TEST_F(StandardKeyboardTest, CtrlStrokes) {
  struct Case {
    int fromColumn;  // 0 left Ctrl, 6 right Ctrl
    int column, row;
    const char* sent;
    int ctrlAfter;
  };
  const Case cases[] = {
      {0, 1, 4, "Ctrl C C^ Ctrl^", 0},
      {6, 7, 4, "Ctrl C C^ Ctrl^", 0},
      {0, 2, 4, "Ctrl V V^ Ctrl^", 0},
      {6, 8, 4, "Ctrl V V^ Ctrl^", 0},
      {0, 0, 3, "Ctrl Shift Shift^ Ctrl^", 0},
      {6, 11, 3, "Ctrl Shift Shift^ Ctrl^", 0},
      {0, 2, 3, "Ctrl X X^ Ctrl^", 0},
      {6, 12, 3, "Ctrl X X^ Ctrl^", 0},
      {0, 1, 3, "Ctrl Z Z^ Ctrl^", 0},
      {6, 4, 4, "Ctrl Z Z^ Ctrl^", 0},
      {0, 1, 2, "Ctrl A A^ Ctrl^", 0},
      {6, 5, 4, "Ctrl A A^ Ctrl^", 0},
      {0, 3, 4, "Ctrl Space Space^ Ctrl^", 0},
      {6, 3, 4, "Ctrl Space Space^ Ctrl^", 0},
      {6, 1, 3, "Ctrl Z Z^ Ctrl^", 0},  // either side's targets
      {0, 10, 3, "", 0},
      {0, 6, 4, "Ctrl+Ctrl^", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "from " << c.fromColumn << " to " << c.column << "," << c.row);
    frame.CtrlLatch = 0;
    Move(c.fromColumn, 4);
    Press(c.fromColumn, 4);
    EXPECT_EQ(frame.PressedLabel, "Ctrl");
    Move(c.column, c.row);
    Release(c.column, c.row);
    EXPECT_EQ(Sent(), c.sent);
    EXPECT_EQ(frame.CtrlLatch, c.ctrlAfter);
  }
}

// ---------------------------------------------------------------------------
// Compose mode.

class StandardComposeTest : public StandardKeyboardTest {
 protected:
  StandardComposeTest() {
    frame.StandardComposeEnglish = 1;
    ShowPage(PageId::StandardKeyboard);
  }
  const CString& Line() { return BarsKept(frame).TypedLine.at(0); }
};

TEST_F(StandardComposeTest, LettersGoToTheTypedLine) {
  ASSERT_EQ(frame.CellHeight, 55) << "six rows";
  Click(1, 2);
  Click(5, 3);
  EXPECT_EQ(Composed(frame).Composition, "ab");
  EXPECT_EQ(Line(), "ab ");
  EXPECT_EQ(BarsKept(frame).SymbolBar.at(0), "ab ");
  EXPECT_EQ(Sent(), "");

  Click(14, 0);  // Backspace
  EXPECT_EQ(Composed(frame).Composition, "a");
  EXPECT_EQ(Line(), "a ");
  EXPECT_EQ(Sent(), "");
  Click(14, 0);  // the line is empty now, so the key goes too
  EXPECT_EQ(Composed(frame).Composition, "");
  EXPECT_EQ(Sent(), "vk08+vk08^");

  Click(1, 2);
  Click(0, 0);  // Esc
  EXPECT_EQ(Composed(frame).Composition, "");
  EXPECT_EQ(Line(), " ");
  EXPECT_EQ(Sent(), "vk1B+vk1B^");
}

TEST_F(StandardComposeTest, KeysWithoutTextWaitWhileTheLineHoldsText) {
  Click(2, 2);
  frame.CtrlLatch = 1;
  for (auto [c, r] : {std::pair{12, 2}, {0, 1}, {7, 4}, {3, 4}}) Click(c, r);
  EXPECT_EQ(Sent(), "");
  EXPECT_EQ(Composed(frame).Composition, "s");
  EXPECT_EQ(frame.CtrlLatch, 1);
  Composed(frame).Composition.clear();
  Click(12, 2);  // with an empty line: a plain tap, the Ctrl latch unused
  EXPECT_EQ(Sent(), "vk0D+vk0D^");
  EXPECT_EQ(frame.CtrlLatch, 1);
}

TEST_F(StandardComposeTest, ShiftAndCapsInTheLine) {
  Click(1, 2);
  Click(0, 3);  // Shift flips its latch; nothing is sent while the line holds text
  Click(2, 0);
  Click(2, 0);
  Click(12, 0);
  Click(0, 3);
  Click(12, 0);
  frame.CapsState = 1;
  Click(9, 2);
  Click(0, 3);
  Click(9, 2);
  EXPECT_EQ(Composed(frame).Composition, "a!1-_LL");
  EXPECT_EQ(Sent(), "");
}

TEST_F(StandardComposeTest, TheSixthRowSendsNoKey) {
  frame.OnLButtonDown(MK_LBUTTON, {100, 5 * 55 + 20});
  EXPECT_EQ(Sent(), "");
  EXPECT_EQ(frame.KeyHistory[2], 0);
}

TEST_F(StandardComposeTest, ControlCharactersNeverReachTheTypedLine) {
  Composed(frame).Composition = "a\tb\x1B";
  Click(3, 2);
  EXPECT_EQ(Line(), "abd ");
}

// A line composed on the standard keyboard for 拼1 or 英1 and carried by its
// PY3 key to PY3, which keeps the compose mode: there, with the symbol face
// open, the symbol bar shows the line, and any release on its row (a pick
// or a drag) ends the compose mode and goes back to the letter page, as on
// the standard keyboard itself. The whole way goes through the frame's
// mouse handlers.
struct ComposeCase {
  const char* name;
  PageId letters;  // the page the line is composed for
  bool pick;       // a tap on the line, or a drag along the row
};

void PrintTo(const ComposeCase& c, std::ostream* os) { *os << c.name; }

class ComposeThroughPY3Test : public StandardKeyboardTest,
                              public ::testing::WithParamInterface<ComposeCase> {
 protected:
  // On a ten-column page (拼1, 英1, PY3): the middle of cell (c, r), and a
  // tap there; a point on the symbol bar's row at a fine column.
  Point TenColumnAt(int c, int r) const {
    return {c * frame.CellWidth + frame.CellWidth / 2, r * frame.CellHeight + frame.CellHeight / 2};
  }
  void TenColumnTap(int c, int r) {
    frame.OnMouseMove(0, TenColumnAt(c, r));
    frame.OnLButtonDown(MK_LBUTTON, TenColumnAt(c, r));
    frame.OnLButtonUp(0, TenColumnAt(c, r));
  }
  // A tap on key k of the group drawn beside the anchor column in row r, in
  // its left copy where that lies on the board.
  void GroupTap(int k, int r) {
    const int left = frame.AnchorCell.column - 7 + k;
    TenColumnTap(left >= 0 ? left : frame.AnchorCell.column + 3 + k, r);
  }
  Point SymbolRowAt(int fineColumn) const {
    return {fineColumn * frame.FineUnitX + 1, 5 * frame.CellHeight + frame.CellHeight / 2};
  }
  int ComposeFlags() const {
    return frame.StandardComposeChinese * 10 + frame.StandardComposeEnglish;
  }
};

TEST_P(ComposeThroughPY3Test, AReleaseOnTheSymbolRowOfPY3EndsTheComposeMode) {
  const ComposeCase& c = GetParam();
  const int flags = c.letters == PageId::Pinyin1 ? 10 : 1;
  ShowPage(c.letters);
  GroupTap(2, 0);  // 标c> or 标e>
  ASSERT_TRUE(frame.IsPage(PageId::StandardKeyboard));
  ASSERT_EQ(ComposeFlags(), flags);
  Click(6, 3);  // n
  Click(8, 1);  // i
  ASSERT_EQ(Composed(frame).Composition, "ni");
  Click(11, 4);  // PY3: the compose mode goes along
  ASSERT_TRUE(frame.IsPage(PageId::PinyinPY3));
  ASSERT_EQ(ComposeFlags(), flags);
  GroupTap(1, 1);  // !@#
  ASSERT_EQ(frame.SymbolFace, 1);
  ASSERT_EQ(BarsKept(frame).SymbolBar, CStringArray{"ni "});
  const CString composed = Composed(frame).Composition;
  Sent();

  frame.OnLButtonDown(MK_LBUTTON, SymbolRowAt(1));
  frame.OnLButtonUp(0, SymbolRowAt(c.pick ? 1 : 30));

  EXPECT_TRUE(frame.IsPage(c.letters)) << frame.ShownPage();
  EXPECT_EQ(ComposeFlags(), 0);
  EXPECT_EQ(Sent(), c.pick ? "N+N^ I+I^" : "");
  EXPECT_EQ(Composed(frame).Composition, c.pick ? "" : composed);
  // After a drag the symbol face stays open, with the letter page's symbols.
  if (!c.pick) {
    EXPECT_EQ(frame.SymbolFace, 1);
    ASSERT_FALSE(BarsKept(frame).SymbolBar.empty());
    EXPECT_NE(BarsKept(frame).SymbolBar.front(), "ni ");
    GroupTap(1, 1);  // abc
  }

  // The standard keyboard opened again from the page menu has five rows,
  // and its keys go out at once.
  frame.OnLButtonDown(MK_LBUTTON, TenColumnAt(8, 4));
  frame.OnMouseMove(MK_LBUTTON, TenColumnAt(9, 5));
  frame.OnLButtonUp(0, TenColumnAt(9, 5));
  ASSERT_TRUE(frame.IsPage(PageId::StandardKeyboard));
  EXPECT_EQ(frame.CellHeight, host.ClientRect().Height() / 5);
  Sent();
  Click(1, 2);  // a
  EXPECT_EQ(Sent(), "A+A^");
}

INSTANTIATE_TEST_SUITE_P(FromBothLetterPages, ComposeThroughPY3Test,
                         ::testing::Values(ComposeCase{"PickFromPinyin1", PageId::Pinyin1, true},
                                           ComposeCase{"DragFromPinyin1", PageId::Pinyin1, false},
                                           ComposeCase{"PickFromEnglish1", PageId::English1, true},
                                           ComposeCase{"DragFromEnglish1", PageId::English1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StandardKeyboardText, VirtualKeyText) {
  struct Case {
    uint16_t key;
    int shift, caps;
    const char* text;
  };
  const Case cases[] = {
      {'Q', 0, 0, "q"},       {'Q', 0, 1, "Q"},   {'Q', 1, 0, "Q"},  {'Q', 1, 1, "Q"},
      {'1', 0, 0, "1"},       {'1', 1, 0, "!"},   {'0', 1, 0, ")"},  {'9', 1, 1, "("},
      {0xC0, 0, 0, "`"},      {0xC0, 1, 0, "~"},  {0xBD, 1, 0, "_"}, {0xBB, 1, 0, "+"},
      {0xDC, 0, 0, "\\"},     {0xDC, 1, 0, "|"},  {0xDB, 1, 0, "{"}, {0xDD, 0, 0, "]"},
      {0xBA, 1, 0, ":"},      {0xDE, 1, 0, "\""}, {0xBC, 1, 0, "<"}, {0xBE, 0, 0, "."},
      {0xBF, 1, 0, "?"},      {0x0D, 0, 0, " "},  {0x70, 0, 0, " "}, {0x20, 1, 0, " "},
      {FnKeyCode, 0, 0, " "},
  };
  FakeKeyOutput keys;
  FakeWindowHost host;
  FakeLauncher launcher;
  CMainFrame frame{keys, host, launcher};
  frame.HitRow = 1;
  for (const Case& c : cases) {
    frame.ShiftLatch = c.shift;
    frame.CapsState = c.caps;
    CString text;
    StandardKeyboardPage::VirtualKeyText(frame, c.key, text);
    EXPECT_EQ(text, c.text) << std::hex << c.key << " shift " << c.shift << " caps " << c.caps;
  }
  Composed(frame).Composition = "ni\xd6\xd0";  // a double-byte character last
  CString text;
  StandardKeyboardPage::VirtualKeyText(frame, 0x08, text);
  EXPECT_EQ(Composed(frame).Composition, "ni");
  EXPECT_EQ(text, " ");
}

}  // namespace
}  // namespace korvane
