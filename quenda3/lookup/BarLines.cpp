// What the candidate, word, symbol and stock bars share: packing items into
// lines, drawing a line with the press highlight, the bar font, the Shift
// latch after a release, and the return to a letter page after a pick.
#include "quenda3/lookup/BarLines.h"

#include "common/ByteString.h"
#include "quenda3/frame/MainFrame.h"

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
    std::string before = line;
    line += text;
    line += ' ';
    if (Len(line) > limit) {
      if (!IsBlankLine(before)) lines.push_back(before);
      line = text + ' ';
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

}  // namespace bars

void CMainFrame::DrawBarCharacters(Canvas& dc, const CString& text, int y, int scale, int divisor,
                                   int pressByte, bool wideReach, COLORREF background) const {
  dc.SetBkOpaque(true);
  int i = 0;
  while (i < Len(text)) {
    int width = static_cast<unsigned char>(text[i]) < 0x80 ? 1 : 2;
    int reach = (width == 2 && wideReach) ? 2 : 1;
    bool pressed = i <= pressByte && pressByte <= i + reach;
    dc.SetBkColor(pressed ? bars::kPressHighlight : background);
    dc.TextOut(i * scale / divisor, y, Mid(text, i, width));
    i += width;
  }
}

Font CMainFrame::BarFont(int width) const { return Font{"Courier New", CellHeight - 4, width, 0}; }

void CMainFrame::EndShiftLatchAfterBarRelease() {
  if (ShiftLatch == 1 && CurrentKey != kVkShift && PointerMoved != 1) ShiftLatch = 0;
}

}  // namespace korvane
