// The one preamble of the syllable and word lookups: the library keys of a
// key's first and last syllable, its code spelled for the filters, and the
// records of the key read into the lookups' buffer, where the records whose
// code letters the check refuses are not kept (the first of a list too).
#pragma once

#include <string_view>

#include "dictionary/RecordCodec.h"
#include "quenda3/lookup/DictionaryLookups.h"
#include "quenda3/lookup/LookupSteps.h"

namespace korvane {

class KeyRecords {
 public:
  // Reads the records of wordLength (1 for a syllable) under first..last
  // through the lookups' libraries into the buffer of their cache.
  KeyRecords(DictionaryLookups& lookups, const CString& first, const CString& last,
             const CString& code, int wordLength)
      : filterCode(Spelled(code)), check(filterCode), records(lookups.cache_.records) {
    CString firstKey;
    CString lastKey;
    lookup::MakeLibraryKeys(first, last, firstKey, lastKey);
    records.clear();
    records.refuseLetters = check.Test();
    records.testFirstRecord = true;
    lookups.QueryWordLibraries(wordLength, firstKey, lastKey, records);
  }
  // The buffer outlives the check: it forgets it.
  ~KeyRecords() {
    records.refuseLetters = nullptr;
    records.testFirstRecord = false;
  }
  KeyRecords(const KeyRecords&) = delete;
  KeyRecords& operator=(const KeyRecords&) = delete;

  const CString filterCode;  // the key's code, compact letters spelled, '-' removed
  const lookup::CodeLetterCheck check;
  dictionary::CandidateRecordBuffer& records;

 private:
  static CString Spelled(CString code) {
    lookup::SpellFilterCode(code);
    return code;
  }
};

}  // namespace korvane
