// The word, symbol and stock bars: the symbol lists, the source of the
// symbol bar by page, pagination, drawing, flips and picks, and the line
// index that the three bars share.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/bars/BarFixture.h"
#include "platform/FakeCanvas.h"
#include "tests/support/ComposerAccess.h"

namespace korvane::test {
namespace {

// ---------------------------------------------------------------------------
// Symbol lists.

TEST(SymbolLists, PunctuationIsTheMarksThenTheMathSymbols) {
  BarFixture f;
  const CStringArray& punctuation = BarsKept(f.frame).PunctuationSymbolList;
  const CStringArray& math = BarsKept(f.frame).MathSymbolList;
  ASSERT_EQ(punctuation.size(), 129u);
  ASSERT_EQ(math.size(), 100u);
  // The mathematical symbols follow the 29 marks whole and in the same order, which gives the 129
  // entries.
  EXPECT_TRUE(std::equal(math.begin(), math.end(), punctuation.begin() + 29));
  EXPECT_EQ(U(CStringArray(punctuation.begin(), punctuation.begin() + 29)),
            (std::vector<std::string>{
                "，",   "。", "、",  "：",   "；",    "？",   "！",   "～",   "“”",   "@",
                "￥",   "……", "‘’",  "〔〕", "〈 〉", "《》", "（）", "〖〗", "【】", "「」",
                "『』", "——", "___", "﹏﹏", "=",     "×",    "÷",    "+",    "-"}));
  EXPECT_EQ(U(math.front()), "±");
  EXPECT_EQ(U(math.back()), "Ω");
  // The size of 100 counts both copies, so removing the duplicates would break the two size checks
  // above.
  for (const char* twice : {"⊥", "ζ", "θ"}) {
    EXPECT_EQ(std::count(math.begin(), math.end(), G(twice)), 2) << twice;
  }
  // Every symbol is a whole GBK text: two bytes per character, nothing lost.
  for (const CString& symbol : punctuation) {
    // A symbol cut in half would not survive the round trip, or would show the replacement
    // character U+FFFD, whose UTF-8 bytes are EF BF BD.
    EXPECT_EQ(G(U(symbol)), symbol);
    EXPECT_EQ(U(symbol).find("\xEF\xBF\xBD"), std::string::npos) << U(symbol);
  }
  EXPECT_EQ(G("“”").size(), 4u);
  // Two brackets of two bytes and the blank between them. That blank looks like the one that ends
  // an item, so the pick of this pair has a test of its own below.
  EXPECT_EQ(G("〈 〉").size(), 5u);
}

// ---------------------------------------------------------------------------
// Source of the symbol bar, and pagination.

TEST(SymbolBarSource, TheFirstPunctuationLineOfPage9) {
  BarFixture f(PageId::Pinyin1);
  f.frame.Bars().RebuildSymbolBar();
  ASSERT_FALSE(BarsKept(f.frame).SymbolBar.empty());
  // Eight marks with their blanks take 24 bytes, the quotes 5, the @ 2, the yen sign 3 and the
  // ellipsis 5, together 39.
  EXPECT_EQ(U(BarsKept(f.frame).SymbolBar[0]), "， 。 、 ： ； ？ ！ ～ “” @ ￥ …… ");
  EXPECT_EQ(BarsKept(f.frame).SymbolBar[0].size(), 39u);  // "‘’ " would make 44
  for (const CString& line : BarsKept(f.frame).SymbolBar) EXPECT_LE(line.size(), 40u);
}

TEST(SymbolBarSource, EachPageItsOwnList) {
  BarFixture f(PageId::English1);
  f.frame.Bars().RebuildSymbolBar();
  // The five bytes are two symbols of two bytes and the blank between them.
  EXPECT_EQ(BarsKept(f.frame).SymbolBar[0].substr(0, 5), G("± ‰"));
  // Pages without a symbol source keep what the bar holds.
  for (PageId page :
       {PageId::StandardKeyboard, PageId::PinyinPY3, PageId::Pinyin2, PageId::English2}) {
    f.ShowPage(page);
    // The bar is set anew for each page, so a rebuild that wrote anything else would be seen.
    BarsKept(f.frame).SymbolBar = {"keep "};
    f.frame.Bars().RebuildSymbolBar();
    EXPECT_EQ(BarsKept(f.frame).SymbolBar, (CStringArray{"keep "})) << page;
  }
  BarsKept(f.frame).TypedLine = {"ni hao "};
  // The typed line takes the place of the symbols in SymbolBar, so it is then picked through the
  // same bar.
  f.frame.Bars().ShowTypedLine();
  EXPECT_EQ(BarsKept(f.frame).SymbolBar, (CStringArray{"ni hao "}));
}

TEST(SymbolBarSource, StockEntriesMakeLinesOf132Bytes) {
  BarFixture f(PageId::StockKeypad);
  BarsKept(f.frame).StockQuickList.clear();
  for (int i = 0; i < 20; ++i)
    BarsKept(f.frame).StockQuickList.push_back(std::to_string(600000 + i) + G(" 浦发银行"));
  // A ninth entry would bring the line to 144 bytes, over the limit of 132. Twenty entries
  // therefore split into eight, eight and four, and the last line has 4 times 16, or 64, bytes.
  f.frame.Bars().RebuildSymbolBar();
  // Entries of 15 bytes and a blank: eight to a line.
  ASSERT_EQ(BarsKept(f.frame).SymbolBar.size(), 3u);
  EXPECT_EQ(BarsKept(f.frame).SymbolBar[0].size(), 128u);
  EXPECT_EQ(BarsKept(f.frame).SymbolBar[0].substr(0, 16), "600000" + G(" 浦发银行") + " ");
  EXPECT_EQ(BarsKept(f.frame).SymbolBar[2].size(), 64u);
}

TEST(PaginateSymbols, EmptyItemsKeepTheirBlank) {
  BarFixture f(PageId::Pinyin1);
  CStringArray lines;
  BarsOf(f.frame).PaginateSymbols({"a", "", "b"}, lines);
  // The blank that follows an item is written even when the item is empty, so two blanks stand in
  // a row between a and b.
  EXPECT_EQ(lines, (CStringArray{"a  b "}));
  BarsOf(f.frame).PaginateSymbols({"", ""}, lines);
  EXPECT_EQ(lines, (CStringArray{"  "}));
  // lines still holds the result of the call before; it is replaced and not appended to, so no
  // items means no lines.
  BarsOf(f.frame).PaginateSymbols({}, lines);
  EXPECT_TRUE(lines.empty());
}

// ---------------------------------------------------------------------------
// Symbol bar picks.

class SymbolBarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m.SymbolFace = 1;
    m.Bars().RebuildSymbolBar();
  }
  // Shows the line that holds text and returns the byte where it starts.
  int ShowLineWith(const std::string& text) {
    // The first line with the text wins. Taps are read against the line shown, so the returned
    // byte is good for SymbolTap only because ItemBarLine is moved to that line.
    for (size_t i = 0; i < BarsKept(m).SymbolBar.size(); ++i) {
      size_t at = BarsKept(m).SymbolBar[i].find(G(text));
      if (at != std::string::npos) {
        BarsKept(m).ItemBarLine = static_cast<int>(i);
        return static_cast<int>(at);
      }
    }
    // ADD_FAILURE records the error without leaving the function, which must still return an int;
    // the caller goes on with byte 0.
    ADD_FAILURE() << text << " is on no line";
    return 0;
  }
  BarFixture f{PageId::Pinyin1};
  BarFrame& m = f.frame;
};

TEST_F(SymbolBarTest, TheAngleBracketPairIsPickedWhole) {
  int at = ShowLineWith("〈 〉");
  // The blank before it, either bracket, and the blank between them.
  for (int byte : {at - 1, at, at + 1, at + 2, at + 3, at + 4}) {
    // typed() gathers the keys until they are cleared, so without this the second round would see
    // two picks.
    f.keys.Clear();
    f.SymbolTap(byte);
    EXPECT_EQ(f.typed(), "〈 〉") << "byte " << byte - at;
  }
  // Its neighbours are picked alone.
  f.keys.Clear();
  // This byte is the blank after the pair. A tap on a blank picks the item that follows it, which
  // is the next pair, while the byte two before the pair is the last one of the item ahead of it.
  f.SymbolTap(at + 5);
  EXPECT_EQ(f.typed(), "《》");
  f.keys.Clear();
  f.SymbolTap(at - 2);
  EXPECT_EQ(f.typed(), "〔〕");
}

TEST_F(SymbolBarTest, ATapTypesTheSymbol) {
  f.SymbolTap(0);
  EXPECT_EQ(f.typed(), "，");
  f.keys.Clear();
  // It goes out as Shift with the 2 key, so the key trace is compared here and not the text.
  f.SymbolTap(29);  // "@"
  EXPECT_EQ(f.keys.Trace(), "Shift 2+2^ Shift^");
}

TEST_F(SymbolBarTest, ADragFlipsAndKeepsTheSymbolFaceOpen) {
  // Set to 1 so that the clearing done by the flip can be seen; it is set again before the drag
  // back for the same reason.
  m.SymbolFacePrev = 1;
  f.SymbolPress(5, 10);
  // A release to the right of the press moves to the next line, and one to its left moves back.
  f.SymbolRelease(5, 20);
  EXPECT_EQ(BarsKept(m).ItemBarLine, 1);
  EXPECT_EQ(m.SymbolFacePrev, 0);
  m.SymbolFacePrev = 1;
  f.SymbolPress(5, 10);
  f.SymbolRelease(5, 0);
  EXPECT_EQ(BarsKept(m).ItemBarLine, 0);
  EXPECT_EQ(m.SymbolFacePrev, 0);
  EXPECT_EQ(f.typed(), "");
}

TEST_F(SymbolBarTest, ATapPastTheLineTurnsThePage) {
  // The first line has 39 bytes, 0 to 38, so byte 39 lies just past it.
  f.SymbolTap(39);  // the ">" after the first line
  EXPECT_EQ(BarsKept(m).ItemBarLine, 1);
  EXPECT_EQ(f.typed(), "");
  // The last line stays the last.
  BarsKept(m).ItemBarLine = static_cast<int>(BarsKept(m).SymbolBar.size()) - 1;
  f.SymbolTap(static_cast<int>(BarsKept(m).SymbolBar.back().size()) + 2);
  EXPECT_EQ(BarsKept(m).ItemBarLine, static_cast<int>(BarsKept(m).SymbolBar.size()) - 1);
}

TEST_F(SymbolBarTest, AReleaseOffTheRowReturnsToTheFirstLine) {
  BarsKept(m).ItemBarLine = 2;
  f.SymbolPress(5, 10);
  f.SymbolRelease(3, 10);
  EXPECT_EQ(BarsKept(m).ItemBarLine, 0);
  EXPECT_EQ(f.typed(), "");
}

TEST_F(SymbolBarTest, MovingOffTheRowDisarmsIt) {
  f.SymbolPress(5, 10);
  EXPECT_EQ(BarsKept(m).SymbolBarArmed, 1);
  f.At(3, 4, 10);
  m.Bars().OnSymbolBarMouseMove();
  EXPECT_EQ(BarsKept(m).SymbolBarArmed, 0);
  // A disarmed tap past the line does not turn the page.
  f.SymbolPress(5, 78);
  // The symbol bar has two fine columns to a byte, so 78 is byte 39, where an armed tap turns the
  // page. Passing over row 4 disarms the bar before the release comes back to row 5.
  f.At(3, 4, 78);
  m.Bars().OnSymbolBarMouseMove();
  f.SymbolRelease(5, 78);
  EXPECT_EQ(BarsKept(m).ItemBarLine, 0);
}

struct ComposeReturnCase {
  // These two go into StandardComposeChinese and StandardComposeEnglish; the one that is 1 decides
  // the page that a release returns to.
  int chinese;
  int english;
  PageId page;
};

// Page 标 entered from a letter page, its typed line showing "nihao".
void EnterStandardCompose(BarFixture& f, const ComposeReturnCase& c) {
  f.frame.StandardComposeChinese = c.chinese;
  f.frame.StandardComposeEnglish = c.english;
  Composed(f.frame).Composition = "nihao";
  BarsKept(f.frame).TypedLine = {"nihao "};
  // This puts the line into SymbolBar, which is what a tap on row 5 reads.
  f.frame.Bars().ShowTypedLine();
}

TEST(SymbolBarOnPage0, APickReturnsToTheLetterPageAndEmptiesTheLine) {
  for (ComposeReturnCase c :
       {ComposeReturnCase{1, 0, PageId::Pinyin1}, ComposeReturnCase{0, 1, PageId::English1}}) {
    BarFixture f(PageId::StandardKeyboard);
    EnterStandardCompose(f, c);
    // Fine column 2 is byte 1, inside nihao.
    f.PagePress(5, 2);
    f.PageRelease(5, 2);
    EXPECT_EQ(f.typed(), "nihao");
    EXPECT_TRUE(f.frame.IsPage(c.page));
    EXPECT_EQ(f.frame.StandardComposeChinese, 0);
    EXPECT_EQ(f.frame.StandardComposeEnglish, 0);
    EXPECT_TRUE(BarsKept(f.frame).SymbolBar.empty());
    EXPECT_EQ(Composed(f.frame).Composition, "");
    // No new cells, no move: the next paint does that.
    EXPECT_TRUE(f.host.moves.empty());
  }
}

TEST(SymbolBarOnPage0, ADragAlongTheRowReturnsAsAPickDoes) {
  for (ComposeReturnCase c :
       {ComposeReturnCase{1, 0, PageId::Pinyin1}, ComposeReturnCase{0, 1, PageId::English1}}) {
    BarFixture f(PageId::StandardKeyboard);
    EnterStandardCompose(f, c);
    f.PagePress(5, 2);
    // Fine column 30 is byte 15, past the six bytes of the line. The release differs from the
    // press, so it is a drag: nothing is typed, and the Composition is still there on the letter
    // page.
    f.PageRelease(5, 30);
    EXPECT_EQ(f.typed(), "");
    EXPECT_TRUE(f.frame.IsPage(c.page));
    EXPECT_EQ(f.frame.StandardComposeChinese + f.frame.StandardComposeEnglish, 0);
    EXPECT_EQ(Composed(f.frame).Composition, "nihao");
  }
}

// Only a tap on the line's text types it: a tap on the empty part of the row
// returns to the letter page with nothing typed and the line kept.
TEST(SymbolBarOnPage0, ATapPastTheTextReturnsWithoutTyping) {
  for (ComposeReturnCase c :
       {ComposeReturnCase{1, 0, PageId::Pinyin1}, ComposeReturnCase{0, 1, PageId::English1}}) {
    BarFixture f(PageId::StandardKeyboard);
    EnterStandardCompose(f, c);
    // Byte 40, far past the six bytes of the typed line.
    f.PagePress(5, 80);
    f.PageRelease(5, 80);
    EXPECT_EQ(f.typed(), "");
    EXPECT_TRUE(f.frame.IsPage(c.page));
    EXPECT_EQ(Composed(f.frame).Composition, "nihao");
  }
}

TEST(SymbolBarShiftLatch, APickEndsTheLatchUnlessShiftWasTheKey) {
  for (uint16_t key : {uint16_t{0}, kVkShift}) {
    BarFixture f(PageId::Pinyin1);
    f.frame.Bars().RebuildSymbolBar();
    f.frame.ShiftLatch = 1;
    f.frame.PointerMoved = 1;
    f.frame.CurrentKey = key;
    f.SymbolPress(5, 0);
    // The pointer is placed by hand and the handler called alone, so the latch is read straight
    // after it.
    f.At(3, 5, 0);
    f.frame.Bars().OnSymbolBarButtonUp();
    // With no current key the pick uses the latch up; with Shift as the current key the latch has
    // to outlast the button-up.
    EXPECT_EQ(f.frame.ShiftLatch, key == kVkShift ? 1 : 0);
  }
}

// ---------------------------------------------------------------------------
// Stock bar.

class StockBarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // In the first entry the code takes bytes 0 to 5, a blank stands at 6 and the name takes 7 to
    // 14. Code and name are picked apart, although they form one entry of the list.
    BarsKept(m).StockQuickList = {"600000" + G(" 浦发银行"), "000001" + G(" 平安银行")};
    m.Bars().RebuildSymbolBar();
  }
  // Press and release at a fine column of row 2 (two bytes per fine column).
  void Tap(int fine) {
    // The handlers take no position, so the pointer has to be placed before they run.
    f.At(3, 2, fine);
    m.Bars().OnStockBarButtonDown();
    m.Bars().OnStockBarButtonUp();
    m.EndStroke(0, {});
  }
  BarFixture f{PageId::StockKeypad};
  BarFrame& m = f.frame;
};

TEST_F(StockBarTest, ATapOnTheCodeTypesItsSixDigits) {
  Tap(0);
  EXPECT_EQ(f.typed(), "600000");
  f.keys.Clear();
  Tap(2);  // byte 4, still the code
  EXPECT_EQ(f.typed(), "600000");
}

TEST_F(StockBarTest, ATapOnTheNameTypesTheName) {
  // Byte 8 is the second half of the first character of the name; the pick still gives the whole
  // name and leaves out the code.
  Tap(4);  // byte 8
  EXPECT_EQ(f.typed(), "浦发银行");
  f.keys.Clear();
  Tap(8);  // byte 16, the blank before the second code
  EXPECT_EQ(f.typed(), "000001");
}

TEST_F(StockBarTest, TheStockBarDrawsSixteenBytesPerCell) {
  FakeCanvas dc;
  m.Bars().PaintStockBar(dc);
  ASSERT_EQ(dc.fills.size(), 1u);
  EXPECT_EQ(dc.fills[0],
            (FakeCanvas::Fill{0, 2 * m.CellHeight, m.WindowWidth, m.CellHeight, 0xBCBCBC}));
  // Each character is a text of its own, so the six digits and the blank are texts 0 to 6 and
  // index 7 opens the name. Two bytes share a fine column, so its x is seven half units and the
  // font width is half a unit.
  ASSERT_GE(dc.texts.size(), 8u);
  EXPECT_EQ(dc.texts[7].x, 7 * m.FineUnitX / 2);  // the first byte of the name
  EXPECT_EQ(dc.texts[7].y, 2 * m.CellHeight + 20);
  EXPECT_EQ(dc.texts[7].font.width, m.FineUnitX / 2);
}

// ---------------------------------------------------------------------------
// Word bar.

class WordBarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The state is set by hand to what a stroke would leave, with no lookup behind it, so the
    // tests control the lines exactly. Two tests also call SetUp inside their loops, because each
    // round may empty the bar.
    Composed(m).Composition = "HelO";
    m.CaptionText = "helo";
    Composed(m).LookupBuffer = {"hello", "help"};
    Composed(m).WordBar = {"hello help ", "halo "};
    Composed(m).WordBarShown = 1;
  }
  BarFixture f{PageId::English1};
  BarFrame& m = f.frame;
};

TEST_F(WordBarTest, ATapTypesABlankAndTheWord) {
  f.WordTap(2);
  EXPECT_EQ(f.typed(), " hello");
  // A pick ends the word: Composition, list, bar and flag are cleared together, so nothing of this
  // word is left for the next stroke.
  EXPECT_EQ(Composed(m).Composition, "");
  EXPECT_TRUE(Composed(m).WordBar.empty());
  EXPECT_TRUE(Composed(m).LookupBuffer.empty());
  EXPECT_EQ(Composed(m).WordBarShown, 0);
}

TEST_F(WordBarTest, WithTheShiftLatchTheFirstLetterGoesShifted) {
  m.ShiftLatch = 1;
  // Byte 7 lies in help, which takes bytes 6 to 9. The blank typed first does not use up the
  // latch; the h gets it, and then the latch ends.
  f.WordTap(7);
  EXPECT_EQ(f.typed(), " Help");
  EXPECT_EQ(m.ShiftLatch, 0);
}

TEST_F(WordBarTest, ATapOnTheMarkShowsTheNextLine) {
  f.WordTap(11);  // the ">" after "hello help "
  EXPECT_EQ(BarsKept(m).ItemBarLine, 1);
  EXPECT_EQ(f.typed(), "");
  // Turning to the next line is no pick, so the words stay.
  EXPECT_EQ(Composed(m).WordBar.size(), 2u);
}

TEST_F(WordBarTest, ATapOnTheTrailingBlankOfAOneLineBarDoesNothing) {
  Composed(m).WordBar = {"hello "};
  // Byte 5 is the blank that ends the line. There is no further line to turn to, and here the
  // blank picks no word.
  f.WordTap(5);
  EXPECT_EQ(f.typed(), "");
  EXPECT_EQ(BarsKept(m).ItemBarLine, 0);
  EXPECT_EQ(Composed(m).WordBar.size(), 1u);
}

TEST_F(WordBarTest, TheDoubleLetterWordOfASingleLetterTypesTheLetter) {
  struct Case {
    const char* caption;
    const char* word;
    const char* typed;
  };
  // When the word is the caption's letter twice, it types that letter once, and aA counts as such
  // a word too. With the caption b, aa is an ordinary word, and so is ab with the caption a.
  for (Case c : {Case{"a", "aa", " a"}, Case{"a", "aA", " a"}, Case{"b", "aa", " aa"},
                 Case{"a", "ab", " ab"}}) {
    SetUp();
    f.keys.Clear();
    m.CaptionText = c.caption;
    Composed(m).WordBar = {std::string(c.word) + " "};
    f.WordTap(0);
    EXPECT_EQ(f.typed(), c.typed) << c.caption << " " << c.word;
  }
}

TEST_F(WordBarTest, APickReturnsToPinyin1) {
  // The flag serves one pick and is cleared as the page changes.
  m.ReturnToPinyin1 = 1;
  f.WordTap(0);
  EXPECT_TRUE(m.IsPage(PageId::Pinyin1));
  EXPECT_EQ(m.ReturnToPinyin1, 0);
  // Pinyin1 has another symbol list than English1, so the symbol bar has to be built again with
  // the change of page.
  EXPECT_EQ(m.symbolBarRebuilds, 1);
  EXPECT_EQ(f.host.moves.back(),
            (Rect{m.WindowX, m.WindowY, m.WindowX + m.WindowWidth, m.WindowY + m.WindowHeight}));
}

TEST_F(WordBarTest, TheShiftKeyKeepsTheWordsAndAnyOtherKeyDiscardsThem) {
  struct Case {
    PageId page;
    int column;
    int row;
    bool kept;
  };
  // The Shift key is in column 0 on both pages, but in row 2 on English2 and row 4 on English1.
  // Each page is therefore also pressed at the other's place, where the words must go.
  for (Case c : {Case{PageId::English2, 0, 2, true}, Case{PageId::English2, 0, 4, false},
                 Case{PageId::English2, 1, 2, false}, Case{PageId::English1, 0, 4, true},
                 Case{PageId::English1, 0, 2, false}, Case{PageId::English1, 3, 3, false}}) {
    SetUp();
    f.ShowPage(c.page);
    f.WordPress(c.row, 0, c.column);
    EXPECT_EQ(!Composed(m).WordBar.empty(), c.kept) << c.page << " " << c.column << "," << c.row;
    EXPECT_EQ(Composed(m).WordBarShown, c.kept ? 1 : 0);
  }
}

TEST_F(WordBarTest, LeavingRowZeroReturnsToTheFirstLine) {
  BarsKept(m).ItemBarLine = 1;
  // The press on row 0 arms the bar; the move to row 1 then undoes both the press and the chosen
  // line.
  f.WordPress(0, 4);
  EXPECT_EQ(BarsKept(m).WordBarPressed, 1);
  f.At(3, 1, 4);
  m.Bars().OnWordBarMouseMove();
  EXPECT_EQ(BarsKept(m).ItemBarLine, 0);
  EXPECT_EQ(BarsKept(m).WordBarPressed, 0);
}

// ---------------------------------------------------------------------------
// The shared line index is read within the lines of the bar at hand.

TEST(SharedLineIndex, AnIndexFromAnotherBarIsClampedToThisBarsLines) {
  BarFixture f(PageId::English1);
  f.frame.SymbolFace = 1;
  f.frame.Bars().RebuildSymbolBar();
  ASSERT_GE(BarsKept(f.frame).SymbolBar.size(), 4u);
  BarsKept(f.frame).ItemBarLine = 3;  // a flip in the symbol bar
  Composed(f.frame).WordBar = {"hello help ", "halo "};
  Composed(f.frame).WordBarShown = 1;

  // Index 3 is past the two lines of the word bar, so it reads as the last of them, 1.
  EXPECT_EQ(BarsOf(f.frame).ItemLineOf(Composed(f.frame).WordBar), 1);
  FakeCanvas dc;
  f.frame.Bars().PaintWordBar(dc);
  std::string drawn;
  for (const auto& t : dc.texts) drawn += t.text;
  EXPECT_EQ(drawn, "halo ");  // the last line, and no ">" after it

  // The tap has to read the same line as the drawing: taken as it stands, index 3 has no line to
  // pick from.
  f.WordTap(1);
  EXPECT_EQ(f.typed(), " halo");
}

TEST(SharedLineIndex, FlipsStartFromTheLineShown) {
  BarFixture f(PageId::English1);
  Composed(f.frame).WordBar = {"a1 ", "b2 ", "c3 "};
  BarsKept(f.frame).ItemBarLine = 40;
  // 40 reads as the last line, 2, and one step back gives 1. A step taken from 40 itself would
  // give 39, which reads as 2 again, so the drag would seem to do nothing.
  f.WordPress(0, 10);
  f.WordRelease(0, 9);
  EXPECT_EQ(BarsKept(f.frame).ItemBarLine, 1);
  BarsKept(f.frame).ItemBarLine = 40;
  // A drag to the right has no line after the last to go to, so the index is stored as 2 and no
  // longer as 40.
  f.WordPress(0, 10);
  f.WordRelease(0, 11);
  EXPECT_EQ(BarsKept(f.frame).ItemBarLine, 2);
  // A picked word comes from the line shown.
  BarsKept(f.frame).ItemBarLine = -3;
  // A negative index reads as the first line, so byte 0 picks a1.
  f.WordTap(0);
  EXPECT_EQ(f.typed(), " a1");
}

TEST(SharedLineIndex, TheSymbolBarDrawsItsLastLineForAnIndexPastIt) {
  BarFixture f(PageId::Pinyin1);
  BarsKept(f.frame).SymbolBar = {"a ", "b "};
  BarsKept(f.frame).ItemBarLine = 7;
  FakeCanvas dc;
  f.frame.Bars().PaintSymbolBar(dc);
  // One text for the b and one for its blank; a mark would have been a third.
  ASSERT_EQ(dc.texts.size(), 2u);
  EXPECT_EQ(dc.texts[0].text, "b");
  EXPECT_EQ(dc.texts[0].y, 5 * f.frame.CellHeight + 5);
  ASSERT_EQ(dc.fills.size(), 1u);
  EXPECT_EQ(dc.fills[0], (FakeCanvas::Fill{0, 5 * f.frame.CellHeight, f.frame.WindowWidth,
                                           f.frame.CellHeight, 0xFFFFFF}));
}

// ---------------------------------------------------------------------------
// Drawing of the item bars.

TEST(ItemBarDrawing, EveryLineButTheLastGetsTheMark) {
  for (int shown : {0, 1, 2}) {
    BarFixture f(PageId::English1);
    Composed(f.frame).WordBar = {"a ", "b ", "c "};
    BarsKept(f.frame).ItemBarLine = shown;
    FakeCanvas dc;
    f.frame.Bars().PaintWordBar(dc);
    EXPECT_EQ(dc.texts.back().text == ">", shown != 2) << shown;
  }
}

TEST(ItemBarDrawing, TheHighlightReachesOneByteOnEitherSide) {
  // 你 at byte 0; a at byte 2: the pressed byte lights the characters that
  // start on it or one byte before it.
  struct Case {
    int pressByte;
    bool lit0, lit1;
  };
  // Pressing byte 1 lights the two-byte character at 0 but not the a at 2. Pressing byte 3, the
  // closing blank, still lights the a, which starts one byte before it.
  for (Case c :
       {Case{0, true, false}, Case{1, true, false}, Case{2, false, true}, Case{3, false, true}}) {
    BarFixture f(PageId::Pinyin1);
    BarsKept(f.frame).SymbolBar = {G("你a ")};
    f.SymbolPress(5, 2 * c.pressByte);
    FakeCanvas dc;
    f.frame.Bars().PaintSymbolBar(dc);
    ASSERT_EQ(dc.texts.size(), 3u);
    EXPECT_EQ(dc.texts[0].bkColour, c.lit0 ? 0x800080u : 0xFFFFFFu) << c.pressByte;
    EXPECT_EQ(dc.texts[1].bkColour, c.lit1 ? 0x800080u : 0xFFFFFFu) << c.pressByte;
  }
}

TEST(ItemBarDrawing, EmptyBarsDrawNoTextAndOnlyTheSymbolBarItsBand) {
  BarFixture f(PageId::English1);
  // One canvas serves the three paints, so the fills add up: none after the word bar, one after
  // the symbol bar and still one after the stock bar.
  FakeCanvas dc;
  f.frame.Bars().PaintWordBar(dc);
  EXPECT_TRUE(dc.fills.empty());
  BarsKept(f.frame).SymbolBar.clear();
  f.frame.Bars().PaintSymbolBar(dc);
  EXPECT_EQ(dc.fills.size(), 1u);
  BarsKept(f.frame).StockQuickList.clear();  // no entries, so the stock bar has no line
  f.ShowPage(PageId::StockKeypad);
  f.frame.Bars().PaintStockBar(dc);
  EXPECT_EQ(dc.fills.size(), 1u);
  EXPECT_TRUE(dc.texts.empty());
}

}  // namespace
}  // namespace korvane::test
