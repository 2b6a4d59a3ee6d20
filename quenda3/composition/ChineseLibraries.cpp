/*
 * Looks up the words of one length between two keys, for callers that want either a list of
 * strings or a record buffer. Both forms pass on the same extent and unended settings.
 */
#include "quenda3/lookup/ChineseLibraries.h"

#include "quenda3/frame/MainFrame.h"

namespace korvane {

void CMainFrame::QueryWordLibraries(int wordLength, const CString& firstKey, const CString& lastKey,
                                    CStringArray& records) {
  // With no libraries set, the caller's records stay as they were; they are not cleared.
  if (ChineseLibraries == nullptr) return;
  dictionary::QueryWordLibraries(ChineseLibraries->Family(wordLength), firstKey, lastKey, &records,
                                 ChineseLibraries->extent, ChineseLibraries->unended);
}

void CMainFrame::QueryWordLibraries(int wordLength, const CString& firstKey, const CString& lastKey,
                                    dictionary::CandidateRecordBuffer& records) {
  if (ChineseLibraries == nullptr) return;
  // Only this form also lends the kept object, whose ownership stays with ChineseLibraries.
  dictionary::QueryWordLibraries(ChineseLibraries->Family(wordLength), firstKey, lastKey, &records,
                                 ChineseLibraries->extent, ChineseLibraries->unended,
                                 ChineseLibraries->kept.get());
}

}  // namespace korvane
