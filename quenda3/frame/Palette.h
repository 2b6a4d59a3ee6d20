// The colours of the main window, one name per colour (0xBBGGRR, as
// COLORREF). The frame, the pages and their painters take their colours
// from here; the bars' own colour sets live with the bars
// (quenda3/bars/BarColours.h).
#pragma once

#include "platform/Canvas.h"

namespace korvane {

inline constexpr COLORREF kWhite = 0xFFFFFF;
inline constexpr COLORREF kBlack = 0x000000;
inline constexpr COLORREF kGrey = 0xBCBCBC;       // the background and its bands
inline constexpr COLORREF kLightGrey = 0xA0A0A0;  // light keys
inline constexpr COLORREF kMidGrey = 0x808080;    // mid keys, dark labels
inline constexpr COLORREF kDimGrey = 0x646464;    // dim keys
inline constexpr COLORREF kDarkKey = 0x2E2E2E;    // the dark named keys
inline constexpr COLORREF kDarkGreenText = 0x004000;
inline constexpr COLORREF kGreen = 0x408040;  // green keys, every other pop-up key
inline constexpr COLORREF kTeal = 0x808000;   // teal keys, the other pop-up keys
inline constexpr COLORREF kFinalsGreen = 0x40FF00;
inline constexpr COLORREF kFinalsYellow = 0xFFFF00;
inline constexpr COLORREF kKeyHighlight = 0x80FF80;      // a key under the pointer
inline constexpr COLORREF kPointerHighlight = 0x800080;  // a final or pop-up under the pointer
inline constexpr COLORREF kGridLines = 0xC0FFC0;
inline constexpr COLORREF kPickedPrefix = 0x6480FF;

}  // namespace korvane
