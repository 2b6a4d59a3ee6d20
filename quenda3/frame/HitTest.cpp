// Client points to key cells and to fine positions (eighths of a cell).
#include "quenda3/frame/MainFrame.h"

namespace korvane {

int FineUnitOf(int cell) {
  int unit = cell >> 3;
  return unit == 0 ? 1 : unit;
}

// A border pixel belongs to the lower position; the first pixel of an axis
// (v = 0) lies in position 0.
int PageHost::AxisPosition(int v, int unit, int count) {
  if (v < 0) return OFF_GRID;
  if (v == 0) return 0;
  if (unit <= 0 || static_cast<long long>(v) > static_cast<long long>(count) * unit)
    return OFF_GRID;
  return (v - 1) / unit;
}

void PageHost::UpdateFineUnits() {
  FineUnitY = FineUnitOf(CellHeight);
  FineUnitX = FineUnitOf(CellWidth);
}

void PageHost::HitTestCell(int& column, int& row, int x, int y) const {
  row = AxisPosition(y, CellHeight, 7);
  column = AxisPosition(x, CellWidth, 12);
}

void PageHost::HitTestFine(int& column, int& row, int x, int y) const {
  row = AxisPosition(y, FineUnitOf(CellHeight), 441);
  column = AxisPosition(x, FineUnitOf(CellWidth), 881);
}

void PageHost::HitTestFineColumn(int& column, int&, int x, int) const {
  column = AxisPosition(x, FineUnitOf(CellWidth), 2641);
}

}  // namespace korvane
