// The word bar (row 0 of pages 英2 and 英1), the symbol bar (row 5 of pages
// 拼1, 英1, PY3 and 标) and the stock bar (row 2 of the stock keypad). They
// work as the candidate bar does, but type their items at once. The three
// share one line index, ItemBarLine; each reads it within its own lines.
#include "common/ByteString.h"
#include "quenda3/frame/MainFrame.h"
#include "quenda3/lookup/BarLines.h"

namespace korvane {

namespace {

constexpr COLORREF kBarBackground = 0xFFFFFF;
constexpr COLORREF kBarText = 0x808000;

int LineCount(const CStringArray& bar) { return static_cast<int>(bar.size()); }

bool SameLetterIgnoringCase(char a, char b) {
  auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
  return lower(a) == lower(b);
}

}  // namespace

void CMainFrame::PaginateSymbols(const CStringArray& items, CStringArray& lines) {
  int limit = 44;
  if (IsPage(8) || IsPage(9)) limit = 40;
  if (IsPage(2)) limit = 132;
  bars::PackLines(items, lines, limit, true);
}

int CMainFrame::ItemLineOf(const CStringArray& bar) const {
  if (ItemBarLine <= 0 || bar.empty()) return 0;
  return ItemBarLine < LineCount(bar) ? ItemBarLine : LineCount(bar) - 1;
}

void CMainFrame::RebuildSymbolBar() {
  if (IsPage(9)) {
    PaginateSymbols(PunctuationSymbolList, SymbolBar);
  } else if (IsPage(8)) {
    PaginateSymbols(MathSymbolList, SymbolBar);
  } else if (IsPage(2)) {
    PaginateSymbols(StockQuickList, SymbolBar);
  }
}

void CMainFrame::ShowTypedLine() { SymbolBar = TypedLine; }

// ---------------------------------------------------------------------------
// Drawing. The shown line gets ">" while lines follow it.

namespace {

struct ItemBarLayout {
  int fontWidth;
  int scale;    // x of byte i: i * scale / divisor
  int divisor;
  int y;
};

}  // namespace

void CMainFrame::PaintWordBar(Canvas& dc) { DrawWordBar(kBarBackground, kBarText, dc, WordBar); }
void CMainFrame::PaintSymbolBar(Canvas& dc) { DrawSymbolBar(kBarBackground, kBarText, dc, SymbolBar); }
void CMainFrame::PaintStockBar(Canvas& dc) { DrawStockBar(kBarBackground, kBarText, dc, SymbolBar); }

namespace {

void DrawItemLine(CMainFrame& frame, Canvas& dc, const CStringArray& lines, const ItemBarLayout& layout,
                  int pressByte, COLORREF background, COLORREF text) {
  dc.SelectFont(frame.BarFont(layout.fontWidth));
  if (lines.empty()) return;
  int shown = frame.ItemLineOf(lines);
  CString line = lines[shown];
  if (LineCount(lines) > 1 && shown != LineCount(lines) - 1) line += '>';
  if (line.empty()) return;
  dc.SetTextColor(text);
  frame.DrawBarCharacters(dc, line, layout.y, layout.scale, layout.divisor, pressByte, false, background);
}

}  // namespace

void CMainFrame::DrawWordBar(COLORREF background, COLORREF text, Canvas& dc, const CStringArray& lines) {
  if (!lines.empty()) FillTopRowBand(dc);
  ItemBarLayout layout{2 * FineUnitX, 2 * FineUnitX, 1, CellHeight / 128};
  DrawItemLine(*this, dc, lines, layout, WordBarPressByte(ItemBarPressColumn), background, text);
}

void CMainFrame::DrawSymbolBar(COLORREF background, COLORREF text, Canvas& dc, const CStringArray& lines) {
  FillBottomRowWhite(dc);
  ItemBarLayout layout{2 * FineUnitX, 2 * FineUnitX, 1, 5 * CellHeight + 5};
  DrawItemLine(*this, dc, lines, layout, SymbolBarPressByte(ItemBarPressColumn), background, text);
}

void CMainFrame::DrawStockBar(COLORREF background, COLORREF text, Canvas& dc, const CStringArray& lines) {
  if (!lines.empty()) FillRow2Band(dc);
  ItemBarLayout layout{FineUnitX / 2, FineUnitX, 2, 2 * CellHeight + 20};
  DrawItemLine(*this, dc, lines, layout, StockBarPressByte(ItemBarPressColumn), background, text);
}

int CMainFrame::WordBarPressByte(int fineColumn) {
  return ItemBarPressRow == 0 ? static_cast<int>(static_cast<unsigned>(fineColumn) / 2) : -1;
}

int CMainFrame::SymbolBarPressByte(int fineColumn) {
  return ItemBarPressRow == 5 ? static_cast<int>(static_cast<unsigned>(fineColumn) / 2) : -1;
}

int CMainFrame::StockBarPressByte(int fineColumn) {
  return ItemBarPressRow == 2 ? static_cast<int>(static_cast<unsigned>(fineColumn) * 2) : -1;
}

// ---------------------------------------------------------------------------
// Line flips. They start from the line the bar shows.

void CMainFrame::PreviousWordLine() { ItemBarLine = bars::PreviousLineIndex(ItemLineOf(WordBar)); }

void CMainFrame::NextWordLine() { ItemBarLine = bars::NextLineIndex(ItemLineOf(WordBar), LineCount(WordBar)); }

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
    if (!WordBar.empty()) {
      WordBarShown = 1;
      WordBarPressed = 1;
      if (WordBar.size() == 1) ItemBarLine = 0;
    }
    return;
  }
  // The Shift key keeps the words: column 0 of row 2 on page 7, of row 4 on page 8.
  int shiftRow = IsPage(7) ? 2 : 4;
  if (HitColumn == 0 && HitRow == shiftRow) return;
  WordBar.clear();
  WordBarShown = 0;
  WordBarPressed = 0;
}

void CMainFrame::OnWordBarMouseMove(unsigned, Point) {
  if (HitRow != 0) {
    ItemBarLine = 0;
    WordBarPressed = 0;
  }
}

void CMainFrame::OnWordBarButtonUp(unsigned, Point) {
  if (HitRow == 0) {
    int direction = bars::ReleaseDirection(FineColumn, ItemBarPressColumn);
    if (direction < 0) {
      PreviousWordLine();
    } else if (direction > 0) {
      NextWordLine();
    } else if (!WordBar.empty()) {
      int byte = WordBarPressByte(FineColumn);
      CString word = byte == -1 ? CString() : PickBarItem(byte, WordBar, ItemLineOf(WordBar));
      if (word.empty()) {
        // A tap past the end of a line, on the drawn ">", turns the page.
        if (WordBar.size() > 1 && WordBarPressed == 1) NextWordLine();
      } else {
        word = bars::TrimBlanks(word);
        // A one-letter word comes from the list of its letter twice.
        if (Len(word) == 2 && SameLetterIgnoringCase(word[0], word[1]) && Left(word, 1) == CaptionText) {
          word = Left(word, 1);
        }
        if (ShiftLatch == 1) {
          TypeWordWithShiftLatch(" " + word);
          Composition.clear();
          if (CurrentKey != kVkShift) ShiftLatch = 0;
        } else {
          TypeAsciiUnshifted(" " + word);
          Composition.clear();
        }
        WordBar.clear();
        KeyRuns.clear();
        WordBarShown = 0;
        if (ReturnToPinyin1 == 1) {
          ReturnToPinyin1 = 0;
          ReturnToLetterPage(9);
        }
      }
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
  return PickBarItem(byte, lines, line);
}

void CMainFrame::OnSymbolBarButtonDown(unsigned, Point) {
  SymbolBarArmed = 0;
  if (HitRow != 5) return;
  ItemBarPressRow = 5;
  ItemBarPressColumn = FineColumn;
  if (!SymbolBar.empty()) SymbolBarArmed = 1;
}

void CMainFrame::OnSymbolBarMouseMove(unsigned, Point) {
  if (HitRow != 5) SymbolBarArmed = 0;
}

void CMainFrame::OnSymbolBarButtonUp(unsigned, Point) {
  if (HitRow != 5) {
    ItemBarLine = 0;
  } else {
    int direction = bars::ReleaseDirection(FineColumn, ItemBarPressColumn);
    if (direction < 0) {
      PreviousSymbolLine();
    } else if (direction > 0) {
      NextSymbolLine();
    } else if (!SymbolBar.empty()) {
      int byte = SymbolBarPressByte(FineColumn);
      CString item = byte == -1 ? CString() : PickSymbolBarItem(byte, SymbolBar, ItemLineOf(SymbolBar));
      if (item.empty()) {
        if (SymbolBar.size() > 1 && SymbolBarArmed == 1) NextSymbolLine();
      } else {
        TypeText(bars::TrimBlanks(item));
        if (StandardComposeChinese == 1) {
          SetPage(9);
          StandardComposeChinese = 0;
          StandardComposeEnglish = 0;
          SymbolBar.clear();
          Composition.clear();
        }
        if (StandardComposeEnglish == 1) {
          SetPage(8);
          StandardComposeChinese = 0;
          StandardComposeEnglish = 0;
          SymbolBar.clear();
          Composition.clear();
        }
        if (ShiftLatch == 1 && CurrentKey != kVkShift) ShiftLatch = 0;
      }
    }
    // Any release on the row returns to the letter page the standard
    // keyboard was entered from; the next paint sizes the cells.
    if (StandardComposeChinese == 1) {
      SetPage(9);
      StandardComposeChinese = 0;
      StandardComposeEnglish = 0;
    }
    if (StandardComposeEnglish == 1) {
      SetPage(8);
      StandardComposeChinese = 0;
      StandardComposeEnglish = 0;
    }
  }
  SymbolBarArmed = 0;
  EndShiftLatchAfterBarRelease();
}

void CMainFrame::OnStockBarButtonDown(unsigned, Point) {
  SymbolBarArmed = 0;
  if (HitRow != 2) return;
  ItemBarPressRow = 2;
  ItemBarPressColumn = FineColumn;
  if (!SymbolBar.empty()) SymbolBarArmed = 1;
}

void CMainFrame::OnStockBarMouseMove(unsigned, Point) {
  if (HitRow != 2) SymbolBarArmed = 0;
}

void CMainFrame::OnStockBarButtonUp(unsigned, Point) {
  if (HitRow == 2) {
    int direction = bars::ReleaseDirection(FineColumn, ItemBarPressColumn);
    if (direction < 0) {
      PreviousSymbolLine();
    } else if (direction > 0) {
      NextSymbolLine();
    } else if (!SymbolBar.empty()) {
      int byte = StockBarPressByte(FineColumn);
      // A stock entry is a code, a blank and a name: the part under the
      // press is typed.
      CString item = byte == -1 ? CString() : PickBarItem(byte, SymbolBar, ItemLineOf(SymbolBar));
      if (item.empty()) {
        if (SymbolBar.size() > 1 && SymbolBarArmed == 1) NextSymbolLine();
      } else {
        TypeText(bars::TrimBlanks(item));
        if (ShiftLatch == 1 && CurrentKey != kVkShift) ShiftLatch = 0;
      }
    }
  }
  SymbolBarArmed = 0;
  EndShiftLatchAfterBarRelease();
}

}  // namespace korvane
