// The lines of the candidate, word, symbol and stock bars: packing items into
// lines, turning lines.
#include "quenda3/lookup/BarLines.h"

#include "common/ByteString.h"

namespace korvane {

namespace lookup {

namespace {

bool IsBlankLine(const std::string& line) { return line.empty() || line == " "; }

}  // namespace

void PackLines(const std::vector<std::string>& texts, std::vector<std::string>& lines, int limit,
               bool keepEmpty) {
  lines.clear();
  std::string line;
  for (const std::string& text : texts) {
    if (text.empty() && !keepEmpty) continue;
    // The line before this text is its first `before` bytes.
    const size_t before = line.size();
    line += text;
    line += ' ';
    if (Len(line) > limit) {
      line.resize(before);
      if (!IsBlankLine(line)) lines.push_back(line);
      line.assign(text);
      line += ' ';
    } else if (Len(line) == limit && !IsBlankLine(line)) {
      lines.push_back(line);
      line.clear();
    }
  }
  if (!IsBlankLine(line)) lines.push_back(line);
}

int PreviousLineIndex(int shown) { return shown - 1 <= 0 ? 0 : shown - 1; }

int NextLineIndex(int shown, int count) {
  int line = shown;
  if (count > 1) line += 1;
  if (line >= count) line -= 1;
  return line < 0 ? 0 : line;
}

}  // namespace lookup

}  // namespace korvane
