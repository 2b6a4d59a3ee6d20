// The per-syllable lookup: the single characters of one composed
// syllable from the character library, or the common characters of its
// initial when no record fits.
#include <string_view>

#include "common/ByteString.h"
#include "quenda3/lookup/DictionaryLookups.h"
#include "quenda3/lookup/KeyRecords.h"
#include "quenda3/lookup/CandidateRecords.h"
#include "quenda3/lookup/LookupSteps.h"
#include "quenda3/lookup/MatchFilters.h"
#include "quenda3/lookup/SyllableCandidates.h"

namespace korvane {

void DictionaryLookups::LookupSyllableCandidates(const CString& first, const CString& last,
                                          CStringArray& result, const CString& syllable,
                                          const CString& marked) {
  AppendMarkerLetters(marked);

  const KeyRecords key(*this, first, last, syllable, 1);
  const CString& filterCode = key.filterCode;
  const lookup::CodeLetterCheck& check = key.check;
  const dictionary::CandidateRecordBuffer& found = key.records;

  lookup::UnpackedRecord r;
  for (size_t i = 0; i < found.size(); ++i) {
    // Every record read passed the check's letter test (KeyRecords).
    const std::string_view record = found[i];
    lookup::UnpackPinyin(record, r);
    if (check.ForeignLetterIn(r.pinyin) || lookup::InnerLettersInOrder(filterCode, r.pinyin) != 1) {
      continue;
    }
    lookup::UnpackWordAndWeight(r);
    lookup::ExpandWeightLetter(r.weight);
    lookup::AppendEntry(r, result);
  }

  if (!result.empty()) {
    lookup::SortByWeight(result);
    return;
  }
  // Nothing fits: the common characters of the initial, in row order.
  CString characters;
  lookup::CommonCharsForInitial(first, characters);
  const CString head = Left(first, 1);
  for (size_t i = 0; i + 1 < characters.size(); i += 2) {
    result.push_back(head + '-' + characters.substr(i, 2) + "\t1");
  }
}

}  // namespace korvane
