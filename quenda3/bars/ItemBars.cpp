// The word bar (row 0 of pages 英2 and 英1), the symbol bar (row 5 of pages
// 拼1, 英1, PY3 and 标) and the stock bar (row 2 of the stock keypad). They
// work as the candidate bar does, but type their items at once. The three
// share one line index, ItemBarLine; each reads it within its own lines.
#include <algorithm>

#include "common/ByteString.h"
#include "quenda3/bars/BarColours.h"
#include "quenda3/bars/BarItems.h"
#include "quenda3/bars/CompositionBars.h"
#include "quenda3/lookup/BarLines.h"

namespace korvane {

namespace {

int LineCount(const CStringArray& bar) { return static_cast<int>(bar.size()); }

}  // namespace

void CompositionBars::PaginateSymbols(const CStringArray& items, CStringArray& lines) const {
  lookup::PackLines(items, lines, Host().ShownTraits().itemLineLimit, true);
}

int CompositionBars::ItemLineOf(const CStringArray& bar) const {
  if (ItemBarLine <= 0 || bar.empty()) return 0;
  return ItemBarLine < LineCount(bar) ? ItemBarLine : LineCount(bar) - 1;
}

void CompositionBars::RebuildSymbolBar() {
  switch (Host().ShownTraits().symbols) {
    case SymbolSource::Punctuation:
      PaginateSymbols(PunctuationSymbolList, SymbolBar);
      break;
    case SymbolSource::Maths:
      PaginateSymbols(MathSymbolList, SymbolBar);
      break;
    case SymbolSource::StockList:
      PaginateSymbols(StockQuickList, SymbolBar);
      break;
    case SymbolSource::NoBar:
      break;
  }
}

void CompositionBars::SetTypedLine(const CString& line) {
  if (TypedLine.empty()) {
    TypedLine.push_back(line);
  } else {
    TypedLine[0] = line;
  }
}

// ---------------------------------------------------------------------------
// Drawing. The shown line gets ">" while lines follow it.

namespace {

struct ItemBarLayout {
  int fontWidth;
  int scale;  // x of byte i: i * scale / divisor
  int divisor;
  int y;
  int fontHeight = 0;  // 0: the bar font's own height
};

void DrawItemLine(const CompositionBars& bars, const PageHost& m, Canvas& dc,
                  const CStringArray& lines, const ItemBarLayout& layout, int pressByte,
                  COLORREF background, COLORREF text) {
  Font font = m.BarFont(layout.fontWidth);
  if (layout.fontHeight > 0) font.height = layout.fontHeight;
  dc.SelectFont(font);
  if (lines.empty()) return;
  int shown = bars.ItemLineOf(lines);
  CString line = lines[shown];
  if (LineCount(lines) > 1 && shown != LineCount(lines) - 1) line += '>';
  if (line.empty()) return;
  dc.SetTextColor(text);
  bars.DrawBarCharacters(dc, line, layout.y, layout.scale, layout.divisor, pressByte, false,
                         background);
}

}  // namespace

void CompositionBars::PaintWordBar(Canvas& dc) const {
  DrawWordBar(bars::kWordBarColours.background, bars::kWordBarColours.text, dc,
              Lines().WordLines());
}
void CompositionBars::PaintSymbolBar(Canvas& dc) const {
  DrawSymbolBar(bars::kSymbolBarColours.background, bars::kSymbolBarColours.text, dc, SymbolBar);
}
void CompositionBars::PaintStockBar(Canvas& dc) const {
  DrawStockBar(bars::kStockBarColours.background, bars::kStockBarColours.text, dc, SymbolBar);
}

void CompositionBars::DrawWordBar(COLORREF background, COLORREF text, Canvas& dc,
                                  const CStringArray& lines) const {
  const PageHost& m = Host();
  if (!lines.empty()) m.FillTopRowBand(dc);
  ItemBarLayout layout{2 * m.FineUnitX, 2 * m.FineUnitX, 1, m.CellHeight / 128};
  DrawItemLine(*this, m, dc, lines, layout, WordBarPressByte(ItemBarPressColumn), background,
               text);
}

void CompositionBars::DrawSymbolBar(COLORREF background, COLORREF text, Canvas& dc,
                                    const CStringArray& lines) const {
  const PageHost& m = Host();
  m.FillBottomRowWhite(dc);
  ItemBarLayout layout{2 * m.FineUnitX, 2 * m.FineUnitX, 1, 5 * m.CellHeight + 5};
  DrawItemLine(*this, m, dc, lines, layout, SymbolBarPressByte(ItemBarPressColumn), background,
               text);
}

void CompositionBars::DrawStockBar(COLORREF background, COLORREF text, Canvas& dc,
                                   const CStringArray& lines) const {
  const PageHost& m = Host();
  if (!lines.empty()) m.FillRow2Band(dc);
  ItemBarLayout layout{m.FineUnitX / 2, m.FineUnitX, 2, 2 * m.CellHeight + 20};
  // Half a fine unit a byte makes narrow characters: a cell height tall they
  // would run below the window and be too thin to read, so they stand at
  // most three times as tall as they are wide, within the row.
  layout.fontHeight =
      std::max(1, std::min({m.CellHeight - 4, m.CellHeight - 20, 3 * layout.fontWidth}));
  DrawItemLine(*this, m, dc, lines, layout, StockBarPressByte(ItemBarPressColumn), background,
               text);
}

int CompositionBars::WordBarPressByte(int fineColumn) const {
  return bars::PressByte(ItemBarPressRow == 0, fineColumn, 2);
}

int CompositionBars::SymbolBarPressByte(int fineColumn) const {
  return bars::PressByte(ItemBarPressRow == 5, fineColumn, 2);
}

int CompositionBars::StockBarPressByte(int fineColumn) const {
  return bars::PressByte(ItemBarPressRow == 2, fineColumn, 0);
}

// ---------------------------------------------------------------------------
// Line flips. They start from the line the bar shows.

void CompositionBars::PreviousWordLine() {
  ItemBarLine = lookup::PreviousLineIndex(ItemLineOf(Lines().WordLines()));
}

void CompositionBars::NextWordLine() {
  const CStringArray& words = Lines().WordLines();
  ItemBarLine = lookup::NextLineIndex(ItemLineOf(words), LineCount(words));
}

// The symbol flips keep the symbol face open after the release that flipped.
void CompositionBars::PreviousSymbolLine() {
  ItemBarLine = lookup::PreviousLineIndex(ItemLineOf(SymbolBar));
  Host().SymbolFacePrev = 0;
}

void CompositionBars::NextSymbolLine() {
  ItemBarLine = lookup::NextLineIndex(ItemLineOf(SymbolBar), LineCount(SymbolBar));
  Host().SymbolFacePrev = 0;
}

// ---------------------------------------------------------------------------
// Word bar.

void CompositionBars::OnWordBarButtonDown() {
  PageHost& m = Host();
  ComposedLines& composed = Lines();
  WordBarPressed = 0;
  if (m.HitRow == 0) {
    ItemBarPressRow = 0;
    ItemBarPressColumn = m.FineColumn;
    if (composed.PressWordBar()) {
      WordBarPressed = 1;
      if (composed.WordLines().size() == 1) ItemBarLine = 0;
    }
    return;
  }
  // The Shift key keeps the words: column 0 of the page's Shift row.
  if (m.HitColumn == 0 && m.HitRow == m.ShownTraits().shiftRow) return;
  composed.DropWordBar();
  WordBarPressed = 0;
}

void CompositionBars::OnWordBarMouseMove() {
  if (Host().HitRow != 0) {
    ItemBarLine = 0;
    WordBarPressed = 0;
  }
}

CString CompositionBars::ReleaseOnItemBar(const CStringArray& bar, int pressByte, int armed,
                                          bool wholeSymbols, void (CompositionBars::*previous)(),
                                          void (CompositionBars::*next)()) {
  int direction = bars::ReleaseDirection(Host().FineColumn, ItemBarPressColumn);
  if (direction != 0) {
    (this->*(direction < 0 ? previous : next))();
    return {};
  }
  if (bar.empty()) return {};
  int line = ItemLineOf(bar);
  CString item;
  if (pressByte != -1) {
    item = wholeSymbols ? PickSymbolBarItem(pressByte, bar, line)
                        : bars::PickBarItem(pressByte, bar, line);
  }
  // A tap past the end of a line, on the drawn ">", turns the page.
  if (item.empty() && bar.size() > 1 && armed == 1) (this->*next)();
  return item;
}

void CompositionBars::OnWordBarButtonUp() {
  PageHost& m = Host();
  CString word;
  if (m.HitRow == 0) {
    word = ReleaseOnItemBar(Lines().WordLines(), WordBarPressByte(m.FineColumn),
                            WordBarPressed, false, &CompositionBars::PreviousWordLine,
                            &CompositionBars::NextWordLine);
  }
  if (!word.empty()) {
    word = bars::TrimBlanks(word);
    // A one-letter word comes from the list of its letter twice.
    if (Len(word) == 2 && SameIgnoringAsciiCase(word[0], word[1]) &&
        Left(word, 1) == m.CaptionText) {
      word = Left(word, 1);
    }
    if (m.ShiftLatch == 1) {
      m.TypeWordWithShiftLatch(" " + word);
    } else {
      m.TypeAsciiUnshifted(" " + word);
    }
    Lines().EndWordPick();
    m.CompletePhrase();
  }
  WordBarPressed = 0;
  m.EndShiftLatchAfterBarRelease();
}

// ---------------------------------------------------------------------------
// Symbol and stock bars.

CString CompositionBars::PickSymbolBarItem(int byte, const CStringArray& lines, int line) const {
  if (line < 0 || line >= LineCount(lines)) return {};
  const CString& text = lines[line];
  // A symbol that holds a blank shows as two parts; the press on either, or
  // on the blank before it, picks the whole symbol.
  for (const CString& symbol : PunctuationSymbolList) {
    if (Find(symbol, ' ') < 0) continue;
    for (int at = Find(text, symbol); at >= 0; at = Find(text, symbol, at + 1)) {
      bool startsItem = at == 0 || text[at - 1] == ' ';
      bool endsItem = at + Len(symbol) < Len(text) && text[at + Len(symbol)] == ' ';
      int first = at == 0 ? 0 : at - 1;
      if (startsItem && endsItem && first <= byte && byte < at + Len(symbol)) return symbol;
    }
  }
  return bars::PickBarItem(byte, lines, line);
}

// The symbol bar on row 5 and the stock bar on row 2 note a press on their
// row, armed when the SymbolBar has lines, and disarm when the pointer
// leaves the row.
void CompositionBars::PressSymbolRow(int row) {
  PageHost& m = Host();
  SymbolBarArmed = 0;
  if (m.HitRow != row) return;
  ItemBarPressRow = row;
  ItemBarPressColumn = m.FineColumn;
  if (!SymbolBar.empty()) SymbolBarArmed = 1;
}

void CompositionBars::MoveOverSymbolRow(int row) {
  if (Host().HitRow != row) SymbolBarArmed = 0;
}

void CompositionBars::OnSymbolBarButtonDown() { PressSymbolRow(5); }
void CompositionBars::OnSymbolBarMouseMove() { MoveOverSymbolRow(5); }

void CompositionBars::OnSymbolBarButtonUp() {
  PageHost& m = Host();
  if (m.HitRow != 5) {
    ItemBarLine = 0;
  } else {
    CString item = ReleaseOnItemBar(SymbolBar, SymbolBarPressByte(m.FineColumn), SymbolBarArmed,
                                    true, &CompositionBars::PreviousSymbolLine,
                                    &CompositionBars::NextSymbolLine);
    if (!item.empty()) {
      m.TypeText(bars::TrimBlanks(item));
      // The line composed on the standard keyboard goes once it is typed.
      if (m.StandardComposeChinese == 1 || m.StandardComposeEnglish == 1) {
        SymbolBar.clear();
        Lines().EndComposedLine();
      }
      m.EndShiftLatchAfterPick();
    }
    // Every release on the row, a pick, a flip or neither, ends a line
    // composed on the standard keyboard, also on the page its PY3 key led to.
    m.LeaveStandardCompose();
  }
  SymbolBarArmed = 0;
  m.EndShiftLatchAfterBarRelease();
}

void CompositionBars::OnStockBarButtonDown() { PressSymbolRow(2); }
void CompositionBars::OnStockBarMouseMove() { MoveOverSymbolRow(2); }

void CompositionBars::OnStockBarButtonUp() {
  PageHost& m = Host();
  if (m.HitRow == 2) {
    // A stock entry is a code, a blank and a name: the part under the press
    // is typed.
    CString item = ReleaseOnItemBar(SymbolBar, StockBarPressByte(m.FineColumn), SymbolBarArmed,
                                    false, &CompositionBars::PreviousSymbolLine,
                                    &CompositionBars::NextSymbolLine);
    if (!item.empty()) {
      m.TypeText(bars::TrimBlanks(item));
      m.EndShiftLatchAfterPick();
    }
  }
  SymbolBarArmed = 0;
  m.EndShiftLatchAfterBarRelease();
}

}  // namespace korvane
