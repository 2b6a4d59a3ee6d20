// The shape of the standard keyboard page that its keys and its painter
// share: the rows of the key table, the staggered cell bounds, and the cells
// on which a stroke from a Ctrl key ends in a Ctrl chord.
#pragma once

#include <cstdint>

#include "platform/Canvas.h"

namespace korvane::standard_keyboard {

inline constexpr int kRows = 5;
// First entry of each row in a layer of the key table, and its key count.
inline constexpr int kRowBase[kRows] = {0, 17, 34, 50, 67};
inline constexpr int kRowKeys[kRows] = {17, 17, 16, 17, 13};
inline constexpr int kLayerSize = 80;

// The index of cell (column, row) in a layer, or -1 for a cell without a
// key (outside the five rows, or right of its row's last key).
int KeyIndex(int column, int row);

// The column of row `row` under x for cell width w: the first cell whose
// bounds (left, right] hold x, cell 0 for x = 0; OFF_GRID for x < 0,
// x > 19 w, and for a row without cells (the sixth row, OFF_GRID).
int ColumnAt(int row, int x, int w);

// A release cell of a Ctrl stroke and the chord it sends. `rightSide` tells
// which Ctrl key's stroke shows it (the space bar serves both); `label` is
// what the key shows while it is a target (null: its own label); `fill` its
// colour then (0: it is not drawn as a target).
struct CtrlTarget {
  int column;
  int row;
  uint16_t key;
  bool leftSide;
  bool rightSide;
  const char* label;
  COLORREF fill;
};

// The target at cell (column, row), or null.
const CtrlTarget* CtrlTargetAt(int column, int row);

}  // namespace korvane::standard_keyboard
