// CompositionBars: the candidate, word, symbol and stock bars of quenda3,
// with what they keep private. The candidate and word bars draw the
// composer's lines and hand picks back to it (ComposedLines.h); the symbol
// and stock bars keep their own lines and lists. The frame makes one
// (MakeBars, MainFrame.h) over itself and its composer's lines; the pages
// reach it as a BarSet (BarSet.h).
//
// Lines of every bar are items each followed by one blank; a line is drawn
// one byte per quarter key cell (the stock bar one byte per sixteenth).
#pragma once

#include <experimental/propagate_const>

#include "quenda3/composer/ComposedLines.h"
#include "quenda3/frame/BarSet.h"
#include "quenda3/frame/PageHost.h"

namespace korvane {

// What the bars keep between events.
struct BarState {
  // Where a press on a bar's row armed it, until the release ends the
  // stroke (EndPress): the candidate bar's, and the one the word, symbol and
  // stock bars share; -1 when no press did.
  int CandidateBarPressColumn = -1;
  int CandidateBarPressRow = -1;
  int ItemBarPressColumn = -1;
  int ItemBarPressRow = -1;
  int WordBarPressed = 0;
  int ItemBarLine = 0;  // shared by the word, symbol and stock bars
  int SymbolBarArmed = 0;
  CStringArray SymbolBar;
  CStringArray TypedLine;
  CStringArray PunctuationSymbolList;
  CStringArray MathSymbolList;
  CStringArray StockQuickList;
  bool operator==(const BarState&) const = default;
};

class CompositionBars final : public BarSet, private BarState {
 public:
  // Builds the two symbol lists (SymbolLists.cpp).
  CompositionBars(PageHost& host, ComposedLines& lines);
  CompositionBars(const CompositionBars&) = delete;
  CompositionBars& operator=(const CompositionBars&) = delete;

  // ---------------------------------------------------------------------
  // BarSet.
  void RebuildSymbolBar() override;
  void ShowTypedLine() override { SymbolBar = TypedLine; }
  void SetTypedLine(const CString& line) override;
  void RewindItemLine() override { ItemBarLine = 0; }
  const CStringArray& StockList() const override { return StockQuickList; }
  void SetStockList(CStringArray entries) override { StockQuickList = std::move(entries); }
  void EndPress() override;
  void PaintCandidateBar(Canvas& dc) const override;
  void PaintWordBar(Canvas& dc) const override;
  void PaintSymbolBar(Canvas& dc) const override;
  void PaintStockBar(Canvas& dc) const override;
  void OnCandidateBarButtonDown() override;
  void OnCandidateBarMouseMove() override;
  void OnCandidateBarButtonUp() override;
  void OnWordBarButtonDown() override;
  void OnWordBarMouseMove() override;
  void OnWordBarButtonUp() override;
  void OnSymbolBarButtonDown() override;
  void OnSymbolBarMouseMove() override;
  void OnSymbolBarButtonUp() override;
  void OnStockBarButtonDown() override;
  void OnStockBarMouseMove() override;
  void OnStockBarButtonUp() override;

  // ---------------------------------------------------------------------
  // Candidate bar (CandidateBar.cpp): the composer's lines drawn and picked
  // from, after the band of the picked prefix.
  void DrawCandidateBar(COLORREF background, COLORREF text, Canvas& dc,
                        const CStringArray& lines) const;
  int CandidateBarPressByte(int fineColumn) const;
  // The picked prefix over the bar: as wide as the picks, at most the first
  // item of the bar, in units of `unit` pixels a byte.
  void DrawPickedPrefixBar(Canvas& dc, int& unit) const;
  void GetTotalItemLength(const CStringArray& items, int& length) const;
  void GetFirstItemLength(const CStringArray& items, int& length) const;

  // Word, symbol and stock bars (ItemBars.cpp). Their line limit is the
  // page's (PageTraits::itemLineLimit). ItemBarLine is shared by the three
  // bars; each reads it clamped to its own lines (ItemLineOf).
  void PaginateSymbols(const CStringArray& items, CStringArray& lines) const;
  int ItemLineOf(const CStringArray& bar) const;
  void DrawWordBar(COLORREF background, COLORREF text, Canvas& dc, const CStringArray& lines) const;
  void DrawSymbolBar(COLORREF background, COLORREF text, Canvas& dc,
                     const CStringArray& lines) const;
  void DrawStockBar(COLORREF background, COLORREF text, Canvas& dc,
                    const CStringArray& lines) const;
  int WordBarPressByte(int fineColumn) const;
  int SymbolBarPressByte(int fineColumn) const;
  int StockBarPressByte(int fineColumn) const;
  void PreviousWordLine();
  void NextWordLine();
  void PreviousSymbolLine();
  void NextSymbolLine();
  // The symbol-bar item under a byte: a symbol that holds a blank ("〈 〉")
  // is picked whole; anything else as PickBarItem finds it.
  CString PickSymbolBarItem(int byte, const CStringArray& lines, int line) const;
  // A release on an item bar's row: a drag flips lines; a tap gives the
  // item under the press byte (whole symbols when wholeSymbols), or nothing,
  // and then turns the page when the bar has several lines and the press
  // found lines (armed).
  CString ReleaseOnItemBar(const CStringArray& bar, int pressByte, int armed, bool wholeSymbols,
                           void (CompositionBars::*previous)(),
                           void (CompositionBars::*next)());

  // What the bars share (BarDrawing.cpp). DrawBarCharacters draws text one
  // character at a time, byte i at x = i * scale / divisor: a character that
  // starts at byte i goes on 0x800080 when i <= pressByte <= i + 1 (i + 2 for
  // a two-byte character when wideReach), else on background.
  void DrawBarCharacters(Canvas& dc, const CString& text, int y, int scale, int divisor,
                         int pressByte, bool wideReach, COLORREF background) const;

 private:
  friend struct BarsTestAccess;

  void PressSymbolRow(int row);
  void MoveOverSymbolRow(int row);

  // The host and the composer's lines, const in the const painters.
  PageHost& Host() { return *host_; }
  const PageHost& Host() const { return *host_; }
  ComposedLines& Lines() { return *lines_; }
  const ComposedLines& Lines() const { return *lines_; }

  std::experimental::propagate_const<PageHost*> host_;
  std::experimental::propagate_const<ComposedLines*> lines_;
};

}  // namespace korvane
