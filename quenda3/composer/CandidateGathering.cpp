// The second half of the pinyin builder on pages 拼2 and 拼1: the lookups of
// every syllable and of the words of 2 to 5 syllables, the merge of the best
// words with the first syllable's characters and the hand-over to the bar.
#include "common/ByteString.h"
#include "quenda3/composer/StrokeComposer.h"
#include "quenda3/lookup/SyllableSplitting.h"

namespace korvane {

namespace {

constexpr int kShortestWord = GatheredCandidates::kShortestWord;
constexpr int kLongestWord = GatheredCandidates::kLongestWord;

}  // namespace

void StrokeComposer::GatherPinyinCandidates(SyllableStrings& syllables, int h, int lineLimit) {
  LookupBuffer.clear();
  lookups_.PrepareGathering();

  // Every syllable first: each lookup extends the MarkerLetters that the
  // word lookups read.
  static const CStringArray kNone;
  const CStringArray* results[12];
  for (int k = 0; k < 12; ++k) {
    results[k] = &kNone;
    const CString& syllable = syllables[k];
    if (syllable.empty()) continue;
    CString first;
    CString last;
    if (Len(syllable) > 1) {
      lookup::SplitFirstLast(syllable, first, last);
    } else {
      lookup::SplitSingleLetter(syllable, first, last);
    }
    results[k] = &lookups_.CachedSyllableCandidates(first, last, syllable, MarkedSyllableString);
  }
  // A syllable without entries leaves the list of an earlier stroke.
  for (int k = 0; k < 12; ++k) {
    if (!results[k]->empty()) gathered_.KeepSyllables(k, *results[k]);
  }
  TrimCandidatesAfterEdit();

  CString wordCode = syllables[0];
  for (int n = kShortestWord; n <= kLongestWord; ++n) {
    if (syllables[0].empty() || syllables[n - 1].empty()) break;  // s1 .. sn all present
    wordCode += '-';
    wordCode += syllables[n - 1];
    CString first;
    CString last;
    lookup::SplitFirstLast(wordCode, first, last);
    gathered_.FillWords(n - kShortestWord, [&](CStringArray& words) {
      lookups_.CachedWords(first, last, words, wordCode, MarkedSyllableString, n);
    });
  }

  // After a Backspace edit no word list is longer than the Composition.
  if (CompositionEdited == 1) gathered_.ForgetWordsLongerThan(h);

  gathered_.MergeWithFirstSyllable(*results[0]);
  FillCandidateBar(gathered_.Merged(), lineLimit);
}

}  // namespace korvane
