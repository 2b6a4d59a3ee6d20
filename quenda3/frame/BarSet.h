// The bars as the pages and the frame see them: the candidate bar and the
// word bar of the composition on row 0, the symbol bar on row 5 (or the line
// typed on the standard keyboard) and the stock bar on row 2. What the bars
// keep (the symbol bar's lines and lists, the stock list, the shared item-bar
// line, where a press on a bar armed it) is private to the one implementation
// (quenda3/bars), which the frame holds and hands to the pages through
// PageHost::Bars.
//
// The bars act on the page host they were made for: the press handlers read
// the pointer's hit and may type, change the composition and tell the host a
// pick completed the phrase (the page shown says where it goes next) or that
// a release on the symbol bar's row ended a line composed on the standard
// keyboard (PageHost::LeaveStandardCompose); the painters only read, and
// are const, so that a page's const paint can call nothing else.
#pragma once

#include "platform/Canvas.h"
#include "quenda3/stroke/TextTypes.h"

namespace korvane {

class BarSet {
 public:
  virtual ~BarSet() = default;

  // ---------------------------------------------------------------------
  // The symbol bar's lines: the page shown's list, paginated at its line
  // limit; or the line typed on the standard keyboard, which SetTypedLine
  // replaces.
  virtual void RebuildSymbolBar() = 0;
  virtual void ShowTypedLine() = 0;
  virtual void SetTypedLine(const CString& line) = 0;
  // The word, symbol and stock bars start again at their first line.
  virtual void RewindItemLine() = 0;
  // The stock list the stock bar pages through (start-up reads it).
  virtual const CStringArray& StockList() const = 0;
  virtual void SetStockList(CStringArray entries) = 0;
  // The release ended the stroke: what a press on a bar armed goes.
  virtual void EndPress() = 0;

  // ---------------------------------------------------------------------
  // Painting, after the page's keys.
  virtual void PaintCandidateBar(Canvas& dc) const = 0;
  virtual void PaintWordBar(Canvas& dc) const = 0;
  virtual void PaintSymbolBar(Canvas& dc) const = 0;
  virtual void PaintStockBar(Canvas& dc) const = 0;

  // ---------------------------------------------------------------------
  // Pointer events, after the frame has tracked the pointer and the page
  // has seen the event (HitColumn, HitRow and FineColumn are this event's).
  virtual void OnCandidateBarButtonDown() = 0;
  virtual void OnCandidateBarMouseMove() = 0;
  virtual void OnCandidateBarButtonUp() = 0;
  virtual void OnWordBarButtonDown() = 0;
  virtual void OnWordBarMouseMove() = 0;
  virtual void OnWordBarButtonUp() = 0;
  virtual void OnSymbolBarButtonDown() = 0;
  virtual void OnSymbolBarMouseMove() = 0;
  virtual void OnSymbolBarButtonUp() = 0;
  virtual void OnStockBarButtonDown() = 0;
  virtual void OnStockBarMouseMove() = 0;
  virtual void OnStockBarButtonUp() = 0;
};

}  // namespace korvane
