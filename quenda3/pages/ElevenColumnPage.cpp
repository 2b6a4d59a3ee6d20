// What the two eleven-column pages share as pages: their cells, their
// hit-test and their anchor rules.
#include "quenda3/pages/ElevenColumnPage.h"

namespace korvane {

// Integer division drops the remainder: a client 1000 wide gives cells of 90 and leaves 10 pixels
// past the last column.
CellSize ElevenColumnPage::CellSizeFor(FrameView&, int clientWidth, int clientHeight) const {
  return {clientWidth / 11, clientHeight / 5};
}

void ElevenColumnPage::HitTest(FrameView& m, Point point, PageHit& hit) const {
  m.HitTestCell(hit.column, hit.row, point.x, point.y);
  m.HitTestFine(hit.fineColumn, hit.fineRow, point.x, point.y);
}

void ElevenColumnPage::AnchorOnPress(PageHost& m) {
  // Elsewhere in row 4 the press leaves the old anchor standing.
  if (m.HitRow == 2 || m.HitRow == 3 || (m.HitRow == 4 && m.HitColumn >= 2 && m.HitColumn <= 4)) {
    m.AnchorCell = {m.HitColumn, m.HitRow};
  }
  if (m.HitRow == 0 || m.HitRow == 1) m.AnchorCell.column = 4;
}

void ElevenColumnPage::AnchorOnMove(PageHost& m) {
  if (m.StrokeArmed == 1 && (m.HitRow == 2 || m.HitRow == 3)) {
    // The anchor jumps instead of following the pointer: from anchor 4, reaching column 7 sets it
    // to 7, and reaching column 1 sets it to 3.
    if (m.HitColumn - m.AnchorCell.column >= 3) m.AnchorCell.column = 7;
    if (m.AnchorCell.column - m.HitColumn >= 3) m.AnchorCell.column = 3;
    m.ClampAnchorForElevenColumns();
  }
}

}  // namespace korvane
