// The compact letters of the composition alphabet and their spellings: the
// one table that every writing-out of a composition or code uses, in
// quenda3's composer and lookups and in Pelmora's pinyin pads.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "common/ByteString.h"

namespace korvane::pinyin {

struct Spelling {
  std::string_view compact;
  std::string_view spelled;
};

// C S Z for the initials ch sh zh, G N for the finals ng n.
inline constexpr Spelling kCompactLetters[] = {
    {"C", "ch"}, {"S", "sh"}, {"Z", "zh"}, {"G", "ng"}, {"N", "n"},
};

// Extras that some writings-out add after the five.
inline constexpr Spelling kSpellBareH{"H", "h"};      // the h of a retroflex run
inline constexpr Spelling kSpellErFinal{"eV", "er"};  // e before u-umlaut is er
inline constexpr Spelling kSpellUmlautU{"V", "u"};    // u-umlaut as u
inline constexpr Spelling kDropDash{"-", ""};         // syllable boundaries removed

// The spelling of one compact letter; empty for any other character.
inline std::string_view SpellingOfCompactLetter(char c) {
  for (const Spelling& s : kCompactLetters) {
    if (s.compact.size() == 1 && s.compact[0] == c) return s.spelled;
  }
  return {};
}

// Replaces every compact letter of text by its spelling, then every source
// of the extras, each everywhere, in their order.
inline void SpellCompactLetters(std::string& text, std::initializer_list<Spelling> extras = {}) {
  for (const Spelling& s : kCompactLetters) Replace(text, s.compact, s.spelled);
  for (const Spelling& s : extras) Replace(text, s.compact, s.spelled);
}

}  // namespace korvane::pinyin
