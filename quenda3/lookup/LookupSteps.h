// What the syllable and word lookups share: the library keys of a code, the
// unpacking of a record, the filter spelling of a code and the entries.
#pragma once

#include <string_view>

#include "dictionary/RecordCodec.h"
#include "quenda3/stroke/TextTypes.h"

namespace korvane::lookup {

struct UnpackedRecord {
  CString head;      // spelled HeadCode
  CString tail;      // spelled key tail
  CString readings;  // readings of the inner characters, each followed by '-'
  CString word;
  CString weight;
  CString pinyin;  // RecordPinyin
  // The word and the weight in the record UnpackPinyin read, for
  // UnpackWordAndWeight: valid while that record is.
  std::string_view wordInRecord;
  std::string_view weightInRecord;
  // The code bytes head and tail were spelled from (256: none; -1: not yet).
  int headByte = -1;
  int tailByte = -1;
};

void MakeLibraryKeys(const CString& first, const CString& last, CString& firstKey,
                     CString& lastKey);
// With a filter code, each inner character keeps only the readings that
// fit it (KeepFittingReadings): its readings are alternatives.
void UnpackRecord(std::string_view record, UnpackedRecord& out,
                  const CString* filterCode = nullptr);
// The two halves of UnpackRecord, for a lookup that tests the pinyin before
// it takes the word and the weight: head, tail, readings and pinyin; then
// word and weight.
void UnpackPinyin(std::string_view record, UnpackedRecord& out,
                  const CString* filterCode = nullptr);
void UnpackWordAndWeight(UnpackedRecord& out);
// Foreign(record) is true when the record's own code letters (from the
// FirstSet on) hold a letter foreign to the filter code: its RecordPinyin
// then has one too, and HasForeignLetter refuses it, so the record need not
// be unpacked.
class CodeLetterCheck {
 public:
  explicit CodeLetterCheck(const CString& filterCode);
  bool Foreign(std::string_view record) const;
  // The same test for a list reader; null for an empty code.
  const dictionary::CodeLetterTest* Test() const { return any_ ? &test_ : nullptr; }
  // HasForeignLetter(text, filterCode) != 0, from a table of the code's
  // letters made once for all the records of a lookup.
  bool ForeignLetterIn(std::string_view text) const;

 private:
  bool any_;
  dictionary::CodeLetterTest test_;
  bool inCode_[256] = {};
};
// A syllable or word code with its compact letters spelled out, '-' removed.
void SpellFilterCode(CString& code);
// A last character that is a weight letter becomes its value.
void ExpandWeightLetter(CString& weight);
// Appends the CandidateEntry: head, '-', readings, tail, '-', word, TAB, weight.
void AppendEntry(const UnpackedRecord& record, CStringArray& result);

}  // namespace korvane::lookup
