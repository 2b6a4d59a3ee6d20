// Every bar of every page that shows one, driven as the window receives the
// pointer: presses, moves and releases at client points, hit-tested by the
// page. What a tap types, the line a drag along the row turns to, and the
// character a held press lights in the painted bar.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/FakeCanvas.h"
#include "tests/bars/BarFixture.h"

namespace korvane::test {
namespace {

enum class Bar { Candidate, Word, Symbol, Stock };

// A page and the bar on it.
struct BarPage {
  const char* name;
  PageId page;
  Bar bar;
};

std::ostream& operator<<(std::ostream& os, const BarPage& p) { return os << p.name; }

// Every bar on every page that hands it the pointer.
const BarPage kBarPages[] = {
    {"拼1 candidates", PageId::Pinyin1, Bar::Candidate},
    {"拼2 candidates", PageId::Pinyin2, Bar::Candidate},
    {"英2 words", PageId::English2, Bar::Word},
    {"英1 words", PageId::English1, Bar::Word},
    {"拼1 symbols", PageId::Pinyin1, Bar::Symbol},
    {"英1 symbols", PageId::English1, Bar::Symbol},
    {"PY3 symbols", PageId::PinyinPY3, Bar::Symbol},
    {"标 typed line", PageId::StandardKeyboard, Bar::Symbol},
    {"股 stock bar", PageId::StockKeypad, Bar::Stock},
};

int RowOf(Bar bar) { return bar == Bar::Symbol ? 5 : bar == Bar::Stock ? 2 : 0; }

// A frame on a 1280 x 1024 screen showing one bar of one page, with its
// lines, and the pointer handed to the frame's own mouse handlers.
class BarEvents : public TestFrame<> {
 public:
  // `lines`: the bar's lines (GBK). On 标 the bar shows the typed line, so
  // only the first line counts there.
  BarEvents(const BarPage& p, const CStringArray& lines) : p_(p) {
    host.fullWidth = 1280;
    host.fullHeight = 1024 - FrameDecor::kCaption;
    host.workArea = {0, 0, 1280, 1024};
    Start();
    // 标 shows its typed line as a sixth row while it composes for 拼1.
    if (p.page == PageId::StandardKeyboard) frame.StandardComposeChinese = 1;
    frame.ShowPage(p.page);
    frame.ComputeKeyCells();
    if (p.bar == Bar::Symbol) frame.SymbolFace = frame.SymbolFacePrev = 1;
    Fill(lines);
  }

  void Fill(const CStringArray& lines) {
    switch (p_.bar) {
      case Bar::Candidate:
        // A composition of one syllable: a pick of either character completes it.
        Composed(frame).Composition = "ni";
        GatheredOf(frame).KeepSyllables(0, {G("n-i-你\t9000000"), G("n-i-尼\t800000")});
        Composed(frame).CandidateBar = lines;
        Composed(frame).CandidateBarShown = 1;
        break;
      case Bar::Word:
        Composed(frame).Composition = "HelO";
        Composed(frame).WordBar = lines;
        Composed(frame).WordBarShown = 1;
        break;
      case Bar::Symbol:
        if (p_.page == PageId::StandardKeyboard) {
          BarsKept(frame).TypedLine = {lines.front()};
          frame.Bars().ShowTypedLine();
        } else {
          BarsKept(frame).SymbolBar = lines;
        }
        break;
      case Bar::Stock:
        BarsKept(frame).SymbolBar = lines;
        break;
    }
  }

  // The client point of fine column `fine` on row `row` (its first pixel
  // after the border pixel that belongs to the column before).
  Point On(int row, int fine) const {
    return {fine * FineUnitOf(frame.CellWidth) + 1, row * frame.CellHeight + frame.CellHeight / 2};
  }
  Point OnBar(int fine) const { return On(RowOf(p_.bar), fine); }

  void Press(Point at) {
    frame.OnMouseMove(0, at);
    frame.OnLButtonDown(MK_LBUTTON, at);
  }
  // From `from` to `to` in small steps with the button held, as a hand moves.
  void MoveTo(Point from, Point to) {
    for (int s = 1; s <= 4; ++s)
      frame.OnMouseMove(MK_LBUTTON,
                        {from.x + (to.x - from.x) * s / 4, from.y + (to.y - from.y) * s / 4});
  }
  void Release(Point at) { frame.OnLButtonUp(0, at); }
  void Tap(int fine) {
    Press(OnBar(fine));
    Release(OnBar(fine));
  }
  void Drag(Point from, Point to) {
    Press(from);
    MoveTo(from, to);
    Release(to);
  }

  int LineShown() const {
    return p_.bar == Bar::Candidate ? Composed(frame).CandidateBarLine
                                    : BarsKept(frame).ItemBarLine;
  }
  void ShowLine(int line) {
    (p_.bar == Bar::Candidate ? Composed(frame).CandidateBarLine : BarsKept(frame).ItemBarLine) =
        line;
  }

  // The characters of the bar's line `line` as the frame paints it now:
  // the text of each lit one (on the press highlight), in order. Every
  // character stands in the bars' text colour on white or on the highlight.
  std::string LitCharacters(const std::string& line) {
    FakeCanvas dc(frame.WindowWidth, host.ClientRect().Height());
    frame.OnEraseBkgnd(dc);
    const int h = frame.CellHeight;
    const int y = p_.bar == Bar::Symbol ? 5 * h + 5 : p_.bar == Bar::Stock ? 2 * h + 20 : h / 128;
    // The run of texts at the bar's height that spells the line.
    const std::vector<FakeCanvas::Text>& texts = dc.texts;
    for (size_t first = 0; first < texts.size(); ++first) {
      std::string spelt;
      size_t end = first;
      while (end < texts.size() && texts[end].y == y && spelt.size() < line.size())
        spelt += texts[end++].text;
      if (spelt != line) continue;
      std::string lit;
      for (size_t i = first; i < end; ++i) {
        const FakeCanvas::Text& t = texts[i];
        EXPECT_TRUE(t.opaque) << U(t.text);
        EXPECT_EQ(t.textColour, 0x808000u) << U(t.text);
        EXPECT_TRUE(t.bkColour == 0x800080u || t.bkColour == 0xFFFFFFu) << U(t.text);
        if (t.bkColour == 0x800080u) lit += t.text;
      }
      return U(lit);
    }
    ADD_FAILURE() << "the bar's line " << U(line) << " is not painted";
    return {};
  }

  std::string typed() const { return Typed(keys); }

 private:
  BarPage p_;
};

// The lines each bar is given: its items, two-byte characters where the bar
// shows Chinese, each followed by one blank.
CStringArray LinesOf(Bar bar, int count) {
  // In the order of Bar.
  static const char* const kLine[] = {"你 尼 ", "hello help ", "， 。 ",
                                      "600000 浦发银行 000001 平安银行 "};
  return CStringArray(static_cast<size_t>(count), G(kLine[static_cast<int>(bar)]));
}

// A tap (press and release at one fine column) types the item under it:
// the blank before an item belongs to it and is not typed, the blank after
// the last item belongs to none. The word bar types a blank before its word;
// the stock bar reads two bytes per fine column, the others one byte per two.
TEST(BarEventsTest, ATapTypesTheItemUnderItsByte) {
  struct Case {
    int fine;
    const char* candidate;
    const char* word;
    const char* symbol;
    const char* typedLine;  // 标's typed line "ni hao "
    const char* stock;
  };
  // The bytes of the lines: 你 尼 and ， 。 hold 0-1, 2, 3-4, 5 (the last
  // blank); hello help 0-4, 5-9, 10; ni hao 0-1, 2-5, 6; the stock line
  // 0-5 (600000), 6-14 (the blank and 浦发银行), 15-21, 22-30, 31.
  const Case cases[] = {
      {0, "你", " hello", "，", "ni", "600000"},     // byte 0 (stock 0)
      {3, "你", " hello", "，", "ni", "浦发银行"},   // byte 1 (stock 6)
      {5, "尼", " hello", "。", "hao", "浦发银行"},  // byte 2 (stock 10)
      {8, "尼", " hello", "。", "hao", "000001"},    // byte 4 (stock 16)
      {10, "", " help", "", "hao", "000001"},        // byte 5 (stock 20)
      {11, "", " help", "", "hao", "平安银行"},      // byte 5 (stock 22)
      {19, "", " help", "", "", ""},                 // byte 9 (stock 38)
      {21, "", "", "", "", ""},                      // byte 10 (stock 42)
  };
  for (const BarPage& p : kBarPages) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << p << ", fine column " << c.fine);
      BarEvents f(p,
                  p.page == PageId::StandardKeyboard ? CStringArray{"ni hao "} : LinesOf(p.bar, 1));
      f.Tap(c.fine);
      const char* expected = p.page == PageId::StandardKeyboard ? c.typedLine
                             : p.bar == Bar::Candidate          ? c.candidate
                             : p.bar == Bar::Word               ? c.word
                             : p.bar == Bar::Symbol             ? c.symbol
                                                                : c.stock;
      EXPECT_EQ(f.typed(), expected);
    }
  }
}

// A press and a release at different fine columns of the bar's row turn the
// line toward the release and type nothing: the first line and the last
// stay where they are. A release on the row after a press that was not on it
// finds no press column, which lies right of every column: the line turns
// back.
TEST(BarEventsTest, ADragAlongTheRowTurnsTheLineTowardTheRelease) {
  for (const BarPage& p : kBarPages) {
    if (p.page == PageId::StandardKeyboard) continue;  // one line, and the drag leaves the page
    SCOPED_TRACE(p);
    BarEvents f(p, LinesOf(p.bar, 3));
    const std::pair<int, int> drags[] = {{11, 1}, {30, 2}, {11, 2}, {9, 1}, {0, 0}, {9, 0}};
    for (auto [release, line] : drags) {
      f.Drag(f.OnBar(10), f.OnBar(release));
      EXPECT_EQ(f.LineShown(), line) << "release at " << release;
    }
    EXPECT_EQ(f.typed(), "");

    // From a key that keeps the bar (the Shift key of the page for the
    // candidate and word bars) onto the bar's row.
    const Point off = p.bar == Bar::Symbol         ? f.On(4, 20)
                      : p.bar == Bar::Stock        ? f.On(1, 4)
                      : p.page == PageId::English2 ? f.On(2, 1)
                                                   : f.On(4, 1);
    f.ShowLine(1);
    f.Press(off);
    f.Release(f.OnBar(10));
    EXPECT_EQ(f.LineShown(), 0);
    EXPECT_EQ(f.typed(), "");
  }
}

// A bar without lines picks nothing and turns no line, wherever the release.
TEST(BarEventsTest, AnEmptyBarTakesTapsAndDragsWithoutEffect) {
  for (const BarPage& p : kBarPages) {
    if (p.page == PageId::StandardKeyboard) continue;  // its typed line is always there
    // Each on a frame of its own: a release on the symbol row that turns no
    // line closes the symbol face.
    for (auto [press, release] : {std::pair{0, 0}, {1, 1}, {40, 40}, {10, 20}, {10, 0}}) {
      SCOPED_TRACE(testing::Message() << p << ", fine columns " << press << " to " << release);
      BarEvents f(p, {});
      f.Drag(f.OnBar(press), f.OnBar(release));
      EXPECT_EQ(f.typed(), "");
      EXPECT_EQ(f.LineShown(), 0);
    }
  }
}

// A press on row 0 released straight below it on the symbol bar's row
// picks nothing there: the press column was noted for row 0 (on 英1 by the
// word bar, whose release does not run off its row).
TEST(BarEventsTest, APressOnRowZeroReleasedOnTheSymbolRowPicksNothing) {
  for (const BarPage& p : kBarPages) {
    if (p.bar != Bar::Symbol || p.page == PageId::StandardKeyboard) continue;
    SCOPED_TRACE(p);
    BarEvents f(p, LinesOf(p.bar, 1));
    f.Drag(f.On(0, 6), f.OnBar(6));
    EXPECT_EQ(f.typed(), "");
  }
}

// On 标 a drag along the typed line types nothing and, as a tap does,
// returns to the page the line was composed for.
TEST(BarEventsTest, ADragAlongTheTypedLineTypesNothing) {
  BarEvents f(kBarPages[7], {"ni hao "});
  f.Drag(f.OnBar(1), f.OnBar(9));
  EXPECT_EQ(f.typed(), "");
  EXPECT_TRUE(f.frame.IsPage(PageId::Pinyin1)) << f.frame.ShownPage();
}

// While the button is held after a press on the bar's row, the character
// under the press is painted on the highlight, with the blank before it where
// the press is on its first byte (the candidate bar's two-byte characters
// reach one byte further); the candidate bar lights it only while the pointer
// is on its row. After the release nothing is lit.
TEST(BarEventsTest, AHeldPressLightsTheCharacterUnderItInTheBarsColours) {
  for (const BarPage& p : kBarPages) {
    SCOPED_TRACE(p);
    const bool typedLine = p.page == PageId::StandardKeyboard;
    const CStringArray lines = typedLine ? CStringArray{"ni hao "} : LinesOf(p.bar, 1);
    // Pressed at fine column 6: byte 3, on the stock bar byte 12 (in 银).
    const char* lit = typedLine                 ? " h"
                      : p.bar == Bar::Candidate ? " 尼"
                      : p.bar == Bar::Word      ? "ll"
                      : p.bar == Bar::Symbol    ? " 。"
                                                : "银";
    BarEvents f(p, lines);
    f.Press(f.OnBar(6));
    EXPECT_EQ(f.LitCharacters(lines[0]), lit);
    if (p.bar == Bar::Candidate) {
      f.MoveTo(f.OnBar(6), f.On(1, 6));
      EXPECT_EQ(f.LitCharacters(lines[0]), "") << "off the row";
      f.MoveTo(f.On(1, 6), f.OnBar(6));
      EXPECT_EQ(f.LitCharacters(lines[0]), lit) << "back on the row";
    }
    // A drag to the row's start, so that the release types nothing; on 标
    // it leaves the page.
    f.MoveTo(f.OnBar(6), f.OnBar(0));
    f.Release(f.OnBar(0));
    if (!typedLine) {
      EXPECT_EQ(f.LitCharacters(lines[0]), "");
    }
  }
}

}  // namespace
}  // namespace korvane::test
