// The pinyin candidate builder, from the end of a stroke to the checked
// composition: the stroke's key runs are marked, grouped into initial and
// final pieces, reduced to code letters and joined into syllables; the
// rewrite rules and the syllable check follow. Page PY3 types the result;
// the other pinyin pages go on with the lookups (CandidateGathering.cpp).
#include "quenda3/lookup/MarkedPieces.h"

#include <algorithm>

#include "common/ByteString.h"
#include "common/CompactLetters.h"
#include "quenda3/composer/StrokeComposer.h"
#include "quenda3/lookup/PathToCodeRules.h"
#include "quenda3/lookup/SyllableSplitting.h"
#include "quenda3/lookup/TextSteps.h"
#include "quenda3/stroke/CodeAlphabets.h"
#include "quenda3/stroke/KeyRuns.h"
#include "quenda3/stroke/SegmentReduction.h"
#include "quenda3/stroke/StrokePath.h"
#include "quenda3/stroke/SyllableComposer.h"

namespace korvane {

namespace {

using lookup_text::SortsAsLetter;
using lookup_text::TrimChar;

constexpr size_t kMarkPos = 1;  // a run's mark stands after its letter

void UpperAll(CString& s) {
  for (char& c : s) c = UpperAscii(c);
}

void LowerVowels(CString& s) {
  for (char& c : s) {
    if (c == 'A' || c == 'E' || c == 'I' || c == 'O' || c == 'U') c = LowerAscii(c);
  }
}

bool Has(const CString& s, char c) { return s.find(c) != CString::npos; }

}  // namespace

ComposedPinyin StrokeComposer::BuildPinyinCandidates(const ComposerStroke& stroke) {
  return BuildPinyinCandidates(stroke, stroke.stroke.StrokeCode, LookupBuffer,
                               stroke.result.KeyRunLengths);
}

ComposedPinyin StrokeComposer::BuildPinyinCandidates(const ComposerStroke& stroke, CString& code,
                                                     CStringArray& runs, CUIntArray& lengths) {
  // A new composition starts; the candidates of the codes looked up before
  // stay (the lookups' cache).
  if (Composition.empty()) lookups_.StartComposition();

  CString& startKey = stroke.stroke.StartKey;
  pinyin::AnalyseStrokePath(stroke.result, stroke.fineUnitX, stroke.stroke.StrokeTraceX,
                            stroke.stroke.StrokeTraceY, code);
  runs.clear();
  int average = 0;
  int longest = 0;
  pinyin::SplitKeyRuns(startKey, stroke.result.PendingFinals, average, longest, code, runs,
                       lengths);

  CString strokeText;
  if (SortsAsLetter(startKey)) strokeText = MarkKeyRuns(startKey, stroke.releaseRow, runs, average);
  const size_t composed = Composition.size();
  const CString before = Composition;
  JoinStrokeText(strokeText);

  SyllableStrings syllables;
  const int h = CheckComposition(syllables, KeptSyllablesLength(composed));
  SyllableCount = h;

  if (CompositionEdited == 1) {
    if (h >= 1 && h <= 10) {
      for (int k = h + 1; k < 12; ++k) syllables[k].clear();
    }
    if (!RemovedSyllable.empty()) Replace(MarkedSyllableString, RemovedSyllable, "");
    PickedParts.clear();
  }

  if (stroke.typesSyllables) {
    CString letters = Composition;
    pinyin::SpellCompactLetters(letters);
    Replace(letters, "-", "");
    // Nothing stays composed; the window's kept caption is its own.
    Composition.clear();
    SyllableCount = 0;
    return {std::move(letters), ""};
  }
  const DictionaryLookups::MarkerHold hold(lookups_, !before.empty() && Composition == before);
  GatherPinyinCandidates(syllables, h, stroke.limits.candidates);
  return {"", SpelledText()};
}

CString StrokeComposer::MarkKeyRuns(CString& startKey, int releaseRow, CStringArray& runs,
                                    int average) {
  CString strokeText;
  int n = static_cast<int>(runs.size());
  if (n == 0 && startKey.size() == 1) {
    // A tap on a letter key makes a run of its own.
    if (lookup::IsLowerVowel(startKey)) UpperAll(startKey);
    runs.push_back(startKey + '$');
    n = 1;
  }
  if (n == 0) return strokeText;
  runs.push_back("@@");

  // The last and the first run: a vowel stands upper-case, an n that starts
  // a stroke released on row 0 or 1 is the final N, and both carry '$'.
  for (int end : {n - 1, 0}) {
    CString& run = runs[static_cast<size_t>(end)];
    if (run.size() < 2) continue;
    if (lookup::IsLowerVowel(Left(run, 1)) ||
        (end == 0 && run[0] == 'n' && (releaseRow == 0 || releaseRow == 1))) {
      UpperAll(run);
    }
    run[kMarkPos] = '$';
  }
  MarkedSyllableString.clear();
  CString& marked = MarkedSyllableString;

  int dwell = 2 * average;
  int handled = 0;  // where the text after the boundary handled last begins
  for (int i = 0; i <= n; ++i) {
    CString r = runs[static_cast<size_t>(i)];
    if (r.size() < 2) continue;

    // Too short to count, or a long dwell on an initial letter.
    if (i < n - 1 && Len(r) < average / 4) r[kMarkPos] = '%';
    if (i < n - 1 && lookup::IsInitialLetter(Mid(r, 1, 1))) {
      if (Len(r) > dwell) {
        dwell = Len(r);
        r[kMarkPos] = '#';
      }
    } else {
      dwell = 2 * average;
    }

    // The turn marks in the run decide its mark: one kind gives that mark,
    // several give '$'.
    const bool vertical = Has(r, '^');
    const bool horizontal = Has(r, '*');
    const bool corner = Has(r, '#');
    const int kinds = int{vertical} + int{horizontal} + int{corner};
    if (kinds > 0) {
      r[kMarkPos] = kinds > 1 ? '$' : vertical ? '^' : horizontal ? '*' : '#';
      if (lookup::IsLowerVowel(Left(r, 1))) r[0] = UpperAscii(r[0]);
    }

    r.resize(2);
    const CString p = Left(runs[static_cast<size_t>(i == 0 ? 0 : i - 1)], 2);
    if (r[kMarkPos] != '%') marked += r;

    // A boundary between an initial piece and a final piece.
    const CString letter = Left(r, 1);
    const CString before = Left(p, 1);
    if (r[0] != '@' && ((lookup::IsInitialLetter(letter) && lookup::IsFinalCodeLetter(before)) ||
                        (lookup::IsFinalCodeLetter(letter) && lookup::IsInitialLetter(before)))) {
      const int len = Len(marked);
      const CString x = len >= 2 ? Mid(marked, len - 2, 1) : CString();
      const CString y = len >= 4 ? Mid(marked, len - 4, 1) : CString();
      if ((lookup::IsInitialLetter(x) && lookup::IsFinalCodeLetter(y)) ||
          (lookup::IsFinalCodeLetter(x) && lookup::IsInitialLetter(y))) {
        marked.insert(static_cast<size_t>(len - 2), "@@");
      } else {
        marked += "@@";
      }
      Replace(marked, "@@@@", "@@");
    }

    // The piece between the boundary handled last and the last boundary.
    if (Find(marked, '@', 1) > 0) {
      const int lastBoundary = ReverseFind(marked, '@') - 1;
      if (lastBoundary > handled)
        lookup::ReduceMarkedPiece(Mid(marked, handled, lastBoundary - handled), strokeText);
      handled = lastBoundary + 2;
    }
  }
  return strokeText;
}

void StrokeComposer::JoinStrokeText(CString strokeText) {
  TrimChar(strokeText, '-');
  Replace(strokeText, "--", "-");
  if (strokeText.empty()) return;
  // A stroke that begins with a final continues the last syllable.
  if (!lookup::IsFinalCodeLetter(Left(strokeText, 1))) Composition += '-';
  Composition += strokeText;
  TrimChar(Composition, '-');
  Replace(Composition, "--", "-");
}

size_t StrokeComposer::KeptSyllablesLength(size_t composed) const {
  if (composed == 0) return 0;
  // A step that added nothing (Backspace, a tap that writes no letter)
  // leaves every syllable as it was.
  if (Composition.size() <= composed) return Composition.size();
  // A stroke that starts a syllable of its own leaves every syllable before
  // it as it was; one that continues the last syllable leaves the others.
  if (Composition[composed] == '-') return composed + 1;
  // A stroke whose own letters the rules turn into a syllable of its own
  // ("E-r" becomes "-EV") does not continue the last syllable either.
  CString alone = Composition.substr(composed);
  lookup::ApplyPathToCodeRules(alone);
  if (!alone.empty() && alone[0] == '-') return composed;
  const size_t dash = Composition.rfind('-', composed - 1);
  return dash == CString::npos ? 0 : dash + 1;
}

int StrokeComposer::CheckComposition(SyllableStrings& syllables, size_t kept) {
  // The rules rewrite what the stroke added: the syllables composed before
  // it keep their spelling ("di-er" must not become "dier" when "ci" follows).
  kept = std::min(kept, Composition.size());
  CString added = Composition.substr(kept);
  lookup::ApplyPathToCodeRules(added);
  Composition.resize(kept);
  Composition += added;
  TrimChar(Composition, '-');
  const int h = static_cast<int>(std::count(Composition.begin(), Composition.end(), '-'));
  LowerVowels(Composition);
  LowerVowels(MarkedSyllableString);

  if (h >= 1) {
    lookup::SplitSyllables(Composition, syllables);
    for (CString& syllable : syllables) {
      if (!syllable.empty()) pinyin::ComposeSyllables(syllable);
    }
    // Rebuilt up to the first empty syllable; the ones after it stay as the
    // check left them.
    if (!syllables[0].empty()) {
      CString rebuilt;
      for (int k = 0; k < 12 && !syllables[k].empty(); ++k) {
        pinyin::CompactSyllable(syllables[k]);
        if (k > 0) rebuilt += '-';
        rebuilt += syllables[k];
      }
      Composition = rebuilt;
    }
  } else {
    pinyin::ComposeSyllables(Composition);
    pinyin::CompactSyllable(Composition);
    for (CString& syllable : syllables) syllable.clear();
    syllables[0] = Composition;
  }
  return static_cast<int>(std::count(Composition.begin(), Composition.end(), '-'));
}

}  // namespace korvane
