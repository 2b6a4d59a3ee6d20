/*
 * Turns phrase text into Phrase values, one line at a time. A line is cut at tabs, its word
 * converted to code page 936 and checked by byte ranges, its syllables normalised, and its number
 * and weight letter tested; one failed test drops the whole line. The result keeps the order in
 * which each pair of word and syllables first appears.
 */
#include "lorvex004a/generator/PhraseFile.h"

#include <cstdlib>
#include <map>
#include <utility>

#include "lorvex004a/generator/PhraseKeys.h"
#include "lorvex004a/generator/TextFile.h"
#include "platform/Gbk.h"

namespace lorvex004a::gen {

namespace {

// `characters` double-byte characters of code page 936, none of them a symbol.
bool IsHanziWord(std::string_view gbk, std::size_t characters) {
  if (characters == 0 || gbk.size() != 2 * characters) return false;
  for (size_t i = 0; i < gbk.size(); i += 2) {
    unsigned char lead = static_cast<unsigned char>(gbk[i]);
    unsigned char trail = static_cast<unsigned char>(gbk[i + 1]);
    bool gb2312 = lead >= 0xB0 && lead <= 0xF7 && trail >= 0xA1;
    bool extension = lead >= 0x81 && lead <= 0xA0 && trail >= 0x40;
    // Lead bytes 0xA1 to 0xA9 fall in none of the three ranges, which keeps symbols out; 0xAA to
    // 0xAF pass only with a trail byte up to 0xA0.
    bool extensionHigh = lead >= 0xAA && lead <= 0xFE && trail >= 0x40 && trail <= 0xA0;
    if (!gb2312 && !extension && !extensionHigh) return false;
  }
  return true;
}

}  // namespace

std::vector<Phrase> ParsePhrases(std::string_view text, std::size_t& skipped,
                                 std::size_t characters) {
  std::vector<Phrase> phrases;
  std::map<std::pair<std::string, std::vector<std::string>>, size_t> seen;
  skipped = 0;
  for (std::string_view line : SplitText(text, '\n')) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Blank lines and "#" comments are passed over without being counted in skipped.
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string_view> fields = SplitText(line, '\t');
    Phrase phrase;
    if (fields.size() >= 4) phrase.word = korvane::Utf8ToCp936(fields[0]);
    bool ok = fields.size() >= 4 && IsHanziWord(phrase.word, characters);
    if (ok) {
      for (std::string_view token : SplitText(fields[1], ' ')) {
        // Two blanks in a row give an empty piece, which must not count as a syllable.
        if (token.empty()) continue;
        std::string syllable = NormaliseSyllable(token);
        if (syllable.empty()) ok = false;
        phrase.syllables.push_back(syllable);
      }
      ok = ok && phrase.syllables.size() == characters;
      std::string number(fields[2]);
      char* end = nullptr;
      phrase.frequency = std::strtoull(number.c_str(), &end, 10);
      // The end test refuses "12x". An empty field needs its own test, because there the end
      // pointer already stands on the terminator.
      ok = ok && !number.empty() && *end == '\0';
      phrase.weight = std::string(fields[3]);
      ok = ok && phrase.weight.size() == 1 &&
           ((phrase.weight[0] >= 'a' && phrase.weight[0] <= 'z') ||
            (phrase.weight[0] >= 'A' && phrase.weight[0] <= 'Z'));
    }
    if (!ok) {
      ++skipped;
      continue;
    }
    auto key = std::make_pair(phrase.word, phrase.syllables);
    // The map holds an index, so a more frequent duplicate replaces the phrase in its first place;
    // at equal frequency the earlier line stays, weight included.
    if (auto it = seen.find(key); it != seen.end()) {
      if (phrases[it->second].frequency < phrase.frequency) phrases[it->second] = std::move(phrase);
      continue;
    }
    seen.emplace(std::move(key), phrases.size());
    phrases.push_back(std::move(phrase));
  }
  return phrases;
}

}  // namespace lorvex004a::gen
