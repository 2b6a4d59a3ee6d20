// Phrase continuation: whether a pick from the candidate bar completes the
// composition, and when it does not, the bar of words that carry the picks
// so far on.
#include "quenda3/lookup/PhraseParts.h"

#include "common/ByteString.h"
#include "quenda3/composer/StrokeComposer.h"

namespace korvane {

namespace {

// The last case of the continuation: eleven characters or more.
constexpr int kLastCase = 11;

// The first `wanted` entries of list that hold text.
void AppendEntriesHolding(const CStringArray& list, const CString& text, int wanted,
                          CStringArray& out) {
  for (const CString& entry : list) {
    if (wanted <= 0) return;
    if (Find(entry, text) >= 0) {
      out.push_back(entry);
      --wanted;
    }
  }
}

// The case k of a merged phrase of length bytes: its character count, at
// most 11, however many parts it was picked in, so that the bar always
// follows the picks; 0 for a phrase without a whole character.
int ContinuationCase(int length) {
  if (length < 2) return 0;
  return length / 2 < kLastCase ? length / 2 : kLastCase;
}

}  // namespace

bool StrokeComposer::IsPhraseComplete(const CStringArray& bar, const CString& picked) const {
  int syllables = 1;
  for (char c : Composition) {
    if (c == '-') ++syllables;
  }
  const int level = 2 * (gathered_.LastSyllableWithCandidates() + 1);
  if (bar.empty()) return false;
  int length = Len(picked);
  if (level > 0 && length >= level) return true;
  return length >= 2 * syllables;
}

void StrokeComposer::ContinuePhrase(const CStringArray& parts, int lineLimit) {
  CString merged;
  int length = 0;
  int count = 0;
  lookup::MergePickedParts(parts, merged, length, count);

  int k = ContinuationCase(length);
  if (k == 0) return;

  CStringArray entries;
  AppendEntriesHolding(gathered_.Words(3), merged, 1, entries);
  AppendEntriesHolding(gathered_.Words(2), merged, 1, entries);
  AppendEntriesHolding(gathered_.Words(1), merged, 1, entries);
  AppendEntriesHolding(gathered_.Words(0), merged, 3, entries);
  if (entries.empty()) entries.push_back(merged + '\t' + (k == 1 ? "9000000" : "900000"));
  // The characters of the syllable after the k picked ones.
  const CStringArray& next = gathered_.Syllables(k);
  entries.insert(entries.end(), next.begin(), next.end());

  CStringArray items;
  lookup::CollectCandidateWords(entries, items);
  if (items.size() >= 2 && Len(items[1]) > Len(items[0]) && Find(items[1], items[0]) >= 0)
    items[0].clear();
  if (items.empty()) return;
  PaginateCandidates(items, CandidateBar, lineLimit);
  CompositionState::CandidateBarShown = 1;
  CandidateBarLine = 0;
}

void StrokeComposer::AddPickedPart(const CString& picked, int lineLimit) {
  if (lookup::PicksCoverComposition(PickedParts, Composition)) return;
  PickedParts.push_back(picked);
  ContinuePhrase(PickedParts, lineLimit);
}

PickOutcome StrokeComposer::Pick(const CString& picked, int lineLimit) {
  if (IsPhraseComplete(CandidateBar, picked)) return PickOutcome::CompletesPhrase;
  AddPickedPart(picked, lineLimit);
  return PickOutcome::Continues;
}

void StrokeComposer::ContinueEditedPhrase(int lineLimit) {
  if (CompositionEdited == 1) ContinuePhrase(PickedParts, lineLimit);
}

}  // namespace korvane
