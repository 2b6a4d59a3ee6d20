// Line making shared by the candidate bar and the item bars.
#pragma once

#include <string>
#include <vector>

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

// Packs texts into bar lines: each non-empty text (every text when
// keepEmpty) followed by one blank, a line closed as soon as it reaches
// limit bytes, a text never split (a text longer than the limit gets a line
// of its own). Lines that are empty or a single blank are not kept. lines is
// emptied first.
void PackLines(const std::vector<std::string>& texts, std::vector<std::string>& lines, int limit,
               bool keepEmpty);

// Line flips from the line shown: the previous line, never below 0; the next
// line when there are several, never past the last.
int PreviousLineIndex(int shown);
int NextLineIndex(int shown, int count);

// Where a release on a bar's row lies against the press: -1 left of the
// press column, 1 right of it, 0 at it. Columns compare as unsigned numbers,
// so a missing press (-1) lies right of every column.
int ReleaseDirection(int column, int pressColumn);

// The blank-separated part of line `line` under byte position `byte`, with
// its leading blank; empty when there is none.
std::string PickBarItem(int byte, const std::vector<std::string>& lines, int line);
int ItemIndexAtByte(int byte, const std::vector<std::string>& parts);

// The byte of a bar line under a fine column, for a press on the bar's own
// row (onBarRow); -1 otherwise. A byte spans finesPerByte fine columns, or
// with finesPerByte 0 a fine column spans two bytes (the stock bar). The
// column is taken as unsigned, so that a missing press (-1) lies past every
// line.
int PressByte(bool onBarRow, int fineColumn, int finesPerByte);

// The text without blanks at either end.
std::string TrimBlanks(const std::string& text);

}  // namespace korvane::bars
