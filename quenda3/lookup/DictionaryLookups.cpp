// The libraries, the cache and the marker letters of the lookups: the family
// queries, the marker letters a lookup adds, and the cached lookups of
// syllables and word keys.
#include "quenda3/lookup/DictionaryLookups.h"

#include "dictionary/FamilyQuery.h"

namespace korvane {

namespace {

// Keys kept before the cache is trimmed, and the most recently used keys the
// trim keeps: a quarter of the limit is free again, so trims are rare.
constexpr size_t kCacheLimit = 256;
constexpr size_t kCacheKeptByTrim = kCacheLimit * 3 / 4;

// The key of a cached lookup: its codes, each ended by a byte no code holds.
CString CacheKey(int wordLength, const CString& first, const CString& last, const CString& code) {
  CString key(1, static_cast<char>('0' + wordLength));
  key.append(first).append(1, '\x01').append(last).append(1, '\x01').append(code);
  return key;
}

}  // namespace

void DictionaryLookups::QueryWordLibraries(int wordLength, const CString& firstKey,
                                           const CString& lastKey, CStringArray& records) {
  if (chinese_ == nullptr) return;
  dictionary::QueryWordLibraries(chinese_->Family(wordLength), firstKey, lastKey, &records,
                                 chinese_->extent, chinese_->unended);
}

void DictionaryLookups::QueryWordLibraries(int wordLength, const CString& firstKey,
                                           const CString& lastKey,
                                           dictionary::CandidateRecordBuffer& records) {
  if (chinese_ == nullptr) return;
  dictionary::QueryWordLibraries(chinese_->Family(wordLength), firstKey, lastKey, &records,
                                 chinese_->extent, chinese_->unended, chinese_->kept.get());
}

void DictionaryLookups::AppendMarkerLetters(const CString& marked) {
  if (markersHeld_) return;
  // The pair at p - 2 is looked at from p = 2 on, so the pair at the last
  // even position never is.
  for (size_t p = 2; p < marked.size(); p += 2) {
    const char mark = marked[p - 1];
    if (mark == '#' || mark == '^' || mark == '$' || mark == '*') markerLetters_ += marked[p - 2];
  }
}

void DictionaryLookups::PrepareGathering() {
  cache_.Use(chinese_);
  if (cache_.size() > kCacheLimit) cache_.Trim(kCacheKeptByTrim);
}

const CStringArray& DictionaryLookups::CachedSyllableCandidates(const CString& first,
                                                                const CString& last,
                                                                const CString& syllable,
                                                                const CString& marked) {
  const CString key = CacheKey(1, first, last, syllable);
  if (const CStringArray* kept = cache_.FindSyllable(key)) {
    AppendMarkerLetters(marked);
    return *kept;
  }
  CStringArray& result = cache_.AddSyllable(key);
  LookupSyllableCandidates(first, last, result, syllable, marked);
  return result;
}

void DictionaryLookups::CachedWords(const CString& first, const CString& last,
                                    CStringArray& result, const CString& wordCode,
                                    const CString& marked, int wordLength) {
  AppendMarkerLetters(marked);
  const CString key = CacheKey(wordLength, first, last, wordCode);
  const lookup::WordCandidateList* words = cache_.FindWords(key);
  if (words == nullptr) {
    lookup::WordCandidateList& added = cache_.AddWords(key);
    CollectWordCandidates(first, last, wordCode, wordLength, added);
    words = &added;
  }
  PickWordCandidates(*words, result, true);
}

void DictionaryLookups::QueryEnglishLibrary(int ordinal, CString* code,
                                            CStringArray* words) const {
  if (ordinal < 1 || ordinal > 2) return;
  if (englishBounds_ != nullptr) {
    dictionary::QueryEnglishLibrary(english_[ordinal - 1], *code, words, englishBounds_->extent,
                                    englishBounds_->unended);
  } else {
    dictionary::QueryEnglishLibrary(english_[ordinal - 1], *code, words);
  }
}

}  // namespace korvane
