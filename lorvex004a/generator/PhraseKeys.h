// How a four-character phrase is keyed for the lookup: the first-syllable
// and last-syllable codes in the library key alphabet, from its toneless
// pinyin syllables.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lorvex004a::gen {

// The initial of a spelled syllable ("zh", "b", ...), empty for a syllable
// that begins with a vowel.
std::string InitialOf(std::string_view syllable);

// The key character of an initial: "0" zh, "3" ch, "4" sh, else the letter.
std::string InitialKey(std::string_view initial);

// First-syllable code: the key character of the initial, then the rest of
// the syllable as spelled ("zhuang" -> "0uang", "ang" -> "ang").
std::string FirstSyllableCode(std::string_view syllable);

// Last-syllable code: the syllable with its ending as key character, "2" for
// a final ng and "5" for a final n ("dong" -> "do2", "chuan" -> "chua5").
std::string LastSyllableCode(std::string_view syllable);

// A spelled syllable in the form the key groups use: lower case, u-umlaut as
// "v" ("lü", "lu:" -> "lv"), and "lve"/"nve" as "lue"/"nue". Empty when the
// text is not a plain lower-case syllable.
std::string NormaliseSyllable(std::string_view text);

struct Keying {
  std::string firstCode;
  std::string lastCode;
  bool operator==(const Keying&) const = default;
};

// The ways a user can ask for the phrase: each of the first and last
// syllables in full or, when it has an initial, by its initial alone.
// Distinct keyings, the full one first.
std::vector<Keying> KeyingsOf(const std::vector<std::string>& syllables);

// The syllables of the composition that asks for the phrase by `keying`: the
// first and the last one cut to the initial where the keying gives it alone
// ("lai long qu mai" keyed "lai"+"m" -> "lai long qu m").
std::vector<std::string> AskedSyllables(const std::vector<std::string>& syllables,
                                        const Keying& keying);

// The letters of that composition: the asked syllables run together
// ("lailongqum").
std::string AskedLetters(const std::vector<std::string>& syllables, const Keying& keying);

}  // namespace lorvex004a::gen
