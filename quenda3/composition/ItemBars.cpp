// The word bar (row 0 of pages 英2 and 英1), the symbol bar (row 5 of pages
// 拼1, 英1, PY3 and 标) and the stock bar (row 2 of the stock keypad). They
// work as the candidate bar does, but type their items at once. The three
// share one line index, ItemBarLine; each reads it within its own lines.
#include <algorithm>

#include "common/ByteString.h"
#include "quenda3/frame/MainFrame.h"
#include "quenda3/lookup/BarLines.h"

namespace korvane {

namespace {

int LineCount(const CStringArray& bar) { return static_cast<int>(bar.size()); }

}  // namespace

void CMainFrame::PaginateSymbols(const CStringArray& items, CStringArray& lines) const {
  bars::PackLines(items, lines, ShownTraits().itemLineLimit, true);
}

int CMainFrame::ItemLineOf(const CStringArray& bar) const {
  if (ItemBarLine <= 0 || bar.empty()) return 0;
  return ItemBarLine < LineCount(bar) ? ItemBarLine : LineCount(bar) - 1;
}

void CMainFrame::RebuildSymbolBar() {
  switch (ShownTraits().symbols) {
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

void CMainFrame::ShowTypedLine() { SymbolBar = TypedLine; }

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

}  // namespace

void CMainFrame::PaintWordBar(Canvas& dc) const {
  DrawWordBar(bars::kWordBarColours.background, bars::kWordBarColours.text, dc,
              composer_.WordLines());
}
void CMainFrame::PaintSymbolBar(Canvas& dc) const {
  DrawSymbolBar(bars::kSymbolBarColours.background, bars::kSymbolBarColours.text, dc, SymbolBar);
}
void CMainFrame::PaintStockBar(Canvas& dc) const {
  DrawStockBar(bars::kStockBarColours.background, bars::kStockBarColours.text, dc, SymbolBar);
}

namespace {

void DrawItemLine(const CMainFrame& frame, Canvas& dc, const CStringArray& lines,
                  const ItemBarLayout& layout, int pressByte, COLORREF background, COLORREF text) {
  Font font = frame.BarFont(layout.fontWidth);
  if (layout.fontHeight > 0) font.height = layout.fontHeight;
  dc.SelectFont(font);
  if (lines.empty()) return;
  int shown = frame.ItemLineOf(lines);
  CString line = lines[shown];
  if (LineCount(lines) > 1 && shown != LineCount(lines) - 1) line += '>';
  if (line.empty()) return;
  dc.SetTextColor(text);
  frame.DrawBarCharacters(dc, line, layout.y, layout.scale, layout.divisor, pressByte, false,
                          background);
}

}  // namespace

void CMainFrame::DrawWordBar(COLORREF background, COLORREF text, Canvas& dc,
                             const CStringArray& lines) const {
  if (!lines.empty()) FillTopRowBand(dc);
  ItemBarLayout layout{2 * FineUnitX, 2 * FineUnitX, 1, CellHeight / 128};
  DrawItemLine(*this, dc, lines, layout, WordBarPressByte(ItemBarPressColumn), background, text);
}

void CMainFrame::DrawSymbolBar(COLORREF background, COLORREF text, Canvas& dc,
                               const CStringArray& lines) const {
  FillBottomRowWhite(dc);
  ItemBarLayout layout{2 * FineUnitX, 2 * FineUnitX, 1, 5 * CellHeight + 5};
  DrawItemLine(*this, dc, lines, layout, SymbolBarPressByte(ItemBarPressColumn), background, text);
}

void CMainFrame::DrawStockBar(COLORREF background, COLORREF text, Canvas& dc,
                              const CStringArray& lines) const {
  if (!lines.empty()) FillRow2Band(dc);
  ItemBarLayout layout{FineUnitX / 2, FineUnitX, 2, 2 * CellHeight + 20};
  // Half a fine unit a byte makes narrow characters: a cell height tall they
  // would run below the window and be too thin to read, so they stand at
  // most three times as tall as they are wide, within the row.
  layout.fontHeight =
      std::max(1, std::min({CellHeight - 4, CellHeight - 20, 3 * layout.fontWidth}));
  DrawItemLine(*this, dc, lines, layout, StockBarPressByte(ItemBarPressColumn), background, text);
}

int CMainFrame::WordBarPressByte(int fineColumn) const {
  return bars::PressByte(ItemBarPressRow == 0, fineColumn, 2);
}

int CMainFrame::SymbolBarPressByte(int fineColumn) const {
  return bars::PressByte(ItemBarPressRow == 5, fineColumn, 2);
}

int CMainFrame::StockBarPressByte(int fineColumn) const {
  return bars::PressByte(ItemBarPressRow == 2, fineColumn, 0);
}

// ---------------------------------------------------------------------------
// Line flips. They start from the line the bar shows.

void CMainFrame::PreviousWordLine() {
  ItemBarLine = bars::PreviousLineIndex(ItemLineOf(composer_.WordLines()));
}

void CMainFrame::NextWordLine() {
  const CStringArray& words = composer_.WordLines();
  ItemBarLine = bars::NextLineIndex(ItemLineOf(words), LineCount(words));
}

// The symbol flips keep the symbol face open after the release that flipped.
void CMainFrame::PreviousSymbolLine() {
  ItemBarLine = bars::PreviousLineIndex(ItemLineOf(SymbolBar));
  SymbolFacePrev = 0;
}

void CMainFrame::NextSymbolLine() {
  ItemBarLine = bars::NextLineIndex(ItemLineOf(SymbolBar), LineCount(SymbolBar));
  SymbolFacePrev = 0;
}

// ---------------------------------------------------------------------------
// Word bar.

void CMainFrame::OnWordBarButtonDown(unsigned, Point) {
  WordBarPressed = 0;
  if (HitRow == 0) {
    ItemBarPressRow = 0;
    ItemBarPressColumn = FineColumn;
    if (composer_.HasWords()) {
      composer_.ShowWordBar(true);
      WordBarPressed = 1;
      if (composer_.WordLines().size() == 1) ItemBarLine = 0;
    }
    return;
  }
  // The Shift key keeps the words: column 0 of the page's Shift row.
  const int shiftRow = ShownTraits().wordBarShiftRow;
  if (HitColumn == 0 && HitRow == shiftRow) return;
  composer_.DropWordBar();
  WordBarPressed = 0;
}

void CMainFrame::OnWordBarMouseMove(unsigned, Point) {
  if (HitRow != 0) {
    ItemBarLine = 0;
    WordBarPressed = 0;
  }
}

CString CMainFrame::ReleaseOnItemBar(const CStringArray& bar, int pressByte, int armed,
                                     bool wholeSymbols, void (CMainFrame::*previous)(),
                                     void (CMainFrame::*next)()) {
  int direction = bars::ReleaseDirection(FineColumn, ItemBarPressColumn);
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

void CMainFrame::OnWordBarButtonUp(unsigned, Point) {
  CString word;
  if (HitRow == 0) {
    word = ReleaseOnItemBar(composer_.WordLines(), WordBarPressByte(FineColumn), WordBarPressed,
                            false, &CMainFrame::PreviousWordLine, &CMainFrame::NextWordLine);
  }
  if (!word.empty()) {
    word = bars::TrimBlanks(word);
    // A one-letter word comes from the list of its letter twice.
    if (Len(word) == 2 && SameIgnoringAsciiCase(word[0], word[1]) && Left(word, 1) == CaptionText) {
      word = Left(word, 1);
    }
    if (ShiftLatch == 1) {
      TypeWordWithShiftLatch(" " + word);
      if (CurrentKey != kVkShift) ShiftLatch = 0;
    } else {
      TypeAsciiUnshifted(" " + word);
    }
    composer_.EndWordPick();
    if (ReturnToPinyin1 == 1) {
      ReturnToPinyin1 = 0;
      ShowPage(PageId::Pinyin1, PageSwitch::Key);
    }
  }
  WordBarPressed = 0;
  EndShiftLatchAfterBarRelease();
}

// ---------------------------------------------------------------------------
// Symbol and stock bars.

CString CMainFrame::PickSymbolBarItem(int byte, const CStringArray& lines, int line) {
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

namespace {

// The symbol bar on row 5 and the stock bar on row 2 note a press on their
// row, armed when the SymbolBar has lines, and disarm when the pointer
// leaves the row.
void PressSymbolRow(CMainFrame& frame, int row) {
  frame.SymbolBarArmed = 0;
  if (frame.HitRow != row) return;
  frame.ItemBarPressRow = row;
  frame.ItemBarPressColumn = frame.FineColumn;
  if (!frame.SymbolBar.empty()) frame.SymbolBarArmed = 1;
}

void MoveOverSymbolRow(CMainFrame& frame, int row) {
  if (frame.HitRow != row) frame.SymbolBarArmed = 0;
}

}  // namespace

void CMainFrame::OnSymbolBarButtonDown(unsigned, Point) { PressSymbolRow(*this, 5); }
void CMainFrame::OnSymbolBarMouseMove(unsigned, Point) { MoveOverSymbolRow(*this, 5); }

void CMainFrame::OnSymbolBarButtonUp(unsigned, Point) {
  if (HitRow != 5) {
    ItemBarLine = 0;
  } else {
    CString item = ReleaseOnItemBar(SymbolBar, SymbolBarPressByte(FineColumn), SymbolBarArmed, true,
                                    &CMainFrame::PreviousSymbolLine, &CMainFrame::NextSymbolLine);
    if (!item.empty()) {
      TypeText(bars::TrimBlanks(item));
      if (StandardComposeChinese == 1 || StandardComposeEnglish == 1) {
        SymbolBar.clear();
        composer_.ClearText();
      }
      if (ShiftLatch == 1 && CurrentKey != kVkShift) ShiftLatch = 0;
    }
    // Any release on the row returns to the letter page the standard
    // keyboard was entered from.
    if (StandardComposeChinese == 1 || StandardComposeEnglish == 1) {
      ShowPage(StandardComposeChinese == 1 ? PageId::Pinyin1 : PageId::English1);
      StandardComposeChinese = 0;
      StandardComposeEnglish = 0;
    }
  }
  SymbolBarArmed = 0;
  EndShiftLatchAfterBarRelease();
}

void CMainFrame::OnStockBarButtonDown(unsigned, Point) { PressSymbolRow(*this, 2); }
void CMainFrame::OnStockBarMouseMove(unsigned, Point) { MoveOverSymbolRow(*this, 2); }

void CMainFrame::OnStockBarButtonUp(unsigned, Point) {
  if (HitRow == 2) {
    // A stock entry is a code, a blank and a name: the part under the press
    // is typed.
    CString item = ReleaseOnItemBar(SymbolBar, StockBarPressByte(FineColumn), SymbolBarArmed, false,
                                    &CMainFrame::PreviousSymbolLine, &CMainFrame::NextSymbolLine);
    if (!item.empty()) {
      TypeText(bars::TrimBlanks(item));
      if (ShiftLatch == 1 && CurrentKey != kVkShift) ShiftLatch = 0;
    }
  }
  SymbolBarArmed = 0;
  EndShiftLatchAfterBarRelease();
}

}  // namespace korvane
