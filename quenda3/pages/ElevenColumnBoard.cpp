#include "quenda3/pages/ElevenColumnBoard.h"

#include <cctype>
#include <string_view>

namespace korvane::eleven {

namespace {

constexpr int kColumns = 11;

// Pressed labels of rows 0-1 per face, "" where the cell has none. The F-key
// alternatives stand beside the digit keys' labels.
const CString kLetterFaceTop[2][kColumns] = {
    {"!", "@", "", "", "", "", "", "%", "^", "&", "*"},
    {"#", "$", "", "", "", "", "", "", "(", ")", "?"},
};
const CString kLetterFaceTopFn[2][kColumns] = {
    {"F1", "F2", "", "", "", "", "", "F5", "F6", "F7", "F8"},
    {"F3", "F4", "", "", "", "", "", "", "F9", "F10", "?"},
};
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
constexpr std::string_view kEnglish2Consonants[2] = {"0qwdrtsgnmp", "zxfcbhyljkv"};

// Start values, lower and upper case, of the consonant cells.
struct LetterCase {
  CString lower;
  CString upper;
};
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

// Start values of the finals cells of rows 0-1 at their home places
// (columns 2-6 of row 0, 2-7 of row 1); "" past the end of a row.
const LetterCase kPinyin2Finals[2][6] = {
    {{"ng", "NG"}, {"o", "O"}, {"n", "N"}, {"ng", "NG"}, {kFinalUeR, kFinalUeR}, {"", ""}},
    {{"e", "E"}, {"u", "U"}, {"a", "A"}, {"i", "I"}, {"e", "E"}, {"n", "N"}},
};
const LetterCase kEnglish2Finals[2][6] = {
    {{"e", "E"}, {"r", "R"}, {"n", "N"}, {"g", "G"}, {"r", "R"}, {"", ""}},
    {{"o", "O"}, {"a", "A"}, {"e", "E"}, {"i", "I"}, {"u", "U"}, {"o", "O"}},
};

const CString* NonEmpty(const CString& s) { return s.empty() ? nullptr : &s; }

const CString* FinalOrConsonant(const LetterCase (&finals)[2][6], const ConsonantTable& consonants,
                                int column, int row, int symbolFace, bool upper) {
  const LetterCase* cell = nullptr;
  if ((row == 0 || row == 1) && symbolFace == 0 && column >= 2 && column <= 7) {
    cell = &finals[row][column - 2];
  } else if ((row == 2 && column >= 1 && column < kColumns) ||
             (row == 3 && column >= 0 && column < kColumns)) {
    cell = &consonants.cells[row - 2][column];
  }
  if (cell == nullptr) return nullptr;
  return NonEmpty(upper ? cell->upper : cell->lower);
}

// The codes that strokes record on a board: the finals rows 0, 1 and 4 from
// an offset to the anchor column on, the consonant rows 2 and 3 fixed.
struct BoardCodes {
  int firstOffset[3];
  std::string_view finals[3];
  const std::string_view (&consonants)[2];
};
const BoardCodes kPinyin2Codes{{-2, -3, -2}, {"GoNGVo", "NeuaieN", "Hiuoaie"}, kPinyin2Consonants};
const BoardCodes kEnglish2Codes{{-2, -2, -2}, {"erngr", "oaeiuo", "uiaoe"}, kEnglish2Consonants};

char CodeOnBoard(const BoardCodes& board, int column, int row, int a) {
  if (row == 2 || row == 3) {
    return (column >= 0 && column < kColumns) ? board.consonants[row - 2][column] : '0';
  }
  int finalsRow = row == 0 ? 0 : row == 1 ? 1 : row == 4 ? 2 : -1;
  if (finalsRow < 0) return '0';
  int d = column - a - board.firstOffset[finalsRow];
  std::string_view codes = board.finals[finalsRow];
  if (d < 0 || d >= static_cast<int>(codes.size())) return '0';
  return codes[d];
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
    if (fnLatch == 1 && row == 0 && column == 4) return &kF11;
    if (fnLatch == 1 && row == 0 && column == 5) return &kF12;
    return &kSymbolFaceTop[row][column];
  }
  return NonEmpty(fnLatch == 1 ? kLetterFaceTopFn[row][column] : kLetterFaceTop[row][column]);
}

const CString* Pinyin2StartValue(int column, int row, int symbolFace, bool upper) {
  return FinalOrConsonant(kPinyin2Finals, kPinyin2StartConsonants, column, row, symbolFace, upper);
}

const CString* English2StartLetter(int column, int row, int symbolFace, bool upper) {
  return FinalOrConsonant(kEnglish2Finals, kEnglish2StartConsonants, column, row, symbolFace,
                          upper);
}

char Pinyin2CodeAt(int column, int row, int a) {
  return CodeOnBoard(kPinyin2Codes, column, row, a);
}

char English2CodeAt(int column, int row, int a) {
  return CodeOnBoard(kEnglish2Codes, column, row, a);
}

bool Pinyin2Arms(int column, int row) {
  if (column < 0 || column >= kColumns) return false;
  return row == 0 || row == 1 || row == 3 || (row == 2 && column >= 1);
}

bool English2Arms(int column, int row) {
  switch (row) {
    case 0:
      return column >= 2 && column <= 6;
    case 1:
      return column >= 2 && column <= 7;
    case 2:
      return column >= 1 && column < kColumns;
    case 3:
      return column >= 0 && column < kColumns;
    default:
      return false;
  }
}

void AppendTraceValue(CString& trace, int value) {
  if (value <= 9) trace += '0';
  trace += std::to_string(value);
}

}  // namespace korvane::eleven
