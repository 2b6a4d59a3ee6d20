// The frame's methods of the stroke logic: each hands the frame's state to
// the free function of the same name.
#include "quenda3/frame/MainFrame.h"
#include "quenda3/stroke/CodeAlphabets.h"
#include "quenda3/stroke/KeyRuns.h"
#include "quenda3/stroke/SegmentReduction.h"
#include "quenda3/stroke/StrokePath.h"
#include "quenda3/stroke/SyllableComposer.h"
#include "quenda3/stroke/SyllableTables.h"

namespace korvane {

void CMainFrame::AppendTraceSample(int fineX, int fineY) {
  pinyin::AppendTraceSample(*this, fineX, fineY);
}

// The traces come from the caller, while the frame passes itself and its current FineUnitX; the
// result is written to code.
void CMainFrame::AnalyseStrokePath(const CString& traceX, const CString& traceY, CString& code) {
  pinyin::AnalyseStrokePath(*this, FineUnitX, traceX, traceY, code);
}

void CMainFrame::AnalyseEnglishStrokePath(const CString& traceX, const CString& traceY,
                                          CString& code) {
  pinyin::AnalyseEnglishStrokePath(*this, FineUnitX, traceX, traceY, code);
}

// Both arguments change in place. The key is rewritten only when a rule matches it whole, so "aN"
// becomes "a5" and an unlisted key stays as it is.
void CMainFrame::ToLibraryKey(CString& key, CString& rest) { pinyin::ToLibraryKey(key, rest); }
void CMainFrame::FromLibraryKey(CString& piece) { pinyin::FromLibraryKey(piece); }
// The initial is shortened before the ending: "zhang" becomes "Zang", then "ZaG". Text under two
// characters is left alone.
void CMainFrame::CompactSyllable(CString& syllable) { pinyin::CompactSyllable(syllable); }
void CMainFrame::ExpandKeyCodes(CString& piece) { pinyin::ExpandKeyCodes(piece); }
// Gives 0 for 'v' and for text that is not exactly one character long.
int CMainFrame::IsVowelLetter(const CString& letter) { return pinyin::IsVowelLetter(letter); }
int CMainFrame::IsConsonantLetter(const CString& letter) {
  return pinyin::IsConsonantLetter(letter);
}

// A non-empty code is enough by itself; StartKey decides only when the code is empty.
int CMainFrame::IsCodePending(const CString& code) { return pinyin::IsCodePending(StartKey, code); }

void CMainFrame::SplitKeyRuns(int& average, CString& code, CStringArray& runs,
                              CUIntArray& lengths) {
  int longest = 0;
  SplitKeyRuns(average, longest, code, runs, lengths);
}

// May change StartKey as well as code. Runs and lengths are appended without clearing, so pass
// empty arrays for a fresh result. For "aaaa0bb^c" the runs are "aaaa" and "bb^", longest is 4 and
// average is 7 / 2 = 3.
void CMainFrame::SplitKeyRuns(int& average, int& longest, CString& code, CStringArray& runs,
                              CUIntArray& lengths) {
  pinyin::SplitKeyRuns(StartKey, PendingFinals, average, longest, code, runs, lengths);
}

// Letters after the last mark are dropped: "a$b^cc" becomes "ab". A longer segment without marks
// stays whole.
void CMainFrame::ReduceSegment(CString& segment) { pinyin::ReduceSegment(segment); }
// A recognised two-letter initial becomes one capital: "s$h^a^" gives "Sa".
void CMainFrame::ReduceInitialSegment(CString& segment) { pinyin::ReduceInitialSegment(segment); }
// Letters must not be the same string as segment, because it is cleared before segment is read. A
// count of 0 means letters holds the whole unmarked segment.
void CMainFrame::CollectMarkedLetters(const CString& segment, CString& letters, int& count) {
  pinyin::CollectMarkedLetters(segment, letters, count);
}
void CMainFrame::FindMarkPositions(const CString& segment, CUIntArray& positions) {
  pinyin::FindMarkPositions(segment, positions);
}
// On false, letter and markPos keep their previous values.
bool CMainFrame::FirstMarkedRetroflex(const CString& segment, char& letter, int& markPos) {
  return pinyin::FirstMarkedRetroflex(segment, letter, markPos);
}
bool CMainFrame::LastMarkedLetter(const CString& segment, char& letter, int& letterPos) {
  return pinyin::LastMarkedLetter(segment, letter, letterPos);
}
// True does not promise any letters: a sole mark at position 0 leaves kept empty.
bool CMainFrame::KeepPairsToLastMark(const CString& segment, CString& kept, int& markPos) {
  return pinyin::KeepPairsToLastMark(segment, kept, markPos);
}

void CMainFrame::ComposeSyllables(CString& syllable) { pinyin::ComposeSyllables(syllable); }

void CMainFrame::CheckSyllableA(CString& trial) { pinyin::CheckSyllableA(trial); }
void CMainFrame::CheckSyllableE(CString& trial) { pinyin::CheckSyllableE(trial); }
void CMainFrame::CheckSyllableOu(CString& trial) { pinyin::CheckSyllableOu(trial); }
void CMainFrame::CheckSyllableO(CString& trial) { pinyin::CheckSyllableO(trial); }
void CMainFrame::CheckSyllableAi(CString& trial) { pinyin::CheckSyllableAi(trial); }
void CMainFrame::CheckSyllableN(CString& trial) { pinyin::CheckSyllableN(trial); }
void CMainFrame::CheckSyllableNg(CString& trial) { pinyin::CheckSyllableNg(trial); }
void CMainFrame::CheckSyllableOther(CString& trial) { pinyin::CheckSyllableOther(trial); }

}  // namespace korvane
