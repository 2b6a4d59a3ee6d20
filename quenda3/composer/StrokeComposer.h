// StrokeComposer: the composition of quenda3, pinyin and English, with all
// it keeps private. It turns strokes into the composed text, gathers the
// candidates of every syllable and word length through its dictionary
// lookups, merges them into the candidate bar, ranks English words into the
// word bar, takes syllables back, and continues a phrase picked in parts.
// The frame holds one and answers its ComposerHost; the pages reach it as a
// Composer (Composer.h); the bars (quenda3/bars) reach its lines as
// ComposedLines (ComposedLines.h). Its own steps are private: the tests reach
// them through ComposerTestAccess.
#pragma once

#include "quenda3/composer/ComposedLines.h"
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

class StrokeComposer final : public Composer,
                             private ComposedLines,
                             private CompositionState,
                             private LookupState {
 public:
  explicit StrokeComposer(ComposerHost& host) : host_(host) {}
  StrokeComposer(const StrokeComposer&) = delete;
  StrokeComposer& operator=(const StrokeComposer&) = delete;

  // The dictionary libraries the lookups query (DictionaryLookups.h), set
  // once before the first stroke.
  void UseChineseLibraries(const ChineseLibrarySet* libraries) {
    lookups_.UseChineseLibraries(libraries);
  }
  void UseEnglishLibraries(DictionaryLookups::EnglishLookup* first,
                           DictionaryLookups::EnglishLookup* second,
                           const dictionary::ListBounds* bounds = nullptr) {
    lookups_.UseEnglishLibraries(first, second, bounds);
  }

  // The lines of the candidate and word bars and the steps on them, for
  // the bars the frame makes.
  ComposedLines& LinesForBars() { return *this; }

  // ---------------------------------------------------------------------
  // Composer.
  ComposedPinyin BuildPinyinCandidates(const ComposerStroke& stroke) override;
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

  // A release that leaves the composition empty (the frame's): the
  // candidates shown and the word bar hidden, the gathering's syllable
  // lists forgotten.
  void ClearCandidates();

 private:
  friend struct ComposerTestAccess;

  // ---------------------------------------------------------------------
  // ComposedLines.
  const CStringArray& CandidateLines() const override { return CandidateBar; }
  int CandidateLineIndex() const override { return CandidateBarLine; }
  int ShownCandidateLine() const override;
  const CStringArray& Picks() const override { return PickedParts; }
  void PressCandidateBar() override;
  void DropCandidateBar() override;
  void RewindCandidateLine() override { CandidateBarLine = 0; }
  void PreviousCandidateLine() override;
  void NextCandidateLine() override;
  PickOutcome Pick(const CString& picked, int lineLimit) override;
  void ContinueEditedPhrase(int lineLimit) override;
  const CStringArray& WordLines() const override { return WordBar; }
  bool PressWordBar() override;
  void DropWordBar() override;
  void EndWordPick() override;
  void EndComposedLine() override { Composition.clear(); }

  // ---------------------------------------------------------------------
  // The pinyin builder (PinyinBuilder.cpp): the stroke's key runs marked,
  // reduced and joined to the composition as syllables, then checked. With
  // explicit buffers: `code` the stroke code, `runs` its key runs,
  // `lengths` their lengths.
  ComposedPinyin BuildPinyinCandidates(const ComposerStroke& stroke, CString& code,
                                       CStringArray& runs, CUIntArray& lengths);
  // The marking loop over the key runs of one stroke (runs as SplitKeyRuns
  // gives them, average their average length): rebuilds the marked
  // syllables and returns the stroke text of the reduced pieces. Nothing
  // when the runs are empty and startKey is not one letter; releaseRow
  // decides whether a first n is the final N.
  CString MarkKeyRuns(CString& startKey, int releaseRow, CStringArray& runs, int average);
  void JoinStrokeText(CString strokeText);
  int CheckComposition(SyllableStrings& syllables, size_t kept = 0);
  size_t KeptSyllablesLength(size_t composed) const;

  // Candidate gathering (CandidateGathering.cpp): every syllable and word
  // length looked up, the best words of the longest lengths merged before
  // the first syllable's entries, the bar filled in lines of lineLimit.
  // Nothing of the window: the caller shows the caption.
  void GatherPinyinCandidates(SyllableStrings& syllables, int h, int lineLimit);

  // Composition editing (CompositionEditing.cpp). `removed` receives the
  // syllable taken back.
  void BackspaceSyllable(CString& removed);
  void TrimCandidatesAfterEdit();

  // The candidate bar's lines (CandidateLines.cpp), packed in lines of
  // lineLimit bytes. FillCandidateBar hands the merged entries to the bar,
  // shown when it has a line.
  static void PaginateCandidates(const CStringArray& items, CStringArray& lines, int lineLimit);
  void FillCandidateBar(const CStringArray& entries, int lineLimit);

  // Phrase continuation (PhraseContinuation.cpp). With no syllable list
  // holding an entry, a pick completes the composition by the syllable count
  // alone (two bytes per syllable).
  bool IsPhraseComplete(const CStringArray& bar, const CString& picked) const;
  void ContinuePhrase(const CStringArray& parts, int lineLimit);
  // A pick that does not complete the phrase: kept, unless the picks so far
  // cover the composition, and the bar continues the picks.
  void AddPickedPart(const CString& picked, int lineLimit);

  // ---------------------------------------------------------------------
  // English ranking and the word bar (EnglishRanking.cpp), packed in lines
  // of lineLimit bytes.
  void LookupEnglish(const ComposerStroke& stroke, CString* code, CStringArray* runs,
                     CUIntArray* runLengths);
  void RankEnglish(CString* code, CStringArray* words, int lineLimit);

  ComposerHost& host_;
  DictionaryLookups lookups_;
  GatheredCandidates gathered_;
};

}  // namespace korvane
