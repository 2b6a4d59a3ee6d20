// The tests' way into the composer's private parts: what it composed and
// shows (CompositionState), what it carries from stroke to stroke
// (LookupState), its lookups and what the gathering found, to set a case up
// and to check what a step left; and its own steps below the Composer and
// ComposedLines interfaces (Steps), run at the line limits of a page. The
// product reaches the composer only through those interfaces and its set-up
// calls.
#pragma once

#include "quenda3/composer/StrokeComposer.h"
#include "quenda3/frame/PageHost.h"

namespace korvane {

struct ComposerTestAccess {
  static CompositionState& Composed(StrokeComposer& c) { return c; }
  static const CompositionState& Composed(const StrokeComposer& c) { return c; }
  static LookupState& Carried(StrokeComposer& c) { return c; }
  static const LookupState& Carried(const StrokeComposer& c) { return c; }
  static DictionaryLookups& Lookups(StrokeComposer& c) { return c.lookups_; }
  static GatheredCandidates& Gathered(StrokeComposer& c) { return c.gathered_; }
  static ComposedLines& Lines(StrokeComposer& c) { return c; }

  // The composer's own steps; those that pack lines pack them to `limits`.
  class Steps {
   public:
    Steps(StrokeComposer& c, LineLimits limits) : c_(c), limits_(limits) {}

    CString MarkKeyRuns(CString& startKey, int releaseRow, CStringArray& runs, int average) {
      return c_.MarkKeyRuns(startKey, releaseRow, runs, average);
    }
    void BackspaceSyllable(CString& removed) { c_.BackspaceSyllable(removed); }
    void TrimCandidatesAfterEdit() { c_.TrimCandidatesAfterEdit(); }
    void MergeCandidates(const CStringArray& firstSyllable, CStringArray& merged) const {
      c_.gathered_.Merge(firstSyllable, merged);
    }
    void PaginateCandidates(const CStringArray& items, CStringArray& lines) const {
      StrokeComposer::PaginateCandidates(items, lines, limits_.candidates);
    }
    void FillCandidateBar(const CStringArray& entries) {
      c_.FillCandidateBar(entries, limits_.candidates);
    }
    bool IsPhraseComplete(const CStringArray& bar, const CString& picked) const {
      return c_.IsPhraseComplete(bar, picked);
    }
    void ContinuePhrase(const CStringArray& parts) { c_.ContinuePhrase(parts, limits_.candidates); }
    void RankEnglish(CString* code, CStringArray* words) {
      c_.RankEnglish(code, words, limits_.words);
    }

   private:
    StrokeComposer& c_;
    LineLimits limits_;
  };
};

// The frame's composer is a StrokeComposer (CMainFrame::Composing).
inline StrokeComposer& ComposerOf(PageHost& m) {
  return static_cast<StrokeComposer&>(m.Composing());
}
inline const StrokeComposer& ComposerOf(const PageHost& m) {
  return static_cast<const StrokeComposer&>(m.Composing());
}

inline CompositionState& Composed(PageHost& m) {
  return ComposerTestAccess::Composed(ComposerOf(m));
}
inline const CompositionState& Composed(const PageHost& m) {
  return ComposerTestAccess::Composed(ComposerOf(m));
}
inline CompositionState& Composed(StrokeComposer& c) { return ComposerTestAccess::Composed(c); }
inline LookupState& Carried(PageHost& m) { return ComposerTestAccess::Carried(ComposerOf(m)); }
inline const LookupState& Carried(const PageHost& m) {
  return ComposerTestAccess::Carried(ComposerOf(m));
}
inline LookupState& Carried(StrokeComposer& c) { return ComposerTestAccess::Carried(c); }

inline DictionaryLookups& LookupsOf(PageHost& m) {
  return ComposerTestAccess::Lookups(ComposerOf(m));
}
inline GatheredCandidates& GatheredOf(PageHost& m) {
  return ComposerTestAccess::Gathered(ComposerOf(m));
}
inline GatheredCandidates& GatheredOf(StrokeComposer& c) { return ComposerTestAccess::Gathered(c); }
inline ComposedLines& LinesOf(StrokeComposer& c) { return ComposerTestAccess::Lines(c); }

// The composer's own steps at the line limits of the page shown.
inline ComposerTestAccess::Steps StepsOf(PageHost& m) {
  const PageTraits traits = m.ShownTraits();
  return {ComposerOf(m), {traits.candidateLineLimit, traits.itemLineLimit}};
}
inline ComposerTestAccess::Steps StepsOf(StrokeComposer& c, LineLimits limits) {
  return {c, limits};
}

}  // namespace korvane
