// Candidate records: cutting an unpacked record into its pieces, weight
// letters and the sort by weight.
#include <algorithm>
#include <functional>

#include "common/ByteString.h"
#include "dictionary/WeightLetters.h"
#include "quenda3/lookup/CandidateRecords.h"
#include "quenda3/lookup/HanziTables.h"

namespace korvane {

namespace {

bool IsHigh(char c) { return static_cast<unsigned char>(c) >= 0x80; }

int FirstHighByte(const CString& s) {
  for (size_t i = 0; i < s.size(); ++i) {
    if (IsHigh(s[i])) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace

namespace lookup {

void ParseCandidateRecord(const CString& record, CString& code, CString& readings,
                                      CString& word, CString& weight, int& tabPosition) {
  const int high = FirstHighByte(record);
  code = high < 0 ? record : Left(record, high);
  const CString remainder = high < 0 ? CString() : Mid(record, high);

  tabPosition = ReverseFind(remainder, '\t');
  if (tabPosition < 0) {
    word.clear();
    weight = remainder;
  } else {
    word = Left(remainder, tabPosition);
    weight = Mid(remainder, tabPosition + 1);
  }

  // The readings of every character but the first and the last.
  readings.clear();
  int pos = 2;
  while (pos < Len(word) - 2) {
    const unsigned char lead = static_cast<unsigned char>(word[static_cast<size_t>(pos)]);
    if (lead < 0x80) {
      ++pos;
      continue;
    }
    const unsigned char trail = static_cast<unsigned char>(word[static_cast<size_t>(pos) + 1]);
    pos += 2;
    const std::string_view entry = HanziReadingTable.At(lead, trail);
    if (!entry.empty()) {
      readings.append(entry);
      readings += '-';
    }
  }
}

void SortByWeight(CStringArray& entries) {
  if (entries.empty()) return;
  for (CString& entry : entries) {
    const int tab = ReverseFind(entry, '\t');
    CString key = tab < 0 ? entry : Mid(entry, tab + 1);
    if (key.size() < dictionary::kWeightKeyWidth) key.insert(0, dictionary::kWeightKeyWidth - key.size(), '0');
    entry = key + '\t' + entry;
  }
  // Whole strings, byte by byte, greatest first: the highest weight leads,
  // equal weights follow in descending order of their text.
  std::sort(entries.begin(), entries.end(), std::greater<>());
  for (CString& entry : entries) entry.erase(0, entry.find('\t') + 1);
}

}  // namespace lookup

}  // namespace korvane
