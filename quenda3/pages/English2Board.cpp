// Page 英2: the press (arming, start letter, pressed label), the recording of
// a stroke's trace and letters, the release step and the page's paint.
#include "quenda3/frame/MainFrame.h"
#include "quenda3/pages/ElevenColumnBoard.h"

namespace korvane {

void CMainFrame::StartEnglish2Stroke(unsigned, Point) {
  StrokeArmed = eleven::English2Arms(HitColumn, HitRow) ? 1 : 0;
  bool upper = ShiftLatch == 1 || CapsState == 1;
  if (const CString* start = eleven::English2StartLetter(HitColumn, HitRow, SymbolFace, upper)) {
    StartKey = *start;
    CurrentKeyLabel = start;
  }
  // The finals follow the anchor column within 2..7 on the letter face.
  if (SymbolFace == 0) ClampAnchorForElevenColumns();
}

void CMainFrame::PickEnglish2Label(unsigned, Point) {
  if (const CString* label = eleven::PressedLabelAt(HitColumn, HitRow, SymbolFace, FnLatch)) {
    PressedLabel = *label;
    CurrentKeyLabel = label;
  }
}

void CMainFrame::TrackEnglish2Stroke(unsigned, Point) {
  if (ButtonDown != 1 || StrokeArmed != 1) return;
  eleven::AppendTraceValue(StrokeTraceX, FineColumn);
  eleven::AppendTraceValue(StrokeTraceY, FineRow);
  char letter = eleven::English2LetterAt(HitColumn, HitRow, AnchorCell.column);
  StrokeCode += letter != 0 ? letter : '0';
}

void CMainFrame::ReleaseEnglish2Letter(unsigned, Point point) {
  // A release that the window ends over its frame lies off the board.
  if (point.x < 0 || point.x > 12 * CellWidth) HitColumn = OFF_GRID;
}

void CMainFrame::DrawEnglish2Page(Canvas& dc) {
  PaintEnglish2Keys(dc);
  if (SymbolFace != 0) return;
  PaintEnglish2Finals(dc);
  if (WordBarShown == 1) PaintWordBar(dc);
}

}  // namespace korvane
