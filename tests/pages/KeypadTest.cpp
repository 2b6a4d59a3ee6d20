// The numeric keypad: both faces' keys at the press and the release, the
// amount units with and without Enter, the page menu and the painter.
#include <gtest/gtest.h>

#include <ostream>

#include "tests/pages/PadFixture.h"
#include "tests/support/BarsAccess.h"

namespace korvane::test {
namespace {

// One row of the stroke table. Cells are {column, row} counted from 0 at the top left. Both key
// strings are matched against the fixture's running log, so a row with equal strings says that the
// release adds nothing to the press.
struct KeypadCase {
  const char* name;
  int face;       // KeypadNumFace
  // The rows use 0 for units without Enter and -1 for units that send Enter after their zeros.
  int enterMode;  // UnitEnterMode before the stroke
  Cell from, to;
  const char* atPress;    // keys sent by the press
  const char* atRelease;  // keys sent by the whole stroke
  int enterModeAfter;
};

// The case prints as its name, not as the bytes of its pointers.
void PrintTo(const KeypadCase& c, std::ostream* os) { *os << c.name; }

// A digit on its own key is sent as vk60 plus the digit, so 7 gives vk67, while an amount is
// spelled out in plain digits. Release rows 0 to 3 append 8, 4, 3 and 2 zeros, in column 0 as well
// as column 4: from 5 at {2, 1} to {0, 3} the stroke sends 5 0 0. yiOfZero therefore expects nine
// zeros, the digit's own and eight more.
const KeypadCase kKeypadCases[] = {
    // The digit face: digits act at the release on their own key.
    {"digit7", 1, 0, {1, 0}, {1, 0}, "", "vk67", 0},
    {"digit0", 1, 0, {1, 3}, {1, 3}, "", "vk60", 0},
    {"digitOffItsKey", 1, 0, {1, 0}, {2, 0}, "", "", 0},
    {"digitToColumn5", 1, 0, {1, 0}, {5, 0}, "", "", 0},
    // Amount units: the release row picks the zeros.
    {"wan", 1, 0, {1, 0}, {4, 1}, "", "7 0 0 0 0", 0},
    {"yiOfZero", 1, 0, {1, 3}, {0, 0}, "", "0 0 0 0 0 0 0 0 0", 0},
    {"qian", 1, 0, {3, 2}, {4, 2}, "", "3 0 0 0", 0},
    {"bai", 1, 0, {2, 1}, {0, 3}, "", "5 0 0", 0},
    {"wanWithEnter", 1, -1, {1, 0}, {4, 1}, "", "7 0 0 0 0 vk0D", -1},
    {"baiWithEnter", 1, -1, {2, 2}, {0, 3}, "", "2 0 0 vk0D", -1},
    // Enter of the digit face acts at the release; dragged up it switches
    // the units' Enter.
    {"digitEnter", 1, 0, {3, 3}, {3, 3}, "", "vk0D", 0},
    {"digitEnterToggles", 1, 0, {3, 3}, {3, 2}, "", "", -1},
    {"digitEnterTogglesBack", 1, -1, {3, 3}, {3, 2}, "", "", 0},
    {"digitEnterElsewhere", 1, 0, {3, 3}, {2, 3}, "", "", 0},
    // Operators and Back act at the press only.
    {"divide", 1, 0, {4, 0}, {1, 1}, "vk6F", "vk6F", 0},
    {"back", 1, 0, {0, 1}, {0, 1}, "vk08", "vk08", 0},
    {"multiply", 1, 0, {4, 1}, {4, 1}, "vk6A", "vk6A", 0},
    {"subtract", 1, 0, {4, 2}, {4, 2}, "vk6D", "vk6D", 0},
    {"decimal", 1, 0, {2, 3}, {0, 1}, "vk6E", "vk6E", 0},
    {"add", 1, 0, {4, 3}, {4, 3}, "vk6B", "vk6B", 0},
    // SP: a blank on itself, nothing on a cell that is no menu cell.
    {"space", 1, 0, {0, 2}, {0, 2}, "", "Space", 0},
    {"spaceToKey", 1, 0, {0, 2}, {2, 2}, "", "", 0},
    // The navigation face sends at the press.
    {"home", 0, 0, {1, 0}, {1, 0}, "vk24", "vk24", 0},
    {"up", 0, 0, {2, 0}, {3, 3}, "vk26", "vk26", 0},
    {"pageUp", 0, 0, {3, 0}, {3, 0}, "vk21", "vk21", 0},
    {"escape", 0, 0, {4, 0}, {4, 0}, "vk1B", "vk1B", 0},
    {"navBack", 0, 0, {0, 1}, {0, 1}, "vk08", "vk08", 0},
    {"left", 0, 0, {1, 1}, {1, 1}, "vk25", "vk25", 0},
    {"right", 0, 0, {3, 1}, {3, 1}, "vk27", "vk27", 0},
    {"down", 0, 0, {2, 2}, {2, 2}, "vk28", "vk28", 0},
    {"pageDown", 0, 0, {3, 2}, {3, 2}, "vk22", "vk22", 0},
    {"end", 0, 0, {1, 3}, {1, 3}, "vk23", "vk23", 0},
    {"navEnter", 0, 0, {3, 3}, {3, 3}, "vk0D", "vk0D", 0},
    {"navEnterToggles", 0, 0, {3, 3}, {3, 2}, "vk0D", "vk0D", -1},
    {"emptyKey", 0, 0, {2, 1}, {0, 0}, "", "", 0},
    {"navSpace", 0, 0, {0, 2}, {0, 2}, "", "Space", 0},
    // No unit on the navigation face: it has no digit.
    {"navToOuterColumn", 0, 0, {1, 0}, {4, 1}, "vk24", "vk24", 0},
};

// Holds no state, as each case builds its own PadFixture. The name only ties the test body to the
// table.
class KeypadStrokes : public ::testing::TestWithParam<KeypadCase> {};

// Plays one table row as a press, a move if the stroke leaves its key, and a release. Face and
// Enter mode are set before the press because the press may already act on them.
TEST_P(KeypadStrokes, SendWhatTheFaceSays) {
  const KeypadCase& c = GetParam();
  PadFixture f(PageId::Keypad);
  f.frame.KeypadNumFace = c.face;
  f.frame.UnitEnterMode = c.enterMode;
  f.Press(c.from);
  // Has to be read before the release, since the log keeps growing and would no longer tell which
  // half of the stroke sent a key.
  EXPECT_EQ(f.Downs(), c.atPress);
  // A stroke that stays on its key gets no move, so those rows also prove that a press and a
  // release alone are enough.
  if (c.from.column != c.to.column || c.from.row != c.to.row) f.Move(c.to);
  f.Release(c.to);
  EXPECT_EQ(f.Downs(), c.atRelease);
  EXPECT_EQ(f.frame.UnitEnterMode, c.enterModeAfter);
  // These hold for every row, so a stroke that changes the page or the face needs a test of its
  // own, not a row in this table.
  EXPECT_EQ(f.frame.ShownPage(), PageId::Keypad);
  EXPECT_EQ(f.frame.KeypadNumFace, c.face);
  EXPECT_EQ(f.frame.PadLabel, "");
}

// The row's name becomes part of the test's name, so googletest needs it unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Keypad, KeypadStrokes, ::testing::ValuesIn(kKeypadCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Keypad, NumSwitchesTheFaceAtThePressAndZoomTheSize) {
  PadFixture f(PageId::Keypad);
  ASSERT_EQ(f.frame.KeypadNumFace, 0);
  f.Press({0, 0});
  EXPECT_EQ(f.frame.KeypadNumFace, 1);
  // {3, 3} is Enter on the face just shown; the empty log below proves that the release does not
  // act on the key under it.
  f.Release({3, 3});
  EXPECT_EQ(f.frame.KeypadNumFace, 1);
  EXPECT_EQ(f.Downs(), "");
  f.Stroke({0, 0}, {0, 0});
  EXPECT_EQ(f.frame.KeypadNumFace, 0);

  // As with Num, the step comes at the press, and the release on the same key must not add a
  // second one.
  f.Press({0, 3});
  EXPECT_EQ(f.frame.SizePreset, 1);
  f.Release({0, 3});
  EXPECT_EQ(f.frame.SizePreset, 1);
}

TEST(Keypad, ReleasesOutsideTheGridDoNothing) {
  PadFixture f(PageId::Keypad);
  f.frame.KeypadNumFace = 1;
  // With cells of 204 by 82 pixels, these lie below the last row (y 333, the rows end at 328),
  // left of the window and right of it. The negative x matters: -3 / 204 is 0 in C++, so division
  // alone would take the point for column 0, row 0, a unit cell.
  for (Point off : {Point{10, 4 * 82 + 5}, Point{-3, 40}, Point{6 * 204 + 3, 40}}) {
    // A digit sends nothing at the press, so anything in the log would come from the release.
    f.Press({1, 0});
    f.frame.OnMouseMove(MK_LBUTTON, off);
    f.frame.OnLButtonUp(0, off);
  }
  f.Press({1, 1});
  // x is 1030, just past the five columns, which end at 1020. No move comes first, so the release
  // must judge its own point.
  f.frame.OnLButtonUp(0, {5 * 204 + 10, 40});  // column 5 holds no key
  EXPECT_EQ(f.Downs(), "");
}

TEST(Keypad, GuOpensTheStockKeypadAtThePressOnItsFirstBarLine) {
  PadFixture f(PageId::Keypad);
  BarsKept(f.frame).StockQuickList = {"600362 A", "000959 B"};
  // Any line but 0 would do; it makes the reset checked below visible.
  BarsKept(f.frame).ItemBarLine = 7;
  f.Press({4, 1});
  EXPECT_EQ(f.frame.ShownPage(), PageId::StockKeypad);
  EXPECT_EQ(BarsKept(f.frame).ItemBarLine, 0);
  // The quick list is joined into a single bar line, with a blank after each entry, the last one
  // included.
  EXPECT_EQ(BarsKept(f.frame).SymbolBar, std::vector<std::string>{"600362 A 000959 B "});
  // The stock keypad has eight columns, so the cell width must be worked out anew on the switch
  // from five.
  EXPECT_EQ(f.frame.CellWidth, (1024 - 2 * FrameDecor::kBorder) / 8);  // the client area
  EXPECT_TRUE(f.MovedHome());
  // The release belongs to the stock keypad: nothing more happens.
  f.Release({4, 1});
  EXPECT_EQ(f.frame.ShownPage(), PageId::StockKeypad);
  EXPECT_EQ(f.Downs(), "");
}

struct MenuCase {
  Cell to;
  PageId page;
};

// The menu covers columns 0 and 1 around SP. {0, 2} is missing because a release there types a
// blank.
const MenuCase kMenuCases[] = {
    {{0, 0}, PageId::English1}, {{0, 1}, PageId::StandardKeyboard}, {{0, 3}, PageId::Pinyin1},
    {{1, 0}, PageId::English2}, {{1, 1}, PageId::Pinyin2},          {{1, 2}, PageId::PinyinPY3},
    {{1, 3}, PageId::Radical},
};

TEST(Keypad, SpaceStrokeOpensTheMenuPages) {
  for (int face : {0, 1}) {
    for (const MenuCase& c : kMenuCases) {
      SCOPED_TRACE(testing::Message() << "face " << face << " page " << c.page);
      PadFixture f(PageId::Keypad);
      f.frame.KeypadNumFace = face;
      // Both flags start opposite to what their page should leave, so a page that fails to set its
      // flag is caught, as is one that touches the other's.
      f.frame.ReturnToEnglish1 = 0;
      f.frame.ReturnToPinyin1 = 1;
      f.Stroke({0, 2}, c.to);
      EXPECT_EQ(f.frame.ShownPage(), c.page);
      EXPECT_TRUE(f.MovedHome());
      EXPECT_EQ(f.frame.ReturnToEnglish1, c.page == PageId::English1 ? 1 : 0);
      EXPECT_EQ(f.frame.ReturnToPinyin1, c.page == PageId::Pinyin1 ? 0 : 1);
      EXPECT_EQ(f.Downs(), "");
    }
  }
}

// The strokes build on each other: the first turns the units' Enter on, the next two leave the
// keypad and come back. The face falls back to navigation while the mode stays.
TEST(Keypad, UnitEnterModeOutlivesPageSwitches) {
  PadFixture f(PageId::Keypad);
  f.frame.KeypadNumFace = 1;
  f.Stroke({3, 3}, {3, 2});
  f.Stroke({0, 2}, {1, 3});  // to the radical page
  f.Stroke({0, 1}, {0, 1});  // its 数 key: back on the navigation face
  ASSERT_EQ(f.frame.ShownPage(), PageId::Keypad);
  EXPECT_EQ(f.frame.KeypadNumFace, 0);
  EXPECT_EQ(f.frame.UnitEnterMode, -1);
}

// --- Painting ---------------------------------------------------------------

TEST(KeypadPaint, FacesColoursAndThePointer) {
  // Both tables run row by row, five labels each, so cell {c, r} is entry c + 5 * r. An empty
  // string is a key drawn without a label.
  const char* digitFace[] = {"Num", "7", "8", "9", "/", "Back", "4", "5", "6",     "*",
                             "SP ", "1", "2", "3", "-", "Zoom", "0", ".", "Enter", "+"};
  const char* navigationFace[] = {"Num", "Home", "↑",   "PgUp", "Esc",   "Back", "←",
                                  "",    "→",    "股",  "SP ",  "",      "↓",    "PgDn",
                                  "",    "Zoom", "End", "",     "Enter", ""};
  for (int face : {0, 1}) {
    PadFixture f(PageId::Keypad);
    f.frame.KeypadNumFace = face;
    // The pointer's cell is set directly, without a press, so no unit or menu pop-up hides the
    // keys.
    f.frame.HitColumn = 2;
    f.frame.HitRow = 1;
    FakeCanvas dc;
    f.frame.PageAs<KeypadPage>(PageId::Keypad).DrawKeypadPage(f.frame, dc);
    ASSERT_FALSE(dc.fills.empty());
    EXPECT_EQ(dc.fills[0], (FakeCanvas::Fill{0, 0, 1024, 4 * 82 + 10, 0xBCBCBC}));
    EXPECT_EQ(dc.font, (Font{"Courier New", 41, 204 / 8, 900}));
    for (int r = 0; r < 4; ++r) {
      for (int c = 0; c < 5; ++c) {
        SCOPED_TRACE(testing::Message() << "face " << face << " cell " << c << "," << r);
        PadFixture::Drawn d = f.LabelAt(dc, {c, r});
        ASSERT_TRUE(d.found);
        EXPECT_EQ(d.utf8, (face == 1 ? digitFace : navigationFace)[c + 5 * r]);
        bool outer = c == 0 || c == 4;
        // Inner keys form a chequerboard by column plus row: {2, 0} is grey with black text, {1,
        // 0} white with dark green.
        COLORREF fill = outer ? 0x2E2E2E : (c + r) % 2 == 0 ? 0xA0A0A0 : 0xFFFFFF;
        COLORREF text = outer ? 0xFFFFFF : (c + r) % 2 == 0 ? 0x000000 : 0x004000;
        // The pointer changes the fill alone; the text of {2, 1} keeps the colour of its odd
        // square.
        if (c == 2 && r == 1) fill = 0x800080;
        EXPECT_EQ(d.fill, fill);
        EXPECT_EQ(d.text, text);
      }
    }
  }
}

TEST(KeypadPaint, AmountUnitsShowWhileADigitIsHeldOnTheDigitFace) {
  struct Case {
    int face;
    Cell from, pointer;
    int enterMode;
    bool shown;
  };
  // Units need both the digit face and a digit as the pressed key: Enter and SP on that face show
  // none, nor does the navigation face. In the third case the unit of row 2 replaces the SP label.
  const Case cases[] = {
      {1, {1, 0}, {1, 0}, 0, true},  {1, {1, 0}, {4, 1}, 0, true},  {1, {1, 3}, {0, 2}, -1, true},
      {0, {1, 0}, {1, 0}, 0, false}, {1, {3, 3}, {3, 3}, 0, false}, {1, {0, 2}, {0, 2}, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "from " << c.from.column << "," << c.from.row << " face " << c.face);
    PadFixture f(PageId::Keypad);
    f.frame.KeypadNumFace = c.face;
    f.frame.UnitEnterMode = c.enterMode;
    f.Press(c.from);
    if (c.pointer.column != c.from.column || c.pointer.row != c.from.row) f.Move(c.pointer);
    FakeCanvas dc;
    f.frame.PageAs<KeypadPage>(PageId::Keypad).DrawKeypadPage(f.frame, dc);
    const char* units[] = {"亿", "万", "千", "百"};
    for (int r = 0; r < 4; ++r) {
      for (int column : {0, 4}) {
        PadFixture::Drawn d = f.LabelAt(dc, {column, r});
        std::string unit = std::string(units[r]) + (c.enterMode != 0 ? "+回车" : "");
        if (!c.shown) {
          // The outer keys may carry any label here except the unit's.
          EXPECT_NE(d.utf8, unit);
          continue;
        }
        EXPECT_EQ(d.utf8, unit);
        // Only the cell under the pointer is marked, not its twin in the other outer column: with
        // the pointer on {4, 1}, {0, 1} keeps its row's colour.
        bool under = column == c.pointer.column && r == c.pointer.row;
        EXPECT_EQ(d.fill, under ? 0x800080u : r % 2 == 0 ? 0x808000u : 0x408040u);
      }
    }
  }
}

TEST(KeypadPaint, MenuAndEnterPopUps) {
  PadFixture f(PageId::Keypad);
  f.Press({0, 2});
  f.Move({1, 1});
  FakeCanvas dc;
  f.frame.PageAs<KeypadPage>(PageId::Keypad).DrawKeypadPage(f.frame, dc);
  EXPECT_EQ(f.LabelAt(dc, {0, 3}).utf8, "拼1");
  EXPECT_EQ(f.LabelAt(dc, {0, 1}).utf8, "标");
  EXPECT_EQ(f.LabelAt(dc, {1, 0}).utf8, "英2");
  EXPECT_EQ(f.LabelAt(dc, {1, 2}).utf8, "PY3");
  EXPECT_EQ(f.LabelAt(dc, {0, 0}).utf8, "英1");
  EXPECT_EQ(f.LabelAt(dc, {1, 3}).utf8, "形");
  EXPECT_EQ(f.LabelAt(dc, {1, 1}).utf8, "拼2");
  EXPECT_EQ(f.LabelAt(dc, {1, 1}).fill, 0x800080u);
  EXPECT_EQ(f.LabelAt(dc, {0, 1}).fill, 0x808000u);
  EXPECT_EQ(f.LabelAt(dc, {0, 0}).fill, 0x408040u);
  // Off the menu's reach the keys show again.
  f.Move({3, 1});
  // A new canvas for each painting, so that labels of the earlier one cannot be found.
  FakeCanvas away;
  f.frame.PageAs<KeypadPage>(PageId::Keypad).DrawKeypadPage(f.frame, away);
  EXPECT_EQ(f.LabelAt(away, {1, 0}).utf8, "Home");
  // Ends the SP stroke off the menu, which keeps the keypad shown for the Enter stroke that
  // follows.
  f.Release({3, 1});

  f.Press({3, 3});
  f.Move({3, 2});
  FakeCanvas enter;
  f.frame.PageAs<KeypadPage>(PageId::Keypad).DrawKeypadPage(f.frame, enter);
  EXPECT_EQ(f.LabelAt(enter, {3, 2}).utf8, "+回车");
  EXPECT_EQ(f.LabelAt(enter, {3, 2}).fill, 0x408040u);
}

}  // namespace
}  // namespace korvane::test
