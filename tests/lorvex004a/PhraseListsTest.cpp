// The candidate lists of liblorvex004a read back as the program reads them:
// real phrases come back, each list holds phrases that satisfy its entry and
// whose letters its sets hold, most frequent first, and one query never
// brings a phrase back twice.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "dictionary/DataLookup.h"
#include "dictionary/FamilyQuery.h"
#include "dictionary/RecordCodec.h"
#include "dictionary/WeightLetters.h"
#include "lorvex004a/KeyTest.h"
#include "lorvex004a/Tables.h"
#include "lorvex004a/generator/PhraseKeys.h"
#include "platform/Gbk.h"
#include "tests/lorvex004a/LibraryByOrdinal.h"

namespace {

using lorvex004a::testing::Lookup;

// The four-syllable family as the program calls it: Lorvex004b's eleven
// ordinals (not part of this test) and then the fifteen of Lorvex004a.
std::vector<std::string> QueryFourSyllables(const std::string& first, const std::string& last) {
  std::vector<ChineseDataLookup*> family(11, nullptr);
  for (int ordinal = 1; ordinal <= lorvex004a::testing::kOrdinals; ++ordinal)
    family.push_back(Lookup(ordinal));
  std::vector<std::string> records;
  korvane::dictionary::QueryWordLibraries(family, first, last, &records);
  return records;
}

// One record as read back: EntryCode "^" code letters, word, TAB, weight.
struct Record {
  std::string entryCode, code, word, weight;
  std::vector<std::string> syllables;
};

bool Parse(const std::string& text, Record& out) {
  size_t caret = text.find('^', 4);
  if (caret == std::string::npos) return false;
  out.entryCode = text.substr(0, caret);
  size_t high = caret + 1;
  while (high < text.size() && static_cast<unsigned char>(text[high]) < 0x80) ++high;
  out.code = text.substr(caret + 1, high - caret - 1);
  size_t tab = text.rfind('\t');
  if (tab == std::string::npos || tab < high) return false;
  out.word = text.substr(high, tab - high);
  out.weight = text.substr(tab + 1);
  out.syllables.clear();
  size_t start = 0;
  for (;;) {
    size_t dash = out.code.find('-', start);
    out.syllables.push_back(
        out.code.substr(start, dash == std::string::npos ? dash : dash - start));
    if (dash == std::string::npos) break;
    start = dash + 1;
  }
  return true;
}

TEST(PhraseLists, ReadingTheListsForLaiAndMaiGivesLaiLongQuMai) {
  const std::string word = korvane::Utf8ToCp936("来龙去脉");
  std::vector<std::string> records = QueryFourSyllables("lai", "mai");
  ASSERT_FALSE(records.empty());
  int found = 0;
  for (const std::string& text : records) {
    Record r;
    ASSERT_TRUE(Parse(text, r)) << text;
    if (r.word != word) continue;
    ++found;
    EXPECT_EQ(r.entryCode, "l/i^ai/ma");
    EXPECT_EQ(r.code, "lai-long-qu-mai");
    EXPECT_FALSE(
        korvane::dictionary::WeightLetterValue(r.weight.empty() ? ' ' : r.weight[0]).empty())
        << r.weight;
  }
  EXPECT_EQ(found, 1);
}

TEST(PhraseLists, OneQueryNeverBringsAPhraseBackTwice) {
  for (auto [first, last] :
       {std::pair{"la", "do2"}, std::pair{"li", "shi"}, std::pair{"lai", "mai"},
        std::pair{"mei", "lv"}, std::pair{"na", "li2"}, std::pair{"ou", "shi"},
        std::pair{"lao", "r"}, std::pair{"ma", "ma"}}) {
    std::set<std::string> seen;
    for (const std::string& text : QueryFourSyllables(first, last)) {
      Record r;
      ASSERT_TRUE(Parse(text, r)) << text;
      EXPECT_TRUE(seen.insert(r.code + r.word).second) << first << "+" << last << ": " << text;
    }
  }
}

std::uint64_t WeightOf(const std::string& weight) {
  auto value = korvane::dictionary::ExpandWeight(weight);
  return std::stoull(value);
}

// Whether one of the ways the phrase can be asked for reaches this entry.
bool SatisfiesEntry(const std::vector<std::string>& syllables, std::string_view lookupKey,
                    std::string_view firstSet, std::string_view lastSet) {
  using namespace lorvex004a::gen;
  if (syllables.size() != 4) return false;
  std::vector<std::string> firsts{FirstSyllableCode(syllables[0])},
      lasts{LastSyllableCode(syllables[3])};
  if (auto i = InitialOf(syllables[0]); !i.empty()) firsts.push_back(InitialKey(i));
  if (auto i = InitialOf(syllables[3]); !i.empty()) lasts.push_back(InitialKey(i));
  for (const auto& f : firsts)
    for (const auto& l : lasts) {
      lorvex004a::QueryCut cut = lorvex004a::CutCodes(f, l);
      if (cut.lookupKey == lookupKey && lorvex004a::EntryMatches(cut, firstSet, lastSet))
        return true;
    }
  return false;
}

TEST(PhraseLists, EveryListHoldsPhrasesOfItsEntryMostFrequentFirst) {
  using lorvex004a::EntryRow;
  // A list that two entries share holds the phrases of both.
  struct Owner {
    std::string_view key, firstSet, lastSet;
  };
  std::map<std::uint32_t, std::vector<Owner>> owners;
  for (std::uint32_t g = 0; g < lorvex004a_sizes.groups; ++g) {
    const auto& group = lorvex004a_groups[g];
    for (std::uint32_t e = 0; e < group.entryCount; ++e) {
      const EntryRow& row = lorvex004a_entries[group.firstEntry + e];
      std::string_view code(lorvex004a_codes + row.codeOffset, row.codeLength);
      owners[row.listOffset].push_back({std::string_view(group.lookupKey, 2),
                                        code.substr(4, row.firstSetLength),
                                        code.substr(5u + row.firstSetLength, row.lastSetLength)});
    }
  }
  auto satisfiesAnOwner = [&](const std::vector<std::string>& syllables, std::uint32_t listOffset) {
    for (const Owner& o : owners[listOffset]) {
      if (SatisfiesEntry(syllables, o.key, o.firstSet, o.lastSet)) return true;
    }
    return false;
  };
  // The candidate filters refuse a record whose entry's sets show them a
  // letter that the phrase lacks: an entry that the phrase reaches and whose
  // sets hold its letters alone took it.
  auto acceptableThroughAnOwner = [&](const Record& r, std::uint32_t listOffset) {
    for (const Owner& o : owners[listOffset]) {
      if (SatisfiesEntry(r.syllables, o.key, o.firstSet, o.lastSet) &&
          lorvex004a::RecordAcceptable(r.code, r.code, o.firstSet, o.lastSet))
        return true;
    }
    return false;
  };
  size_t records = 0, listsWithPhrases = 0;
  for (std::uint32_t g = 0; g < lorvex004a_sizes.groups; ++g) {
    const auto& group = lorvex004a_groups[g];
    std::string_view key(group.lookupKey, 2);
    for (std::uint32_t e = 0; e < group.entryCount; ++e) {
      const EntryRow& row = lorvex004a_entries[group.firstEntry + e];
      std::string_view code(lorvex004a_codes + row.codeOffset, row.codeLength);
      std::string_view firstSet = code.substr(4, row.firstSetLength);
      std::string_view lastSet = code.substr(5u + row.firstSetLength, row.lastSetLength);
      std::vector<std::string> texts;
      korvane::dictionary::ReadCandidateList(lorvex004a_lists + row.listOffset,
                                             lorvex004a_sizes.listBytes - row.listOffset, code,
                                             &texts);
      if (!texts.empty()) ++listsWithPhrases;
      std::uint64_t previous = ~std::uint64_t{0};
      std::set<std::string> seen;
      for (const std::string& text : texts) {
        Record r;
        ASSERT_TRUE(Parse(text, r)) << text;
        ASSERT_EQ(r.entryCode, code);
        EXPECT_EQ(r.word.size(), 8u) << text;
        EXPECT_TRUE(satisfiesAnOwner(r.syllables, row.listOffset)) << text;
        if (owners[row.listOffset].size() == 1) {
          EXPECT_TRUE(lorvex004a::RecordAcceptable(r.code, r.code, firstSet, lastSet)) << text;
        } else {
          EXPECT_TRUE(acceptableThroughAnOwner(r, row.listOffset)) << text;
        }
        std::uint64_t weight = WeightOf(r.weight);
        EXPECT_LE(weight, previous) << text;
        previous = weight;
        EXPECT_TRUE(seen.insert(r.code + r.word).second) << text;
        ++records;
      }
    }
  }
  // The open data fills most lists of these heads.
  EXPECT_GT(records, 10000u);
  EXPECT_GT(listsWithPhrases, 3000u);
}

}  // namespace
