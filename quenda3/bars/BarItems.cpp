// What the bars share about a press on their lines: the byte under the
// press, the side of the release, the item under a byte.
#include "quenda3/bars/BarItems.h"

#include "common/ByteString.h"
#include "quenda3/stroke/TextTypes.h"

namespace korvane::bars {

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

}  // namespace korvane::bars
