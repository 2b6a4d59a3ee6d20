// The word lookups: the words of two to five syllables that fit the
// first n syllables of the composition, exact matches at their weight and
// loose matches at a quarter of it, read through the libraries and the
// candidate cache.
#include <string_view>

#include "common/ByteString.h"
#include "quenda3/lookup/DictionaryLookups.h"
#include "quenda3/lookup/KeyRecords.h"
#include "quenda3/lookup/CandidateRecords.h"
#include "quenda3/lookup/LookupSteps.h"
#include "quenda3/lookup/MatchFilters.h"
#include "quenda3/lookup/TextSteps.h"
#include "quenda3/lookup/WordCandidates.h"

namespace korvane {

void DictionaryLookups::LookupWords(const CString& first, const CString& last, CStringArray& result,
                             const CString& wordCode, const CString& marked, int wordLength) {
  AppendMarkerLetters(marked);
  lookup::WordCandidateList words;
  CollectWordCandidates(first, last, wordCode, wordLength, words);
  PickWordCandidates(words, result);
}

void DictionaryLookups::CollectWordCandidates(const CString& first, const CString& last,
                                       const CString& wordCode, int wordLength,
                                       lookup::WordCandidateList& words) {
  const KeyRecords key(*this, first, last, wordCode, wordLength);
  const CString& filterCode = key.filterCode;
  const lookup::CodeLetterCheck& check = key.check;
  const dictionary::CandidateRecordBuffer& found = key.records;

  CStringArray entries;
  std::vector<lookup::WordCandidate> fitting;
  lookup::UnpackedRecord r;
  for (size_t i = 0; i < found.size(); ++i) {
    // Every record read passed the check's letter test (KeyRecords).
    const std::string_view record = found[i];
    lookup::UnpackPinyin(record, r, &filterCode);
    if (check.ForeignLetterIn(r.pinyin)) continue;
    const bool exact = lookup::InnerLettersInOrder(filterCode, r.pinyin) == 1;
    bool loose = false;
    if (!exact && r.wordInRecord.size() >= 4) {
      // Loose when the code letters are found in order and, at the time of
      // each stroke, the marker letters too (PickWordCandidates).
      loose = lookup::CodeLettersMatch(r.pinyin, filterCode);
    }
    if (!exact && !loose) continue;
    lookup::UnpackWordAndWeight(r);

    lookup::ExpandWeightLetter(r.weight);
    // Two characters: their own frequencies join the word's weight.
    if (r.word.size() == 4)
      r.weight = std::to_string(lookup::WeightWithCharWeights(r.word, r.weight));
    if (loose) r.weight = std::to_string(lookup_text::LeadingNumber(r.weight) / 4);
    lookup::AppendEntry(r, entries);
    fitting.push_back({CString(), loose ? r.pinyin : CString(), loose});
  }
  words.clear();
  words.reserve(fitting.size());
  for (uint32_t i : lookup::WeightOrder(entries)) {
    fitting[i].entry = std::move(entries[i]);
    words.push_back(std::move(fitting[i]));
  }
}

void DictionaryLookups::PickWordCandidates(const lookup::WordCandidateList& words, CStringArray& result,
                                           bool replace) const {
  const bool sorted = replace || result.empty();
  const CString markers = lookup::SpellMarkers(markerLetters_);
  size_t n = 0;
  for (const lookup::WordCandidate& w : words) {
    if (w.loose) {
      int count = 0;
      int markerFlag = 0;
      lookup::MarkerLettersInOrder(w.pinyin, markers, count, markerFlag);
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
    lookup::SortByWeight(result);
  }
}

}  // namespace korvane
