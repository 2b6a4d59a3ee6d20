// The press and the stroke recording of pages 拼2 and 英2: arming, the start
// value, the pressed label, and at every move with the button held one trace
// sample and one code character. Page 英2's release step and paint are here too.
#include "quenda3/frame/MainFrame.h"
#include "quenda3/pages/ElevenColumnBoard.h"

namespace korvane {

namespace {

void StartStroke(CMainFrame& f, bool arms, const CString* start) {
  f.StrokeArmed = arms ? 1 : 0;
  if (start != nullptr) {
    f.StartKey = *start;
    f.CurrentKeyLabel = start;
  }
  // The finals follow the anchor column within 2..7 on the letter face.
  if (f.SymbolFace == 0) f.ClampAnchorForElevenColumns();
}

void PickLabel(CMainFrame& f) {
  if (const CString* label =
          eleven::PressedLabelAt(f.HitColumn, f.HitRow, f.SymbolFace, f.FnLatch)) {
    f.PressedLabel = *label;
    f.CurrentKeyLabel = label;
  }
}

bool Upper(const CMainFrame& f) { return f.ShiftLatch == 1 || f.CapsState == 1; }

void TrackStroke(CMainFrame& f, char (*codeAt)(int, int, int)) {
  if (f.ButtonDown != 1 || f.StrokeArmed != 1) return;
  eleven::AppendTraceValue(f.StrokeTraceX, f.FineColumn);
  eleven::AppendTraceValue(f.StrokeTraceY, f.FineRow);
  f.StrokeCode += codeAt(f.HitColumn, f.HitRow, f.AnchorCell.column);
}

}  // namespace

void CMainFrame::StartPinyin2Stroke(unsigned, Point) {
  StartStroke(*this, eleven::Pinyin2Arms(HitColumn, HitRow),
              eleven::Pinyin2StartValue(HitColumn, HitRow, SymbolFace, Upper(*this)));
}

void CMainFrame::StartEnglish2Stroke(unsigned, Point) {
  StartStroke(*this, eleven::English2Arms(HitColumn, HitRow),
              eleven::English2StartLetter(HitColumn, HitRow, SymbolFace, Upper(*this)));
}

void CMainFrame::PickPinyin2Label(unsigned, Point) { PickLabel(*this); }
void CMainFrame::PickEnglish2Label(unsigned, Point) { PickLabel(*this); }

void CMainFrame::TrackPinyin2Stroke(unsigned, Point) { TrackStroke(*this, eleven::Pinyin2CodeAt); }
void CMainFrame::TrackEnglish2Stroke(unsigned, Point) {
  TrackStroke(*this, eleven::English2CodeAt);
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
