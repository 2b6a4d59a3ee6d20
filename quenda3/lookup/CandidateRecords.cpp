// Candidate records: cutting an unpacked record into its pieces, weight
// letters and the sort by weight.
#include "quenda3/lookup/CandidateRecords.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include "common/ByteString.h"
#include "dictionary/WeightLetters.h"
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

void ParseCandidateRecord(const CString& record, CString& code, CString& readings, CString& word,
                          CString& weight, int& tabPosition) {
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

namespace {

// An entry's place in the sort: its weight text (after its last TAB, the
// whole entry without one) and, when that is at most kWeightKeyWidth digits,
// its value.
struct SortItem {
  std::string_view weight;
  uint32_t index = 0;
  bool numeric = false;
  uint64_t value = 0;
};

SortItem MakeSortItem(const CString& entry, uint32_t index) {
  SortItem item;
  const size_t tab = entry.rfind('\t');
  item.weight =
      tab == CString::npos ? std::string_view(entry) : std::string_view(entry).substr(tab + 1);
  item.index = index;
  item.numeric = item.weight.size() <= dictionary::kWeightKeyWidth;
  for (char c : item.weight) {
    if (c < '0' || c > '9') {
      item.numeric = false;
      break;
    }
    item.value = item.value * 10 + static_cast<uint64_t>(c - '0');
  }
  return item;
}

// The sort text of an entry: its weight padded with zeros to
// kWeightKeyWidth, TAB, the entry.
CString SortText(const SortItem& item, const CString& entry) {
  CString key(item.weight);
  if (key.size() < dictionary::kWeightKeyWidth)
    key.insert(0, dictionary::kWeightKeyWidth - key.size(), '0');
  return key + '\t' + entry;
}

}  // namespace

std::vector<uint32_t> WeightOrder(const CStringArray& entries) {
  std::vector<SortItem> items;
  items.reserve(entries.size());
  for (size_t i = 0; i < entries.size(); ++i)
    items.push_back(MakeSortItem(entries[i], static_cast<uint32_t>(i)));
  // The sort texts, byte by byte, greatest first: the highest weight leads,
  // equal weights follow in descending order of their text. Weights of up to
  // kWeightKeyWidth digits compare by value, which is the order of their
  // padded texts; their texts then differ only in the entries.
  const auto greater = [&entries](const SortItem& a, const SortItem& b) {
    const CString& x = entries[a.index];
    const CString& y = entries[b.index];
    if (a.numeric && b.numeric) {
      if (a.value != b.value) return a.value > b.value;
      return x > y;
    }
    return SortText(a, x) > SortText(b, y);
  };
  std::sort(items.begin(), items.end(), greater);
  std::vector<uint32_t> order;
  order.reserve(items.size());
  for (const SortItem& item : items) order.push_back(item.index);
  return order;
}

void SortByWeight(CStringArray& entries) {
  if (entries.size() < 2) return;
  CStringArray sorted;
  sorted.reserve(entries.size());
  for (uint32_t i : WeightOrder(entries)) sorted.push_back(std::move(entries[i]));
  entries.swap(sorted);
}

}  // namespace lookup

}  // namespace korvane
