/*
 * Holds the candidate lists of one composition: storing, merging and forgetting them. A word list
 * of n syllables sits at n - kShortestWord, so the loops count in syllables and subtract only to
 * index.
 */
#include "quenda3/lookup/GatheredCandidates.h"

namespace korvane {

int GatheredCandidates::LastSyllableWithCandidates() const {
  for (int k = kSyllables - 1; k >= 0; --k) {
    if (!syllables_[k].empty()) return k;
  }
  return -1;
}

void GatheredCandidates::Merge(const CStringArray& firstSyllable, CStringArray& merged) const {
  // `firstSyllable` must not be the same list as `merged`, or this would empty it before it is
  // appended.
  merged.clear();
  int longest = kLongestWord;
  while (longest >= kShortestWord && words_[longest - kShortestWord].empty()) --longest;
  // Longest first: with words of four and two syllables found, the best of each goes in, four
  // before two. With no words `longest` ends at 1 and the loop is skipped.
  for (int n = longest; n >= kShortestWord; --n) {
    const CStringArray& words = words_[n - kShortestWord];
    if (words.empty()) continue;
    merged.push_back(words[0]);
    // Two-syllable words alone: the two best of them.
    if (longest == kShortestWord && words.size() > 1) merged.push_back(words[1]);
  }
  merged.insert(merged.end(), firstSyllable.begin(), firstSyllable.end());
}

void GatheredCandidates::KeepSyllables(int k, const CStringArray& list) {
  CStringArray& to = syllables_[k];
  if (&list == &to) return;
  to.resize(list.size());
  for (size_t i = 0; i < list.size(); ++i) {
    if (to[i] != list[i]) to[i] = list[i];
  }
}

void GatheredCandidates::ForgetAfterEdit(int lastSyllable) {
  switch (lastSyllable) {
    case 0:
      for (int k = 1; k < kSyllables; ++k) syllables_[k].clear();
      for (CStringArray& words : words_) words.clear();
      break;
    case 1:
    case 2:
    case 3:
      // Index 1 means two syllables, so the lists of 3 to 5 go and that of 2 stays; index 3 clears
      // only the list of 5.
      for (int n = lastSyllable + kShortestWord; n <= kLongestWord; ++n) {
        words_[n - kShortestWord].clear();
      }
      break;
    // From index 4 on, every word length still fits the composition.
    default:
      break;
  }
}

void GatheredCandidates::ForgetWordsLongerThan(int dashes) {
  for (int n = kShortestWord; n <= kLongestWord; ++n) {
    if (dashes < n - 1) words_[n - kShortestWord].clear();
  }
}

void GatheredCandidates::ForgetSyllables() {
  for (CStringArray& list : syllables_) list.clear();
}

void GatheredCandidates::ForgetAll() {
  ForgetSyllables();
  for (CStringArray& words : words_) words.clear();
}

}  // namespace korvane
