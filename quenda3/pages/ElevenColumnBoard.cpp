/*
 * Answers what a cell of the board means from constant tables, separately for a press and for a
 * passing stroke. Press lookups use fixed positions and return pointers into tables that live for
 * the whole run, with null for a cell that has nothing to give. Stroke lookups shift the finals
 * with the caller's anchor column and return '0' for no code. Both kinds read the same finals and
 * consonant rows, so a change to a row moves the start values and the stroke codes together.
 */
#include "quenda3/pages/ElevenColumnBoard.h"

#include <cctype>
#include <string_view>
#include <utility>

#include "common/ByteString.h"

namespace korvane::eleven {

namespace {

// Pressed labels of rows 0-1 per face, "" where the cell has none. The F-key
// alternatives stand beside the digit keys' labels.
const CString kLetterFaceTop[2][kColumns] = {
    {"!", "@", "", "", "", "", "", "%", "^", "&", "*"},
    {"#", "$", "", "", "", "", "", "", "(", ")", "?"},
};
// Each F label must equal the fnLabel that kKeyRows in ElevenColumnKeys.cpp holds for the same
// cell, or the release finds no key. The question mark has no F key and stays.
const CString kLetterFaceTopFn[2][kColumns] = {
    {"F1", "F2", "", "", "", "", "", "F5", "F6", "F7", "F8"},
    {"F3", "F4", "", "", "", "", "", "", "F9", "F10", "?"},
};
// No entry is empty, which is why PressedLabelAt returns these without the NonEmpty step.
const CString kSymbolFaceTop[2][kColumns] = {
    {"Esc", "Caps", "~", "|", "_", "+", "Home", kArrowUp, kArrowDown, "Del", "PgUp"},
    {"Tab", "Alt", ":", "\"", "{", "}", "End", kArrowLeft, kArrowRight, "PrtS", "PgDn"},
};
const CString kF11 = "F11";
const CString kF12 = "F12";
// Row 4, columns 0-10 (the face key in column 0 is chosen by the face).
const CString kBottomRow[kColumns] = {"!@#",   "Ctrl", "Space", "Space", "Space",    "Enter",
                                      "Enter", "<",    ">",     "Zoom",  "Backspace"};
const CString kSymbolFaceKey = "abc";
const CString kShift = "Shift";

// Consonants of rows 2 and 3; the two pages differ in (6,2) and (6,3).
constexpr std::string_view kPinyin2Consonants[2] = {"0qwdrtygnmp", "zxfcbhsljkv"};
// Each string needs all eleven characters, since the readers index it by column without a length
// check. The leading 0 fills the place of Shift and doubles as the no-code value.
constexpr std::string_view kEnglish2Consonants[2] = {"0qwdrtsgnmp", "zxfcbhyljkv"};

// Start values, lower and upper case, of the consonant cells.
struct LetterCase {
  CString lower;
  CString upper;
};
// The cast to unsigned char is needed because toupper is undefined for negative char values other
// than EOF.
LetterCase MakeLetter(char c) {
  return {CString(1, c),
          CString(1, static_cast<char>(std::toupper(static_cast<unsigned char>(c))))};
}
struct ConsonantTable {
  LetterCase cells[2][kColumns];
  explicit ConsonantTable(const std::string_view (&rows)[2]) {
    for (int r = 0; r < 2; ++r)
      for (int c = 0; c < kColumns; ++c) cells[r][c] = MakeLetter(rows[r][c]);
  }
};
const ConsonantTable kPinyin2StartConsonants(kPinyin2Consonants);
const ConsonantTable kEnglish2StartConsonants(kEnglish2Consonants);

// Where the finals cells of rows 0-1 rest: columns 2-6 of row 0, 2-7 of row 1.
bool RestingPlace(int column, int row) {
  // The bounds keep resting finals off the digit keys. At anchor 4 the pinyin cell with offset -3
  // in row 1 would land on column 1, the $ key, and offset 3 in row 0 on column 7, the % key.
  return column >= 2 && ((row == 0 && column <= 6) || (row == 1 && column <= 7));
}

// The start values of the resting finals cells, lower and upper case; ""
// where none rests.
struct RestingStarts {
  LetterCase cells[2][kColumns];
  explicit RestingStarts(std::span<const FinalsCell> finals) {
    for (int r = 0; r < 2; ++r) {
      for (int c = 0; c < kColumns; ++c) {
        if (const FinalsCell* cell = RestingFinalsCellAt(finals, c, r))
          cells[r][c] = {FinalsLabel(*cell, false), FinalsLabel(*cell, true)};
      }
    }
  }
};

// Returns the address of its argument, so pass only strings that outlive the caller's use, never a
// temporary.
const CString* NonEmpty(const CString& s) { return s.empty() ? nullptr : &s; }

// Finals answer only on the letter face, consonants on both. Row 2 starts at column 1, so the
// filler 0 under Shift is never given out as a start value.
const CString* FinalOrConsonant(const RestingStarts& finals, const ConsonantTable& consonants,
                                int column, int row, int symbolFace, bool upper) {
  const LetterCase* cell = nullptr;
  if ((row == 0 || row == 1) && symbolFace == 0 && column >= 0 && column < kColumns) {
    cell = &finals.cells[row][column];
  } else if ((row == 2 && column >= 1 && column < kColumns) ||
             (row == 3 && column >= 0 && column < kColumns)) {
    cell = &consonants.cells[row - 2][column];
  }
  if (cell == nullptr) return nullptr;
  return NonEmpty(upper ? cell->upper : cell->lower);
}

// The code a stroke records over a cell: the finals of rows 0, 1 and 4 about
// the anchor column, the consonants of rows 2 and 3 where they stand.
char CodeOnBoard(std::span<const FinalsCell> finals, const std::string_view (&consonants)[2],
                 int column, int row, int a) {
  if (row == 2 || row == 3) {
    return (column >= 0 && column < kColumns) ? consonants[row - 2][column] : '0';
  }
  // With anchor 5, column 3 of row 0 matches offset -2, which is G on the pinyin board; with
  // anchor 4 the same column matches offset -1 and gives o.
  for (const FinalsCell& cell : finals) {
    if (cell.row == row && a + cell.offset == column) return cell.code;
  }
  return '0';
}

}  // namespace

const CString* PressedLabelAt(int column, int row, int symbolFace, int fnLatch) {
  if (column < 0 || column >= kColumns) return nullptr;
  if (row == 4) {
    if (column == 0 && symbolFace == 1) return &kSymbolFaceKey;
    return &kBottomRow[column];
  }
  if (row == 2 && column == 0) return &kShift;
  if (row != 0 && row != 1) return nullptr;
  if (symbolFace == 1) {
    // Under Fn the _ and + cells of the symbol face give F11 and F12, as the digit keys of the
    // letter face end at F10.
    if (fnLatch == 1 && row == 0 && column == 4) return &kF11;
    if (fnLatch == 1 && row == 0 && column == 5) return &kF12;
    return &kSymbolFaceTop[row][column];
  }
  return NonEmpty(fnLatch == 1 ? kLetterFaceTopFn[row][column] : kLetterFaceTop[row][column]);
}

const FinalsCell* RestingFinalsCellAt(std::span<const FinalsCell> cells, int column, int row) {
  // Tested before the search, because a cell's offset can match a column where it is not allowed
  // to rest.
  if (!RestingPlace(column, row)) return nullptr;
  for (const FinalsCell& cell : cells) {
    if (cell.row == row && kHomeAnchor + cell.offset == column) return &cell;
  }
  return nullptr;
}

CString FinalsLabel(const FinalsCell& cell, bool upper) {
  CString label(cell.label);
  // Compares the text, not the pointer. Upper-casing uür would also break the test against
  // kFinalUeR in OnPinyin2ButtonUp.
  return upper && cell.label != kFinalUeR ? MakeUpper(std::move(label)) : label;
}

const CString* Pinyin2StartValue(int column, int row, int symbolFace, bool upper) {
  // Built once on the first call and kept, so the returned pointers stay valid.
  static const RestingStarts finals(kPinyin2Finals);
  return FinalOrConsonant(finals, kPinyin2StartConsonants, column, row, symbolFace, upper);
}

const CString* English2StartLetter(int column, int row, int symbolFace, bool upper) {
  static const RestingStarts finals(kEnglish2Finals);
  return FinalOrConsonant(finals, kEnglish2StartConsonants, column, row, symbolFace, upper);
}

char Pinyin2CodeAt(int column, int row, int a) {
  return CodeOnBoard(kPinyin2Finals, kPinyin2Consonants, column, row, a);
}

char English2CodeAt(int column, int row, int a) {
  return CodeOnBoard(kEnglish2Finals, kEnglish2Consonants, column, row, a);
}

// Arms the digit key cells of rows 0 and 1 as well, unlike English2Arms, which asks for a resting
// final there.
bool Pinyin2Arms(int column, int row) {
  if (column < 0 || column >= kColumns) return false;
  return row == 0 || row == 1 || row == 3 || (row == 2 && column >= 1);
}

bool English2Arms(int column, int row) {
  switch (row) {
    case 0:
    case 1:
      return RestingFinalsCellAt(kEnglish2Finals, column, row) != nullptr;
    case 2:
      return column >= 1 && column < kColumns;
    case 3:
      return column >= 0 && column < kColumns;
    default:
      return false;
  }
}

void AppendTraceValue(CString& trace, int value) {
  // 7 becomes 07, while -1 becomes 0-1 because the test has no lower bound.
  if (value <= 9) trace += '0';
  trace += std::to_string(value);
}

}  // namespace korvane::eleven
