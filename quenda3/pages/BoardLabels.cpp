// The labels of the ten- and eleven-column boards that hold Chinese
// characters or symbols, written as the characters themselves: the compiler
// stores every string of this file in GBK (quenda3/CMakeLists.txt).
#include "quenda3/pages/ElevenColumnBoard.h"
#include "quenda3/pages/TenColumnBoard.h"

namespace korvane::ten_column {

// In GBK each Chinese character takes two bytes, so 中> is three bytes long and a size or index on
// these views counts bytes, not characters.
const std::string_view kChineseLanguageKey = "中>";
const std::string_view kToChineseHint = "中<auto";
const std::string_view kStandardChineseKey = "标c>";
const std::string_view kStandardEnglishKey = "标e>";

// row, offset, label, upperLabel, start, shiftedStart, code
const std::array<FinalsCell, 21> kPinyinFinals = {{
    {0, -2, "ng", "", "G", "G", "G"},  {0, -1, "o", "", "o", "O", "o"},
    {0, 0, "n", "", "n", "N", "N"},    {0, 1, "ng", "", "G", "G", "G"},
    {0, 2, "uür", "", "V", "V", "V"},  {0, 3, "", "", "", "", "o"},
    {1, -3, "", "", "N", "N", "NN"},   {1, -2, "e", "", "e", "E", "e"},
    {1, -1, "u", "", "u", "U", "u"},   {1, 0, "a", "", "a", "A", "a"},
    {1, 1, "i", "", "i", "I", "i"},    {1, 2, "e", "", "e", "E", "e"},
    {1, 3, "n", "", "n", "N", "N"},    {1, 7, "", "", "N", "N", "N"},
    {5, -2, "ng", "H", "G", "G", "G"}, {5, -1, "i", "I", "i", "I", "i"},
    {5, 0, "u", "U", "u", "U", "u"},   {5, 1, "o", "O", "o", "O", "o"},
    {5, 2, "a", "A", "a", "A", "a"},   {5, 3, "i", "I", "i", "I", "i"},
    {5, 4, "e", "E", "e", "E", "e"},
}};

// Row comes before offset here, the reverse of the cells in eleven below. The codes stay lower
// case, where kPinyinFinals uses the capitals N, G and V. Row 5 alone fills the upper label, and
// the two cells without a label, at offsets -3 and 7 of row 1, still carry the codes nn and n.
const std::array<FinalsCell, 20> kEnglishFinals = {{
    {0, -2, "e", "", "e", "E", "e"},  {0, -1, "r", "", "r", "R", "r"},
    {0, 0, "n", "", "n", "N", "n"},   {0, 1, "g", "", "g", "G", "g"},
    {0, 2, "r", "", "r", "R", "r"},   {1, -3, "", "", "n", "N", "nn"},
    {1, -2, "o", "", "o", "O", "o"},  {1, -1, "a", "", "a", "A", "a"},
    {1, 0, "e", "", "e", "E", "e"},   {1, 1, "i", "", "i", "I", "i"},
    {1, 2, "u", "", "u", "U", "u"},   {1, 3, "o", "", "o", "O", "o"},
    {1, 7, "", "", "n", "N", "n"},    {5, -2, "u", "U", "u", "U", "u"},
    {5, -1, "i", "I", "i", "I", "i"}, {5, 0, "a", "A", "a", "A", "a"},
    {5, 1, "o", "O", "o", "O", "o"},  {5, 2, "e", "E", "e", "E", "e"},
    {5, 3, "r", "R", "r", "R", "r"},  {5, 4, "n", "N", "n", "N", "n"},
}};
// The first number runs from 7 to 9 and the second from 3 to 5, a block of three by three. The
// middle place (8, 4) has no entry, hence eight cells and not nine.
const std::array<MenuCell, 8> kPageMenu = {{
    {7, 3, "拼1", PageId::Pinyin1},
    {8, 3, "形", PageId::Radical},
    {9, 3, "数", PageId::Keypad},
    {7, 4, "PY3", PageId::PinyinPY3},
    {9, 4, "英2", PageId::English2},
    {7, 5, "英1", PageId::English1},
    {8, 5, "拼2", PageId::Pinyin2},
    {9, 5, "标", PageId::StandardKeyboard},
}};

}  // namespace korvane::ten_column

namespace korvane::eleven {

// These pointers are constant-initialized, so they are set before the CString tables of
// ElevenColumnBoard.cpp copy the arrows at startup. The extern declarations in the header give
// them external linkage; without that include each const would stay local to this file.
const char* const kArrowUp = "↑";
const char* const kArrowDown = "↓";
const char* const kArrowLeft = "←";
const char* const kArrowRight = "→";
// Must hold the same bytes as the uür label in kPinyin2Finals, because FinalsLabel recognizes that
// cell by comparing text.
const char* const kFinalUeR = "uür";

// offset, row, label, code, shade
const std::array<FinalsCell, 20> kPinyin2Finals = {{
    {-2, 0, "ng", 'G', FinalsShade::Yellow}, {-1, 0, "o", 'o', FinalsShade::Green},
    {0, 0, "n", 'N', FinalsShade::Yellow},   {1, 0, "ng", 'G', FinalsShade::Green},
    {2, 0, "uür", 'V', FinalsShade::Star},   {3, 0, "o", 'o', FinalsShade::Green},
    {-3, 1, "n", 'N', FinalsShade::Star},    {-2, 1, "e", 'e', FinalsShade::Green},
    {-1, 1, "u", 'u', FinalsShade::Yellow},  {0, 1, "a", 'a', FinalsShade::Green},
    {1, 1, "i", 'i', FinalsShade::Yellow},   {2, 1, "e", 'e', FinalsShade::Green},
    {3, 1, "n", 'N', FinalsShade::Star},     {-2, 4, "h", 'H', FinalsShade::Green},
    {-1, 4, "i", 'i', FinalsShade::Yellow},  {0, 4, "u", 'u', FinalsShade::Green},
    {1, 4, "o", 'o', FinalsShade::Yellow},   {2, 4, "a", 'a', FinalsShade::Green},
    {3, 4, "i", 'i', FinalsShade::Yellow},   {4, 4, "e", 'e', FinalsShade::Green},
}};

// At home anchor 4, offsets -2 to 2 of row 0 fall on columns 2 to 6 and offsets -2 to 3 of row 1
// on columns 2 to 7, so every cell of these two rows has a resting place. The row 4 cells never
// rest and serve only the stroke codes. Keep each offset single within its row, since the searches
// stop at the first match.
const std::array<FinalsCell, 16> kEnglish2Finals = {{
    {-2, 0, "e", 'e', FinalsShade::Yellow}, {-1, 0, "r", 'r', FinalsShade::Green},
    {0, 0, "n", 'n', FinalsShade::Yellow},  {1, 0, "g", 'g', FinalsShade::Green},
    {2, 0, "r", 'r', FinalsShade::Star},    {-2, 1, "o", 'o', FinalsShade::Green},
    {-1, 1, "a", 'a', FinalsShade::Yellow}, {0, 1, "e", 'e', FinalsShade::Green},
    {1, 1, "i", 'i', FinalsShade::Yellow},  {2, 1, "u", 'u', FinalsShade::Green},
    {3, 1, "o", 'o', FinalsShade::Star},    {-2, 4, "u", 'u', FinalsShade::Green},
    {-1, 4, "i", 'i', FinalsShade::Yellow}, {0, 4, "a", 'a', FinalsShade::Green},
    {1, 4, "o", 'o', FinalsShade::Yellow},  {2, 4, "e", 'e', FinalsShade::Green},
}};

}  // namespace korvane::eleven
