/*
 * Maps toneless syllables to the codes the lookup is keyed by, and a keying back to the letters
 * that ask for it. KeyingsOf combines the codes of the first and last syllables, while the ones
 * between have no part in the key. AskedSyllables compares a keying with the full codes to see
 * which end was cut to its initial, so both must use the same code functions.
 */
#include "lorvex004a/generator/PhraseKeys.h"

#include <algorithm>

#include "common/ByteString.h"

namespace lorvex004a::gen {

using korvane::EndsWith;
using korvane::Left;
using korvane::Len;
using korvane::Mid;
using korvane::StartsWith;

std::string InitialOf(std::string_view syllable) {
  if (syllable.empty()) return {};
  // The two-letter initials go first, or "zhang" would give "z". A bare "zh" has nothing after the
  // initial and falls through to the single letter.
  for (std::string_view two : {"zh", "ch", "sh"})
    if (StartsWith(syllable, two) && syllable.size() > 2) return std::string(two);
  char c = syllable[0];
  if (c == 'a' || c == 'e' || c == 'o' || c == 'i' || c == 'u' || c == 'v') return {};
  return Left(syllable, 1);
}

std::string InitialKey(std::string_view initial) {
  if (initial == "zh") return "0";
  if (initial == "ch") return "3";
  if (initial == "sh") return "4";
  return std::string(initial);
}

std::string FirstSyllableCode(std::string_view syllable) {
  std::string initial = InitialOf(syllable);
  // Only a two-letter initial changes the spelling: "shi" becomes "4i", while "bai" stays as it
  // is.
  if (initial.size() == 2) return InitialKey(initial) + Mid(syllable, 2);
  return std::string(syllable);
}

std::string LastSyllableCode(std::string_view syllable) {
  // The length tests leave a bare "ng" or "n" unchanged, so no code consists of the ending digit
  // alone.
  if (EndsWith(syllable, "ng") && syllable.size() > 2)
    return Left(syllable, Len(syllable) - 2) + "2";
  if (EndsWith(syllable, "n") && syllable.size() > 1)
    return Left(syllable, Len(syllable) - 1) + "5";
  return std::string(syllable);
}

std::string NormaliseSyllable(std::string_view text) {
  std::string s;
  for (size_t i = 0; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    c = static_cast<unsigned char>(korvane::LowerAscii(static_cast<char>(c)));
    if (c == 0xC3 && i + 1 < text.size() &&
        (static_cast<unsigned char>(text[i + 1]) == 0xBC ||
         static_cast<unsigned char>(text[i + 1]) == 0x9C)) {
      s += 'v';  // ü or Ü in UTF-8
      ++i;
    } else if (c == 'u' && i + 1 < text.size() && text[i + 1] == ':') {
      s += 'v';
      ++i;
    } else if (c >= 'a' && c <= 'z') {
      s += static_cast<char>(c);
    } else {
      return {};
    }
  }
  // Only these two whole syllables change; "lv" and "nv" keep their "v".
  if (s == "lve" || s == "nve") s[1] = 'u';
  return s;
}

std::vector<Keying> KeyingsOf(const std::vector<std::string>& syllables) {
  std::vector<Keying> out;
  if (syllables.empty()) return out;
  const std::string& first = syllables.front();
  const std::string& last = syllables.back();
  std::vector<std::string> firstCodes{FirstSyllableCode(first)};
  std::vector<std::string> lastCodes{LastSyllableCode(last)};
  if (std::string initial = InitialOf(first); !initial.empty())
    firstCodes.push_back(InitialKey(initial));
  if (std::string initial = InitialOf(last); !initial.empty())
    lastCodes.push_back(InitialKey(initial));
  // The full code stands first in both vectors, so the full keying comes out first, which
  // PlacePhrases relies on. Two syllables with initials, as in "lai" and "mai", give four keyings.
  for (const std::string& f : firstCodes)
    for (const std::string& l : lastCodes) {
      Keying k{f, l};
      // A syllable such as "m" has the same full code and initial key, which would repeat a
      // keying.
      if (std::find(out.begin(), out.end(), k) == out.end()) out.push_back(std::move(k));
    }
  return out;
}

std::vector<std::string> AskedSyllables(const std::vector<std::string>& syllables,
                                        const Keying& keying) {
  std::vector<std::string> asked = syllables;
  if (asked.empty()) return asked;
  // A code other than the full one stands for the initial. The asked text is the spelled initial,
  // "zh" for "zhong", and not its key character "0".
  if (keying.firstCode != FirstSyllableCode(asked.front()))
    asked.front() = InitialOf(asked.front());
  if (asked.size() > 1 && keying.lastCode != LastSyllableCode(asked.back()))
    asked.back() = InitialOf(asked.back());
  return asked;
}

std::string AskedLetters(const std::vector<std::string>& syllables, const Keying& keying) {
  std::string letters;
  for (const std::string& s : AskedSyllables(syllables, keying)) letters += s;
  return letters;
}

}  // namespace lorvex004a::gen
