// The composition as the candidate and word bars see it: the lines the
// composer packed, the picks so far, and the steps that a press, a move, a
// flip or a pick takes on them. Nothing else of the composition is reached
// this way. StrokeComposer (StrokeComposer.h) is the one implementation; the
// frame hands it to the bars it makes (MakeBars).
#pragma once

#include "quenda3/stroke/TextTypes.h"

namespace korvane {

// What a pick from the candidate bar did to the composition.
enum class PickOutcome {
  CompletesPhrase,  // the pick is the phrase: the caller types it and ends the composition
  Continues,        // kept as a part; the bar now continues the picks
};

class ComposedLines {
 public:
  // ---------------------------------------------------------------------
  // The candidate bar. CandidateLineIndex is the index the bar keeps;
  // ShownCandidateLine the line it shows: that index, or line 0 when it
  // lies outside the bar; -1 for an empty bar.
  virtual const CStringArray& CandidateLines() const = 0;
  virtual int CandidateLineIndex() const = 0;
  virtual int ShownCandidateLine() const = 0;
  // The parts picked so far of a phrase picked in parts.
  virtual const CStringArray& Picks() const = 0;
  // A press on the bar's row shows it (its one line when it has one); a
  // press elsewhere drops its lines; a move off the row rewinds it.
  virtual void PressCandidateBar() = 0;
  virtual void DropCandidateBar() = 0;
  virtual void RewindCandidateLine() = 0;
  virtual void PreviousCandidateLine() = 0;
  virtual void NextCandidateLine() = 0;
  // The item picked from the line shown: it completes the phrase, or is
  // kept as a part and the bar continues the picks, in lines of lineLimit
  // bytes (the limit of the page the bar is on).
  virtual PickOutcome Pick(const CString& picked, int lineLimit) = 0;
  // A release off the bar after an edit continues the picks kept.
  virtual void ContinueEditedPhrase(int lineLimit) = 0;

  // ---------------------------------------------------------------------
  // The word bar. A press on its row shows it when it has lines (true); a
  // press elsewhere drops them; a word typed from it also ends the English
  // composition.
  virtual const CStringArray& WordLines() const = 0;
  virtual bool PressWordBar() = 0;
  virtual void DropWordBar() = 0;
  virtual void EndWordPick() = 0;

  // The line composed on the standard keyboard was typed from the symbol
  // bar: the composed text goes.
  virtual void EndComposedLine() = 0;

 protected:
  ~ComposedLines() = default;
};

}  // namespace korvane
