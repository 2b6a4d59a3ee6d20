/*
 * Turns spelled syllables into the pairs of codes under which a word is filed. A single syllable
 * is split within itself, while a longer word takes its codes from its first and last syllables
 * and may gain shortened pairs. The letters of inner characters come from a map keyed by the same
 * two-byte characters that are cut out of the phrase's word.
 */
#include "lorvexcn/generator/WordKeys.h"

#include <algorithm>

#include "common/ByteString.h"
#include "lorvex004a/generator/TextFile.h"
#include "platform/Gbk.h"

namespace lorvexcn::gen {

using korvane::EndsWith;
using korvane::Left;
using korvane::Len;
using korvane::Mid;
using lorvex004a::gen::FirstSyllableCode;
using lorvex004a::gen::InitialKey;
using lorvex004a::gen::InitialOf;
using lorvex004a::gen::LastSyllableCode;

namespace {

// Letters a to z that occur in s, as a bit set.
unsigned LetterSet(std::string_view s) {
  unsigned set = 0;
  for (char c : s)
    if (c >= 'a' && c <= 'z') set |= 1u << (c - 'a');
  return set;
}

}  // namespace

Keying SyllableKeying(std::string_view syllable) {
  if (syllable.size() < 2) return {std::string(syllable), {}};
  const std::string initial = InitialOf(syllable);
  const std::string head = initial.empty() ? Left(syllable, 1) : InitialKey(initial);
  // With no initial, the first letter already serves as the head, so the rest starts after it:
  // "ang" leaves "ng", which becomes the tail "2" and an empty rest, giving ("a", "2").
  std::string rest = Mid(syllable, initial.empty() ? 1 : Len(initial));
  std::string tail;
  if (EndsWith(rest, "ng")) {
    tail = "2";
    rest = Left(rest, Len(rest) - 2);
  } else if (EndsWith(rest, "n")) {
    tail = "5";
    rest = Left(rest, Len(rest) - 1);
  } else {
    tail = korvane::Right(rest, 1);
    rest = Left(rest, Len(rest) - 1);
  }
  return {head + rest, tail};
}

ReadingLetters ParseReadingLetters(std::string_view text) {
  ReadingLetters out;
  for (std::string_view line : lorvex004a::gen::SplitText(text, '\n')) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string_view> fields = lorvex004a::gen::SplitText(line, '\t');
    if (fields.size() < 2) continue;
    // Only the second field is used, and a character on several lines collects the letters of them
    // all.
    out[korvane::Utf8ToCp936(fields[0])] += std::string(fields[1]);
  }
  return out;
}

// A phrase of fewer than two syllables gets no keying at all. Otherwise the full keying comes
// first, which the filing relies on to tell words from shortened filings.
std::vector<Keying> WordKeyings(const Phrase& phrase, const ReadingLetters& readings) {
  const std::vector<std::string>& syllables = phrase.syllables;
  std::vector<Keying> out;
  if (syllables.size() < 2) return out;
  const std::string& first = syllables.front();
  const std::string& last = syllables.back();
  out.push_back({FirstSyllableCode(first), LastSyllableCode(last)});

  // What the filters require: every letter of the record's pinyin and of the
  // readings of the word's inner characters within the composition.
  unsigned needed = 0;
  for (const std::string& s : syllables) needed |= LetterSet(s);
  // Characters take two bytes here, so this visits all but the first and last: a six-byte word has
  // one inner character, at offset 2, and a four-byte word has none. A character without a known
  // reading adds no letters.
  for (size_t i = 2; i + 2 < phrase.word.size(); i += 2) {
    auto it = readings.find(phrase.word.substr(i, 2));
    if (it != readings.end()) needed |= LetterSet(it->second);
  }
  unsigned middle = 0;
  for (size_t i = 1; i + 1 < syllables.size(); ++i) middle |= LetterSet(syllables[i]);

  const std::string firstInitial = InitialOf(first);
  const std::string lastInitial = InitialOf(last);
  // Bit 1 shortens the first syllable and bit 2 the last, so 3 shortens both. A syllable without
  // an initial can't be shortened.
  for (int shorten = 1; shorten <= 3; ++shorten) {
    const bool shortFirst = shorten & 1, shortLast = shorten & 2;
    if ((shortFirst && firstInitial.empty()) || (shortLast && lastInitial.empty())) continue;
    unsigned composed = middle | LetterSet(shortFirst ? firstInitial : first) |
                        LetterSet(shortLast ? lastInitial : last);
    // For "ba" and "bian" the letters needed are a, b, i and n. Shortening the first leaves "b"
    // and "bian", which hold them all; shortening the last leaves "ba" and "b", which lack i and
    // n, so that keying is dropped.
    if ((needed & ~composed) != 0) continue;
    Keying keying{shortFirst ? InitialKey(firstInitial) : FirstSyllableCode(first),
                  shortLast ? InitialKey(lastInitial) : LastSyllableCode(last)};
    if (std::find(out.begin(), out.end(), keying) == out.end()) out.push_back(std::move(keying));
  }
  return out;
}

}  // namespace lorvexcn::gen
