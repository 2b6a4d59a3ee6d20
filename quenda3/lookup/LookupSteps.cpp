// The steps that the per-syllable and the per-word-length lookups share:
// marker letters, library keys, the record's comparison pinyin, the filter
// code and the weight letter.
#include "common/ByteString.h"
#include "dictionary/WeightLetters.h"
#include "quenda3/frame/MainFrame.h"

namespace korvane {

void CMainFrame::AppendMarkerLetters(const CString& marked) {
  // The pair at p - 2 is looked at from p = 2 on, so the pair at the last
  // even position never is.
  for (size_t p = 2; p < marked.size(); p += 2) {
    const char mark = marked[p - 1];
    if (mark == '#' || mark == '^' || mark == '$' || mark == '*') MarkerLetters += marked[p - 2];
  }
}

void CMainFrame::MakeLibraryKeys(const CString& first, const CString& last, CString& firstKey,
                                 CString& lastKey) {
  // The first code's key character leads it, the last code's ends it.
  CString key = Left(first, 1);
  CString rest = Mid(first, 1);
  ToLibraryKey(key, rest);
  firstKey = key + rest;

  key = Right(last, 1);
  rest = Left(last, Len(last) - 1);
  ToLibraryKey(key, rest);
  lastKey = rest + key;
}

void CMainFrame::UnpackRecord(const CString& record, UnpackedRecord& out) {
  CString code;
  int tab = -1;
  ParseCandidateRecord(record, code, out.readings, out.word, out.weight, tab);

  out.head = Mid(code, 0, 1);
  FromLibraryKey(out.head);
  out.tail = Mid(code, 2, 1);
  FromLibraryKey(out.tail);

  // HeadCode, the first letter of the FirstSet, the inner readings, the rest
  // of the EntryCode and the record's own code letters, the key tail.
  CString& pinyin = out.pinyin;
  pinyin = out.head;
  pinyin += Mid(code, 4, 1);
  pinyin += out.readings;
  pinyin += Mid(code, 5);
  pinyin += out.tail;
  Replace(pinyin, "/", "");
  Replace(pinyin, "|", "");
  Replace(pinyin, "-", "");
  Replace(pinyin, "^", "");
}

void CMainFrame::SpellFilterCode(CString& code) {
  Replace(code, "C", "ch");
  Replace(code, "S", "sh");
  Replace(code, "Z", "zh");
  Replace(code, "H", "h");
  Replace(code, "G", "ng");
  Replace(code, "N", "n");
  Replace(code, "-", "");
}

void CMainFrame::ExpandWeightLetter(CString& weight) { weight = dictionary::ExpandWeight(weight); }

}  // namespace korvane
