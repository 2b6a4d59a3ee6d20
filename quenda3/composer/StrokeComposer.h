// StrokeComposer: the composition of quenda3, pinyin and English, with all
// it keeps private. It turns strokes into the composed text, gathers the
// candidates of every syllable and word length through its dictionary
// lookups, merges them into the candidate bar, ranks English words into the
// word bar, takes syllables back, and continues a phrase picked in parts.
// The frame holds one and answers its ComposerHost; the pages reach it as a
// Composer (Composer.h); the bars (quenda3/composition) read its lines and
// flip them.
#pragma once

#include "quenda3/composer/Composer.h"
#include "quenda3/lookup/DictionaryLookups.h"
#include "quenda3/lookup/GatheredCandidates.h"

namespace korvane {

// The composition and its candidates: reset when the composition is
// committed or cancelled (Reset).
struct CompositionState {
  CString Composition;
  // The buffer a stroke's lookup works in: the stroke's key runs, then (the
  // English lookups) the word records that the library gave; nothing reads
  // it after the lookup.
  CStringArray LookupBuffer;
  CStringArray CandidateBar;
  CStringArray WordBar;
  CStringArray PickedParts;
  int CandidateBarShown = 0;
  int WordBarShown = 0;
  int CandidateBarLine = 0;
  bool operator==(const CompositionState&) const = default;
};

// What the builder carries from stroke to stroke.
struct LookupState {
  int SyllableCount = 0;  // the index of the Composition's last syllable
  int CompositionEdited = 0;
  CString MarkedSyllableString;
  CString RemovedSyllable;
  bool operator==(const LookupState&) const = default;
};

class StrokeComposer final : public Composer, private CompositionState, private LookupState {
 public:
  explicit StrokeComposer(ComposerHost& host) : host_(host) {}
  StrokeComposer(const StrokeComposer&) = delete;
  StrokeComposer& operator=(const StrokeComposer&) = delete;

  // The dictionary libraries the lookups query, the candidates of the keys
  // looked up before and the marker letters (DictionaryLookups.h).
  DictionaryLookups& Lookups() { return lookups_; }
  const DictionaryLookups& Lookups() const { return lookups_; }
  // What the gathering of the last stroke found for each syllable and word
  // length (GatheredCandidates.h); forgotten when the composition ends.
  GatheredCandidates& Gathered() { return gathered_; }
  const GatheredCandidates& Gathered() const { return gathered_; }

  // ---------------------------------------------------------------------
  // Composer.
  void BuildPinyinCandidates(const ComposerStroke& stroke) override;
  void LookupEnglish(const ComposerStroke& stroke) override;
  const CString& Text() const override { return Composition; }
  CString SpelledText() const override;
  void SetText(CString text) override { Composition = std::move(text); }
  void ClearText() override { Composition.clear(); }
  void Reset() override;
  void TakeBackSyllable() override;
  void ClearEdited() override { CompositionEdited = 0; }
  bool HasCandidates() const override { return !CandidateBar.empty(); }
  bool CandidateBarShown() const override { return CompositionState::CandidateBarShown == 1; }
  void ShowCandidateBar() override;
  void HideCandidateBar() override { CompositionState::CandidateBarShown = 0; }
  bool HasWords() const override { return !WordBar.empty(); }
  bool WordBarShown() const override { return CompositionState::WordBarShown == 1; }
  void ShowWordBar(bool shown) override;

  // ---------------------------------------------------------------------
  // The pinyin builder (PinyinBuilder.cpp): the stroke's key runs marked,
  // reduced and joined to the composition as syllables, then checked. With
  // explicit buffers: `code` the stroke code, `runs` its key runs,
  // `lengths` their lengths.
  void BuildPinyinCandidates(const ComposerStroke& stroke, CString& code, CStringArray& runs,
                             CUIntArray& lengths);
  // The marking loop over the key runs of one stroke (runs as SplitKeyRuns
  // gives them, average their average length): rebuilds the marked
  // syllables and returns the stroke text of the reduced pieces. Nothing
  // when the runs are empty and startKey is not one letter; releaseRow
  // decides whether a first n is the final N.
  CString MarkKeyRuns(CString& startKey, int releaseRow, CStringArray& runs, int average);
  // The marked pairs of the last stroke ("b$@@A^N$@@").
  const CString& MarkedSyllables() const { return MarkedSyllableString; }
  // The index of the composition's last syllable.
  int SyllableIndex() const { return SyllableCount; }

  // Candidate gathering (CandidateGathering.cpp): the best words of the
  // longest lengths, then the first syllable's entries.
  void MergeCandidates(const CStringArray& firstSyllable, CStringArray& merged) const;

  // Composition editing (CompositionEditing.cpp). `removed` receives the
  // syllable taken back.
  void BackspaceSyllable(CString& removed);
  void TrimCandidatesAfterEdit();
  bool Edited() const { return CompositionEdited == 1; }

  // ---------------------------------------------------------------------
  // The candidate bar's lines (CandidateLines.cpp). Its line limit is the
  // page's.
  const CStringArray& CandidateLines() const { return CandidateBar; }
  void PaginateCandidates(const CStringArray& items, CStringArray& lines) const;
  // Hands the merged entries to the bar, shown when it has a line.
  void FillCandidateBar(const CStringArray& entries);
  // The index the bar keeps, and the line it shows: that index, or line 0
  // when it lies outside the bar; -1 for an empty bar.
  int CandidateLineIndex() const { return CandidateBarLine; }
  int ShownCandidateLine() const;
  void PreviousCandidateLine();
  void NextCandidateLine();
  // A press on the bar's row shows it (its one line when it has one); a
  // press elsewhere drops its lines; a move off the row rewinds it.
  void PressCandidateBar();
  void DropCandidateBar();
  void RewindCandidateLine() { CandidateBarLine = 0; }
  // The candidates shown and the word bar hidden, the gathering's syllable
  // lists forgotten: a release that leaves the composition empty.
  void ClearCandidates();

  // Phrase continuation (PhraseContinuation.cpp). With no syllable list
  // holding an entry, a pick completes the composition by the syllable count
  // alone (two bytes per syllable).
  bool IsPhraseComplete(const CStringArray& bar, const CString& picked) const;
  void ContinuePhrase(const CStringArray& parts);
  // A pick that does not complete the phrase: kept, unless the picks so far
  // cover the composition, and the bar continues the picks.
  void AddPickedPart(const CString& picked);
  // A release off the bar after an edit continues the picks kept.
  void ContinueEditedPhrase();
  const CStringArray& Picks() const { return PickedParts; }

  // ---------------------------------------------------------------------
  // English ranking and the word bar (EnglishLookup.cpp).
  void LookupEnglish(const ComposerStroke& stroke, CString* code, CStringArray* runs,
                     CUIntArray* runLengths);
  void RankEnglish(CString* code, CStringArray* words);
  const CStringArray& WordLines() const { return WordBar; }
  // A press off the word bar drops its lines; a word typed from it also
  // ends the English composition.
  void DropWordBar();
  void EndWordPick();

 private:
  friend struct ComposerTestAccess;

  void JoinStrokeText(CString strokeText);
  int CheckComposition(SyllableStrings& syllables, size_t kept = 0);
  size_t KeptSyllablesLength(size_t composed) const;
  void GatherPinyinCandidates(SyllableStrings& syllables, int h);

  ComposerHost& host_;
  DictionaryLookups lookups_;
  GatheredCandidates gathered_;
};

}  // namespace korvane
