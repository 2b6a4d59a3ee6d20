// What the candidate, word, symbol and stock bars share about a press on
// their lines: the byte under the press, the side the release lies on, and
// the item under a byte.
#pragma once

#include <string>
#include <vector>

namespace korvane::bars {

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
