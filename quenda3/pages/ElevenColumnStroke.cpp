// The press and the stroke recording of pages 拼2 and 英2: arming, the start
// value, the pressed label, and at every move with the button held one trace
// sample and one code character. Page 英2's release step and paint are here too.
#include "quenda3/frame/PageHost.h"
#include "quenda3/pages/ElevenColumnBoard.h"
#include "quenda3/pages/ElevenColumnPage.h"
#include "quenda3/pages/TenColumnPage.h"

namespace korvane {

namespace {

void StartStroke(PageHost& f, bool arms, const CString* start) {
  f.StrokeArmed = arms ? 1 : 0;
  if (start != nullptr) {
    f.StartKey = *start;
    f.CurrentKeyLabel = start;
  }
  // The finals follow the anchor column within 2..7 on the letter face.
  if (f.SymbolFace == 0) f.ClampAnchorForElevenColumns();
}

void PickLabel(PageHost& f) {
  if (const CString* label =
          eleven::PressedLabelAt(f.HitColumn, f.HitRow, f.SymbolFace, f.FnLatch)) {
    f.PressedLabel = *label;
    f.CurrentKeyLabel = label;
  }
}

bool Upper(FrameView& f) { return f.ShiftLatch == 1 || f.CapsState == 1; }

void TrackStroke(PageHost& f, char (*codeAt)(int, int, int)) {
  if (f.ButtonDown != 1 || f.StrokeArmed != 1) return;
  eleven::AppendTraceValue(f.StrokeTraceX, f.FineColumn);
  eleven::AppendTraceValue(f.StrokeTraceY, f.FineRow);
  f.StrokeCode += codeAt(f.HitColumn, f.HitRow, f.AnchorCell.column);
}

}  // namespace

void ElevenColumnPage::StartPinyin2Stroke(PageHost& m, unsigned, Point) {
  StartStroke(m, eleven::Pinyin2Arms(m.HitColumn, m.HitRow),
              eleven::Pinyin2StartValue(m.HitColumn, m.HitRow, m.SymbolFace, Upper(m)));
}

void ElevenColumnPage::StartEnglish2Stroke(PageHost& m, unsigned, Point) {
  StartStroke(m, eleven::English2Arms(m.HitColumn, m.HitRow),
              eleven::English2StartLetter(m.HitColumn, m.HitRow, m.SymbolFace, Upper(m)));
}

void ElevenColumnPage::PickPinyin2Label(PageHost& m, unsigned, Point) { PickLabel(m); }
void ElevenColumnPage::PickEnglish2Label(PageHost& m, unsigned, Point) { PickLabel(m); }

void ElevenColumnPage::TrackPinyin2Stroke(PageHost& m, unsigned, Point) {
  TrackStroke(m, eleven::Pinyin2CodeAt);
}
void ElevenColumnPage::TrackEnglish2Stroke(PageHost& m, unsigned, Point) {
  TrackStroke(m, eleven::English2CodeAt);
}

void ElevenColumnPage::ReleasePinyinLetter(PageHost& m, unsigned, Point point) {
  letter_board::ReleasePinyinLetter(m, point);
}

void ElevenColumnPage::ReleaseEnglish2Letter(PageHost& m, unsigned, Point point) {
  // A release that the window ends over its frame lies off the board.
  if (point.x < 0 || point.x > 12 * m.CellWidth) m.HitColumn = OFF_GRID;
}

void ElevenColumnPage::DrawEnglish2Page(FrameView& m, Canvas& dc) const {
  PaintEnglish2Keys(m, dc);
  if (m.SymbolFace != 0) return;
  PaintEnglish2Finals(m, dc);
  if (m.Composing().WordBarShown()) m.Bars().PaintWordBar(dc);
}

}  // namespace korvane
