// The two built-in symbol lists of the symbol bar: punctuation marks (with
// the mathematical symbols after them) for page 拼1, and the mathematical
// symbols alone for page 英1. GBK bytes, each with its text in a comment.
#include <iterator>

#include "quenda3/frame/MainFrame.h"

namespace korvane {

namespace {

// "〈 〉" holds a blank between its brackets: on the bar it reads as two
// parts, and the symbol bar picks it whole.
const char* const kPunctuationMarks[] = {
    "\xa3\xac",  // ，
    "\xa1\xa3",  // 。
    "\xa1\xa2",  // 、
    "\xa3\xba",  // ：
    "\xa3\xbb",  // ；
    "\xa3\xbf",  // ？
    "\xa3\xa1",  // ！
    "\xa1\xab",  // ～
    "\xa1\xb0\xa1\xb1",  // “”
    "@",  // @
    "\xa3\xa4",  // ￥
    "\xa1\xad\xa1\xad",  // ……
    "\xa1\xae\xa1\xaf",  // ‘’
    "\xa1\xb2\xa1\xb3",  // 〔〕
    "\xa1\xb4 \xa1\xb5",  // 〈 〉
    "\xa1\xb6\xa1\xb7",  // 《》
    "\xa3\xa8\xa3\xa9",  // （）
    "\xa1\xbc\xa1\xbd",  // 〖〗
    "\xa1\xbe\xa1\xbf",  // 【】
    "\xa1\xb8\xa1\xb9",  // 「」
    "\xa1\xba\xa1\xbb",  // 『』
    "\xa1\xaa\xa1\xaa",  // ——
    "___",  // ___
    "\xa9n\xa9n",  // ﹏﹏
    "=",  // =
    "\xa1\xc1",  // ×
    "\xa1\xc2",  // ÷
    "+",  // +
    "-",  // -
};

// "⊥", "ζ" and "θ" stand twice each.
const char* const kMathSymbols[] = {
    "\xa1\xc0",  // ±
    "\xa1\xeb",  // ‰
    "\xa1\xd9",  // ≠
    "\xa1\xe6",  // ℃
    "\xa1\xcc",  // √
    "\xa1\xc6",  // ∑
    "\xa1\xdf",  // ∵
    "\xa1\xe0",  // ∴
    "\xa1\xcb",  // ∷
    "\xa1\xec",  // §
    "\xa1\xf9",  // ※
    "\xa6\xd0",  // π
    "\xa6\xc1",  // α
    "\xa6\xc2",  // β
    "\xa6\xc3",  // γ
    "\xa1\xed",  // №
    "\xa9J",  // ㎎
    "\xa9K",  // ㎏
    "\xa9L",  // ㎜
    "\xa9M",  // ㎝
    "\xa9N",  // ㎞
    "\xa9O",  // ㎡
    "\xa9P",  // ㏄
    "\xa1\xe9",  // ￠
    "\xa9T",  // ㏕
    "\xa9Y",  // ℡
    "\xa9S",  // ㏒
    "\xa9R",  // ㏑
    "\xa8H",  // ℉
    "\xa1\xfa",  // →
    "\xa1\xfb",  // ←
    "\xa1\xfc",  // ↑
    "\xa1\xfd",  // ↓
    "\xa1\xde",  // ∞
    "\xa1\xd8",  // ∝
    "\xa1\xd6",  // ≈
    "\xa1\xd5",  // ≌
    "\xa1\xd7",  // ∽
    "\xa1\xda",  // ≮
    "\xa1\xdb",  // ≯
    "\xa1\xdc",  // ≤
    "\xa1\xdd",  // ≥
    "\xa8Q",  // ≦
    "\xa8R",  // ≧
    "\xa8P",  // ≒
    "\xa1\xd4",  // ≡
    "\xa1\xc4",  // ∧
    "\xa1\xc5",  // ∨
    "\xa9\x82",  // ﹤
    "\xa9\x83",  // ﹥
    "\xa1\xd2",  // ∫
    "\xa1\xd3",  // ∮
    "\xa1\xc7",  // ∏
    "\xa1\xc8",  // ∪
    "\xa1\xc9",  // ∩
    "\xa1\xca",  // ∈
    "\xa1\xcd",  // ⊥
    "\xa1\xcf",  // ∠
    "\xa8S",  // ⊿
    "\xa8N",  // ∟
    "\xa1\xd0",  // ⌒
    "\xa1\xd1",  // ⊙
    "\xa1\xf0",  // ○
    "\xa1\xcd",  // ⊥
    "\xa1\xea",  // ￡
    "\xa1\xe1",  // ♂
    "\xa1\xe2",  // ♀
    "\xa6\xc4",  // δ
    "\xa6\xc5",  // ε
    "\xa6\xc6",  // ζ
    "\xa6\xcd",  // ν
    "\xa6\xc6",  // ζ
    "\xa6\xce",  // ξ
    "\xa6\xcf",  // ο
    "\xa6\xd1",  // ρ
    "\xa6\xd2",  // σ
    "\xa6\xc7",  // η
    "\xa6\xc8",  // θ
    "\xa6\xc9",  // ι
    "\xa6\xca",  // κ
    "\xa6\xcb",  // λ
    "\xa6\xcc",  // μ
    "\xa6\xd3",  // τ
    "\xa6\xd4",  // υ
    "\xa6\xd5",  // φ
    "\xa6\xd6",  // χ
    "\xa6\xd7",  // ψ
    "\xa6\xd8",  // ω
    "\xa6\xa3",  // Γ
    "\xa6\xa4",  // Δ
    "\xa6\xa8",  // Θ
    "\xa6\xab",  // Λ
    "\xa6\xae",  // Ξ
    "\xa6\xc8",  // θ
    "\xa6\xaf",  // Ο
    "\xa6\xb0",  // Π
    "\xa6\xb2",  // Σ
    "\xa6\xb5",  // Φ
    "\xa6\xb7",  // Ψ
    "\xa6\xb8",  // Ω
};

static_assert(std::size(kPunctuationMarks) == 29);
static_assert(std::size(kMathSymbols) == 100);

}  // namespace

void CMainFrame::BuildPunctuationSymbolList() {
  for (const char* mark : kPunctuationMarks) PunctuationSymbolList.push_back(mark);
  for (const char* symbol : kMathSymbols) PunctuationSymbolList.push_back(symbol);
}

void CMainFrame::BuildMathSymbolList() {
  for (const char* symbol : kMathSymbols) MathSymbolList.push_back(symbol);
}

}  // namespace korvane
