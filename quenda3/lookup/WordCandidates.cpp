// Word candidates: the words of two to five syllables that fit the first n
// syllables of the composition, exact matches at their weight and loose
// matches at a quarter of it.
#include "common/ByteString.h"
#include "quenda3/frame/MainFrame.h"
#include "quenda3/lookup/WordCandidates.h"
#include "quenda3/lookup/HanziTables.h"
#include "quenda3/lookup/TextSteps.h"
#include "quenda3/stroke/CompactLetters.h"

namespace korvane {

namespace {

using lookup_text::LeadingNumber;
using lookup_text::TrimChar;

// MarkerLetters with its compact letters spelled out.
CString SpellMarkers(CString markers) {
  pinyin::SpellCompactLetters(markers,
                              {pinyin::kSpellBareH, pinyin::kSpellErFinal, pinyin::kSpellUmlautU});
  return markers;
}

}  // namespace

namespace lookup {

void ListCharWeights(const CString& word, CString& out) {
  out.clear();
  size_t pos = 0;
  while (pos < word.size()) {
    const unsigned char lead = static_cast<unsigned char>(word[pos]);
    if (lead < 0x80) {
      ++pos;
      continue;
    }
    if (pos + 1 >= word.size()) break;  // a lead byte without its trail
    const unsigned char trail = static_cast<unsigned char>(word[pos + 1]);
    pos += 2;
    if (HanziTable::IndexOf(lead, trail) < 0) continue;
    out.append(CharWeightTable.At(lead, trail));
    out += '-';
  }
}

void AddCharWeights(const CString& wordAndWeight, CString& out) {
  const int tab = ReverseFind(wordAndWeight, '\t');
  const CString word = tab < 0 ? wordAndWeight : Left(wordAndWeight, tab);
  const CString weight = tab < 0 ? CString() : Mid(wordAndWeight, tab + 1);

  // Only the first two listed weights count: the second value is read up to
  // its first non-digit.
  CString list;
  ListCharWeights(word, list);
  TrimChar(list, '-');
  const int dash = Find(list, '-');
  CString firstValue = dash < 0 ? CString() : Left(list, dash);
  CString secondValue = dash < 0 ? list : Mid(list, dash + 1);
  TrimChar(firstValue, '-');
  TrimChar(secondValue, '-');

  const long long total = LeadingNumber(weight) + LeadingNumber(firstValue) + LeadingNumber(secondValue);
  out = word + '\t' + std::to_string(total);
}

}  // namespace lookup

void CMainFrame::LookupWords(const CString& first, const CString& last, CStringArray& records,
                             CStringArray& result, const CString& wordCode, const CString& marked,
                             int wordLength) {
  AppendMarkerLetters(marked);

  CString firstKey;
  CString lastKey;
  MakeLibraryKeys(first, last, firstKey, lastKey);
  records.clear();
  QueryWordLibraries(wordLength, firstKey, lastKey, records);

  CString filterCode = wordCode;
  SpellFilterCode(filterCode);
  const CString markers = SpellMarkers(MarkerLetters);
  UnpackedRecord r;
  for (const CString& record : records) {
    UnpackRecord(record, r, &filterCode);
    if (HasForeignLetter(r.pinyin, filterCode) != 0) continue;
    const bool exact = InnerLettersInOrder(filterCode, r.pinyin) == 1;
    bool loose = false;
    if (!exact && r.word.size() >= 4) {
      int count = 0;
      int codeFlag = 0;
      int markerFlag = 0;
      CodeLettersInOrder(r.pinyin, filterCode, count, codeFlag);
      if (codeFlag == 1) MarkerLettersInOrder(r.pinyin, markers, count, markerFlag);
      loose = codeFlag == 1 && markerFlag == 1;
    }
    if (!exact && !loose) continue;

    ExpandWeightLetter(r.weight);
    if (r.word.size() == 4) {
      // Two characters: their own frequencies join the word's weight.
      CString total;
      AddCharWeights(r.word + '\t' + r.weight, total);
      r.weight = Mid(total, ReverseFind(total, '\t') + 1);
    }
    if (loose) r.weight = std::to_string(LeadingNumber(r.weight) / 4);
    AppendEntry(r, result);
  }
  if (!result.empty()) SortByWeight(result);
}

}  // namespace korvane
