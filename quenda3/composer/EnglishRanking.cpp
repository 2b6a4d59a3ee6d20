// English stroke lookup and ranking (pages 英2 and 英1). Each stroke adds
// its letters to the Composition: upper case for a sure letter (the stroke
// began, ended or turned on the key, or tapped it), lower case for a key it
// only crossed. The words of the code's first and last letter come from
// LorvexEN; the ranking keeps those whose inner letters were all crossed and
// that hold the sure letters in order, and pages them into the WordBar.
#include "quenda3/lookup/EnglishMatching.h"

#include "common/ByteString.h"
#include "quenda3/composer/StrokeComposer.h"
#include "quenda3/lookup/BarLines.h"
#include "quenda3/lookup/TextSteps.h"
#include "quenda3/stroke/KeyRuns.h"
#include "quenda3/stroke/StrokePath.h"

namespace korvane {

namespace {

using lookup_text::SortsAsLetter;

constexpr auto ToUpper = UpperAscii;
constexpr auto ToLower = LowerAscii;

bool IsMarkedRun(const CString& run) { return FindOneOf(run, "^*#") >= 0; }

}  // namespace

void StrokeComposer::LookupEnglish(const ComposerStroke& stroke) {
  LookupEnglish(stroke, &stroke.stroke.StrokeCode, &LookupBuffer, &stroke.result.KeyRunLengths);
}

void StrokeComposer::LookupEnglish(const ComposerStroke& stroke, CString* code, CStringArray* runs,
                                   CUIntArray* runLengths) {
  CString& startKey = stroke.stroke.StartKey;
  pinyin::AnalyseEnglishStrokePath(stroke.result, stroke.fineUnitX, stroke.stroke.StrokeTraceX,
                                   stroke.stroke.StrokeTraceY, *code);
  runs->clear();
  int average = 0;
  int longest = 0;
  pinyin::SplitKeyRuns(startKey, stroke.result.PendingFinals, average, longest, *code, *runs,
                       *runLengths);

  CString letters;
  if (SortsAsLetter(startKey)) {
    for (size_t i = 0; i < runs->size(); ++i) {
      const CString& run = (*runs)[i];
      if (run.empty()) continue;
      bool sure = i == 0 || i + 1 == runs->size() || IsMarkedRun(run);
      letters += sure ? ToUpper(run[0]) : run[0];
    }
  }
  runs->clear();

  bool appended = false;
  if (!letters.empty()) {
    Composition += "-" + letters;
    appended = true;
  } else if (SortsAsLetter(startKey)) {
    // A tap on a letter key adds that letter as a sure letter.
    for (char& c : startKey) c = ToUpper(c);
    Composition += "-" + startKey;
    appended = true;
  }
  if (appended) lookup_text::TrimChar(Composition, '-');

  CString english = Composition;
  Replace(english, "-", "");
  CString first = Left(english, 1);
  if (first >= "A" && first <= "J") {
    lookups_.QueryEnglishLibrary(1, &english, runs);
  } else if (first >= "K" && first <= "Z") {
    lookups_.QueryEnglishLibrary(2, &english, runs);
  }
  RankEnglish(&english, runs, stroke.limits.words);
}

void StrokeComposer::RankEnglish(CString* code, CStringArray* words, int lineLimit) {
  if (!SortsAsLetter(Left(*code, 1))) return;

  // Sure letters: the upper-case inner letters, lower-cased, in order.
  CString sure;
  int n = 0;
  for (int i = 1; i + 1 < Len(*code); ++i) {
    char c = (*code)[i];
    if (ToLower(c) != c) {
      sure += ToLower(c);
      ++n;
    }
  }
  CString inner = Mid(*code, 1, Len(*code) - 2);
  for (char& c : inner) c = ToLower(c);

  // Counted in size_t: a list of any length is ranked whole.
  CStringArray full, oneShort, twoShort;
  for (CString& word : *words) {
    // A letter written twice beside the first or the last letter ("all",
    // "see", "ooh") is one visit of the key the stroke began or ended on.
    CString visited = word;
    if (Len(visited) > 2 && visited[1] == visited[0]) visited.erase(1, 1);
    if (Len(visited) > 2 && visited[visited.size() - 2] == visited.back())
      visited.erase(visited.size() - 2, 1);
    if (lookup::HasMissingChar(&visited, &inner) == 1) continue;
    int matched = 0;
    int all = 0;
    lookup::MatchInOrder(&word, &sure, &matched, &all);
    if (all == 1) {
      full.push_back(word);
    } else if (matched == n - 1) {
      oneShort.push_back(word);
    } else if (matched == n - 2) {
      twoShort.push_back(word);
    }
  }

  const CStringArray& result = !full.empty() ? full : (!oneShort.empty() ? oneShort : twoShort);
  if (result.empty()) {
    WordBar.clear();
    words->clear();
    CompositionState::WordBarShown = 0;
    return;
  }
  lookup::PackLines(result, WordBar, lineLimit, true);
  if (!WordBar.empty()) CompositionState::WordBarShown = 1;
}

}  // namespace korvane
