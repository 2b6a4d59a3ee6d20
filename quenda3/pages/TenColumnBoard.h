// The ten-column board of pages PY3, 英1 and 拼1: its labels and the cells
// that float with the anchor column, shared by its painters, its stroke
// recorders and its key actions. Labels are GBK bytes, compared exactly.
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "platform/VirtualKeys.h"
#include "quenda3/frame/PageHost.h"

namespace korvane::ten_column {

// Labels with Chinese characters: GBK, written as characters in
// BoardLabels.cpp.
extern const std::string_view kChineseLanguageKey;  // "中>"
inline constexpr std::string_view kEnglishLanguageKey = "EN>";
extern const std::string_view kToChineseHint;  // "中<auto"
inline constexpr std::string_view kToEnglishHint = "EN<auto";
extern const std::string_view kStandardChineseKey;  // "标c>"
extern const std::string_view kStandardEnglishKey;  // "标e>"
inline constexpr std::string_view kSymbolFaceKey = "!@#";
inline constexpr std::string_view kLetterFaceKey = "abc";

// The columns of the board and the cell where a stroke may begin.
inline constexpr int kColumns = 10;

// The finals cells of rows 0, 1 and 5, one row of this table per cell, for
// each language of the board (BoardLabels.cpp): where the cell lies (its row
// and its offset from the anchor column), what it shows (label; upperLabel
// on row 5 while Shift or Caps Lock is on; no label: the cell is not drawn
// there), the start key of a press on it (start, shiftedStart; none: the
// press starts no finals stroke) and the code a move over it records.
struct FinalsCell {
  int row;
  int offset;
  std::string_view label;
  std::string_view upperLabel;
  std::string_view start;
  std::string_view shiftedStart;
  std::string_view code;
};
extern const std::array<FinalsCell, 21> kPinyinFinals;   // 拼1 and PY3
extern const std::array<FinalsCell, 20> kEnglishFinals;  // 英1

// The finals cell at (column, row) about the anchor column, or null.
inline const FinalsCell* FinalsCellAt(std::span<const FinalsCell> cells, int column, int row,
                                      int anchor) {
  for (const FinalsCell& cell : cells) {
    if (cell.row == row && anchor + cell.offset == column) return &cell;
  }
  return nullptr;
}

// The five-key group of rows 0 and 1 lies twice, at A - 7 + k and A + 3 + k.
inline bool OnGroupKey(FrameView& f, int k, int row) {
  int a = f.AnchorCell.column;
  return f.HitRow == row && (f.HitColumn == a - 7 + k || f.HitColumn == a + 3 + k);
}

inline bool OnCell(FrameView& f, int column, int row) { return f.PointerOn(column, row); }

// The anchor column as the board is drawn about it: clamped to 2..6.
inline int ClampedTenColumnAnchor(int column) {
  if (column <= 1) return 2;
  if (column >= 7) return 6;
  return column;
}

// The letter keys of rows 2 to 4, lower case; a blank where a row has no letter.
inline constexpr std::array<std::string_view, 3> kLetterRows = {"qwertyuiop", "asdfghjkl ",
                                                                " zxcvbnm  "};

// The letter of a cell of rows 2 to 4, or 0.
inline char LetterAt(int column, int row) {
  if (row < 2 || row > 4 || column < 0 || column >= kColumns) return 0;
  char c = kLetterRows[static_cast<size_t>(row - 2)][static_cast<size_t>(column)];
  return c == ' ' ? 0 : c;
}

// The cells a press may begin a stroke on: every key but Backspace, Shift,
// Space and Enter.
inline bool InLetterArea(int column, int row) {
  if (column < 0 || column > 9) return false;
  switch (row) {
    case 0:
    case 1:
    case 2:
    case 5:
      return true;
    case 3:
      return column <= 8;
    case 4:
      return column >= 1 && column <= 7;
    default:
      return false;
  }
}

// The shifted (first) labels of the digit keys on the symbol face, columns 0-9.
inline constexpr std::array<std::string_view, 10> kDigitSymbols = {"!", "@", "#", "$", "%",
                                                                   "^", "&", "*", "(", ")"};
inline constexpr std::array<std::string_view, 10> kDigits = {"1", "2", "3", "4", "5",
                                                             "6", "7", "8", "9", "0"};
inline constexpr std::array<std::string_view, 12> kFunctionKeys = {
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12"};

// The symbol keys of row 3, columns 0-8: shifted label, unshifted label, the
// virtual key sent.
struct SymbolKey {
  std::string_view shifted;
  std::string_view plain;
  uint16_t vk;
};
inline constexpr std::array<SymbolKey, 9> kRow3Symbols = {{
    {"~", "`", 0xC0},
    {"|", "\\", 0xDC},
    {":", ";", 0xBA},
    {"\"", "'", 0xDE},
    {"?", "/", 0xBF},
    {"{", "[", 0xDB},
    {"}", "]", 0xDD},
    {"_", "-", 0xBD},
    {"+", "=", 0xBB},
}};

// The targets of a Ctrl stroke on the symbol face: released on one, the
// stroke sends Ctrl+key; painted teal or green while a stroke may be drawn.
struct CtrlTarget {
  int column;
  int row;
  uint16_t key;
  std::string_view label;
  bool teal;
};
inline constexpr std::array<CtrlTarget, 7> kCtrlTargets = {{
    {0, 3, 'Z', "z", true},
    {1, 3, kVkShift, "Shft", false},
    {2, 3, 'X', "x", true},
    {3, 3, 'C', "c", false},
    {4, 3, 'V', "v", true},
    {0, 2, 'A', "a", false},
    {2, 4, kVkSpace, "Space", false},
}};

// The page menu about the Space key (columns 7-9, rows 3-5; the centre is
// Space itself): its labels, GBK.
struct MenuCell {
  int column;
  int row;
  std::string_view label;
  PageId page;
};
extern const std::array<MenuCell, 8> kPageMenu;  // BoardLabels.cpp

}  // namespace korvane::ten_column
