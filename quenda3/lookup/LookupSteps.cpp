// The steps that the per-syllable and the per-word-length lookups share:
// marker letters, library keys, the record's comparison pinyin, the filter
// code and the weight letter.
#include <algorithm>
#include <string_view>

#include "common/ByteString.h"
#include "dictionary/WeightLetters.h"
#include "quenda3/frame/MainFrame.h"
#include "quenda3/lookup/CandidateRecords.h"
#include "quenda3/lookup/LookupSteps.h"
#include "quenda3/stroke/CodeAlphabets.h"
#include "quenda3/stroke/CompactLetters.h"
#include "quenda3/lookup/TextSteps.h"

namespace korvane {

void CMainFrame::AppendMarkerLetters(const CString& marked) {
  // The pair at p - 2 is looked at from p = 2 on, so the pair at the last
  // even position never is.
  for (size_t p = 2; p < marked.size(); p += 2) {
    const char mark = marked[p - 1];
    if (mark == '#' || mark == '^' || mark == '$' || mark == '*') MarkerLetters += marked[p - 2];
  }
}

namespace lookup {

void MakeLibraryKeys(const CString& first, const CString& last, CString& firstKey,
                                 CString& lastKey) {
  // The first code's key character leads it, the last code's ends it.
  CString key = Left(first, 1);
  CString rest = Mid(first, 1);
  pinyin::ToLibraryKey(key, rest);
  firstKey = key + rest;

  key = Right(last, 1);
  rest = Left(last, Len(last) - 1);
  pinyin::ToLibraryKey(key, rest);
  lastKey = rest + key;
}

}  // namespace lookup

void lookup_text::KeepFittingReadings(CString& readings, const CString& filterCode) {
  CString kept;
  kept.reserve(readings.size());
  size_t start = 0;
  while (start < readings.size()) {
    size_t end = readings.find('-', start);
    if (end == CString::npos) end = readings.size();
    const std::string_view group(readings.data() + start, end - start);
    // The alternatives of one character that hold no letter foreign to the
    // code; all of them when none does, so that the filter refuses the record.
    CString fitting;
    size_t from = 0;
    while (from <= group.size()) {
      size_t bar = group.find('|', from);
      if (bar == std::string_view::npos) bar = group.size();
      const std::string_view reading = group.substr(from, bar - from);
      const bool fits = std::all_of(reading.begin(), reading.end(),
                                    [&](char c) { return c == '\'' || filterCode.find(c) != CString::npos; });
      if (fits && !reading.empty()) {
        if (!fitting.empty()) fitting += '|';
        fitting.append(reading);
      }
      from = bar + 1;
    }
    kept.append(fitting.empty() ? CString(group) : fitting);
    if (end < readings.size()) kept += '-';
    start = end + 1;
  }
  readings.swap(kept);
}

namespace lookup {

void UnpackRecord(const CString& record, UnpackedRecord& out, const CString* filterCode) {
  CString code;
  int tab = -1;
  ParseCandidateRecord(record, code, out.readings, out.word, out.weight, tab);
  if (filterCode != nullptr) lookup_text::KeepFittingReadings(out.readings, *filterCode);

  out.head = Mid(code, 0, 1);
  pinyin::FromLibraryKey(out.head);
  out.tail = Mid(code, 2, 1);
  pinyin::FromLibraryKey(out.tail);

  // HeadCode, the first letter of the FirstSet, the inner readings, the rest
  // of the EntryCode and the record's own code letters, the key tail; every
  // '/', '|', '-' and '^' removed.
  CString& pinyin = out.pinyin;
  pinyin.clear();
  const auto keep = [&pinyin](std::string_view part) {
    for (char c : part) {
      if (c != '/' && c != '|' && c != '-' && c != '^') pinyin += c;
    }
  };
  keep(out.head);
  keep(std::string_view(code).substr(std::min<size_t>(4, code.size()), 1));
  keep(out.readings);
  keep(std::string_view(code).substr(std::min<size_t>(5, code.size())));
  keep(out.tail);
}

void SpellFilterCode(CString& code) {
  pinyin::SpellCompactLetters(code, {pinyin::kSpellBareH, pinyin::kDropDash});
}

void AppendEntry(const UnpackedRecord& r, CStringArray& result) {
  CString& entry = result.emplace_back();
  entry.reserve(r.head.size() + r.readings.size() + r.tail.size() + r.word.size() + r.weight.size() + 3);
  entry.append(r.head).append(1, '-').append(r.readings).append(r.tail).append(1, '-');
  entry.append(r.word).append(1, '\t').append(r.weight);
}

void ExpandWeightLetter(CString& weight) { weight = dictionary::ExpandWeight(weight); }

}  // namespace lookup

}  // namespace korvane
