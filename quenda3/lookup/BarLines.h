// The lines of the candidate, word, symbol and stock bars: what the
// composer packs for the candidate and word bars and the bars for the symbol
// and stock bars, and the turning of lines.
#pragma once

#include <string>
#include <vector>

namespace korvane::lookup {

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

}  // namespace korvane::lookup
