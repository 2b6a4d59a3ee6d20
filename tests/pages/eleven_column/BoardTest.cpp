// The cells of the eleven-column board: pressed labels per face, start
// values, stroke codes per anchor column, arming and the trace format.
#include <gtest/gtest.h>

#include <string>

#include "quenda3/pages/ElevenColumnBoard.h"

namespace korvane::eleven {
namespace {

// A null pointer becomes "(none)", so a table row can expect the absence of a value and a mismatch
// still prints as text.
std::string Or(const CString* s) { return s == nullptr ? "(none)" : *s; }

// symbolFace is 0 for the letter face and 1 for the symbol face; fnLatch is 1 while Fn is on.
struct LabelCase {
  int column, row, symbolFace, fnLatch;
  const char* label;
};

TEST(ElevenColumnBoardTest, PressedLabelsPerFaceAndFn) {
  // Fn changes only the cells that have an F-key: cell 0,0 goes from "!" to "F1", while "?" at
  // 10,1 reads the same either way. The rows with -11 and 11 pin down that a position outside the
  // grid gives null.
  const LabelCase cases[] = {
      // Both faces: Shift and row 4.
      {0, 2, 0, 0, "Shift"},
      {0, 2, 1, 1, "Shift"},
      {0, 4, 0, 0, "!@#"},
      {0, 4, 1, 0, "abc"},
      {1, 4, 0, 0, "Ctrl"},
      {2, 4, 0, 0, "Space"},
      {4, 4, 1, 0, "Space"},
      {5, 4, 0, 0, "Enter"},
      {6, 4, 0, 0, "Enter"},
      {7, 4, 0, 0, "<"},
      {8, 4, 0, 0, ">"},
      {9, 4, 0, 1, "Zoom"},
      {10, 4, 1, 0, "Backspace"},
      // Letter face: digit keys by their shifted symbols, F-keys under Fn.
      {0, 0, 0, 0, "!"},
      {0, 0, 0, 1, "F1"},
      {1, 0, 0, 0, "@"},
      {0, 1, 0, 0, "#"},
      {1, 1, 0, 1, "F4"},
      {7, 0, 0, 0, "%"},
      {7, 0, 0, 1, "F5"},
      {10, 0, 0, 1, "F8"},
      {8, 1, 0, 0, "("},
      {9, 1, 0, 1, "F10"},
      {10, 1, 0, 0, "?"},
      {10, 1, 0, 1, "?"},
      // Letter face: finals and consonants have no label.
      {2, 0, 0, 0, "(none)"},
      {6, 0, 0, 0, "(none)"},
      {7, 1, 0, 0, "(none)"},
      {3, 2, 0, 0, "(none)"},
      {0, 3, 1, 0, "(none)"},
      // Symbol face.
      {0, 0, 1, 0, "Esc"},
      {1, 0, 1, 0, "Caps"},
      {2, 0, 1, 0, "~"},
      {3, 0, 1, 0, "|"},
      {4, 0, 1, 0, "_"},
      {4, 0, 1, 1, "F11"},
      {5, 0, 1, 1, "F12"},
      {6, 0, 1, 0, "Home"},
      {7, 0, 1, 0, kArrowUp},
      {8, 0, 1, 0, kArrowDown},
      {9, 0, 1, 0, "Del"},
      {10, 0, 1, 0, "PgUp"},
      {0, 1, 1, 0, "Tab"},
      {1, 1, 1, 0, "Alt"},
      {2, 1, 1, 0, ":"},
      {3, 1, 1, 0, "\""},
      {4, 1, 1, 0, "{"},
      {5, 1, 1, 0, "}"},
      {6, 1, 1, 0, "End"},
      {7, 1, 1, 1, kArrowLeft},
      {8, 1, 1, 0, kArrowRight},
      {9, 1, 1, 0, "PrtS"},
      {10, 1, 1, 0, "PgDn"},
      // Off the board.
      {-11, 0, 0, 0, "(none)"},
      {11, 4, 0, 0, "(none)"},
      {3, -11, 0, 0, "(none)"},
  };
  for (const LabelCase& c : cases) {
    EXPECT_EQ(Or(PressedLabelAt(c.column, c.row, c.symbolFace, c.fnLatch)), c.label)
        << "cell " << c.column << "," << c.row << " face " << c.symbolFace << " fn " << c.fnLatch;
  }
}

// One row checks the same cell on both pages, so a difference between their layouts shows side by
// side.
struct StartCase {
  int column, row, symbolFace;
  bool upper;
  const char* pinyin;
  const char* english;
};

TEST(ElevenColumnBoardTest, StartValuesOfBothPages) {
  // The pages swap two consonants: cell 6,2 starts with y in pinyin and s in English, and cell 6,3
  // the other way round. Consonants start on either face. Upper case leaves kFinalUeR as it is.
  const StartCase cases[] = {
      {2, 0, 0, false, "ng", "e"},
      {2, 0, 0, true, "NG", "E"},
      {6, 0, 0, false, kFinalUeR, "r"},
      {6, 0, 0, true, kFinalUeR, "R"},
      {7, 0, 0, false, "(none)", "(none)"},
      {7, 1, 0, false, "n", "o"},
      {7, 1, 0, true, "N", "O"},
      {4, 1, 0, false, "a", "e"},
      {4, 1, 1, false, "(none)", "(none)"},  // finals: letter face only
      {3, 2, 1, false, "d", "d"},
      {6, 2, 0, false, "y", "s"},
      {6, 3, 0, true, "S", "Y"},
      {0, 3, 0, false, "z", "z"},
      {10, 3, 1, true, "V", "V"},
      {0, 2, 0, false, "(none)", "(none)"},
      {0, 0, 0, false, "(none)", "(none)"},
      {3, 4, 0, false, "(none)", "(none)"},
  };
  for (const StartCase& c : cases) {
    EXPECT_EQ(Or(Pinyin2StartValue(c.column, c.row, c.symbolFace, c.upper)), c.pinyin)
        << "pinyin cell " << c.column << "," << c.row;
    EXPECT_EQ(Or(English2StartLetter(c.column, c.row, c.symbolFace, c.upper)), c.english)
        << "english cell " << c.column << "," << c.row;
  }
}

// The codes of every cell of rows 0, 1 and 4 for one anchor column, as a
// string over columns -1..11.
std::string PinyinRow(int row, int a) {
  std::string s;
  // Starting at -1 puts column c at index c + 1 of the 13 characters; the first and last show what
  // the lookup gives just beside the board.
  for (int c = -1; c <= 11; ++c) s += Pinyin2CodeAt(c, row, a);
  return s;
}
std::string EnglishRow(int row, int a) {
  std::string s;
  for (int c = -1; c <= 11; ++c) {
    char letter = English2CodeAt(c, row, a);
    // An empty cell becomes a dot, which can't be misread as the letter o in the expected strings.
    s += letter == '0' ? '.' : letter;
  }
  return s;
}

TEST(ElevenColumnBoardTest, PinyinCodesFollowTheAnchorColumn) {
  //                       columns -1..11
  EXPECT_EQ(PinyinRow(0, 4), "000GoNGVo0000");
  // The codes hang on d, the column minus the anchor. With anchor 4 the a stands at index 5,
  // column 4, so d = 0, and the two N at columns 1 and 7 are d = -3 and +3.
  EXPECT_EQ(PinyinRow(1, 4), "00NeuaieN0000");
  EXPECT_EQ(PinyinRow(4, 4), "000Hiuoaie000");
  // The lookup doesn't cut codes off at the board's edge: with anchor 2 the first N falls on
  // column -1 and is still returned.
  EXPECT_EQ(PinyinRow(1, 2), "NeuaieN000000");  // d = -3 lies at column -1
  EXPECT_EQ(PinyinRow(4, 7), "000000Hiuoaie");  // d = +4 lies at column 11
  EXPECT_EQ(PinyinRow(2, 4), "00qwdrtygnmp0");
  EXPECT_EQ(PinyinRow(3, 9), "0zxfcbhsljkv0");  // rows 2-3 do not move
  // Here the row is out of range, in the next line the column; both must give '0'.
  EXPECT_EQ(Pinyin2CodeAt(3, -11, 4), '0');
  EXPECT_EQ(Pinyin2CodeAt(-11, 4, 4), '0');
}

TEST(ElevenColumnBoardTest, EnglishLettersFollowTheAnchorColumn) {
  EXPECT_EQ(EnglishRow(0, 4), "...erngr.....");
  EXPECT_EQ(EnglishRow(1, 4), "...oaeiuo....");
  EXPECT_EQ(EnglishRow(4, 4), "...uiaoe.....");
  // Moving the anchor from 4 to 7 shifts the whole group by three: the first o goes from column 2
  // to column 5.
  EXPECT_EQ(EnglishRow(1, 7), "......oaeiuo.");
  EXPECT_EQ(EnglishRow(2, 4), "..qwdrtsgnmp.");
  EXPECT_EQ(EnglishRow(3, 2), ".zxfcbhyljkv.");
}

TEST(ElevenColumnBoardTest, ArmingCellsDifferPerPage) {
  // Digit keys such as 0,0 and 8,1 arm on the pinyin page only; cells with a final or a consonant
  // arm on both. Shift, row 4 and cells off the board arm on neither.
  struct Case {
    int column, row;
    bool pinyin, english;
  } const cases[] = {
      {0, 0, true, false},    {1, 1, true, false}, {2, 0, true, true},   {7, 0, true, false},
      {7, 1, true, true},     {8, 1, true, false}, {0, 2, false, false}, {1, 2, true, true},
      {10, 2, true, true},    {0, 3, true, true},  {3, 4, false, false}, {11, 3, false, false},
      {-11, 1, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Pinyin2Arms(c.column, c.row), c.pinyin) << c.column << "," << c.row;
    EXPECT_EQ(English2Arms(c.column, c.row), c.english) << c.column << "," << c.row;
  }
}

TEST(ElevenColumnBoardTest, TraceValuesKeepTheLeadingZero) {
  std::string trace;
  for (int v : {7, 0, 42, 9, 10, 123, -1}) AppendTraceValue(trace, v);
  // Values are joined without a separator, and each one below 10 gets a leading zero: 7 gives
  // "07", 123 stays "123", and -1, also below 10, gives "0-1".
  EXPECT_EQ(trace, "07004209101230-1");
}

}  // namespace
}  // namespace korvane::eleven
