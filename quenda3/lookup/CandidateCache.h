// The candidates of the syllables and word keys looked up, kept so
// that a stroke looks up only what it adds or changes. A syllable's or word
// key's candidates are a pure function of its code and the libraries, so an
// entry stays right whatever the edits of the composition do, and for the
// compositions after it: the cache is kept from one composition to the next
// and emptied when the libraries change. Past a few hundred keys the
// gathering trims it to the keys used most recently: a syllable or word
// written again and again stays, one written once gives way.
#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>
#include <string_view>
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

  // The kept list of a key, or null; a hit marks the key as just used.
  // References stay valid until Clear or Trim.
  const CStringArray* FindSyllable(std::string_view key) { return Find(syllables_, key); }
  const WordCandidateList* FindWords(std::string_view key) { return Find(words_, key); }
  CStringArray& AddSyllable(std::string_view key) { return Add(syllables_, key); }
  WordCandidateList& AddWords(std::string_view key) { return Add(words_, key); }

  // Keeps the `keep` keys used most recently, syllables and word keys
  // alike, and drops the others.
  void Trim(size_t keep) {
    if (size() <= keep) return;
    if (keep == 0) {
      Clear();
      return;
    }
    std::vector<uint64_t> stamps;
    stamps.reserve(size());
    for (const auto& e : syllables_) stamps.push_back(e.used);
    for (const auto& e : words_) stamps.push_back(e.used);
    // Every stamp is distinct: the keep-th most recent one is the oldest kept.
    const auto oldestKept = stamps.end() - static_cast<std::ptrdiff_t>(keep);
    std::nth_element(stamps.begin(), oldestKept, stamps.end());
    const uint64_t cut = *oldestKept;
    const auto stale = [cut](const auto& e) { return e.used < cut; };
    std::erase_if(syllables_, stale);
    std::erase_if(words_, stale);
  }

 private:
  template <class Value>
  struct Kept {
    CString key;
    Value value;
    uint64_t used;  // the clock at the last hit or the addition
  };

  template <class Value>
  const Value* Find(std::deque<Kept<Value>>& list, std::string_view key) {
    for (Kept<Value>& e : list) {
      if (e.key == key) {
        e.used = ++clock_;
        return &e.value;
      }
    }
    return nullptr;
  }
  template <class Value>
  Value& Add(std::deque<Kept<Value>>& list, std::string_view key) {
    list.push_back({CString(key), Value(), ++clock_});
    return list.back().value;
  }

  const void* libraries_ = nullptr;
  uint64_t clock_ = 0;

 public:
  // The records of the lookup under way, read into one buffer.
  dictionary::CandidateRecordBuffer records;

 private:
  std::deque<Kept<CStringArray>> syllables_;
  std::deque<Kept<WordCandidateList>> words_;
};

}  // namespace korvane::lookup
