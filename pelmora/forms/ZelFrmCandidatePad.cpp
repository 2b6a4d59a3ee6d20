// The shape-code pad's candidate pad: its cells, the pick slots of its
// strokes, and the digits it types while no composition is pending.
#include "pelmora/forms/ZelFrm.h"

#include <algorithm>

#include "pelmora/forms/ZelFrmParts.h"

namespace korvane::pelmora {

using namespace zel;

// --- the candidate pad ----------------------------------------------------------

int PadCellAt(double x, double y) {
  // Cells run down the left column (1 to 3), then down the right (4 to 6), each 600 by 405. Cell 5
  // spans x 600 to 1200 and y 405 to 810, so (610, 415) lies in it.
  for (int cell = 1; cell <= 6; ++cell) {
    double x1 = 600.0 * ((cell - 1) / 3), y1 = 405.0 * ((cell - 1) % 3);
    if (x1 < x && x < x1 + 600 && y1 < y && y < y1 + 405) return cell;
  }
  return 0;
}

int PickSlotIndex(int start, int end) {
  if (start < 1 || start > 6) return -1;
  // Slots 36 to 41 are strokes out right or above, 42 to 47 those out left or below, and 0 to 35
  // those that end in a cell.
  if (end == kRightOrAbove) return 35 + start;
  if (end == kLeftOrBelow) return 41 + start;
  if (end < 1 || end > 6) return -1;
  // Each end cell owns six slots: the tap first, then the other five starts in order. A start
  // beyond the end moves down by one to close the gap: 5 to 2 gives 6 * 1 + 4 = 10.
  int k = start == end ? 0 : start < end ? start : start - 1;
  return 6 * (end - 1) + k;
}

void ZelFrm::Label13MouseDown(int button, double x, double y) {
  ResetKeyColours();
  if (button != kLeftButton) {
    // Another button acts as a left press in cell 1, or in cell 2 when the first hint is empty.
    Label13MouseDown(1, 10, HintStrings[0].empty() ? 415 : 10);
    return;
  }
  Dragging = true;
  // Half the press point is added so that SlideMove, which subtracts half the current point,
  // starts at the origin without a jump.
  AnchorX = x / 2 + OriginLeft;
  AnchorY = y / 2 + OriginTop;
  if (int cell = PadCellAt(x, y)) PadStartCell = "+" + std::to_string(cell);
}

void ZelFrm::Label13MouseUp(int button, double x, double y) {
  if (button == kLeftButton) {
    Dragging = false;
    // x and y were measured before this move, so the end cell below still fits the stroke.
    Guarded("moving the pad back", [&] { window_.MoveTo(OriginLeft, OriginTop); });
    Guarded("the pad stroke", [&] {
      int end = PadCellAt(x, y);
      if (!end) {
        // Right or above is tested first, so a release beyond the top left corner counts as above.
        // A point on a line between cells stays 0.
        if (x > 1200 || y < 0)
          end = kRightOrAbove;
        else if (x < 0 || y > 1215)
          end = kLeftOrBelow;
      }
      int start = PadStartCell.size() == 2 && PadStartCell[0] == '+' && PadStartCell[1] >= '1' &&
                          PadStartCell[1] <= '6'
                      ? PadStartCell[1] - '0'
                      : 0;
      // This leaves only the lambda; the reset and repaint at the end of the method still run.
      if (!start || !end) return;
      // With no composition, the number pad's digits go straight into the
      // edit pad.
      struct Digit {
        int start, end;
        const char* digit;
      };
      static constexpr Digit kDigits[] = {
          {2, 2, "4"},
          {3, 3, "1"},
          {6, 6, "7"},
          {2, kRightOrAbove, "5"},
          {3, kRightOrAbove, "2"},
          {6, kRightOrAbove, "8"},
          {2, kLeftOrBelow, "6"},
          {3, kLeftOrBelow, "3"},
          {6, kLeftOrBelow, "9"},
      };
      if (CompositionCode.empty())
        for (const Digit& d : kDigits)
          if (d.start == start && d.end == end) {
            window_.ReplaceSelection(d.digit);
            return;
          }
      // This stroke is caught before the slot lookup, so slot 46 is not used from here.
      if (start == 5 && end == kLeftOrBelow) {
        SendKeystrokes("^ ");
        return;
      }
      int slot = PickSlotIndex(start, end);
      if (slot >= 0) SendPickKeys(PickSlot[static_cast<size_t>(slot)]);
    });
  } else if (CompositionCode.empty()) {
    // SendPickKeys takes a non-const reference and so needs a named string.
    std::string two = "+2";
    SendPickKeys(two);
  } else {
    auto set = [&](int n) { return !HintStrings[static_cast<size_t>(n - 1)].empty(); };
    bool none = std::all_of(HintStrings.begin(), HintStrings.end(),
                            [](const std::string& h) { return h.empty(); });
    // The release points lie in cells 4, 5, 6, 3 and 2, in that order of preference. With hints 1
    // and 4 set, the stroke runs from cell 1 to cell 4, slot 19.
    if (set(4))
      Label13MouseUp(1, 610, 10);
    else if (set(5))
      Label13MouseUp(1, 610, 415);
    else if (set(6))
      Label13MouseUp(1, 610, 820);
    else if (set(1) && set(3))
      Label13MouseUp(1, 10, 820);
    else if (set(1) && set(2))
      Label13MouseUp(1, 10, 415);
    else if (none) {
      std::string two = "+2";
      SendPickKeys(two);
    }
  }
  ResetComposition();
  window_.Repaint();
}

}  // namespace korvane::pelmora
