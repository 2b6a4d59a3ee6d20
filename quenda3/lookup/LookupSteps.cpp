// The steps that the per-syllable and the per-word-length lookups share:
// marker letters, library keys, the record's comparison pinyin, the filter
// code and the weight letter.
#include "quenda3/lookup/LookupSteps.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "common/ByteString.h"
#include "common/CompactLetters.h"
#include "dictionary/WeightLetters.h"
#include "quenda3/lookup/CandidateRecords.h"
#include "quenda3/lookup/HanziTables.h"
#include "quenda3/lookup/TextSteps.h"
#include "quenda3/stroke/CodeAlphabets.h"

namespace korvane {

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

namespace {

// The bytes a reading may hold to fit a code: the code's and '\''.
struct FittingLetters {
  explicit FittingLetters(const CString& filterCode) {
    for (const char c : filterCode) fits[static_cast<unsigned char>(c)] = true;
    fits[static_cast<unsigned char>('\'')] = true;
  }
  bool Fits(std::string_view reading) const {
    return std::all_of(reading.begin(), reading.end(),
                       [&](char c) { return fits[static_cast<unsigned char>(c)]; });
  }
  bool fits[256] = {};
};

// Appends to out the readings of every character that fit the code (the
// alternatives of one character separated by '|', the characters by '-');
// a character none of whose readings fits keeps them all, so that the
// filter refuses the record.
void AppendFittingReadings(std::string_view readings, const CString& filterCode, CString& out) {
  if (readings.empty()) return;
  const FittingLetters letters(filterCode);
  size_t start = 0;
  while (start < readings.size()) {
    size_t end = readings.find('-', start);
    if (end == std::string_view::npos) end = readings.size();
    const std::string_view group = readings.substr(start, end - start);
    const size_t groupStart = out.size();
    bool any = false;
    size_t from = 0;
    while (from <= group.size()) {
      size_t bar = group.find('|', from);
      if (bar == std::string_view::npos) bar = group.size();
      const std::string_view reading = group.substr(from, bar - from);
      if (!reading.empty() && letters.Fits(reading)) {
        if (any) out += '|';
        out.append(reading);
        any = true;
      }
      from = bar + 1;
    }
    if (!any) {
      out.resize(groupStart);
      out.append(group);
    }
    if (end < readings.size()) out += '-';
    start = end + 1;
  }
}

bool IsHigh(char c) { return static_cast<unsigned char>(c) >= 0x80; }

// The spelled library key of one code byte (or of none), as FromLibraryKey
// spells it; worked out once per byte.
const CString& SpelledKey(std::string_view key) {
  static const std::vector<CString> spelled = [] {
    std::vector<CString> table(257);
    for (int c = 0; c < 256; ++c) {
      table[static_cast<size_t>(c)] = CString(1, static_cast<char>(c));
      pinyin::FromLibraryKey(table[static_cast<size_t>(c)]);
    }
    pinyin::FromLibraryKey(table[256]);
    return table;
  }();
  return spelled[key.empty() ? 256 : static_cast<unsigned char>(key[0])];
}

}  // namespace

void lookup_text::KeepFittingReadings(CString& readings, const CString& filterCode) {
  CString kept;
  kept.reserve(readings.size());
  AppendFittingReadings(readings, filterCode, kept);
  readings.swap(kept);
}

namespace lookup {

namespace {

// A record split into its code letters (up to the first byte of 0x80 or
// more), its word (up to the last TAB) and its weight (after it; no TAB: all
// weight).
struct RecordSplit {
  std::string_view code;
  std::string_view word;
  std::string_view weight;
};

RecordSplit SplitRecord(std::string_view record) {
  const size_t high =
      static_cast<size_t>(std::find_if(record.begin(), record.end(), IsHigh) - record.begin());
  RecordSplit split;
  split.code = record.substr(0, high);
  const std::string_view remainder = record.substr(high);
  const size_t tab = remainder.rfind('\t');
  if (tab == std::string_view::npos) {
    split.weight = remainder;
  } else {
    split.word = remainder.substr(0, tab);
    split.weight = remainder.substr(tab + 1);
  }
  return split;
}

}  // namespace

void UnpackRecord(std::string_view record, UnpackedRecord& out, const CString* filterCode) {
  UnpackPinyin(record, out, filterCode);
  UnpackWordAndWeight(out);
}

void UnpackWordAndWeight(UnpackedRecord& out) {
  out.word.assign(out.wordInRecord);
  out.weight.assign(out.weightInRecord);
}

void UnpackPinyin(std::string_view record, UnpackedRecord& out, const CString* filterCode) {
  const RecordSplit split = SplitRecord(record);
  const std::string_view code = split.code;
  out.wordInRecord = split.word;
  out.weightInRecord = split.weight;

  // The readings of every character but the first and the last, each
  // followed by '-'; with a filter code only the fitting ones.
  thread_local CString all;
  CString& readings = filterCode != nullptr ? all : out.readings;
  readings.clear();
  const std::string_view word = split.word;
  size_t pos = 2;
  while (word.size() >= 2 && pos < word.size() - 2) {
    const unsigned char lead = static_cast<unsigned char>(word[pos]);
    if (lead < 0x80) {
      ++pos;
      continue;
    }
    const unsigned char trail = static_cast<unsigned char>(word[pos + 1]);
    pos += 2;
    const std::string_view entry = HanziReadingTable.At(lead, trail);
    if (!entry.empty()) {
      readings.append(entry);
      readings += '-';
    }
  }
  if (filterCode != nullptr) {
    out.readings.clear();
    AppendFittingReadings(all, *filterCode, out.readings);
  }

  // The records of one list share their HeadCode and key tail bytes: the
  // spelled keys of the previous record stay when the bytes are the same.
  const int headByte = code.empty() ? 256 : static_cast<unsigned char>(code[0]);
  const int tailByte = code.size() <= 2 ? 256 : static_cast<unsigned char>(code[2]);
  if (headByte != out.headByte) {
    out.head = SpelledKey(code.substr(0, std::min<size_t>(1, code.size())));
    out.headByte = headByte;
  }
  if (tailByte != out.tailByte) {
    out.tail = SpelledKey(code.substr(std::min<size_t>(2, code.size()), 1));
    out.tailByte = tailByte;
  }

  // HeadCode, the first letter of the FirstSet, the inner readings, the rest
  // of the EntryCode and the record's own code letters, the key tail; every
  // '/', '|', '-' and '^' removed. Written into the string's room at once:
  // each byte is stored and counted only when it is no mark.
  static constexpr auto kMark = [] {
    std::array<bool, 256> mark{};
    for (const char c : std::string_view("/|-^")) mark[static_cast<unsigned char>(c)] = true;
    return mark;
  }();
  const std::string_view parts[] = {out.head, code.substr(std::min<size_t>(4, code.size()), 1),
                                    out.readings, code.substr(std::min<size_t>(5, code.size())),
                                    out.tail};
  size_t room = 0;
  for (const std::string_view part : parts) room += part.size();
  CString& pinyin = out.pinyin;
  pinyin.resize(room);
  char* const begin = pinyin.data();
  char* w = begin;
  for (const std::string_view part : parts) {
    for (const char c : part) {
      *w = c;
      w += kMark[static_cast<unsigned char>(c)] ? 0 : 1;
    }
  }
  pinyin.resize(static_cast<size_t>(w - begin));
}

CodeLetterCheck::CodeLetterCheck(const CString& filterCode) : any_(!filterCode.empty()) {
  // The code letters from the FirstSet on stand in the RecordPinyin as they
  // are, but for the marks UnpackRecord removes.
  test_.from = 4;
  for (char c : filterCode) test_.allowed[static_cast<unsigned char>(c)] = true;
  for (char c : std::string_view("/|-^'")) test_.allowed[static_cast<unsigned char>(c)] = true;
  for (char c : filterCode) inCode_[static_cast<unsigned char>(c)] = true;
  inCode_[static_cast<unsigned char>('\'')] = true;
}

bool CodeLetterCheck::ForeignLetterIn(std::string_view text) const {
  // As HasForeignLetter: an empty text is foreign to any code but an empty
  // one, and an empty code finds nothing foreign.
  if (text.empty()) return any_;
  if (!any_) return false;
  for (char c : text) {
    if (!inCode_[static_cast<unsigned char>(c)]) return true;
  }
  return false;
}

bool CodeLetterCheck::Foreign(std::string_view record) const {
  // An empty code finds no letter foreign.
  return any_ && test_.Refuses(record);
}

void SpellFilterCode(CString& code) {
  pinyin::SpellCompactLetters(code, {pinyin::kSpellBareH, pinyin::kDropDash});
}

void AppendEntry(const UnpackedRecord& r, CStringArray& result) {
  CString& entry = result.emplace_back();
  entry.reserve(r.head.size() + r.readings.size() + r.tail.size() + r.word.size() +
                r.weight.size() + 3);
  entry.append(r.head).append(1, '-').append(r.readings).append(r.tail).append(1, '-');
  entry.append(r.word).append(1, '\t').append(r.weight);
}

void ExpandWeightLetter(CString& weight) { weight = dictionary::ExpandWeight(weight); }

}  // namespace lookup

}  // namespace korvane
