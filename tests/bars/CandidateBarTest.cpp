// The candidate bar: pagination into lines, the part under a byte, the
// press, move and release handling, the ">" mark, and a pick of ZoG-guo
// through the main window's dispatch.
#include <gtest/gtest.h>

#include "platform/FakeCanvas.h"
#include "quenda3/bars/BarItems.h"
#include "quenda3/pages/Pinyin1Page.h"
#include "tests/bars/BarFixture.h"
#include "tests/support/ComposerAccess.h"

namespace korvane::test {
namespace {

// Candidate items of the given words, weights 1 to n.
CStringArray Items(const std::vector<std::string>& words) {
  CStringArray items;
  int weight = 900000;
  for (const std::string& w : words) items.push_back(G(w) + "\t" + std::to_string(weight--));
  return items;
}

std::vector<std::string> Repeat(const std::string& word, int n) {
  return std::vector<std::string>(n, word);
}

std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

std::string Line(const std::vector<std::string>& words) {
  std::string line;
  for (const std::string& w : words) line += w + " ";
  return line;
}

struct PaginationCase {
  const char* name;
  PageId page;
  std::vector<std::string> words;
  std::vector<std::string> lines;
  friend void PrintTo(const PaginationCase& c, std::ostream* os) { *os << c.name; }
};

class PaginationTest : public ::testing::TestWithParam<PaginationCase> {};

TEST_P(PaginationTest, PacksWordsIntoLines) {
  const PaginationCase& c = GetParam();
  BarFixture f(c.page);
  CStringArray lines{"old line "};
  StepsOf(f.frame).PaginateCandidates(Items(c.words), lines);
  EXPECT_EQ(U(lines), c.lines);
}

const std::string kLongWord = "中华人民共和国中华人民共和国中华人民共和国";  // 42 bytes

INSTANTIATE_TEST_SUITE_P(
    Limits, PaginationTest,
    ::testing::Values(
        // Eight words of four bytes and their blanks: exactly 40 bytes.
        PaginationCase{
            "Exactly40OnPage9", PageId::Pinyin1, Repeat("中国", 8), {Line(Repeat("中国", 8))}},
        PaginationCase{"OneByteMoreMovesTheLastWord",
                       PageId::Pinyin1,
                       Join(Repeat("中国", 7), {"中国人"}),
                       {Line(Repeat("中国", 7)), "中国人 "}},
        PaginationCase{"Page8HasTheTenColumnLimit",
                       PageId::English1,
                       Repeat("中国", 9),
                       {Line(Repeat("中国", 8)), "中国 "}},
        PaginationCase{"Page6TakesFortyThree",
                       PageId::Pinyin2,
                       Join(Repeat("中国", 8), {"中", "中"}),
                       {Line(Join(Repeat("中国", 8), {"中"})), "中 "}},
        // 4 x 5 + 8 x 3 = 44 bytes: closed at once, the next word opens a line.
        PaginationCase{"Exactly44OnPage7ClosesTheLine",
                       PageId::English2,
                       Join(Join(Repeat("中国", 4), Repeat("中", 8)), {"人"}),
                       {Line(Join(Repeat("中国", 4), Repeat("中", 8))), "人 "}},
        PaginationCase{"Page0HasTheElevenColumnLimit",
                       PageId::StandardKeyboard,
                       Join(Repeat("中国", 8), {"中"}),
                       {Line(Repeat("中国", 8)) + "中 "}},
        PaginationCase{"LongWordGetsALineOfItsOwn",
                       PageId::Pinyin1,
                       {"中", kLongWord, "人"},
                       {"中 ", kLongWord + " ", "人 "}},
        PaginationCase{
            "LongWordFirst", PageId::Pinyin1, {kLongWord, "人"}, {kLongWord + " ", "人 "}},
        PaginationCase{"NothingGivesNoLine", PageId::Pinyin1, {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CandidatePagination, TheWordIsWhatStandsBeforeTheLastTab) {
  BarFixture f;
  CStringArray lines;
  StepsOf(f.frame).PaginateCandidates({G("中国\t900000"), "no tab", "", G("人\t1"), G("\t5")},
                                         lines);
  EXPECT_EQ(U(lines), (std::vector<std::string>{"中国 人 "}));
}

TEST(CandidateHandOver, MergedEntriesBecomeItemsPagedIntoTheBar) {
  BarFixture f;
  StepsOf(f.frame).FillCandidateBar(G(std::vector<std::string>{
      "Z-guo-中国\t900000", "Z-guo-中国\t900000", "Z-oG-中\t9000000", "Z-oG-种\t100", "Z-oG-重\t90",
      "Z-oG-众\t80", "Z-oG-钟\t70", "Z-oG-终\t60", "Z-oG-忠\t50", "Z-oG-肿\t40", "Z-oG-仲\t30",
      "Z-oG-衷\t20", "Z-oG-盅\t10", "Z-oG-冢\t9", "Z-oG-锺\t8"}));
  EXPECT_EQ(U(Composed(f.frame).CandidateBar),
            (std::vector<std::string>{"中国 中 种 重 众 钟 终 忠 肿 仲 衷 盅 ", "冢 锺 "}));
  EXPECT_EQ(Composed(f.frame).CandidateBarShown, 1);

  StepsOf(f.frame).FillCandidateBar({});
  EXPECT_TRUE(Composed(f.frame).CandidateBar.empty());
  EXPECT_EQ(Composed(f.frame).CandidateBarShown, 0);
  // Entries without a word give no line, and the bar is not shown.
  StepsOf(f.frame).FillCandidateBar({G("Z-中")});
  EXPECT_TRUE(Composed(f.frame).CandidateBar.empty());
  EXPECT_EQ(Composed(f.frame).CandidateBarShown, 0);
}

// ---------------------------------------------------------------------------
// The part under a byte.

struct PickCase {
  int byte;
  const char* part;
};

TEST(PickBarItem, BlankBeforeAWordBelongsToItAndTheLastBlankToNone) {
  BarFixture f;
  // 中国 at bytes 0-3, a blank at 4, 人 at 5-6, a blank at 7, 中国人 at 8-13, the last blank at 14.
  CStringArray lines{G("中国 人 中国人 ")};
  const PickCase cases[] = {{-1, ""},       {0, "中国"},     {3, "中国"}, {4, " 人"}, {6, " 人"},
                            {7, " 中国人"}, {13, " 中国人"}, {14, ""},    {15, ""},   {400, ""}};
  for (const PickCase& c : cases) {
    EXPECT_EQ(U(bars::PickBarItem(c.byte, lines, 0)), c.part) << "byte " << c.byte;
  }
}

TEST(PickBarItem, MissingLinesAndTheMarkLineGiveNothing) {
  BarFixture f;
  CStringArray lines{G("中国 "), ">"};
  EXPECT_EQ(bars::PickBarItem(0, lines, 1), "");
  EXPECT_EQ(bars::PickBarItem(0, lines, 2), "");
  EXPECT_EQ(bars::PickBarItem(0, lines, -1), "");
  EXPECT_EQ(bars::PickBarItem(0, {}, 0), "");
}

TEST(PickBarItem, ItemIndexCountsEachPartFromItsLeadingBlank) {
  BarFixture f;
  CStringArray parts{"ab", " cd", " e"};
  const int expected[] = {0, 0, 1, 1, 1, 2, 2, -1};
  for (int byte = 0; byte < 8; ++byte)
    EXPECT_EQ(bars::ItemIndexAtByte(byte, parts), expected[byte]) << byte;
  // An empty first part (a line that starts with a blank) covers nothing.
  EXPECT_EQ(bars::ItemIndexAtByte(0, {"", " x"}), 1);
}

// ---------------------------------------------------------------------------
// Press, move and release.

// A one-syllable composition "ni" with its characters on a bar of `lines` lines.
class CandidateBarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Composed(m).Composition = "ni";
    GatheredOf(m).KeepSyllables(0, {G("n-i-你\t9000000"), G("n-i-尼\t800000")});
  }
  // Lines of two one-character words each.
  void Lines(int n) {
    Composed(m).CandidateBar.clear();
    for (int i = 0; i < n; ++i) Composed(m).CandidateBar.push_back(G("你 尼 "));
    Composed(m).CandidateBarShown = 1;
  }
  BarFixture f;
  BarFrame& m = f.frame;
};

TEST_F(CandidateBarTest, BothFineColumnsOfAByteAddressIt) {
  // 你 at byte 0 (fine columns 0-3), the blank before 尼 at byte 2 (fine 4, 5).
  for (int fine : {0, 1, 2, 3, 4, 5, 6, 7}) {
    SCOPED_TRACE(fine);
    BarFixture g;
    Composed(g.frame).Composition = "ni";
    GatheredOf(g.frame).KeepSyllables(0, GatheredOf(m).Syllables(0));
    Composed(g.frame).CandidateBar = {G("你 尼 ")};
    g.CandidatePress(0, fine);
    g.CandidateRelease(0, fine);
    EXPECT_EQ(g.typed(), fine < 4 ? "你" : "尼");
  }
}

TEST_F(CandidateBarTest, ACompletingPickTypesAndResets) {
  Lines(1);
  Composed(m).PickedParts = {};
  f.CandidateTap(0);
  EXPECT_EQ(f.typed(), "你");
  EXPECT_EQ(Composed(m).Composition, "");
  EXPECT_TRUE(Composed(m).CandidateBar.empty());
  EXPECT_EQ(Composed(m).CandidateBarShown, 0);
  EXPECT_EQ(f.host.caption, "");
}

TEST_F(CandidateBarTest, TheLastBlankPicksNothing) {
  Lines(1);
  f.CandidateTap(5);  // the blank after 尼
  f.CandidateTap(6);  // past the line
  EXPECT_EQ(f.typed(), "");
  EXPECT_EQ(Composed(m).CandidateBar.size(), 1u);
  EXPECT_EQ(Composed(m).Composition, "ni");
}

TEST_F(CandidateBarTest, AReleaseBesideThePressFlipsAndPicksNothing) {
  Lines(3);
  // Drags from fine column 10 along row 0, one after another: the release
  // column and the line shown after it. The last and the first line stay.
  const std::pair<int, int> drags[] = {{11, 1}, {30, 2}, {11, 2}, {9, 1}, {0, 0}, {9, 0}};
  for (auto [release, line] : drags) {
    f.CandidatePress(0, 10);
    f.CandidateRelease(0, release);
    EXPECT_EQ(Composed(m).CandidateBarLine, line) << "release at " << release;
  }
  EXPECT_EQ(f.typed(), "");
}

TEST_F(CandidateBarTest, AReleaseWithoutAPressOnTheRowFlipsBack) {
  // A stroke that began on row 2 (the press empties the bar) and ended on
  // row 0 finds no press column: every release column lies left of it.
  f.CandidatePress(2, 10);
  Lines(2);
  Composed(m).CandidateBarLine = 1;
  f.CandidateRelease(0, 10);
  EXPECT_EQ(Composed(m).CandidateBarLine, 0);
  EXPECT_EQ(f.typed(), "");
}

TEST_F(CandidateBarTest, ThePressOnColumn0Row4KeepsTheCandidatesOnBothPages) {
  for (PageId page : {PageId::Pinyin2, PageId::Pinyin1}) {
    SCOPED_TRACE(page);
    f.ShowPage(page);
    Lines(2);
    f.CandidatePress(4, 0, 0);
    EXPECT_EQ(Composed(m).CandidateBar.size(), 2u);
    EXPECT_EQ(Composed(m).CandidateBarShown, 1);
    f.CandidatePress(4, 9, 1);
    EXPECT_TRUE(Composed(m).CandidateBar.empty());
    EXPECT_EQ(Composed(m).CandidateBarShown, 0);
    Lines(2);
    f.CandidatePress(2, 0, 0);
    EXPECT_TRUE(Composed(m).CandidateBar.empty());
  }
}

// The row of the Shift key that keeps the candidates is the page's: on a
// page whose Shift stands in row 2, column 0 of row 2 keeps them and column
// 0 of row 4 is a key like any other.
TEST_F(CandidateBarTest, TheShiftKeyOfThePagesShiftRowKeepsTheCandidates) {
  class ShiftInRow2 : public Pinyin1Page {
    PageTraits Traits() const override {
      PageTraits traits = Pinyin1Page::Traits();
      traits.shiftRow = 2;
      return traits;
    }
  };
  m.ReplacePage(std::make_unique<ShiftInRow2>());
  f.ShowPage(PageId::Pinyin1);
  struct Case {
    int column;
    int row;
    bool kept;
  };
  for (Case c : {Case{0, 2, true}, Case{0, 4, false}, Case{1, 2, false}}) {
    Lines(2);
    f.CandidatePress(c.row, 0, c.column);
    EXPECT_EQ(Composed(m).CandidateBar.size(), c.kept ? 2u : 0u) << c.column << "," << c.row;
  }
}

TEST_F(CandidateBarTest, ARowZeroPressShowsTheBarAndResetsAOneLineBar) {
  Lines(1);
  Composed(m).CandidateBarShown = 0;
  Composed(m).CandidateBarLine = 3;
  f.CandidatePress(0, 7);
  EXPECT_EQ(Composed(m).CandidateBarShown, 1);
  EXPECT_EQ(Composed(m).CandidateBarLine, 0);
  EXPECT_EQ(BarsKept(m).CandidateBarPressColumn, 7);
  EXPECT_EQ(BarsKept(m).CandidateBarPressRow, 0);
  Lines(2);
  Composed(m).CandidateBarLine = 1;
  f.CandidatePress(0, 7);
  EXPECT_EQ(Composed(m).CandidateBarLine, 1);
}

TEST_F(CandidateBarTest, LeavingRowZeroReturnsToTheFirstLine) {
  Lines(3);
  Composed(m).CandidateBarLine = 2;
  f.At(3, 0, 10);
  m.Bars().OnCandidateBarMouseMove();
  EXPECT_EQ(Composed(m).CandidateBarLine, 2);
  f.At(3, 1, 10);
  m.Bars().OnCandidateBarMouseMove();
  EXPECT_EQ(Composed(m).CandidateBarLine, 0);
}

TEST_F(CandidateBarTest, AReleaseOffTheRowWithoutAnEditLeavesTheBar) {
  Lines(2);
  Composed(m).PickedParts = {G("你")};
  Composed(m).CandidateBarLine = 1;
  f.CandidatePress(0, 4);
  f.CandidateRelease(3, 4);
  EXPECT_EQ(Composed(m).CandidateBar, (CStringArray{G("你 尼 "), G("你 尼 ")}));
  EXPECT_EQ(Composed(m).CandidateBarLine, 1);
  // After a Backspace edit the picks so far are continued.
  Carried(m).CompositionEdited = 1;
  f.CandidatePress(0, 4);
  f.CandidateRelease(3, 4);
  EXPECT_EQ(U(Composed(m).CandidateBar), (std::vector<std::string>{"你 "}));
  EXPECT_EQ(Composed(m).CandidateBarLine, 0);
  EXPECT_EQ(f.typed(), "");
}

TEST_F(CandidateBarTest, AShiftLatchEndsOnAReleaseWithoutMovement) {
  struct Case {
    int moved;
    uint16_t currentKey;
    int latchAfter;
  };
  for (Case c : {Case{0, 0, 0}, Case{1, 0, 1}, Case{0, kVkShift, 1}}) {
    Lines(2);
    m.ShiftLatch = 1;
    m.PointerMoved = c.moved;
    m.CurrentKey = c.currentKey;
    f.At(3, 0, 10);
    m.Bars().OnCandidateBarButtonUp();
    EXPECT_EQ(m.ShiftLatch, c.latchAfter) << c.moved << " " << c.currentKey;
  }
}

TEST_F(CandidateBarTest, AWordPickReturnsToEnglish1AtTheStoredGeometry) {
  Lines(1);
  m.ReturnToEnglish1 = 1;
  m.WindowX = 12;
  m.WindowY = 34;
  f.CandidateTap(0);
  EXPECT_EQ(f.typed(), "你");
  EXPECT_EQ(m.ReturnToEnglish1, 0);
  EXPECT_TRUE(m.IsPage(PageId::English1));
  EXPECT_EQ(m.symbolBarRebuilds, 1);
  EXPECT_EQ(m.CellWidth, (m.WindowWidth - 2 * FrameDecor::kBorder) / 10);
  ASSERT_FALSE(f.host.moves.empty());
  EXPECT_EQ(f.host.moves.back(), (Rect{12, 34, 12 + m.WindowWidth, 34 + m.WindowHeight}));
  // The math symbols of page 8 now stand in the symbol bar.
  EXPECT_EQ(BarsKept(m).SymbolBar.front().substr(0, 2), BarsKept(m).MathSymbolList.front());
}

TEST_F(CandidateBarTest, ALineIndexOutsideTheBarShowsAndPicksTheFirstLine) {
  Composed(m).CandidateBar = {G("你 "), G("尼 ")};
  Composed(m).CandidateBarLine = 5;
  f.CandidateTap(0);
  EXPECT_EQ(f.typed(), "你");

  Composed(m).Composition = "ni";
  Composed(m).CandidateBar = {G("你 "), G("尼 ")};
  Composed(m).CandidateBarLine = 5;
  f.CandidatePress(0, 4);
  f.CandidateRelease(0, 5);
  EXPECT_EQ(Composed(m).CandidateBarLine, 1);
}

// ---------------------------------------------------------------------------
// Drawing: what the canvas is asked to draw.

struct MarkCase {
  int lines;
  int shown;
  bool mark;
};

TEST(CandidateBarDrawing, TheMarkShowsFromTheThirdLineOnWhileLinesFollow) {
  const MarkCase cases[] = {{1, 0, false}, {3, 0, false}, {3, 1, false}, {3, 2, false},
                            {4, 2, true},  {5, 3, true},  {4, 3, false}, {4, 9, false}};
  for (const MarkCase& c : cases) {
    BarFixture f;
    Composed(f.frame).CandidateBar.assign(c.lines, G("你 尼 "));
    Composed(f.frame).CandidateBarLine = c.shown;
    FakeCanvas dc;
    f.frame.Bars().PaintCandidateBar(dc);
    ASSERT_FALSE(dc.texts.empty());
    EXPECT_EQ(dc.texts.back().text == ">", c.mark) << c.lines << " lines, line " << c.shown;
  }
}

TEST(CandidateBarDrawing, CharactersStandAtTheirBytesInTheBarFont) {
  BarFixture f;
  Composed(f.frame).CandidateBar = {G("你a ")};
  FakeCanvas dc;
  f.frame.Bars().PaintCandidateBar(dc);
  int unit = 2 * f.frame.FineUnitX;
  ASSERT_EQ(dc.texts.size(), 3u);
  EXPECT_EQ(U(dc.texts[0].text), "你");
  EXPECT_EQ(dc.texts[0].x, 0);
  EXPECT_EQ(dc.texts[1].text, "a");
  EXPECT_EQ(dc.texts[1].x, 2 * unit);
  EXPECT_EQ(dc.texts[2].x, 3 * unit);
  for (const auto& t : dc.texts) {
    EXPECT_EQ(t.y, f.frame.CellHeight / 128);
    EXPECT_EQ(t.font, (Font{"Courier New", f.frame.CellHeight - 4, unit, 0}));
    EXPECT_EQ(t.textColour, 0x808000u);
    EXPECT_EQ(t.bkColour, 0xFFFFFFu);
    EXPECT_TRUE(t.opaque);
  }
  // The row band, then nothing else: no picks, no orange band.
  ASSERT_EQ(dc.fills.size(), 1u);
  EXPECT_EQ(dc.fills[0],
            (FakeCanvas::Fill{0, 0, f.frame.WindowWidth, f.frame.CellHeight + 1, 0xBCBCBC}));
}

TEST(CandidateBarDrawing, ThePressHighlightFollowsThePointerOnRowZero) {
  // 你 at byte 0 reaches to byte 2; a at byte 2 to byte 3; the blank at 3.
  struct Case {
    int pressByte;
    std::vector<bool> lit;
  };
  const Case cases[] = {{0, {true, false, false}},
                        {2, {true, true, false}},
                        {3, {false, true, true}},
                        {4, {false, false, true}},
                        {-1, {false, false, false}}};
  for (const Case& c : cases) {
    BarFixture f;
    Composed(f.frame).CandidateBar = {G("你a ")};
    if (c.pressByte >= 0) f.CandidatePress(0, 2 * c.pressByte);
    FakeCanvas dc;
    f.frame.Bars().PaintCandidateBar(dc);
    ASSERT_EQ(dc.texts.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(dc.texts[i].bkColour, c.lit[i] ? 0x800080u : 0xFFFFFFu)
          << "press " << c.pressByte << " char " << i;
    }
  }
  // Off row 0 the highlight goes out.
  BarFixture f;
  Composed(f.frame).CandidateBar = {G("你a ")};
  f.CandidatePress(0, 0);
  f.At(3, 2, 0);
  FakeCanvas dc;
  f.frame.Bars().PaintCandidateBar(dc);
  for (const auto& t : dc.texts) EXPECT_EQ(t.bkColour, 0xFFFFFFu);
}

TEST(CandidateBarDrawing, AnEmptyBarDrawsNothingAndAOneByteLineNoText) {
  BarFixture f;
  FakeCanvas dc;
  f.frame.Bars().PaintCandidateBar(dc);
  EXPECT_TRUE(dc.fills.empty());
  EXPECT_TRUE(dc.texts.empty());
  Composed(f.frame).CandidateBar = {"a"};
  f.frame.Bars().PaintCandidateBar(dc);
  EXPECT_EQ(dc.fills.size(), 1u);
  EXPECT_TRUE(dc.texts.empty());
}

TEST(CandidateBarDrawing, ThePickedPrefixBandCoversThePicksUpToTheFirstWord) {
  BarFixture f;
  Composed(f.frame).PickedParts = {G("中国")};
  Composed(f.frame).CandidateBar = {G("中国人 人 ")};
  FakeCanvas dc;
  f.frame.Bars().PaintCandidateBar(dc);
  int unit = 2 * f.frame.FineUnitX;
  ASSERT_EQ(dc.fills.size(), 2u);
  EXPECT_EQ(dc.fills[1], (FakeCanvas::Fill{0, 0, 4 * unit, f.frame.CellHeight + 1, 0x6480FF}));
}

// ---------------------------------------------------------------------------
// ZoG-guo through the main window: press and release at pixel points on
// page 拼1, with the lists that the pinyin lookup leaves for the composition.

class ZhongGuoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Composed(m).Composition = "ZoG-guo";
    GatheredOf(m).KeepSyllables(
        0, {G("Z-oG-中\t9000000"), G("Z-oG-种\t2000000"), G("Z-oG-重\t1000000")});
    GatheredOf(m).KeepSyllables(1, {G("g-uo-国\t9000000"), G("g-uo-过\t5000000")});
    GatheredOf(m).KeepWords(0, {G("Z-guo-中国\t900000"), G("Z-guo-中果\t10")});
    CStringArray items;
    lookup::CollectCandidateWords(
        {GatheredOf(m).Words(0)[0], GatheredOf(m).Words(0)[1],
         GatheredOf(m).Syllables(0)[0], GatheredOf(m).Syllables(0)[1],
         GatheredOf(m).Syllables(0)[2]},
        items);
    StepsOf(m).PaginateCandidates(items, Composed(m).CandidateBar);
    Composed(m).CandidateBarShown = 1;
  }
  // A tap on row 0 at the fine column of byte b.
  void Tap(int byte) {
    int fine = 2 * byte;
    Point p{fine * m.FineUnitX + 1, m.CellHeight / 2};
    m.OnLButtonDown(0, p);
    m.OnLButtonUp(0, p);
  }
  BarFixture f;
  BarFrame& m = f.frame;
};

TEST_F(ZhongGuoTest, PickingTheWordTypesIt) {
  ASSERT_EQ(U(Composed(m).CandidateBar), (std::vector<std::string>{"中国 中果 中 种 重 "}));
  Tap(1);
  EXPECT_EQ(f.typed(), "中国");
  EXPECT_EQ(Composed(m).Composition, "");
  EXPECT_TRUE(Composed(m).CandidateBar.empty());
  EXPECT_EQ(f.host.caption, "");
}

TEST_F(ZhongGuoTest, PickingTheFirstCharacterContinuesThePhrase) {
  Tap(11);  // 中, after "中国 中果 "
  EXPECT_EQ(f.typed(), "");
  EXPECT_EQ(U(Composed(m).PickedParts), (std::vector<std::string>{"中"}));
  // The words that hold 中, then the characters of the second syllable.
  EXPECT_EQ(U(Composed(m).CandidateBar), (std::vector<std::string>{"中国 中果 国 过 "}));
  EXPECT_EQ(Composed(m).CandidateBarShown, 1);
  EXPECT_EQ(f.host.caption, "zhong-guo");

  Tap(0);
  EXPECT_EQ(f.typed(), "中国");
  EXPECT_TRUE(Composed(m).PickedParts.empty());
  EXPECT_EQ(Composed(m).Composition, "");
}

TEST_F(ZhongGuoTest, PickingTheSecondCharacterAfterTheFirstTypesNothingYet) {
  Tap(11);
  Tap(10);  // 国 on the continued bar: two bytes of a two-syllable composition
  EXPECT_EQ(f.typed(), "");
  EXPECT_EQ(U(Composed(m).PickedParts), (std::vector<std::string>{"中", "国"}));
  // 中国 merged: the words that hold it, nothing of a third syllable.
  EXPECT_EQ(U(Composed(m).CandidateBar), (std::vector<std::string>{"中国 "}));
  Tap(0);
  EXPECT_EQ(f.typed(), "中国");
}

// ---------------------------------------------------------------------------
// Picks of a composition of twelve syllables, character by character: once
// the picks hold a character for every syllable, a further character that
// does not complete the phrase changes nothing, however often it is tapped.

TEST(CandidateBarPicks, PicksBeyondTheCompositionAreNotKept) {
  BarFixture f;
  BarFrame& m = f.frame;
  Composed(m).Composition = "ba";
  for (int k = 1; k < 12; ++k) Composed(m).Composition += "-ba";
  for (int k = 0; k < 12; ++k)
    GatheredOf(m).KeepSyllables(k, {G("b-a-八\t9000000"), G("b-a-把\t10")});
  StepsOf(m).PaginateCandidates(Items({"八", "把"}), Composed(m).CandidateBar);
  Composed(m).CandidateBarShown = 1;
  // A tap on the character 八 standing alone on the bar's first line.
  const auto tapCharacter = [&] {
    ASSERT_FALSE(Composed(m).CandidateBar.empty());
    const std::string line = " " + Composed(m).CandidateBar[0];
    const size_t at = line.find(" " + G("八") + " ");
    ASSERT_NE(at, std::string::npos) << U(Composed(m).CandidateBar[0]);
    f.CandidateTap(static_cast<int>(at) + 1);
  };
  for (int i = 0; i < 12; ++i) tapCharacter();
  ASSERT_EQ(Composed(m).PickedParts.size(), 12u);
  const CStringArray bar = Composed(m).CandidateBar;

  for (int i = 0; i < 50; ++i) tapCharacter();
  EXPECT_EQ(Composed(m).PickedParts.size(), 12u);
  EXPECT_EQ(Composed(m).CandidateBar, bar);
  EXPECT_EQ(f.typed(), "");

  // The phrase the picks made is still there to be typed.
  f.CandidateTap(1);
  std::string phrase;
  for (int i = 0; i < 12; ++i) phrase += "八";
  EXPECT_EQ(f.typed(), phrase);
  EXPECT_TRUE(Composed(m).PickedParts.empty());
}

}  // namespace
}  // namespace korvane::test
