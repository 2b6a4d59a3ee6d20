// How a word of the lorvexcn libraries is asked for: the first-syllable and
// last-syllable codes (library key alphabet) that the candidate lookup sends
// for it, so the generator files the word under the entry those codes reach.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "lorvex004a/generator/PhraseKeys.h"
#include "lorvex004a/generator/Placement.h"

namespace lorvexcn::gen {

using lorvex004a::gen::Keying;
using lorvex004a::gen::Phrase;

// The codes of the single-syllable query for a spelled syllable: the key of
// its initial (or its first letter) with the letters up to its ending, and
// the key of the ending ("2" ng, "5" n, else the last letter):
// "zhuang" -> ("0ua", "2"), "ba" -> ("b", "a"), "bian" -> ("bia", "5"),
// "an" -> ("a", "5"). A one-letter syllable ("a", "e", "o") is asked as
// itself with an empty last code.
Keying SyllableKeying(std::string_view syllable);

// The readings of GB2312 hanzi as the program's reading table holds them,
// every reading of a character run together ("chan|shan" -> "chanshan"):
// the letters the lookup's filters see for a word's inner characters.
using ReadingLetters = std::map<std::string, std::string>;  // GBK character -> letters

// Reads the character-readings table (character TAB reading TAB ...; UTF-8).
ReadingLetters ParseReadingLetters(std::string_view text);

// The ways a word of two or more syllables is filed: first the codes of its
// whole first and last syllables; then each keying with the first, the last
// or both of those syllables given by its initial alone, when every letter
// the lookup's filters find in the word's record (its pinyin and the readings
// of its inner characters) also occurs in such a shortened composition.
std::vector<Keying> WordKeyings(const Phrase& phrase, const ReadingLetters& readings);

}  // namespace lorvexcn::gen
