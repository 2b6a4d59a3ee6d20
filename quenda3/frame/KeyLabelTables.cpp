// The key-label tables. All labels are GBK bytes: the file is compiled with a
// GBK execution character set, so the labels are written as text. The
// element counts are declared in the header; an extra element here does not
// compile, and a missing one would leave an empty string at the end, which
// the tests look for.
#include "quenda3/frame/KeyLabelTables.h"

#include <iterator>

// The tables keep one entry or table a line, as they are read and checked.
// clang-format off
namespace korvane {

// PunctuationPairLabels
const CString H0[] = {
    ",",
    "，",
};
const CString H1[] = {
    ".",
    "。",
};
const CString H2[] = {"@", ","};
const CString H3[] = {"?", "."};

// FaceKeyLabels
const CString H4[] = {"!@#", "123"};
const CString H5[] = {"abc", ""};

// LanguageKeyLabels
const CString H6[] = {
    "中>",
    "EN<auto",
};
const CString H7[] = {
    "EN>",
    "中<auto",
};
const CString H8[] = {
    "标c>",
    "中<auto",
};
const CString H9[] = {
    "标e>",
    "EN<auto",
};

// DigitRowLabels
const CString H10[] = {"~", "`"};
const CString H11[] = {"!", "1"};
const CString H12[] = {"@", "2"};
const CString H13[] = {"#", "3"};
const CString H14[] = {"$", "4"};
const CString H15[] = {"%", "5"};
const CString H16[] = {"^", "6"};
const CString H17[] = {"&", "7"};
const CString H18[] = {"*", "8"};
const CString H19[] = {"(", "9"};
const CString H20[] = {")", "0"};
const CString H21[] = {"_", "-"};
const CString H22[] = {"+", "="};

// FunctionKeyLabels
const CString H23 = "F1";
const CString H24 = "F2";
const CString H25 = "F3";
const CString H26 = "F4";
const CString H27 = "F5";
const CString H28 = "F6";
const CString H29 = "F7";
const CString H30 = "F8";
const CString H31 = "F9";
const CString H32 = "F10";
const CString H33 = "F11";
const CString H34 = "F12";

// PunctuationKeyLabels
const CString H35[] = {"{", "["};
const CString H36[] = {"}", "]"};
const CString H37[] = {"|", "\\"};
const CString H38[] = {":", ";"};
const CString H39[] = {"\"", "'"};
const CString H40[] = {"<", ","};
const CString H41[] = {">", "."};
const CString H42[] = {"?", "/"};

// AlphaKeyLabels
const CString H43[] = {"a", ""};

// LetterRowLabels
const CString H44[] = {"q", "w", "e", "r", "t", "y", "u", "i", "o", "p"};
const CString H45[] = {"a", "s", "d", "f", "g", "h", " j", "k", "l"};
const CString H46[] = {"z", "x", "c", "v", "b", "n", "m"};
const CString H47[] = {"Q", "W", "E", "R", "T", "Y", "U", "I", "O", "P"};
const CString H48[] = {"A", "S", "D", "F", "G", "H", "J", "K", "L"};
const CString H49[] = {"Z", "X", "C", "V", "B", "N", "M"};

// SpecialKeyLabels
const CString H50 = "Esc";
const CString H51 = "Tab";
const CString H52 = "Caps";
const CString H53 = "Shift";
const CString H54 = "Ctrl";
const CString H55 = "Start";
const CString H56 = "Alt";
const CString H57 = "Rbutton";
const CString H58 = "←";
const CString H59 = "↓";
const CString H60 = "→";
const CString H61 = "↑";
const CString H62 = "Zoom";
const CString H63 = "标";
const CString H64 = "FN";
const CString H65 = "Backspace";
const CString H66 = "Del";
const CString H67 = "Ins";
const CString H68 = "PgUp";
const CString H69 = "PgDn";
const CString H70 = "Home";
const CString H71 = "End";
const CString H72 = "PrtS";
const CString H73 = "Paus";
const CString H74 = "ScrL";
const CString H75 = "Enter";
const CString H76 = "";
const CString H77 = "Space";

// PageKeyLabels
const CString H78 = "英2";
const CString H79 = "PY3";
const CString H80 = "数";
const CString H81 = "形";
const CString H82 = "标";
const CString H83 = "PY4";
const CString H84 = "拼2";
const CString H85 = "PY3";
const CString H86 = "PY4";
const CString H87 = "+回车";
const CString H88 = "拼1";

// LetterLabels
const CString H89 = "q";
const CString H90 = "w";
const CString H91 = "e";
const CString H92 = "r";
const CString H93 = "t";
const CString H94 = "y";
const CString H95 = "u";
const CString H96 = "i";
const CString H97 = "o";
const CString H98 = "p";
const CString H99 = "Q";
const CString H100 = "W";
const CString H101 = "E";
const CString H102 = "R";
const CString H103 = "T";
const CString H104 = "Y";
const CString H105 = "U";
const CString H106 = "I";
const CString H107 = "O";
const CString H108 = "P";
const CString H109 = "a";
const CString H110 = "s";
const CString H111 = "d";
const CString H112 = "f";
const CString H113 = "g";
const CString H114 = "h";
const CString H115 = "j";
const CString H116 = "k";
const CString H117 = "l";
const CString H118 = "A";
const CString H119 = "S";
const CString H120 = "D";
const CString H121 = "F";
const CString H122 = "G";
const CString H123 = "H";
const CString H124 = "J";
const CString H125 = "K";
const CString H126 = "L";
const CString H127 = "z";
const CString H128 = "x";
const CString H129 = "c";
const CString H130 = "v";
const CString H131 = "b";
const CString H132 = "n";
const CString H133 = "m";
const CString H134 = "Z";
const CString H135 = "X";
const CString H136 = "C";
const CString H137 = "V";
const CString H138 = "B";
const CString H139 = "N";
const CString H140 = "M";

// KeypadLayouts
const CString H141[] = {
    "Num",  "7", "8", "9",     "/",  //
    "Back", "4", "5", "6",     "*",  //
    "SP ",  "1", "2", "3",     "-",  //
    "Zoom", "0", ".", "Enter", "+",
};
const CString H142[] = {
    "Back",
    "1千",
    "2千",
    "3千",
    "5千",
    "8千",
    "1万",
    "Zoom",
    "SP ",
    "2万",
    "3万",
    "5万",
    "10万",
    "100万",
    "1000万",
    "Enter",
};
const CString H143[] = {
    "Num",
    "Home",
    "↑",
    "PgUp",
    "Esc",
    "Back",
    "←",
    "",
    "→",
    "股",
    "SP ",
    "",
    "↓",
    "PgDn",
    "",
    "Zoom",
    "End",
    "",
    "Enter",
    "",
};

// TopRowLabels
const CString H144[] = {"Esc", "", "", "", "Zoom"};
const CString H145[] = {"k4", "k5", "k6", "k7", "K8"};
const CString H146[] = {"", "", "", "", "n"};
const CString H147[] = {"", "", "", "", "n"};

// InitialLabels
const CString H148[] = {"b", "p", "m", "f", "g", "k", "h", "z", "c", "s", "d",
    "t", "n", "l", "j", "q", "x", "y", "w", "r"};

// FinalLabels
const CString H149 = "zh";
const CString H150 = "sh";
const CString H151 = "ch";
const CString H152 = "ZH";
const CString H153 = "SH";
const CString H154 = "CH";
const CString H155[] = {"ng", "e"};
const CString H156[] = {"e", "o"};
const CString H157 = "G";
const CString H158 = "G";
const CString H159 = "ng";
const CString H160 = "NG";
const CString H161 = "e";
const CString H162 = "i";
const CString H163 = "a";
const CString H164 = "n";
const CString H165 = "uür";
const CString H166 = "V";
const CString H167 = "u";
const CString H168 = "o";
const CString H169[] = {"n"};
const CString H170[] = {"o"};
const CString H171[] = {"r", "n", "g", "r", "a", "e", "i", "u"};
const CString H172[] = {
    "o",
    "n",
    "ng",
    "uür",
    "u",
    "a",
    "i",
    "e",
};
const CString H173[] = {"u", "a", "i", "e"};
const CString H174[] = {"u", "a", "i"};
const CString H175[] = {"h", "e", "o", "u", "h", "e", "o", "u"};
const CString H176[] = {
    "ng",
    "o",
    "n",
    "ng",
    "uür",
};
const CString H177[] = {"e", "u", "a", "i", "e", "n"};
const CString H178[] = {
    "o",
    "n",
    "ng",
    "uür",
};
const CString H179[] = {"o", "e"};
const CString H180[] = {"g", "n", "v"};
const CString H181[] = {"G", "N", "V"};

// RadicalLabels
const CString H182[] = {
    "勹肀",
    "  丑",
    "艹刂",
    "  川",
    "中由",
    "  户",
    "又夕",
    "饣礻",
    "忄木",
    "小K ",
    "力阝",
    "犭丂",
};
const CString H183[] = {
    "月门",
    "冖山",
    "十上",
    "丁寸",
    "口日",
    "  田",
    "亻亠",
    "牛爪",
    "八义",
    "氵立",
    "之子",
    "纟乃",
};
const CString H184[] = {
    "广L ",
    "讠匚",
    "扌土",
    "王丰",
    "且甘",
    "皿五",
    "女厶",
    "  牙",
    "人大",
    "  夫",
    "几乙",
    "匕弋",
};
const CString H185[] = {
    "艹刂",
    " 川",
};
const CString H186[] = {
    "十上",
    "丁寸",
};
const CString H187[] = {
    "扌土",
    "王丰",
};
const CString H188[] = {
    "勹肀",
    "丑",
};
const CString H189[] = {
    "月门",
    "冖山",
};
const CString H190[] = {
    "广L ",
    "讠匚",
};
const CString H191[] = {
    "忄木",
    "小K ",
};
const CString H192[] = {
    "八义",
    "氵立",
};
const CString H193[] = {
    "人大",
    "夫",
};
const CString H194[] = {
    "力阝",
    "犭丂",
};
const CString H195[] = {
    "之子",
    "纟乃",
};
const CString H196[] = {
    "几乙",
    "匕弋",
};
const CString H197[] = {
    "井开",
    "",
};
const CString H198[] = {
    "Esc",
    "",
    "数",
    "SP",
    "Cr↑",
    "Ent",
};
const CString H199[] = {"Back", "PgUp", "Zoom", "PgDn", ",", "PY3"};

// PageMenuLabels
const CString H200[] = {
    "PY3",
    "英2",
    "英1",
    "拼2",
    "标",
    "拼1",
    "形",
    "数",
};

// PopupRowLabels
const CString H201[] = {
    "拼1",
    "形",
    "数",
};
const CString H202[] = {
    "英1",
    "拼2",
    "标",
};
const CString H203[] = {"PY3"};
const CString H204[] = {
    "英2",
};
const CString H205 = "英1";
const CString H206 = "拼1";
const CString H207[] = {"z", "Shft", "x", "c", "v"};
const CString H208[] = {"a"};
const CString H209[] = {"Space"};

// AmountUnitLabels
const CString H210 = "百";
const CString H211 = "千";
const CString H212 = "万";
const CString H213 = "亿";
const CString H214 = "百+回车";
const CString H215 = "千+回车";
const CString H216 = "万+回车";
const CString H217 = "亿+回车";

// ProductTitleLabel
const CString H218 = CString(ProductName) + "-" +
                     CString(MakerWebAddress) + "-invention & design";

namespace {

template <std::size_t N>
constexpr KeyLabelTable ArrayTable(int number, const CString (&labels)[N]) {
  return {number, labels, static_cast<int>(N), true};
}

constexpr KeyLabelTable SingleTable(int number, const CString& label) {
  return {number, &label, 1, false};
}

#define ARRAY_TABLE(n) ArrayTable(n, H##n)
#define SINGLE_TABLE(n) SingleTable(n, H##n)

constinit const KeyLabelTable AllTables[] = {ARRAY_TABLE(0), ARRAY_TABLE(1),
    ARRAY_TABLE(2), ARRAY_TABLE(3), ARRAY_TABLE(4), ARRAY_TABLE(5),
    ARRAY_TABLE(6), ARRAY_TABLE(7), ARRAY_TABLE(8), ARRAY_TABLE(9),
    ARRAY_TABLE(10), ARRAY_TABLE(11), ARRAY_TABLE(12), ARRAY_TABLE(13),
    ARRAY_TABLE(14), ARRAY_TABLE(15), ARRAY_TABLE(16), ARRAY_TABLE(17),
    ARRAY_TABLE(18), ARRAY_TABLE(19), ARRAY_TABLE(20), ARRAY_TABLE(21),
    ARRAY_TABLE(22), SINGLE_TABLE(23), SINGLE_TABLE(24), SINGLE_TABLE(25),
    SINGLE_TABLE(26), SINGLE_TABLE(27), SINGLE_TABLE(28), SINGLE_TABLE(29),
    SINGLE_TABLE(30), SINGLE_TABLE(31), SINGLE_TABLE(32), SINGLE_TABLE(33),
    SINGLE_TABLE(34), ARRAY_TABLE(35), ARRAY_TABLE(36), ARRAY_TABLE(37),
    ARRAY_TABLE(38), ARRAY_TABLE(39), ARRAY_TABLE(40), ARRAY_TABLE(41),
    ARRAY_TABLE(42), ARRAY_TABLE(43), ARRAY_TABLE(44), ARRAY_TABLE(45),
    ARRAY_TABLE(46), ARRAY_TABLE(47), ARRAY_TABLE(48), ARRAY_TABLE(49),
    SINGLE_TABLE(50), SINGLE_TABLE(51), SINGLE_TABLE(52), SINGLE_TABLE(53),
    SINGLE_TABLE(54), SINGLE_TABLE(55), SINGLE_TABLE(56), SINGLE_TABLE(57),
    SINGLE_TABLE(58), SINGLE_TABLE(59), SINGLE_TABLE(60), SINGLE_TABLE(61),
    SINGLE_TABLE(62), SINGLE_TABLE(63), SINGLE_TABLE(64), SINGLE_TABLE(65),
    SINGLE_TABLE(66), SINGLE_TABLE(67), SINGLE_TABLE(68), SINGLE_TABLE(69),
    SINGLE_TABLE(70), SINGLE_TABLE(71), SINGLE_TABLE(72), SINGLE_TABLE(73),
    SINGLE_TABLE(74), SINGLE_TABLE(75), SINGLE_TABLE(76), SINGLE_TABLE(77),
    SINGLE_TABLE(78), SINGLE_TABLE(79), SINGLE_TABLE(80), SINGLE_TABLE(81),
    SINGLE_TABLE(82), SINGLE_TABLE(83), SINGLE_TABLE(84), SINGLE_TABLE(85),
    SINGLE_TABLE(86), SINGLE_TABLE(87), SINGLE_TABLE(88), SINGLE_TABLE(89),
    SINGLE_TABLE(90), SINGLE_TABLE(91), SINGLE_TABLE(92), SINGLE_TABLE(93),
    SINGLE_TABLE(94), SINGLE_TABLE(95), SINGLE_TABLE(96), SINGLE_TABLE(97),
    SINGLE_TABLE(98), SINGLE_TABLE(99), SINGLE_TABLE(100), SINGLE_TABLE(101),
    SINGLE_TABLE(102), SINGLE_TABLE(103), SINGLE_TABLE(104), SINGLE_TABLE(105),
    SINGLE_TABLE(106), SINGLE_TABLE(107), SINGLE_TABLE(108), SINGLE_TABLE(109),
    SINGLE_TABLE(110), SINGLE_TABLE(111), SINGLE_TABLE(112), SINGLE_TABLE(113),
    SINGLE_TABLE(114), SINGLE_TABLE(115), SINGLE_TABLE(116), SINGLE_TABLE(117),
    SINGLE_TABLE(118), SINGLE_TABLE(119), SINGLE_TABLE(120), SINGLE_TABLE(121),
    SINGLE_TABLE(122), SINGLE_TABLE(123), SINGLE_TABLE(124), SINGLE_TABLE(125),
    SINGLE_TABLE(126), SINGLE_TABLE(127), SINGLE_TABLE(128), SINGLE_TABLE(129),
    SINGLE_TABLE(130), SINGLE_TABLE(131), SINGLE_TABLE(132), SINGLE_TABLE(133),
    SINGLE_TABLE(134), SINGLE_TABLE(135), SINGLE_TABLE(136), SINGLE_TABLE(137),
    SINGLE_TABLE(138), SINGLE_TABLE(139), SINGLE_TABLE(140), ARRAY_TABLE(141),
    ARRAY_TABLE(142), ARRAY_TABLE(143), ARRAY_TABLE(144), ARRAY_TABLE(145),
    ARRAY_TABLE(146), ARRAY_TABLE(147), ARRAY_TABLE(148), SINGLE_TABLE(149),
    SINGLE_TABLE(150), SINGLE_TABLE(151), SINGLE_TABLE(152), SINGLE_TABLE(153),
    SINGLE_TABLE(154), ARRAY_TABLE(155), ARRAY_TABLE(156), SINGLE_TABLE(157),
    SINGLE_TABLE(158), SINGLE_TABLE(159), SINGLE_TABLE(160), SINGLE_TABLE(161),
    SINGLE_TABLE(162), SINGLE_TABLE(163), SINGLE_TABLE(164), SINGLE_TABLE(165),
    SINGLE_TABLE(166), SINGLE_TABLE(167), SINGLE_TABLE(168), ARRAY_TABLE(169),
    ARRAY_TABLE(170), ARRAY_TABLE(171), ARRAY_TABLE(172), ARRAY_TABLE(173),
    ARRAY_TABLE(174), ARRAY_TABLE(175), ARRAY_TABLE(176), ARRAY_TABLE(177),
    ARRAY_TABLE(178), ARRAY_TABLE(179), ARRAY_TABLE(180), ARRAY_TABLE(181),
    ARRAY_TABLE(182), ARRAY_TABLE(183), ARRAY_TABLE(184), ARRAY_TABLE(185),
    ARRAY_TABLE(186), ARRAY_TABLE(187), ARRAY_TABLE(188), ARRAY_TABLE(189),
    ARRAY_TABLE(190), ARRAY_TABLE(191), ARRAY_TABLE(192), ARRAY_TABLE(193),
    ARRAY_TABLE(194), ARRAY_TABLE(195), ARRAY_TABLE(196), ARRAY_TABLE(197),
    ARRAY_TABLE(198), ARRAY_TABLE(199), ARRAY_TABLE(200), ARRAY_TABLE(201),
    ARRAY_TABLE(202), ARRAY_TABLE(203), ARRAY_TABLE(204), SINGLE_TABLE(205),
    SINGLE_TABLE(206), ARRAY_TABLE(207), ARRAY_TABLE(208), ARRAY_TABLE(209),
    SINGLE_TABLE(210), SINGLE_TABLE(211), SINGLE_TABLE(212), SINGLE_TABLE(213),
    SINGLE_TABLE(214), SINGLE_TABLE(215), SINGLE_TABLE(216), SINGLE_TABLE(217),
    SINGLE_TABLE(218),
};

#undef ARRAY_TABLE
#undef SINGLE_TABLE

static_assert(std::size(AllTables) == KeyLabelTableCount);

constexpr bool GroupsCoverAllTablesInOrder() {
  int next = 0;
  for (const KeyLabelGroup& group : KeyLabelGroups) {
    if (group.first != next || group.last < group.first) return false;
    next = group.last + 1;
  }
  return next == KeyLabelTableCount;
}
static_assert(GroupsCoverAllTablesInOrder());

}  // namespace

std::span<const KeyLabelTable> KeyLabelTables() { return AllTables; }

}  // namespace korvane
// clang-format on
