// Key cells (a filled cell with one or two labels) and the bands that clear a
// strip of rows across the whole window.
#include "quenda3/frame/MainFrame.h"
#include "quenda3/frame/Palette.h"

namespace korvane {

namespace {

// Fills the cell and sets the colours in which its labels are drawn: the text
// colour on the cell's own colour.
void PrepareCell(Canvas& dc, int x, int y, int cx, int cy, COLORREF fill, COLORREF text) {
  dc.FillSolidRect(x, y, cx, cy, fill);
  dc.SetTextColor(text);
  dc.SetBkColor(fill);
}

}  // namespace

void DrawLabelLines(Canvas& dc, int x, int y, int right, int bottom, const std::string& first,
                    const std::string& second, int indent) {
  const int half = (bottom - y) / 2;
  if (!second.empty() && dc.FitsAtItsSize(first, right - x - indent, half) &&
      dc.FitsAtItsSize(second, right - x, bottom - y - half)) {
    dc.TextOutFit(x + indent, y, first, right, y + half);
    dc.TextOutFit(x, y + half, second, right, bottom);
    return;
  }
  dc.TextOutFit(x + indent, y, first, right, bottom);
}

void PageHost::DrawKeyCell(int dx, int dy, COLORREF fill, COLORREF text, int c, int r, Canvas& dc,
                           const CString& label) const {
  int x = dx + c * CellWidth;
  int y = dy + r * CellHeight;
  PrepareCell(dc, x, y, CellWidth, CellHeight, fill, text);
  dc.TextOutFit(x + 2, y, label, x + CellWidth, y + CellHeight);
}

void PageHost::DrawKeyCellTwoLines(int dx, int dy, COLORREF fill, COLORREF text, int c, int r,
                                   Canvas& dc, const CString& labels) const {
  int x = dx + c * CellWidth;
  int y = dy + r * CellHeight;
  PrepareCell(dc, x, y, CellWidth, CellHeight, fill, text);
  DrawLabelLines(dc, x + 2, y, x + CellWidth, y + CellHeight, (&labels)[0], (&labels)[1]);
}

void PageHost::DrawWideKeyCell(int dx, int dy, int extra, COLORREF fill, COLORREF text, int c,
                               int r, Canvas& dc, const CString& labels) const {
  int x = dx + c * CellWidth;
  int y = dy + r * CellHeight;
  PrepareCell(dc, x, y, CellWidth + extra, CellHeight, fill, text);
  dc.TextOutFit(x + 2, y, (&labels)[c], x + CellWidth + extra, y + CellHeight);
}

void PageHost::DrawKeyCellFromGrid(int r0, int stride, COLORREF fill, COLORREF text, int c, int r,
                                   Canvas& dc, const CString& labels) const {
  int x = c * CellWidth;
  int y = (r0 + r) * CellHeight;
  PrepareCell(dc, x, y, CellWidth, CellHeight, fill, text);
  dc.TextOutFit(x + 2, y + 2, (&labels)[c + r * stride], x + CellWidth, y + CellHeight);
}

void PageHost::DrawKeyCellPair(int r0, COLORREF fill, COLORREF text, int c, int r, Canvas& dc,
                               const CString& labels) const {
  int x = c * CellWidth;
  int y = (r0 + r) * CellHeight;
  PrepareCell(dc, x, y, CellWidth, CellHeight, fill, text);
  DrawLabelLines(dc, x, y, x + CellWidth, y + CellHeight, (&labels)[2 * c], (&labels)[2 * c + 1]);
}

void PageHost::DrawKeyCellPairShifted(int r0, COLORREF fill, COLORREF text, int c, int r,
                                      Canvas& dc, const CString& labels) const {
  int x = c * CellWidth;
  int y = (r0 + r) * CellHeight;
  PrepareCell(dc, x, y, CellWidth, CellHeight, fill, text);
  DrawLabelLines(dc, x, y, x + CellWidth, y + CellHeight, (&labels)[2 * c], (&labels)[2 * c + 1],
                 1);
}

// The bands run from x = 0 across WindowWidth; bottom edges are exclusive.
void PageHost::FillKeyAreaBand(Canvas& dc) const {
  dc.FillSolidRect(0, 0, WindowWidth, 6 * CellHeight + 6, kGrey);
}

void PageHost::FillTopRowBand(Canvas& dc) const {
  dc.FillSolidRect(0, 0, WindowWidth, CellHeight + 1, kGrey);
}

void PageHost::FillMiddleRowsBand(Canvas& dc) const {
  dc.FillSolidRect(0, CellHeight, WindowWidth, 4 * CellHeight, kGrey);
}

void PageHost::FillRow2Band(Canvas& dc) const {
  dc.FillSolidRect(0, 2 * CellHeight, WindowWidth, CellHeight, kGrey);
}

void PageHost::FillBottomRowBand(Canvas& dc) const {
  dc.FillSolidRect(0, 5 * CellHeight - 1, WindowWidth, CellHeight + 2, kGrey);
}

void PageHost::FillBottomRowBandWide(Canvas& dc) const {
  dc.FillSolidRect(0, 5 * CellHeight - 4, WindowWidth, CellHeight + 11, kGrey);
}

// Below the six rows (a client height that they do not divide), where the
// window's background shows.
void PageHost::FillBelowTheRows(Canvas& dc) const {
  dc.FillSolidRect(0, 6 * CellHeight, WindowWidth, WindowHeight - 6 * CellHeight, kGrey);
}

void PageHost::FillBottomRowWhite(Canvas& dc) const {
  dc.FillSolidRect(0, 5 * CellHeight, WindowWidth, CellHeight, kWhite);
}

}  // namespace korvane
