// Page 拼2: the press (arming, start value, pressed label) and the recording
// of a stroke's trace and code at every move with the button held.
#include "quenda3/frame/MainFrame.h"
#include "quenda3/pages/ElevenColumnBoard.h"

namespace korvane {

void CMainFrame::StartPinyin2Stroke(unsigned, Point) {
  StrokeArmed = eleven::Pinyin2Arms(HitColumn, HitRow) ? 1 : 0;
  bool upper = ShiftLatch == 1 || CapsState == 1;
  if (const CString* start = eleven::Pinyin2StartValue(HitColumn, HitRow, SymbolFace, upper)) {
    StartKey = *start;
    CurrentKeyLabel = start;
  }
  // The finals follow the anchor column within 2..7 on the letter face.
  if (SymbolFace == 0) ClampAnchorForElevenColumns();
}

void CMainFrame::PickPinyin2Label(unsigned, Point) {
  if (const CString* label = eleven::PressedLabelAt(HitColumn, HitRow, SymbolFace, FnLatch)) {
    PressedLabel = *label;
    CurrentKeyLabel = label;
  }
}

void CMainFrame::TrackPinyin2Stroke(unsigned, Point) {
  if (ButtonDown != 1 || StrokeArmed != 1) return;
  eleven::AppendTraceValue(StrokeTraceX, FineColumn);
  eleven::AppendTraceValue(StrokeTraceY, FineRow);
  StrokeCode += eleven::Pinyin2CodeAt(HitColumn, HitRow, AnchorCell.column);
}

}  // namespace korvane
