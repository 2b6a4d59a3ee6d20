// The lookups of the composition through the dictionary libraries: which
// libraries answer, the candidates of the keys looked up before (the
// candidate cache) and the marker letters the strokes of a composition
// collected. All of it is private; the composition asks for syllable and
// word candidates and for English word lists, and says when a composition
// starts and when a stroke's marker letters are to be held.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "quenda3/lookup/CandidateCache.h"
#include "quenda3/lookup/ChineseLibraries.h"
#include "quenda3/stroke/TextTypes.h"

namespace korvane {

class DictionaryLookups {
 public:
  // The call shape of the two LorvexEN lookups (EnglishDataLookup of
  // dictionary/DataLookup.h).
  using EnglishLookup = void(const std::string* word, std::vector<const char*>* wordLists);

  // The Chinese dictionary families the lookups query (one table of 26
  // lookups per word length 1-5). quenda3 points them at the linked
  // libraries, tests at fakes. Null: no library answers, so a syllable gets
  // the common characters of its initial and no word is found. Other
  // libraries than the cache was filled from empty it at the next gathering.
  void UseChineseLibraries(const ChineseLibrarySet* libraries) { chinese_ = libraries; }
  const ChineseLibrarySet* ChineseLibraries() const { return chinese_; }
  // The LorvexEN lookup of ordinal 1 (first letters A-J) and 2 (K-Z); null
  // finds no words. `bounds`: the extent of the data a word list lies in and
  // who is told of a list without its end record; null, only the readers'
  // limits bound the walks.
  void UseEnglishLibraries(EnglishLookup* first, EnglishLookup* second,
                           const dictionary::ListBounds* bounds = nullptr) {
    english_[0] = first;
    english_[1] = second;
    englishBounds_ = bounds;
  }

  // ---------------------------------------------------------------------
  // The marker letters: the letters of the marked runs of the strokes of
  // the current composition, read by the word lookups for loose matches.
  const CString& MarkerLetters() const { return markerLetters_; }
  // A new composition starts: its strokes collect their letters afresh.
  void StartComposition() { markerLetters_.clear(); }
  // A stroke that leaves the composition as it was adds no marker letters:
  // its lookups find what the last ones found, and the letters would only
  // pile up. Held until the returned guard goes.
  class MarkerHold {
   public:
    explicit MarkerHold(DictionaryLookups& lookups, bool hold) : lookups_(lookups) {
      lookups_.markersHeld_ = hold;
    }
    ~MarkerHold() { lookups_.markersHeld_ = false; }
    MarkerHold(const MarkerHold&) = delete;
    MarkerHold& operator=(const MarkerHold&) = delete;

   private:
    DictionaryLookups& lookups_;
  };
  // Adds the letters of the marked pairs of `marked` (the marks '#', '^',
  // '$', '*') to the marker letters, unless they are held.
  void AppendMarkerLetters(const CString& marked);

  // ---------------------------------------------------------------------
  // The candidate cache.
  // Before the lookups of one stroke: the cache forgets what other
  // libraries gave, and past its limit keeps only the keys used most
  // recently.
  void PrepareGathering();
  // The count of keys kept, and forgetting them all.
  size_t CachedKeyCount() const { return cache_.size(); }
  void ForgetCachedKeys() { cache_.Clear(); }

  // ---------------------------------------------------------------------
  // The lookups.
  // The records of one word length (1-5) under firstKey..lastKey through the
  // Chinese libraries.
  void QueryWordLibraries(int wordLength, const CString& firstKey, const CString& lastKey,
                          CStringArray& records);
  void QueryWordLibraries(int wordLength, const CString& firstKey, const CString& lastKey,
                          dictionary::CandidateRecordBuffer& records);

  // The single characters of one composed syllable, sorted by weight, or the
  // common characters of its initial when no record fits.
  void LookupSyllableCandidates(const CString& first, const CString& last, CStringArray& result,
                                const CString& syllable, const CString& marked);
  // The words of 2-5 syllables that fit a word code.
  void LookupWords(const CString& first, const CString& last, CStringArray& result,
                   const CString& wordCode, const CString& marked, int wordLength);
  // The words of one key that fit its code, sorted: the exact matches and
  // the candidates for a loose match, whose marker letters are checked when
  // they are picked.
  void CollectWordCandidates(const CString& first, const CString& last, const CString& wordCode,
                             int wordLength, lookup::WordCandidateList& words);
  // Appends the exact matches and the loose ones whose marker letters the
  // MarkerLetters of the moment find, and sorts the result by weight; with
  // `replace` they take the place of what result held.
  void PickWordCandidates(const lookup::WordCandidateList& words, CStringArray& result,
                          bool replace = false) const;
  // The candidates of a syllable and of a word key through the cache: a key
  // looked up before is not asked again, but still extends the marker
  // letters as the lookup does. The word list replaces what result held.
  const CStringArray& CachedSyllableCandidates(const CString& first, const CString& last,
                                               const CString& syllable, const CString& marked);
  void CachedWords(const CString& first, const CString& last, CStringArray& result,
                   const CString& wordCode, const CString& marked, int wordLength);

  // The LorvexEN lookup of `ordinal` (1 or 2) through the word-list reader.
  void QueryEnglishLibrary(int ordinal, CString* code, CStringArray* words) const;

 private:
  // The records of a key read into the cache's buffer (KeyRecords).
  friend class KeyRecords;

  const ChineseLibrarySet* chinese_ = nullptr;
  EnglishLookup* english_[2] = {nullptr, nullptr};
  const dictionary::ListBounds* englishBounds_ = nullptr;
  lookup::CandidateCache cache_;
  CString markerLetters_;
  bool markersHeld_ = false;
};

}  // namespace korvane
