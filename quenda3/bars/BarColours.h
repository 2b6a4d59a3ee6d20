// The colours of the candidate, word, symbol and stock bars.
#pragma once

#include "platform/Canvas.h"

namespace korvane::bars {

// The colours of a bar's lines.
struct BarColours {
  COLORREF background;
  COLORREF text;
};

inline constexpr BarColours kCandidateBarColours{0xFFFFFF, 0x808000};
inline constexpr BarColours kWordBarColours{0xFFFFFF, 0x808000};
inline constexpr BarColours kSymbolBarColours{0xFFFFFF, 0x808000};
inline constexpr BarColours kStockBarColours{0xFFFFFF, 0x808000};
// The background of the character under a press, on every bar.
inline constexpr COLORREF kPressHighlight = 0x800080;

}  // namespace korvane::bars
