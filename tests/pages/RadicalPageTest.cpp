// The radical page: the letters of taps and strokes (mirror columns
// included), the function keys at the press, the page menu of SP, the
// letter typed twice when a stroke leaves over the frame, and the painter.
#include <gtest/gtest.h>

#include "tests/pages/PadFixture.h"

namespace korvane::test {
namespace {

// One stroke and its result: typed lists the key-downs separated by spaces, while caption has the
// same letters in lower case and run together, so "E H" pairs with "eh".
struct LetterCase {
  Cell from, to;
  const char* typed;  // the keys typed, "" for none
  const char* caption;
};

const LetterCase kLetterCases[] = {
    {{4, 1}, {4, 1}, "O", "o"},    {{2, 0}, {3, 0}, "E H", "eh"},
    {{2, 0}, {9, 0}, "E", "e"},                                    // the mirror of the pressed key
    {{2, 0}, {1, 1}, "E X", "ex"},                                 // column 1 counts as column 6
    {{7, 2}, {0, 2}, "S", "s"},                                    // column 0 counts as column 7
    {{5, 0}, {5, 2}, "U V", "uv"}, {{6, 2}, {8, 1}, "R I", "ri"},  // column 8 counts as column 3
    {{3, 1}, {2, 2}, "I C", "ic"},
};

TEST(RadicalPage, StrokesTypeTheKeyLettersOfStartAndEnd) {
  for (const LetterCase& c : kLetterCases) {
    SCOPED_TRACE(c.caption);
    // A new fixture for each case keeps the recorded keys, caption and stroke state of one case
    // out of the next.
    PadFixture f(PageId::Radical);
    f.Stroke(c.from, c.to);
    EXPECT_EQ(f.Downs(), c.typed);
    EXPECT_EQ(f.host.caption, c.caption);
    EXPECT_EQ(f.frame.RadicalLetters, "");  // the stroke has ended
    EXPECT_EQ(f.frame.RadicalStrokeArmed, 0);
  }
}

// The caption is read after each tap and must hold just that tap's letter. One shared fixture
// therefore also proves that a new stroke replaces the previous caption instead of adding to it.
TEST(RadicalPage, EveryTapTypesItsKeyLetter) {
  PadFixture f(PageId::Radical);
  std::string captions;
  for (int r = 0; r < 3; ++r) {
    // The outer columns 0, 1, 8 and 9 are skipped because a press there hits a function key or SP,
    // not a letter.
    for (int c = 2; c <= 7; ++c) {
      f.Stroke({c, r}, {c, r});
      captions += f.host.caption;
    }
    captions += ' ';
  }
  EXPECT_EQ(captions, "ehdukj niolxw cfmvrs ");
}

// The four points lie below row 2, above row 0, left of column 0 and right of column 9. Even the
// pressed letter is dropped, which shows that a letter key sends nothing until the stroke ends on
// the grid.
TEST(RadicalPage, ReleasesOffTheGridTypeNothing) {
  PadFixture f(PageId::Radical);
  int w = f.frame.CellWidth;
  int h = f.frame.CellHeight;
  for (Point off : {Point{5 * w + 5, 3 * h + 4}, Point{5 * w + 5, -2}, Point{-4, h + 5},
                    Point{10 * w + 3, h + 5}}) {
    f.Press({5, 0});
    f.frame.OnMouseMove(MK_LBUTTON, off);
    f.frame.OnLButtonUp(0, off);
  }
  // The key record accumulates over the loop, so this one check covers all four releases.
  EXPECT_EQ(f.Downs(), "");
}

// For a press on the cell: the key-downs expected before any release, and the page shown
// afterwards, which is Radical when the key does not switch pages.
struct FunctionCase {
  Cell cell;
  const char* atPress;
  PageId page;
};

const FunctionCase kFunctionCases[] = {
    {{0, 0}, "vk1B", PageId::Radical}, {{1, 0}, "M M", PageId::Radical},
    {{8, 0}, "vk08", PageId::Radical}, {{9, 0}, "vk21", PageId::Radical},
    {{9, 1}, "vk22", PageId::Radical}, {{0, 2}, "Ctrl Shift", PageId::Radical},
    {{1, 2}, "vk0D", PageId::Radical}, {{8, 2}, "vkBC", PageId::Radical},
    {{8, 1}, "", PageId::Radical},     {{0, 1}, "", PageId::Keypad},
    {{9, 2}, "", PageId::PinyinPY3},
};

TEST(RadicalPage, FunctionKeysActAtThePressOnly) {
  for (const FunctionCase& c : kFunctionCases) {
    SCOPED_TRACE(testing::Message() << c.cell.column << "," << c.cell.row);
    PadFixture f(PageId::Radical);
    // Starts at 1 so that the reset to 0 on opening the keypad page can be seen.
    f.frame.KeypadNumFace = 1;
    f.Press(c.cell);
    EXPECT_EQ(f.Downs(), c.atPress);
    EXPECT_EQ(f.frame.RadicalStrokeArmed, 0);
    EXPECT_EQ(f.frame.ShownPage(), c.page);
    // The fixture cleared the recorded moves, so a move home found here was caused by this press.
    if (c.page != PageId::Radical) {
      EXPECT_TRUE(f.MovedHome());
    }
    if (c.page == PageId::Keypad) {
      EXPECT_EQ(f.frame.KeypadNumFace, 0);
    }
    // This key types nothing and stays on the page; its effect is the change of SizePreset.
    if (c.cell.column == 8 && c.cell.row == 1) {
      EXPECT_EQ(f.frame.SizePreset, 1);
    }
    // After a page switch this release is handled with the new page showing, and it must not type
    // there either.
    f.frame.OnLButtonUp(0, f.Centre(c.cell));
    EXPECT_EQ(f.Downs(), c.atPress);
  }
  // 井开 types its letters and shows them.
  PadFixture f(PageId::Radical);
  f.Stroke({1, 0}, {1, 0});
  EXPECT_EQ(f.host.caption, "mm");
  // Cr↑ is one chord: Ctrl down, Shift down, Shift up, Ctrl up.
  f.keys.Clear();
  // Downs leaves out key-up records, so the nesting of the chord is checked with Trace, after
  // Clear has removed the two M records of the stroke above.
  f.Press({0, 2});
  EXPECT_EQ(f.keys.Trace(), "Ctrl Shift Shift^ Ctrl^");
}

TEST(RadicalPage, SpaceStrokeOpensTheMenuOrTypesABlank) {
  struct Case {
    Cell to;
    PageId page;
    const char* typed;
  };
  // Targets around SP at {1, 1} open pages, and a release on SP itself types the blank. Other
  // cells cancel: {9, 2} opens PinyinPY3 when pressed, but does nothing as the end of this stroke.
  const Case cases[] = {
      {{1, 1}, PageId::Radical, "Space"}, {{0, 2}, PageId::Pinyin1, ""},
      {{0, 0}, PageId::English1, ""},     {{1, 0}, PageId::English2, ""},
      {{2, 0}, PageId::Pinyin2, ""},      {{2, 1}, PageId::StandardKeyboard, ""},
      {{2, 2}, PageId::Keypad, ""},       {{0, 1}, PageId::Keypad, ""},
      {{5, 1}, PageId::Radical, ""},      {{9, 2}, PageId::Radical, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.to.column << "," << c.to.row);
    PadFixture f(PageId::Radical);
    f.frame.KeypadNumFace = 1;
    // The two return flags start opposite to the values that English1 and Pinyin1 set, so a flag
    // changed by the wrong target shows up as well as one left unchanged.
    f.frame.ReturnToEnglish1 = 0;
    f.frame.ReturnToPinyin1 = 1;
    f.Press({1, 1});
    EXPECT_EQ(f.frame.RadicalStrokeArmed, 1);
    EXPECT_EQ(f.frame.PadLabel, "Space");
    // Centre uses the frame's current cell sizes, so the point is fixed before the release can
    // switch pages.
    Point release = f.Centre(c.to);
    f.frame.OnMouseMove(MK_LBUTTON, release);
    // Moves recorded while dragging are dropped, so the checks below see just what the release
    // did.
    f.host.moves.clear();
    f.frame.OnLButtonUp(0, release);
    EXPECT_EQ(f.Downs(), c.typed);
    EXPECT_EQ(f.frame.ShownPage(), c.page);
    EXPECT_EQ(f.frame.ReturnToEnglish1, c.page == PageId::English1 ? 1 : 0);
    EXPECT_EQ(f.frame.ReturnToPinyin1, c.page == PageId::Pinyin1 ? 0 : 1);
    if (c.page == PageId::Keypad) {
      EXPECT_EQ(f.frame.KeypadNumFace, 0);
    }
    if (c.page == PageId::Radical) {
      EXPECT_TRUE(f.host.moves.empty());
    } else {
      EXPECT_FALSE(f.host.moves.empty());
    }
  }
}

TEST(RadicalPage, TheMenuSwitchesToPinyin2AndStandardFollowThePointer) {
  // The new page's cells are hit-tested at the release point and the window
  // follows the pointer once more; the standard keyboard's move comes before
  // the window's return home.
  PadFixture f(PageId::Radical);
  f.Press({1, 1});
  Point release = f.Centre({2, 0});
  f.frame.OnMouseMove(MK_LBUTTON, release);
  f.host.moves.clear();
  f.frame.OnLButtonUp(0, release);
  ASSERT_EQ(f.frame.ShownPage(), PageId::Pinyin2);
  // An ASSERT, because back() on an empty vector below would be undefined behaviour.
  ASSERT_EQ(f.host.moves.size(), 2u);
  EXPECT_NE(f.host.moves.back().left, f.frame.WindowX);  // followed after the return home
  // CellWidth is read after the switch, so the expected column is that of the new page's grid.
  EXPECT_EQ(f.frame.HitColumn, release.x / f.frame.CellWidth);

  PadFixture g(PageId::Radical);
  g.Press({1, 1});
  release = g.Centre({2, 1});
  g.frame.OnMouseMove(MK_LBUTTON, release);
  g.host.moves.clear();
  g.frame.OnLButtonUp(0, release);
  ASSERT_EQ(g.frame.ShownPage(), PageId::StandardKeyboard);
  ASSERT_EQ(g.host.moves.size(), 2u);
  EXPECT_TRUE(g.MovedHome());
}

// Leaving over the frame ends the stroke at once and types the pressed letter as both start and
// end, whereas a tap on {2, 0} types a single E. ButtonDown is cleared too, so the later move and
// release belong to no stroke.
TEST(RadicalPage, AStrokeOverTheFrameTypesItsLetterTwiceOnce) {
  PadFixture f(PageId::Radical);
  f.Press({2, 0});
  f.host.hitTestOverride = HTCAPTION;
  f.frame.OnNcHitTest({100, 2});
  EXPECT_EQ(f.Downs(), "E E");
  EXPECT_EQ(f.host.caption, "ee");
  EXPECT_EQ(f.frame.RadicalStrokeArmed, 0);
  EXPECT_EQ(f.frame.ButtonDown, 0);
  // Back over the client area, the release types nothing more.
  f.host.hitTestOverride = HTCLIENT;
  f.frame.OnNcHitTest({100, 300});
  f.Move({3, 0});
  f.Release({3, 0});
  EXPECT_EQ(f.Downs(), "E E");

  // A stroke from SP types nothing there.
  PadFixture g(PageId::Radical);
  g.Press({1, 1});
  g.host.hitTestOverride = HTCAPTION;
  g.frame.OnNcHitTest({100, 2});
  EXPECT_EQ(g.Downs(), "");
  EXPECT_EQ(g.frame.RadicalStrokeArmed, 0);
  EXPECT_EQ(g.frame.ShownPage(), PageId::Radical);
}

// --- Painting ---------------------------------------------------------------

TEST(RadicalPaint, KeysMirrorsAndThePointer) {
  PadFixture f(PageId::Radical);
  int w = f.frame.CellWidth;
  // Idle: radical keys and function keys.
  f.frame.HitColumn = 4;
  f.frame.HitRow = 1;
  FakeCanvas dc;
  f.frame.PageAs<RadicalPage>(PageId::Radical).DrawRadicalPage(f.frame, dc);
  ASSERT_FALSE(dc.fills.empty());
  // The background must be the first fill, since a later one would cover the keys. At 4 * 110 =
  // 440 it reaches one row below the three key rows.
  EXPECT_EQ(dc.fills[0], (FakeCanvas::Fill{0, 0, 1024, 4 * 110, 0xBCBCBC}));
  EXPECT_EQ(f.LabelAt(dc, {2, 0}).utf8, "勹肀");
  EXPECT_EQ(f.LabelAt(dc, {2, 0}).fill, 0x2E2E2Eu);
  EXPECT_EQ(f.LabelAt(dc, {4, 1}).utf8, "口日");
  // The pointer was put on {4, 1} above, and 0x800080 is the fill of the key under it.
  EXPECT_EQ(f.LabelAt(dc, {4, 1}).fill, 0x800080u);
  EXPECT_EQ(f.LabelAt(dc, {5, 0}).fill, 0xFFFFFFu);
  EXPECT_EQ(f.LabelAt(dc, {4, 2}).fill, 0xA0A0A0u);
  EXPECT_EQ(f.LabelAt(dc, {0, 0}).utf8, "Esc");
  // A COLORREF is laid out as 0x00BBGGRR, so 0x808000 is teal, not olive.
  EXPECT_EQ(f.LabelAt(dc, {0, 0}).fill, 0x808000u);
  EXPECT_EQ(f.LabelAt(dc, {9, 2}).utf8, "PY3");
  EXPECT_EQ(f.LabelAt(dc, {9, 2}).fill, 0x408040u);
  EXPECT_EQ(f.LabelAt(dc, {8, 2}).fill, 0x808000u);
  EXPECT_EQ(f.LabelAt(dc, {1, 0}).utf8, "井开");
  EXPECT_EQ(f.LabelAt(dc, {1, 0}).fill, 0xA0A0A0u);
  EXPECT_EQ(dc.font, (Font{"Courier New", 55, w >> 2, 900}));

  // The dark keys of row 2 stay dark under the pointer; (2,1) does not.
  for (Cell cell : {Cell{2, 2}, Cell{7, 2}, Cell{2, 1}}) {
    f.frame.HitColumn = cell.column;
    f.frame.HitRow = cell.row;
    FakeCanvas under;
    f.frame.PageAs<RadicalPage>(PageId::Radical).DrawRadicalPage(f.frame, under);
    EXPECT_EQ(f.LabelAt(under, cell).fill, cell.row == 2 ? 0x2E2E2Eu : 0x800080u) << cell.column;
  }

  // A held radical stroke shows the mirror keys.
  f.Press({2, 0});
  // The pointer now rests on {9, 0}, so that cell has the pointer colour and is checked apart from
  // the mirrors below.
  f.Move({9, 0});
  FakeCanvas held;
  f.frame.PageAs<RadicalPage>(PageId::Radical).DrawRadicalPage(f.frame, held);
  struct Mirror {
    Cell cell;
    const char* upper;
  };
  // Each mirror shows the label of the key it stands for: {0, 0} that of {7, 0}, {8, 2} that of
  // {3, 2}. LabelAt returns the last label drawn in a cell, so the mirror has to win over the
  // function key's own label.
  for (Mirror m : {Mirror{{0, 0}, "力阝"}, Mirror{{1, 1}, "八义"}, Mirror{{8, 2}, "扌土"},
                   Mirror{{9, 1}, "月门"}}) {
    PadFixture::Drawn d = f.LabelAt(held, m.cell);
    EXPECT_EQ(d.utf8, m.upper);
    // The sum of column and row picks the fill: {8, 2} gives 10, which is even, hence 0x40FF00.
    EXPECT_EQ(d.fill, (m.cell.column + m.cell.row) % 2 == 0 ? 0x40FF00u : 0xFFFF00u);
  }
  EXPECT_EQ(f.LabelAt(held, {9, 0}).fill, 0x800080u);
  // Ends the radical stroke so that the next press starts a new one from SP.
  f.Release({9, 0});

  // A held SP stroke shows the menu, not the mirrors.
  f.Press({1, 1});
  f.Move({2, 1});
  FakeCanvas menu;
  f.frame.PageAs<RadicalPage>(PageId::Radical).DrawRadicalPage(f.frame, menu);
  EXPECT_EQ(f.LabelAt(menu, {0, 2}).utf8, "拼1");
  EXPECT_EQ(f.LabelAt(menu, {0, 0}).utf8, "英1");
  EXPECT_EQ(f.LabelAt(menu, {1, 0}).utf8, "英2");
  EXPECT_EQ(f.LabelAt(menu, {2, 0}).utf8, "拼2");
  EXPECT_EQ(f.LabelAt(menu, {2, 1}).utf8, "标");
  EXPECT_EQ(f.LabelAt(menu, {2, 1}).fill, 0x800080u);
  EXPECT_EQ(f.LabelAt(menu, {2, 2}).utf8, "数");
  EXPECT_EQ(f.LabelAt(menu, {0, 1}).utf8, "数");
  // A cell outside the menu keeps its function label during an SP stroke.
  EXPECT_EQ(f.LabelAt(menu, {8, 0}).utf8, "Back");
}

}  // namespace
}  // namespace korvane::test
