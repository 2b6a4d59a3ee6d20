// The labels of the ten- and eleven-column boards that hold Chinese
// characters or symbols, written as the characters themselves: the compiler
// stores every string of this file in GBK (quenda3/CMakeLists.txt).
#include "quenda3/pages/ElevenColumnBoard.h"
#include "quenda3/pages/TenColumnBoard.h"

namespace korvane::ten_column {

const std::string_view kChineseLanguageKey = "中>";
const std::string_view kToChineseHint = "中<auto";
const std::string_view kStandardChineseKey = "标c>";
const std::string_view kStandardEnglishKey = "标e>";
const std::string_view kFinalsUeR = "uür";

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

const char* const kArrowUp = "↑";
const char* const kArrowDown = "↓";
const char* const kArrowLeft = "←";
const char* const kArrowRight = "→";
const char* const kFinalUeR = "uür";

}  // namespace korvane::eleven
