// The candidates of the syllables and word keys looked up, kept so
// that a stroke looks up only what it adds or changes. A syllable's or word
// key's candidates are a pure function of its code and the libraries, so an
// entry stays right whatever the edits of the composition do, and for the
// compositions after it: the cache is kept from one composition to the next
// (the gathering starts it over past a few hundred keys) and emptied when the
// libraries change.
#pragma once

#include <deque>
#include <string_view>
#include <utility>
#include <vector>

#include "dictionary/RecordCodec.h"
#include "quenda3/stroke/TextTypes.h"

namespace korvane::lookup {

// A word that fits a word key: exact matches always, loose ones when the
// marker letters of the moment are found in its pinyin.
struct WordCandidate {
  CString entry;   // the CandidateEntry at its final weight
  CString pinyin;  // RecordPinyin, read by the marker check of a loose match
  bool loose = false;
};

// The words of one key, sorted as the bar lists them.
using WordCandidateList = std::vector<WordCandidate>;

class CandidateCache {
 public:
  // Empties the cache when `libraries` are not the ones it was filled from.
  void Use(const void* libraries) {
    if (libraries != libraries_) Clear();
    libraries_ = libraries;
  }
  void Clear() {
    syllables_.clear();
    words_.clear();
  }
  size_t size() const { return syllables_.size() + words_.size(); }

  // The kept list of a key, or null. References stay valid until Clear.
  const CStringArray* FindSyllable(std::string_view key) const { return Find(syllables_, key); }
  const WordCandidateList* FindWords(std::string_view key) const { return Find(words_, key); }
  CStringArray& AddSyllable(std::string_view key) {
    return syllables_.emplace_back(CString(key), CStringArray()).second;
  }
  WordCandidateList& AddWords(std::string_view key) {
    return words_.emplace_back(CString(key), WordCandidateList()).second;
  }

 private:
  template <class List>
  static const typename List::value_type::second_type* Find(const List& list,
                                                            std::string_view key) {
    for (const auto& [k, v] : list) {
      if (k == key) return &v;
    }
    return nullptr;
  }

  const void* libraries_ = nullptr;

 public:
  // The records of the lookup under way, read into one buffer.
  dictionary::CandidateRecordBuffer records;

 private:
  std::deque<std::pair<CString, CStringArray>> syllables_;
  std::deque<std::pair<CString, WordCandidateList>> words_;
};

}  // namespace korvane::lookup
