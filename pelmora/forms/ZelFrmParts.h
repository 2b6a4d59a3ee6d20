// What the files of the shape-code pad (ZelFrm*.cpp) share beside ZelFrm.h:
// the faces of the keys beside the grid, the test of the stroke records,
// and the ends of a candidate-pad stroke outside its cells.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pelmora/forms/PadLabel.h"

namespace korvane::pelmora::zel {

inline constexpr uint32_t kWhite = 0xFFFFFF;

// The labels that show a press of the keys beside the grid: their colour at
// rest and while the key is held.
struct HeldFace {
  const char* name;
  int index;
  uint32_t rest, held;
};
inline constexpr HeldFace kSpecialKeyFace{"Label9", 0, 0xFF00, 0xFFFF80};
inline constexpr HeldFace kBackspaceKeyFace{"Label14", -1, 0xFF0000, kPressedColour};
inline constexpr HeldFace kEscKeyFace{"Label15", -1, 0xFF00, 0xFFFF80};
inline constexpr HeldFace kHelpKeyFace{"Label16", 3, 0xE0E0E0, kHighlightColour};
inline constexpr HeldFace kWordKeyFace{"Label18", -1, kWhite, 0xC0C000};
inline constexpr HeldFace kPinyinKeyFace{"Labelpy", -1, kModeKeyColour, kPressedColour};

inline void ShowHeld(std::vector<PadLabel>& labels, const HeldFace& face, bool held) {
  if (PadLabel* l = FindLabel(labels, face.name, face.index))
    l->back = held ? face.held : face.rest;
}

// Whether the stroke records hold a start that no end has met yet: the
// press of the stroke now ending recorded it, and no reset came between.
inline bool AwaitsEnd(const std::string& startCells, const std::string& endCells) {
  return startCells.size() == endCells.size() + 2;
}

// Ends of a pad stroke outside the pad's cells.
inline constexpr int kRightOrAbove = 7;
inline constexpr int kLeftOrBelow = 8;

}  // namespace korvane::pelmora::zel
