// What the word lookups (composition/WordLookup.cpp) weigh and match with:
// the frequencies of a word's characters and the spelled marker letters.
#include "quenda3/lookup/WordCandidates.h"

#include <string_view>
#include <vector>

#include "common/ByteString.h"
#include "common/CompactLetters.h"
#include "quenda3/lookup/CandidateRecords.h"
#include "quenda3/lookup/HanziTables.h"
#include "quenda3/lookup/TextSteps.h"

namespace korvane {

namespace {

// A leading number of a text piece, as LeadingNumber reads it.
long long LeadingValue(std::string_view text) {
  long long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9' || value > 1'000'000'000'000LL) break;
    value = value * 10 + (c - '0');
  }
  return value;
}

std::string_view TrimDashes(std::string_view s) {
  const size_t begin = s.find_first_not_of('-');
  if (begin == std::string_view::npos) return {};
  return s.substr(begin, s.find_last_not_of('-') - begin + 1);
}

// Appends the frequencies of the word's GBK characters, each followed by '-'.
void AppendCharWeights(std::string_view word, CString& out) {
  size_t pos = 0;
  while (pos < word.size()) {
    const unsigned char lead = static_cast<unsigned char>(word[pos]);
    if (lead < 0x80) {
      ++pos;
      continue;
    }
    if (pos + 1 >= word.size()) break;  // a lead byte without its trail
    const unsigned char trail = static_cast<unsigned char>(word[pos + 1]);
    pos += 2;
    if (HanziTable::IndexOf(lead, trail) < 0) continue;
    out.append(CharWeightTable.At(lead, trail));
    out += '-';
  }
}

}  // namespace

namespace lookup {

CString SpellMarkers(CString markers) {
  pinyin::SpellCompactLetters(markers,
                              {pinyin::kSpellBareH, pinyin::kSpellErFinal, pinyin::kSpellUmlautU});
  return markers;
}

long long WeightWithCharWeights(std::string_view word, std::string_view weight) {
  thread_local CString list;
  list.clear();
  AppendCharWeights(word, list);
  const std::string_view trimmed = TrimDashes(list);
  const size_t dash = trimmed.find('-');
  const std::string_view firstValue =
      dash == std::string_view::npos ? std::string_view() : trimmed.substr(0, dash);
  const std::string_view secondValue =
      dash == std::string_view::npos ? trimmed : trimmed.substr(dash + 1);
  return LeadingValue(weight) + LeadingValue(TrimDashes(firstValue)) +
         LeadingValue(TrimDashes(secondValue));
}

}  // namespace lookup

}  // namespace korvane
