// What the three ten-column pages share as pages: their cells, their
// hit-test and their anchor rules.
#include "quenda3/pages/TenColumnPage.h"

namespace korvane {

CellSize TenColumnPage::CellSizeFor(FrameView&, int clientWidth, int clientHeight) const {
  // Integer division drops the remainder: a client 325 pixels wide gets 32-pixel columns, with 5
  // pixels left beyond the tenth.
  return {clientWidth / 10, clientHeight / 6};
}

void TenColumnPage::HitTest(FrameView& m, Point point, PageHit& hit) const {
  m.HitTestCell(hit.column, hit.row, point.x, point.y);
  m.HitTestFine(hit.fineColumn, hit.fineRow, point.x, point.y);
}

// A press on rows 0, 1 or 5 leaves the anchor alone, so the keys placed relative to it do not
// shift under the pointer.
void TenColumnPage::AnchorOnPress(PageHost& m) {
  if (m.HitRow == 2 || m.HitRow == 3 || (m.HitRow == 4 && m.HitColumn >= 1 && m.HitColumn <= 7)) {
    m.AnchorCell = {m.HitColumn, m.HitRow};
  }
}

void TenColumnPage::AnchorOnMove(PageHost& m) {
  if (m.StrokeArmed == 1 && m.ButtonDown == 1 &&
      (m.HitRow == 2 || m.HitRow == 3 || (m.HitRow == 4 && m.HitColumn >= 1 && m.HitColumn <= 7))) {
    if (m.HitColumn - m.AnchorCell.column >= 3) m.AnchorCell.column = 6;
    // This tests the column the line above may just have set: anchor 0 with the pointer on 3
    // becomes 6, then 4.
    if (m.AnchorCell.column - m.HitColumn >= 3) m.AnchorCell.column = 4;
    m.ClampAnchorForTenColumns();
  }
}

}  // namespace korvane
