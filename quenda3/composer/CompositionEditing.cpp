// Editing the composition: taking back its last syllable with Backspace,
// and dropping the candidate lists that lie beyond the syllables an edit
// left.
#include "common/ByteString.h"
#include "quenda3/composer/StrokeComposer.h"
#include "quenda3/lookup/SyllableSplitting.h"
#include "quenda3/lookup/TextSteps.h"
#include "quenda3/stroke/CodeAlphabets.h"
#include "quenda3/stroke/SyllableComposer.h"

namespace korvane {

void StrokeComposer::TakeBackSyllable() {
  BackspaceSyllable(RemovedSyllable);
  CompositionEdited = 1;
}

void StrokeComposer::BackspaceSyllable(CString& removed) {
  const int dash = ReverseFind(Composition, '-');
  if (dash < 0) {
    Reset();
    return;
  }
  const CString last = Mid(Composition, dash + 1);
  const CString first = Left(last, 1);
  removed = last;
  // A syllable without an initial ("er", "ai") comes off whole like any
  // other, so that the syllable before it keeps its spelling; a lone final
  // letter rejoins the syllable it belongs to.
  CString alone = last;
  pinyin::ComposeSyllables(alone);
  pinyin::CompactSyllable(alone);
  const bool syllableOfItsOwn = Len(last) > 1 && alone == last;
  if (lookup::IsNasalLetter(first) && Len(last) > 1) {
    Composition = Left(Composition, dash);  // a syllable with the initial g or n
  } else if (lookup::IsFinalLetter(first) && !syllableOfItsOwn) {
    Composition = Left(Composition, dash) + last;  // a final rejoins its syllable
    removed.clear();
  } else {
    Composition = Left(Composition, dash);
  }
  --SyllableCount;
}

void StrokeComposer::TrimCandidatesAfterEdit() {
  if (CompositionEdited != 1) return;
  // SyllableCount: the index of the last syllable that the edit left.
  gathered_.ForgetAfterEdit(SyllableCount);
}

}  // namespace korvane
