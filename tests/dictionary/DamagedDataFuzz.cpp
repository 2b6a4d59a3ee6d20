// Fuzz target: the real tables of two Chinese libraries (lorvex001, lorvex0056)
// and of the English library, with bits flipped anywhere in them, through the
// real lookups and list readers. Each flip is followed by the query that
// reaches the row it damaged, so the lookup reads the damaged bytes. Whatever
// a lookup gives must lie inside the list data, the two arrays stay paired,
// and the readers stay inside the data.
//
// Input: byte 0 picks the Chinese library (even lorvex001, odd lorvex0056);
// then up to eight flips of 4 bytes each: table = b0 & 7 (0 heads, 1 groups,
// 2 entries, 3 codes, 4 and 7 lists, 5 English offsets, 6 English lists),
// bit = (b0 >> 3) & 7, byte = (b1 | b2 << 8 | b3 << 16) modulo the table's size.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "dictionary/KeptLists.h"
#include "dictionary/RecordCodec.h"
#include "lorvex004a/FamilyLookup.h"
#include "lorvex004a/FamilyTables.h"
#include "lorvexen/WordListData.h"
#include "lorvexen/WordListLookup.h"

LORVEX_FAMILY_TABLE_SYMBOLS(lorvex001)
LORVEX_FAMILY_TABLE_SYMBOLS(lorvex0056)

namespace {

using lorvex004a::EntryRow;
using lorvex004a::FamilyTables;
using lorvex004a::GroupRow;
using lorvex004a::HeadRow;

// A writable copy of one library's tables, and the intact rows to find what
// a damaged byte belonged to.
struct ChineseCopy {
  FamilyTables intact;
  std::string heads, groups, entries, codes, lists;
  FamilyTables tables;

  explicit ChineseCopy(const FamilyTables& t)
      : intact(t),
        heads(reinterpret_cast<const char*>(t.heads), t.headRows * sizeof(HeadRow)),
        groups(reinterpret_cast<const char*>(t.groups), t.groupRows * sizeof(GroupRow)),
        entries(reinterpret_cast<const char*>(t.entries), t.entryRows * sizeof(EntryRow)),
        codes(t.codes, t.codeBytes),
        lists(t.lists, t.listBytes),
        tables(t) {
    tables.heads = reinterpret_cast<const HeadRow*>(heads.data());
    tables.groups = reinterpret_cast<const GroupRow*>(groups.data());
    tables.entries = reinterpret_cast<const EntryRow*>(entries.data());
    tables.codes = codes.data();
    tables.lists = lists.data();
  }
};

ChineseCopy& Chinese(bool large) {
  static ChineseCopy small(LORVEX_FAMILY_TABLES(lorvex001, 26));
  static ChineseCopy big(LORVEX_FAMILY_TABLES(lorvex0056, 26));
  return large ? big : small;
}

struct EnglishCopy {
  std::vector<std::int32_t> offsets;
  std::string lists;
  EnglishCopy()
      : offsets(&korvane::lorvexen::kWordListOffsets[0][0],
                &korvane::lorvexen::kWordListOffsets[0][0] + 26 * 26),
        lists(korvane_lorvexen_word_lists,
              static_cast<std::size_t>(korvane_lorvexen_word_lists_end -
                                       korvane_lorvexen_word_lists)) {}
};

EnglishCopy& English() {
  static EnglishCopy copy;
  return copy;
}

[[noreturn]] void Fail() { __builtin_trap(); }

// The export and entry whose codes a query for the damaged byte uses.
struct Target {
  int exportIndex = -1;
  std::uint32_t entry = 0;
};

int ExportOfGroup(const FamilyTables& t, std::uint64_t group) {
  for (int h = 0; h < t.exportCount; ++h) {
    const HeadRow& head = t.heads[h];
    if (group >= head.firstGroup && group < std::uint64_t{head.firstGroup} + head.groupCount)
      return h;
  }
  return -1;
}

Target TargetOfEntry(const FamilyTables& t, std::uint64_t entry) {
  for (std::size_t g = 0; g < t.groupRows; ++g) {
    const GroupRow& group = t.groups[g];
    if (entry >= group.firstEntry && entry < std::uint64_t{group.firstEntry} + group.entryCount)
      return {ExportOfGroup(t, g), static_cast<std::uint32_t>(entry)};
  }
  return {};
}

Target TargetOfGroup(const FamilyTables& t, std::uint64_t group) {
  if (group >= t.groupRows) return {};
  return {ExportOfGroup(t, group), t.groups[group].firstEntry};
}

// The intact row a damaged byte of table `table` at `at` belongs to.
Target TargetOf(const FamilyTables& t, int table, std::size_t at) {
  switch (table) {
    case 0: {
      const std::size_t h = at / sizeof(HeadRow);
      return h < static_cast<std::size_t>(t.exportCount) ? TargetOfGroup(t, t.heads[h].firstGroup)
                                                         : Target{};
    }
    case 1:
      return TargetOfGroup(t, at / sizeof(GroupRow));
    case 2:
      return TargetOfEntry(t, at / sizeof(EntryRow));
    case 3:
    default: {
      // The entry whose code (table 3) or list (4, 7) starts last at or before the byte.
      std::size_t best = 0;
      for (std::size_t e = 0; e < t.entryRows; ++e) {
        const std::uint32_t start = table == 3 ? t.entries[e].codeOffset : t.entries[e].listOffset;
        const std::uint32_t bestStart =
            table == 3 ? t.entries[best].codeOffset : t.entries[best].listOffset;
        if (start <= at && start >= bestStart) best = e;
      }
      return TargetOfEntry(t, best);
    }
  }
}

void AskChinese(const ChineseCopy& copy, const Target& target) {
  const FamilyTables& t = copy.intact;
  if (target.exportIndex < 0 || target.entry >= t.entryRows) return;
  const EntryRow& row = t.entries[target.entry];
  const std::string code(t.codes + row.codeOffset, row.codeLength);
  // HeadCode "/" key tail "^" FirstSet "/" LastSet.
  const std::string first = code.substr(0, 1) + code.substr(4, row.firstSetLength);
  const std::string last = code.substr(5u + row.firstSetLength, row.lastSetLength) + code[2];

  std::vector<std::string> codes{"kept"};
  std::vector<const char*> lists{nullptr};
  lorvex004a::LookupFamily(copy.tables, target.exportIndex, &first, &last, &codes, &lists);
  if (codes.size() != lists.size() || codes[0] != "kept" || lists[0] != nullptr) Fail();
  const char* begin = copy.tables.lists;
  const char* end = begin + copy.tables.listBytes;
  std::vector<std::string> records;
  // Kept decoded, a damaged list reads as it reads in order, and one without
  // its end record is never kept.
  korvane::dictionary::KeptCandidateLists kept(std::size_t{1} << 16);
  for (std::size_t i = 1; i < lists.size(); ++i) {
    if (lists[i] < begin || lists[i] >= end) Fail();
    // The list of the entry asked for, and a few others the codes reach.
    if (i > 3 && codes[i] != code) continue;
    const auto available = static_cast<std::size_t>(end - lists[i]);
    const bool ended =
        korvane::dictionary::ReadCandidateList(lists[i], available, codes[i], &records);
    korvane::dictionary::CandidateRecordBuffer inOrder;
    korvane::dictionary::ReadCandidateList(lists[i], available, codes[i], &inOrder);
    for (int pass = 0; pass < 2; ++pass) {
      korvane::dictionary::CandidateRecordBuffer fromKept;
      if (kept.Read(
              lists[i], codes[i], [&] { return available; }, &fromKept) != ended)
        Fail();
      if (fromKept.size() != inOrder.size()) Fail();
      for (std::size_t r = 0; r < inOrder.size(); ++r) {
        if (fromKept[r] != inOrder[r]) Fail();
      }
    }
    if (!ended && kept.Lists() != 0 &&
        kept.Read(
            lists[i], codes[i], [] { return 0; }, &inOrder))
      Fail();
  }
}

void AskEnglish(const EnglishCopy& copy, std::size_t pair) {
  const char firstLetter = static_cast<char>('A' + pair / 26 % 26);
  const char lastLetter = static_cast<char>('A' + pair % 26);
  const std::string word{firstLetter, 'e', lastLetter};
  const korvane::lorvexen::WordListTables tables{
      reinterpret_cast<const std::int32_t(*)[26]>(copy.offsets.data()), copy.lists.data(),
      copy.lists.size()};
  bool damaged = false;
  const char* list = firstLetter <= 'J'
                         ? korvane::lorvexen::WordListOf(tables, word, 'A', 'J', &damaged)
                         : korvane::lorvexen::WordListOf(tables, word, 'K', 'Z', &damaged);
  if (list == nullptr) return;
  const char* end = copy.lists.data() + copy.lists.size();
  if (list < copy.lists.data() || list >= end) Fail();
  std::vector<std::string> words;
  korvane::dictionary::ReadWordList(list, static_cast<std::size_t>(end - list),
                                    std::string(1, firstLetter), std::string(1, lastLetter),
                                    &words);
}

// The pair whose list starts last at or before byte `at` of the list block.
std::size_t PairOfListByte(const std::int32_t* offsets, std::size_t at) {
  std::size_t best = 0;
  for (std::size_t p = 0; p < 26 * 26; ++p) {
    if (offsets[p] >= 0 && static_cast<std::size_t>(offsets[p]) <= at &&
        offsets[p] >= offsets[best])
      best = p;
  }
  return best;
}

struct Flip {
  char* byte;
  unsigned char mask;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  ChineseCopy& chinese = Chinese(data[0] & 1);
  EnglishCopy& english = English();
  std::string* const tables[] = {&chinese.heads, &chinese.groups, &chinese.entries, &chinese.codes,
                                 &chinese.lists, nullptr,         &english.lists,   &chinese.lists};
  std::vector<Flip> flips;
  std::vector<Target> targets;
  std::vector<std::size_t> pairs;
  for (std::size_t i = 1; i + 4 <= size && flips.size() < 8; i += 4) {
    const int table = data[i] & 7;
    const auto mask = static_cast<unsigned char>(1u << ((data[i] >> 3) & 7));
    const std::size_t position = data[i + 1] | (data[i + 2] << 8) | (data[i + 3] << 16);
    if (table == 5) {
      const std::size_t bytes = english.offsets.size() * sizeof(std::int32_t);
      const std::size_t at = position % bytes;
      flips.push_back({reinterpret_cast<char*>(english.offsets.data()) + at, mask});
      pairs.push_back(at / sizeof(std::int32_t));
    } else if (table == 6) {
      const std::size_t at = position % english.lists.size();
      flips.push_back({english.lists.data() + at, mask});
      pairs.push_back(PairOfListByte(&korvane::lorvexen::kWordListOffsets[0][0], at));
    } else {
      std::string& bytes = *tables[table];
      const std::size_t at = position % bytes.size();
      flips.push_back({bytes.data() + at, mask});
      targets.push_back(TargetOf(chinese.intact, table, at));
    }
  }
  for (const Flip& f : flips) *f.byte = static_cast<char>(*f.byte ^ f.mask);
  for (const Target& target : targets) AskChinese(chinese, target);
  for (std::size_t pair : pairs) AskEnglish(english, pair);
  // The copies are intact again for the next input.
  for (const Flip& f : flips) *f.byte = static_cast<char>(*f.byte ^ f.mask);
  return 0;
}
