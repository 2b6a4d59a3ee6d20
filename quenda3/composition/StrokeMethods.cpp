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

// Passes the frame itself, so the sample is handled against the state that the frame holds at this
// moment.
void CMainFrame::AppendTraceSample(int fineX, int fineY) {
  pinyin::AppendTraceSample(*this, fineX, fineY);
}

// FineUnitX is read at the call, here and in the English analysis. The traces are constant; the
// result comes back in code, and the frame can change too.
void CMainFrame::AnalyseStrokePath(const CString& traceX, const CString& traceY, CString& code) {
  pinyin::AnalyseStrokePath(*this, FineUnitX, traceX, traceY, code);
}

void CMainFrame::AnalyseEnglishStrokePath(const CString& traceX, const CString& traceY,
                                          CString& code) {
  pinyin::AnalyseEnglishStrokePath(*this, FineUnitX, traceX, traceY, code);
}

// This method and the four after it use nothing from the frame, so their results do not depend on
// the composition in progress.
void CMainFrame::ToLibraryKey(CString& key, CString& rest) { pinyin::ToLibraryKey(key, rest); }
void CMainFrame::FromLibraryKey(CString& piece) { pinyin::FromLibraryKey(piece); }
void CMainFrame::CompactSyllable(CString& syllable) { pinyin::CompactSyllable(syllable); }
void CMainFrame::SpellKeyCodeAllLowered(CString& piece) { pinyin::SpellKeyCodeAllLowered(piece); }
int CMainFrame::IsConsonantLetter(const CString& letter) {
  return pinyin::IsConsonantLetter(letter);
}

// The answer can depend on StartKey as well as on the code, so StartKey has to be set before the
// call.
int CMainFrame::IsCodePending(const CString& code) { return pinyin::IsCodePending(StartKey, code); }

void CMainFrame::SplitKeyRuns(int& average, CString& code, CStringArray& runs,
                              CUIntArray& lengths) {
  // For callers that have no use for the longest run: the five-argument form fills this local,
  // which is then dropped.
  int longest = 0;
  SplitKeyRuns(average, longest, code, runs, lengths);
}

void CMainFrame::SplitKeyRuns(int& average, int& longest, CString& code, CStringArray& runs,
                              CUIntArray& lengths) {
  // StartKey and PendingFinals come from the frame, so both have to belong to the code being
  // split.
  pinyin::SplitKeyRuns(StartKey, PendingFinals, average, longest, code, runs, lengths);
}

// Works on the caller's own string; keep a copy if the unreduced segment is still needed.
void CMainFrame::ReduceSegment(CString& segment) { pinyin::ReduceSegment(segment); }
void CMainFrame::ReduceInitialSegment(CString& segment) { pinyin::ReduceInitialSegment(segment); }

void CMainFrame::ComposeSyllables(CString& syllable) { pinyin::ComposeSyllables(syllable); }

void CMainFrame::CheckSyllableOther(CString& trial) { pinyin::CheckSyllableOther(trial); }

}  // namespace korvane
