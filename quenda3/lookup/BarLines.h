// Line making shared by the candidate bar and the item bars.
#pragma once

#include <string>
#include <vector>

namespace korvane::bars {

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

// The text without blanks at either end.
std::string TrimBlanks(const std::string& text);

}  // namespace korvane::bars
