// The second half of the pinyin builder on pages 拼2 and 拼1: the lookups of
// every syllable and of the words of 2 to 5 syllables, the merge of the best
// words with the first syllable's characters, the hand-over to the bar and
// the caption.
#include "common/ByteString.h"
#include "quenda3/frame/MainFrame.h"
#include "quenda3/lookup/SyllableSplitting.h"

namespace korvane {

namespace {

constexpr int kShortestWord = 2;
constexpr int kLongestWord = 5;

// Copies a list over another, element by element, so that equal lists cost
// no allocation.
void CopyList(const CStringArray& from, CStringArray& to) {
  if (&from == &to) return;
  to.resize(from.size());
  for (size_t i = 0; i < from.size(); ++i) {
    if (to[i] != from[i]) to[i] = from[i];
  }
}

}  // namespace

void CMainFrame::GatherPinyinCandidates(SyllableStrings& syllables, int h) {
  LookupBuffer.clear();
  Lookups.PrepareGathering();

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
    results[k] = &Lookups.CachedSyllableCandidates(first, last, syllable, MarkedSyllableString);
  }
  // A syllable without entries leaves the list of an earlier stroke.
  for (int k = 0; k < 12; ++k) {
    if (!results[k]->empty()) CopyList(*results[k], SyllableCandidates[k]);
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
    CStringArray& words = WordCandidates[n - kShortestWord];
    Lookups.CachedWords(first, last, words, wordCode, MarkedSyllableString, n);
  }

  // After a Backspace edit no word list is longer than the Composition.
  if (CompositionEdited == 1) {
    for (int n = kShortestWord; n <= kLongestWord; ++n) {
      if (h < n - 1) WordCandidates[n - kShortestWord].clear();
    }
  }

  MergeCandidates(*results[0], MergedCandidates);
  FillCandidateBar(MergedCandidates);

  CaptionText = Composition;
  ExpandPinyin(CaptionText);
  Host.SetCaption(CaptionText);
}

void CMainFrame::MergeCandidates(const CStringArray& firstSyllable, CStringArray& merged) {
  merged.clear();
  int longest = kLongestWord;
  while (longest >= kShortestWord && WordCandidates[longest - kShortestWord].empty()) --longest;
  for (int n = longest; n >= kShortestWord; --n) {
    const CStringArray& words = WordCandidates[n - kShortestWord];
    if (words.empty()) continue;
    merged.push_back(words[0]);
    // Two-syllable words alone: the two best of them.
    if (longest == kShortestWord && words.size() > 1) merged.push_back(words[1]);
  }
  merged.insert(merged.end(), firstSyllable.begin(), firstSyllable.end());
}

}  // namespace korvane
