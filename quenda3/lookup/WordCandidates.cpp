// Word candidates: the words of two to five syllables that fit the first n
// syllables of the composition, exact matches at their weight and loose
// matches at a quarter of it.
#include "quenda3/lookup/WordCandidates.h"

#include <string_view>
#include <vector>

#include "common/ByteString.h"
#include "quenda3/frame/MainFrame.h"
#include "quenda3/lookup/CandidateRecords.h"
#include "quenda3/lookup/HanziTables.h"
#include "quenda3/lookup/TextSteps.h"
#include "quenda3/stroke/CompactLetters.h"

namespace korvane {

namespace {

using lookup_text::LeadingNumber;
using lookup_text::TrimChar;

// MarkerLetters with its compact letters spelled out.
CString SpellMarkers(CString markers) {
  pinyin::SpellCompactLetters(markers,
                              {pinyin::kSpellBareH, pinyin::kSpellErFinal, pinyin::kSpellUmlautU});
  return markers;
}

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

// The word's weight with the first two listed character frequencies added;
// the second value is read up to its first non-digit.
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

}  // namespace

namespace lookup {

void ListCharWeights(const CString& word, CString& out) {
  out.clear();
  AppendCharWeights(word, out);
}

void AddCharWeights(const CString& wordAndWeight, CString& out) {
  const int tab = ReverseFind(wordAndWeight, '\t');
  const std::string_view whole(wordAndWeight);
  const std::string_view word = tab < 0 ? whole : whole.substr(0, static_cast<size_t>(tab));
  const std::string_view weight =
      tab < 0 ? std::string_view() : whole.substr(static_cast<size_t>(tab) + 1);
  out = CString(word) + '\t' + std::to_string(WeightWithCharWeights(word, weight));
}

}  // namespace lookup

void CMainFrame::LookupWords(const CString& first, const CString& last, CStringArray& records,
                             CStringArray& result, const CString& wordCode, const CString& marked,
                             int wordLength) {
  AppendMarkerLetters(marked);
  lookup::WordCandidateList words;
  CollectWordCandidates(first, last, records, wordCode, wordLength, words);
  PickWordCandidates(words, result);
}

void CMainFrame::CollectWordCandidates(const CString& first, const CString& last,
                                       CStringArray& records, const CString& wordCode,
                                       int wordLength, lookup::WordCandidateList& words) {
  CString firstKey;
  CString lastKey;
  MakeLibraryKeys(first, last, firstKey, lastKey);
  // The records are read into the lookups' buffer; `records` stays empty.
  records.clear();
  dictionary::CandidateRecordBuffer& found = CandidateLookups.records;
  found.clear();
  CString filterCode = wordCode;
  SpellFilterCode(filterCode);
  // Records whose code letters the check refuses are not kept.
  const lookup::CodeLetterCheck check(filterCode);
  found.refuseLetters = check.Test();
  struct Forget {
    dictionary::CandidateRecordBuffer& found;
    ~Forget() { found.refuseLetters = nullptr; }
  } forget{found};
  QueryWordLibraries(wordLength, firstKey, lastKey, found);

  CStringArray entries;
  std::vector<lookup::WordCandidate> fitting;
  UnpackedRecord r;
  for (size_t i = 0; i < found.size(); ++i) {
    const std::string_view record = found[i];
    if (check.Foreign(record)) continue;
    UnpackRecord(record, r, &filterCode);
    if (check.ForeignLetterIn(r.pinyin)) continue;
    const bool exact = InnerLettersInOrder(filterCode, r.pinyin) == 1;
    bool loose = false;
    if (!exact && r.word.size() >= 4) {
      // Loose when the code letters are found in order and, at the time of
      // each stroke, the marker letters too (PickWordCandidates).
      int count = 0;
      int codeFlag = 0;
      CodeLettersInOrder(r.pinyin, filterCode, count, codeFlag);
      loose = codeFlag == 1;
    }
    if (!exact && !loose) continue;

    ExpandWeightLetter(r.weight);
    // Two characters: their own frequencies join the word's weight.
    if (r.word.size() == 4) r.weight = std::to_string(WeightWithCharWeights(r.word, r.weight));
    if (loose) r.weight = std::to_string(LeadingNumber(r.weight) / 4);
    AppendEntry(r, entries);
    fitting.push_back({CString(), loose ? r.pinyin : CString(), loose});
  }
  words.clear();
  words.reserve(fitting.size());
  for (uint32_t i : lookup::WeightOrder(entries)) {
    fitting[i].entry = std::move(entries[i]);
    words.push_back(std::move(fitting[i]));
  }
}

void CMainFrame::PickWordCandidates(const lookup::WordCandidateList& words, CStringArray& result,
                                    bool replace) {
  const bool sorted = replace || result.empty();
  const CString markers = SpellMarkers(MarkerLetters);
  size_t n = 0;
  for (const lookup::WordCandidate& w : words) {
    if (w.loose) {
      int count = 0;
      int markerFlag = 0;
      MarkerLettersInOrder(w.pinyin, markers, count, markerFlag);
      if (markerFlag != 1) continue;
    }
    // Copied over the strings already there, which keeps their buffers.
    if (n < result.size()) {
      result[n] = w.entry;
    } else {
      result.push_back(w.entry);
    }
    ++n;
  }
  if (sorted) {
    result.resize(n);
  } else if (n > 0) {
    SortByWeight(result);
  }
}

}  // namespace korvane
