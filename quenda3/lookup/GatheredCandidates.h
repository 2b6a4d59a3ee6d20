// What the gathering of one stroke found: the candidates of each of the
// composition's twelve syllables and the words of two to five syllables
// that start at its first syllable. The lists are private; the composition
// stores what a lookup found, forgets what an edit or a new composition
// leaves behind, and reads the lists for the merge and for phrase
// continuation.
#pragma once

#include <array>
#include <span>

#include "quenda3/stroke/TextTypes.h"

namespace korvane {

class GatheredCandidates {
 public:
  static constexpr int kSyllables = 12;
  static constexpr int kShortestWord = 2;
  static constexpr int kLongestWord = 5;
  static constexpr int kWordLengths = kLongestWord - kShortestWord + 1;

  // ---------------------------------------------------------------------
  // Queries.
  // The candidates of syllable k (0-11) of the composition.
  const CStringArray& Syllables(int k) const { return syllables_[k]; }
  std::span<const CStringArray, kSyllables> AllSyllables() const { return syllables_; }
  // The words of index + 2 syllables (index 0-3).
  const CStringArray& Words(int index) const { return words_[index]; }
  std::span<const CStringArray, kWordLengths> AllWords() const { return words_; }
  // The last syllable with candidates, -1 when none has any.
  int LastSyllableWithCandidates() const;
  // Fills `merged` with the best words of the longest lengths found (the two
  // best when only two-syllable words were found), then `firstSyllable`.
  void Merge(const CStringArray& firstSyllable, CStringArray& merged) const;
  // The entries the last gathering merged and handed to the candidate bar.
  // They stay until the next gathering merges again: the end of a
  // composition leaves them.
  const CStringArray& Merged() const { return merged_; }

  // ---------------------------------------------------------------------
  // Commands.
  // Syllable k's candidates become `list` (elements already equal are
  // left as they are).
  void KeepSyllables(int k, const CStringArray& list);
  // The words of index + 2 syllables become `list`.
  void KeepWords(int index, CStringArray list) { words_[index] = std::move(list); }
  // Fills the words of index + 2 syllables in place through `fill`, which
  // receives the list (its old entries still in it) to reuse its storage.
  template <typename Fill>
  void FillWords(int index, Fill&& fill) {
    fill(words_[index]);
  }
  // A Backspace edit left the composition with `lastSyllable` as the index
  // of its last syllable: one syllable left keeps only the first syllable's
  // list and no words; two to four keep the words no longer than the
  // composition.
  void ForgetAfterEdit(int lastSyllable);
  // No word list longer than a composition of dashes + 1 syllables.
  void ForgetWordsLongerThan(int dashes);
  void ForgetSyllables();
  // Forgets the syllable and word lists (not the merged entries).
  void ForgetAll();
  // Merges the words found with the first syllable's entries (Merge) into
  // the merged entries.
  void MergeWithFirstSyllable(const CStringArray& firstSyllable) { Merge(firstSyllable, merged_); }

 private:
  std::array<CStringArray, kSyllables> syllables_;
  std::array<CStringArray, kWordLengths> words_;
  CStringArray merged_;
};

}  // namespace korvane
