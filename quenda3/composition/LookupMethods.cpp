// The frame's methods of the lookup logic that needs none of the frame's
// state: each calls the free function of the same name.
#include "quenda3/frame/MainFrame.h"
#include "quenda3/lookup/BarLines.h"
#include "quenda3/lookup/CandidateRecords.h"
#include "quenda3/lookup/EnglishLookup.h"
#include "quenda3/lookup/LookupSteps.h"
#include "quenda3/lookup/MatchFilters.h"
#include "quenda3/lookup/PathToCodeRules.h"
#include "quenda3/lookup/PhraseContinuation.h"
#include "quenda3/lookup/PinyinBuilder.h"
#include "quenda3/lookup/SyllableCandidates.h"
#include "quenda3/lookup/SyllableSplitting.h"
#include "quenda3/lookup/WordCandidates.h"

namespace korvane {

// GatherPinyinCandidates reads a SyllableStrings as twelve slots, skipping empty ones, and builds
// words only up to the first gap: with slots 0, 1 and 3 filled, it looks up the two-syllable word
// and stops at the empty slot 2.
void CMainFrame::SplitSyllables(const CString& code, SyllableStrings& syllables) {
  lookup::SplitSyllables(code, syllables);
}
// Also splits whole words: the gathering passes syllables joined by "-" as one code. It calls the
// lookup function directly, so a change made only in this wrapper would not reach it.
void CMainFrame::SplitFirstLast(const CString& code, CString& first, CString& last) {
  lookup::SplitFirstLast(code, first, last);
}
// The gathering takes this split for a syllable of one byte and SplitFirstLast for longer ones.
void CMainFrame::SplitSingleLetter(const CString& code, CString& first, CString& last) {
  lookup::SplitSingleLetter(code, first, last);
}
bool CMainFrame::IsInitialLetter(const CString& letter) { return lookup::IsInitialLetter(letter); }
bool CMainFrame::IsFinalCodeLetter(const CString& letter) {
  return lookup::IsFinalCodeLetter(letter);
}
bool CMainFrame::IsFinalLetter(const CString& letter) { return lookup::IsFinalLetter(letter); }
bool CMainFrame::IsLowerVowel(const CString& letter) { return lookup::IsLowerVowel(letter); }
bool CMainFrame::IsNasalLetter(const CString& letter) { return lookup::IsNasalLetter(letter); }
int CMainFrame::HasForeignLetter(const CString& text, const CString& code) {
  return lookup::HasForeignLetter(text, code);
}
// Takes the code first and the text second, the reverse of HasForeignLetter and
// CodeLettersInOrder. Both are CStrings, so swapped arguments still compile.
int CMainFrame::InnerLettersInOrder(const CString& code, const CString& text) {
  return lookup::InnerLettersInOrder(code, text);
}
void CMainFrame::CodeLettersInOrder(const CString& text, const CString& code, int& count,
                                    int& flag) {
  lookup::CodeLettersInOrder(text, code, count, flag);
}
void CMainFrame::MarkerLettersInOrder(const CString& text, const CString& markers, int& count,
                                      int& flag) {
  lookup::MarkerLettersInOrder(text, markers, count, flag);
}
// The four text results are neighbouring parameters of one type, so their order at the call is all
// that keeps code, readings, word and weight apart.
void CMainFrame::ParseCandidateRecord(const CString& record, CString& code, CString& readings,
                                      CString& word, CString& weight, int& tabPosition) {
  lookup::ParseCandidateRecord(record, code, readings, word, weight, tabPosition);
}
void CMainFrame::SortByWeight(CStringArray& entries) { lookup::SortByWeight(entries); }
void CMainFrame::ApplyPathToCodeRules(CString& composition) {
  lookup::ApplyPathToCodeRules(composition);
}
void CMainFrame::MakeLibraryKeys(const CString& first, const CString& last, CString& firstKey,
                                 CString& lastKey) {
  lookup::MakeLibraryKeys(first, last, firstKey, lastKey);
}
// The record is a view that owns no characters, so the caller's buffer has to stay alive and
// unchanged during the call.
void CMainFrame::UnpackRecord(std::string_view record, UnpackedRecord& out,
                              const CString* filterCode) {
  lookup::UnpackRecord(record, out, filterCode);
}
void CMainFrame::SpellFilterCode(CString& code) { lookup::SpellFilterCode(code); }
void CMainFrame::AppendEntry(const UnpackedRecord& record, CStringArray& result) {
  lookup::AppendEntry(record, result);
}
void CMainFrame::ExpandWeightLetter(CString& weight) { lookup::ExpandWeightLetter(weight); }
void CMainFrame::CommonCharsForInitial(const CString& code, CString& characters) {
  lookup::CommonCharsForInitial(code, characters);
}
void CMainFrame::MergePickedParts(const CStringArray& parts, CString& text, int& length,
                                  int& count) {
  lookup::MergePickedParts(parts, text, length, count);
}
// FillCandidateBar calls the lookup function itself and treats an empty items list as a reason to
// clear the bar.
void CMainFrame::CollectCandidateWords(const CStringArray& entries, CStringArray& items) {
  lookup::CollectCandidateWords(entries, items);
}
// Both pointers reach the lookup function as given, with no null test here, and it can write to
// the caller's strings through them.
int CMainFrame::HasMissingChar(CString* word, CString* letters) {
  return lookup::HasMissingChar(word, letters);
}
void CMainFrame::MatchInOrder(CString* word, CString* sure, int* matched, int* all) {
  lookup::MatchInOrder(word, sure, matched, all);
}
// The piece is passed by value, so the caller's string keeps its text; strokeText is the only
// argument through which a result can come back.
void CMainFrame::ReduceMarkedPiece(CString piece, CString& strokeText) {
  lookup::ReduceMarkedPiece(piece, strokeText);
}
// The bars call the bars function with a byte other than -1, the value that stands for no press,
// and take an empty result as nothing picked.
CString CMainFrame::PickBarItem(int byte, const CStringArray& lines, int line) {
  return bars::PickBarItem(byte, lines, line);
}

}  // namespace korvane
