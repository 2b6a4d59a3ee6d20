// The composition's ends, its spelled text and the shown state of its bars.
#include "quenda3/composer/StrokeComposer.h"

#include "common/CompactLetters.h"

namespace korvane {

void StrokeComposer::Reset() {
  // Assigns the CompositionState base alone, so LookupState (SyllableCount, CompositionEdited,
  // RemovedSyllable) outlives a reset.
  static_cast<CompositionState&>(*this) = CompositionState{};
  gathered_.ForgetAll();
  host_.ShowWindowCaption("");
}

CString StrokeComposer::SpelledText() const {
  // Spelled out on a copy: Composition keeps the compact letters that later strokes build on.
  CString text = Composition;
  pinyin::SpellCompactLetters(text);
  return text;
}

void StrokeComposer::ClearCandidates() {
  LookupBuffer.clear();
  // Hides the bars but keeps their lines, so HasCandidates and HasWords may still be true.
  CompositionState::CandidateBarShown = 0;
  CompositionState::WordBarShown = 0;
  gathered_.ForgetSyllables();
}

void StrokeComposer::ShowWordBar(bool shown) {
  if (!WordBar.empty()) CompositionState::WordBarShown = shown ? 1 : 0;
}

bool StrokeComposer::PressWordBar() {
  if (WordBar.empty()) return false;
  CompositionState::WordBarShown = 1;
  return true;
}

void StrokeComposer::DropWordBar() {
  // With the lines gone, PressWordBar returns false until a ranking refills the bar.
  WordBar.clear();
  CompositionState::WordBarShown = 0;
}

void StrokeComposer::EndWordPick() {
  // Unlike Reset, leaves the candidate bar, the picks and the caption alone.
  Composition.clear();
  WordBar.clear();
  LookupBuffer.clear();
  CompositionState::WordBarShown = 0;
}

}  // namespace korvane
