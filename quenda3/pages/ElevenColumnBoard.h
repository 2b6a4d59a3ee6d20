// The eleven-column board of pages 拼2 and 英2: 11 columns by 5 rows of key
// cells. What a cell is, as plain lookups over (column, row) and the anchor
// column: the label a press on it stores, the letter a stroke starting on it
// stores, the code a stroke passing it records, and the stroke-trace format.
// The painters, the stroke handlers and the key actions all read these.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

namespace korvane::eleven {

using CString = std::string;  // GBK bytes

// The board's columns.
inline constexpr int kColumns = 11;

// Labels compared and drawn on the board: GBK, written as characters in
// BoardLabels.cpp.
extern const char* const kArrowUp;     // ↑
extern const char* const kArrowDown;   // ↓
extern const char* const kArrowLeft;   // ←
extern const char* const kArrowRight;  // →
extern const char* const kFinalUeR;    // uür

// The finals cells of a board, one row per cell: the row (0, 1 or 4) and the
// offset from the anchor column where it lies, the label drawn on it, the
// code a stroke records over it, and its shade. While no letter stroke is
// held, the cells of rows 0-1 rest about the home anchor column within
// columns 2-6 (row 0) and 2-7 (row 1): the labels drawn there, and the start
// values of a press there.
enum class FinalsShade { Yellow, Green, Star };
struct FinalsCell {
  int offset;
  int row;
  std::string_view label;
  char code;
  FinalsShade shade;
};
extern const std::array<FinalsCell, 20> kPinyin2Finals;   // BoardLabels.cpp
extern const std::array<FinalsCell, 16> kEnglish2Finals;  // BoardLabels.cpp
inline constexpr int kHomeAnchor = 4;

// The finals cell resting at (column, row), or null.
const FinalsCell* RestingFinalsCellAt(std::span<const FinalsCell> cells, int column, int row);
// A finals label as drawn and as a press starts with it: upper case when
// upper (uür never changes).
CString FinalsLabel(const FinalsCell& cell, bool upper);

// The label that a press on the cell stores (the upper element of a label
// pair; an F-key label in place of a digit key's while fnLatch is 1), or
// null when the cell has no key label: the letter and finals cells have none.
// The string lives for the whole run.
const CString* PressedLabelAt(int column, int row, int symbolFace, int fnLatch);

// Page 拼2: the start value of a press cell (the letter face's finals of
// rows 0-1 at their home places, and on both faces the consonants of rows 2-3),
// upper case when upper (uür never changes), or null when it has none.
const CString* Pinyin2StartValue(int column, int row, int symbolFace, bool upper);
// Page 拼2: the code a stroke records over the cell with anchor column a:
// a consonant, a final letter, 'G' (ng), 'N' (n), 'V' (uür), 'H', or '0'.
char Pinyin2CodeAt(int column, int row, int a);

// Page 英2: the letter of the cell under the letter map with anchor column a,
// or '0' when it has none.
char English2CodeAt(int column, int row, int a);
// Page 英2: the start letter of a press cell (finals of rows 0-1 on the letter
// face only, at the home anchor column 4), upper case when upper; null when
// the cell has none.
const CString* English2StartLetter(int column, int row, int symbolFace, bool upper);

// Page 拼2 arms a recorded stroke on rows 0, 1 and 3 and on row 2 right of
// Shift; page 英2 only on its letter cells.
bool Pinyin2Arms(int column, int row);
bool English2Arms(int column, int row);

// Appends one stroke-trace value: "0" before a value of 9 or less, so that
// 0 to 99 take two characters (100 and more, and -1, take three).
void AppendTraceValue(CString& trace, int value);

}  // namespace korvane::eleven
