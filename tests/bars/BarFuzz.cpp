// Fuzz target for the bars: random lines, picks, candidate lists and line
// indices, driven by presses, moves and releases on random rows and fine
// columns of every page that has a bar, with paints in between; and random
// item lists through the two paginations. Broken promises abort.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/FakeCanvas.h"
#include "platform/FakeKeyOutput.h"
#include "platform/FakeWindowHost.h"
#include "platform/Launcher.h"
#include "quenda3/bars/BarItems.h"
#include "quenda3/frame/MainFrame.h"
#include "tests/stroke/FuzzInput.h"
#include "tests/support/BarsAccess.h"
#include "tests/support/ComposerAccess.h"
#include "tests/support/TestFrame.h"

namespace korvane {
namespace {

using Input = stroke_test::FuzzInput;

// Line bytes: ASCII, blanks, the mark, TABs and GBK lead and trail bytes.
constexpr std::string_view kLineBytes = "ab >\t-\xd6\xd0\xb9\xfa\xa1\xb4\xa1\xb5";
// No blank, TAB, hyphen or mark is among these bytes, so an item drawn from them stays one word
// once the lines are joined with blanks.
constexpr std::string_view kWordBytes = "ab\xd6\xd0\xb9\xfa";
constexpr std::string_view kCodeLetters = "aAeElLhHoOsS'/-1";
constexpr PageId kPages[] = {PageId::StandardKeyboard, PageId::StockKeypad, PageId::PinyinPY3,
                             PageId::Pinyin2,          PageId::English2,    PageId::English1,
                             PageId::Pinyin1};
// Row 0 has three of the ten entries and row 5 two, so half the draws land where the candidate and
// symbol bars take their picks.
constexpr int kRows[] = {0, 0, 0, 1, 2, 3, 4, 5, 5, OFF_GRID};

// Draws 0 to count lines, fewer if the input runs out: with a count of 4, a first byte of 7 asks
// for 7 % 5 = 2.
CStringArray Lines(Input& in, std::string_view bytes, size_t count, size_t length) {
  CStringArray lines;
  for (size_t n = in.Byte() % (count + 1); n > 0 && !in.empty(); --n)
    lines.push_back(in.From(bytes, length));
  return lines;
}

// Reads the byte as signed, so 0xFF gives -1, and the range -128 to 127 covers indices before the
// first line and past the last.
int Index(Input& in) { return static_cast<int>(static_cast<int8_t>(in.Byte())); }

// Every line of a pagination ends with its blank and stays within the limit
// unless it holds one word alone.
void CheckLines(const CStringArray& lines, int limit) {
  for (const CString& line : lines) {
    FUZZ_REQUIRE(!line.empty() && line.back() == ' ' && line != " ");
    // A line over the limit passes only when its first blank is its last byte: a 42-byte word and
    // its blank make 43, over 40, and the blank is found at 42 = 43 - 1.
    if (static_cast<int>(line.size()) > limit) FUZZ_REQUIRE(line.find(' ') == line.size() - 1);
  }
}

void Paginations(CMainFrame& f, Input& in) {
  // Must agree with the limit that PaginateCandidates applies on the page shown, as none is passed
  // to it.
  int limit = f.IsPage(PageId::StockKeypad)
                  ? 132
                  : ((f.IsPage(PageId::English1) || f.IsPage(PageId::Pinyin1)) ? 40 : 44);
  CStringArray items;
  for (size_t n = in.Byte() % 40; n > 0 && !in.empty(); --n)
    items.push_back(in.From(kWordBytes, 50) + "\t9");
  CStringArray lines;
  StepsOf(f).PaginateCandidates(items, lines);
  CheckLines(lines, limit);
  // Cuts off the TAB and weight added above, leaving bare words for the symbol pagination; every
  // item holds at least those two bytes, so the subtraction can't wrap.
  for (CString& item : items) item.resize(item.size() - 2);
  BarsOf(f).PaginateSymbols(items, lines);
  for (const CString& line : lines) FUZZ_REQUIRE(!line.empty() && line.back() == ' ');
}

void Event(CMainFrame& f, Input& in, FakeCanvas& dc) {
  f.HitRow = kRows[in.Byte() % std::size(kRows)];
  f.HitColumn = in.Byte() % 12;
  // A first byte divisible by four gives -1, a missing press column; otherwise a second byte is
  // drawn for 0 to 95.
  f.FineColumn = in.Byte() % 4 == 0 ? -1 : in.Byte() % 96;
  f.PointerMoved = in.Byte() % 2;
  // Steps are drawn independently, so a release may come without a press, or two presses in a row;
  // 13 is the only value that reaches the default.
  switch (in.Byte() % 14) {
    case 0:
      f.Bars().OnCandidateBarButtonDown();
      break;
    case 1:
      f.Bars().OnCandidateBarMouseMove();
      break;
    case 2:
      f.Bars().OnCandidateBarButtonUp();
      f.EndStroke(0, {});
      break;
    case 3:
      f.Bars().OnWordBarButtonDown();
      break;
    case 4:
      f.Bars().OnWordBarMouseMove();
      break;
    case 5:
      f.Bars().OnWordBarButtonUp();
      f.EndStroke(0, {});
      break;
    case 6:
      f.Bars().OnSymbolBarButtonDown();
      break;
    case 7:
      f.Bars().OnSymbolBarMouseMove();
      break;
    case 8:
      f.Bars().OnSymbolBarButtonUp();
      f.EndStroke(0, {});
      break;
    case 9:
      f.Bars().OnStockBarButtonDown();
      break;
    case 10:
      f.Bars().OnStockBarButtonUp();
      f.EndStroke(0, {});
      break;
    case 11: {
      CString code = in.From(kCodeLetters, 8);
      CStringArray words = Lines(in, kCodeLetters, 6, 8);
      StepsOf(f).RankEnglish(&code, &words);
      FUZZ_REQUIRE(Composed(f).WordBarShown == 0 || Composed(f).WordBarShown == 1);
      break;
    }
    case 12:
      StepsOf(f).ContinuePhrase(Lines(in, kWordBytes, 14, 4));
      break;
    default:
      BarsKept(f).ItemBarLine = Index(in);
      Composed(f).CandidateBarLine = Index(in);
      break;
  }
  // A part picked is a piece of its line.
  int line = Index(in);
  int byte = Index(in);
  CString part = bars::PickBarItem(byte, Composed(f).CandidateBar, line);
  // A part that isn't empty implies that line is a valid index, so CandidateBar[line] is read only
  // then.
  if (!part.empty()) FUZZ_REQUIRE(Composed(f).CandidateBar[line].find(part) != std::string::npos);
  f.Bars().PaintCandidateBar(dc);
  f.Bars().PaintWordBar(dc);
  f.Bars().PaintSymbolBar(dc);
  f.Bars().PaintStockBar(dc);
  dc.fills.clear();
  dc.texts.clear();
}

}  // namespace
}  // namespace korvane

// Each input gets its own frame. The order of the draws below gives each byte its meaning, so
// moving one changes what saved inputs do.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace korvane;
  Input in(data, size);
  test::TestFrame<> t;
  CMainFrame& f = t.frame;
  f.PreCreateWindow();
  f.ShowPage(kPages[in.Byte() % std::size(kPages)]);
  f.FineUnitX = 1 + in.Byte() % 16;
  Composed(f).Composition = in.From("ab-", 12);
  f.CaptionText = in.From("ab", 2);
  Composed(f).CandidateBar = Lines(in, kLineBytes, 4, 48);
  Composed(f).WordBar = Lines(in, kLineBytes, 4, 48);
  BarsKept(f).SymbolBar = Lines(in, kLineBytes, 4, 140);
  Composed(f).PickedParts = Lines(in, kWordBytes, 3, 6);
  // These lists are drawn apart from the composition, so their number and form need not match its
  // syllables.
  for (int k = 0; k < 12; ++k)
    GatheredOf(f).KeepSyllables(k, Lines(in, kLineBytes, 2, 10));
  for (int n = 0; n < 4; ++n) GatheredOf(f).KeepWords(n, Lines(in, kLineBytes, 3, 12));
  Composed(f).CandidateBarLine = Index(in);
  BarsKept(f).ItemBarLine = Index(in);
  f.ShiftLatch = in.Byte() % 2;
  f.StandardComposeChinese = in.Byte() % 2;
  f.StandardComposeEnglish = in.Byte() % 2;
  f.ReturnToEnglish1 = in.Byte() % 2;
  f.ReturnToPinyin1 = in.Byte() % 2;
  Paginations(f, in);
  FakeCanvas dc(1024, 330);
  dc.logLimit = 256;
  while (!in.empty()) Event(f, in, dc);
  return 0;
}
