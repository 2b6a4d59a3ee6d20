// The two built-in symbol lists of the symbol bar: punctuation marks (with
// the mathematical symbols after them) for page 拼1, and the mathematical
// symbols alone for page 英1. The file is compiled with a GBK execution
// character set: the strings are GBK bytes. The bars take both lists when
// they are made.
#include <iterator>

#include "quenda3/bars/CompositionBars.h"

// The tables keep one entry or table a line, as they are read and checked.
// clang-format off
namespace korvane {

namespace {

// "〈 〉" holds a blank between its brackets: on the bar it reads as two
// parts, and the symbol bar picks it whole.
const char* const kPunctuationMarks[] = {
    "，",
    "。",
    "、",
    "：",
    "；",
    "？",
    "！",
    "～",
    "“”",
    "@",
    "￥",
    "……",
    "‘’",
    "〔〕",
    "〈 〉",
    "《》",
    "（）",
    "〖〗",
    "【】",
    "「」",
    "『』",
    "——",
    "___",
    "﹏﹏",
    "=",
    "×",
    "÷",
    "+",
    "-",
};

// "⊥", "ζ" and "θ" stand twice each.
const char* const kMathSymbols[] = {
    "±",
    "‰",
    "≠",
    "℃",
    "√",
    "∑",
    "∵",
    "∴",
    "∷",
    "§",
    "※",
    "π",
    "α",
    "β",
    "γ",
    "№",
    "㎎",
    "㎏",
    "㎜",
    "㎝",
    "㎞",
    "㎡",
    "㏄",
    "￠",
    "㏕",
    "℡",
    "㏒",
    "㏑",
    "℉",
    "→",
    "←",
    "↑",
    "↓",
    "∞",
    "∝",
    "≈",
    "≌",
    "∽",
    "≮",
    "≯",
    "≤",
    "≥",
    "≦",
    "≧",
    "≒",
    "≡",
    "∧",
    "∨",
    "﹤",
    "﹥",
    "∫",
    "∮",
    "∏",
    "∪",
    "∩",
    "∈",
    "⊥",
    "∠",
    "⊿",
    "∟",
    "⌒",
    "⊙",
    "○",
    "⊥",
    "￡",
    "♂",
    "♀",
    "δ",
    "ε",
    "ζ",
    "ν",
    "ζ",
    "ξ",
    "ο",
    "ρ",
    "σ",
    "η",
    "θ",
    "ι",
    "κ",
    "λ",
    "μ",
    "τ",
    "υ",
    "φ",
    "χ",
    "ψ",
    "ω",
    "Γ",
    "Δ",
    "Θ",
    "Λ",
    "Ξ",
    "θ",
    "Ο",
    "Π",
    "Σ",
    "Φ",
    "Ψ",
    "Ω",
};

static_assert(std::size(kPunctuationMarks) == 29);
static_assert(std::size(kMathSymbols) == 100);

}  // namespace

CompositionBars::CompositionBars(PageHost& host, ComposedLines& lines)
    : host_(&host), lines_(&lines) {
  for (const char* mark : kPunctuationMarks) PunctuationSymbolList.push_back(mark);
  for (const char* symbol : kMathSymbols) PunctuationSymbolList.push_back(symbol);
  for (const char* symbol : kMathSymbols) MathSymbolList.push_back(symbol);
}

}  // namespace korvane
// clang-format on
