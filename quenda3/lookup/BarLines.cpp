// What the candidate, word, symbol and stock bars share: packing items into
// lines, turning lines, the byte under a press and the item under a byte.
#include "quenda3/lookup/BarLines.h"

#include "common/ByteString.h"
#include "quenda3/stroke/TextTypes.h"

namespace korvane {

namespace bars {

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

int ReleaseDirection(int column, int pressColumn) {
  unsigned c = static_cast<unsigned>(column);
  unsigned p = static_cast<unsigned>(pressColumn);
  return c < p ? -1 : (c > p ? 1 : 0);
}

int PressByte(bool onBarRow, int fineColumn, int finesPerByte) {
  if (!onBarRow) return -1;
  const unsigned column = static_cast<unsigned>(fineColumn);
  return static_cast<int>(finesPerByte == 0 ? column * 2
                                            : column / static_cast<unsigned>(finesPerByte));
}

std::string TrimBlanks(const std::string& text) {
  size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  size_t last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

CString PickBarItem(int byte, const CStringArray& lines, int line) {
  if (line < 0 || line >= static_cast<int>(lines.size())) return {};
  const CString& text = lines[line];
  if (text == ">") return {};
  // The first part runs to the first blank; every further part from a blank
  // to the next one. What follows the last blank is no part.
  CStringArray parts;
  int start = 0;
  for (int blank = Find(text, ' '); blank >= 0; blank = Find(text, ' ', blank + 1)) {
    parts.push_back(Mid(text, start, blank - start));
    start = blank;
  }
  int index = ItemIndexAtByte(byte, parts);
  return index < 0 ? CString() : parts[index];
}

int ItemIndexAtByte(int byte, const CStringArray& parts) {
  int end = 0;
  for (int j = 0; j < static_cast<int>(parts.size()); ++j) {
    int start = end;
    end += Len(parts[j]);
    if (start <= byte && byte < end) return j;
  }
  return -1;
}

}  // namespace bars

}  // namespace korvane
