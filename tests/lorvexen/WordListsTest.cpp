// The word lists of the built liblorvexen: their layout in the library's
// data, and what the English word-list reader gives back from them, against
// the word table they were generated from.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>

#include "tests/lorvexen/LibraryUnderTest.h"
#include "dictionary/FamilyQuery.h"
#include "dictionary/RecordCodec.h"
#include "lorvexen/generator/WordGroups.h"

namespace korvane::lorvexen {
namespace {

using test::AllPairs;
using test::Export;
using test::HasNoList;
using test::OrdinalOf;
using test::PairList;
using ::testing::Contains;

// What the library was built from: the word table, its grouping, and the
// list block the generator wrote.
struct BuildInputs {
  std::vector<RankedWord> table;
  WordGroups groups;
  std::string block;
};

const BuildInputs& Inputs() {
  static const std::unique_ptr<BuildInputs> inputs = [] {
    auto in = std::make_unique<BuildInputs>();
    std::ifstream words(LORVEXEN_WORD_TABLE);
    std::vector<std::string> problems;
    in->table = ReadWordTable(words, &problems);
    EXPECT_TRUE(problems.empty()) << problems.front();
    in->groups = GroupWords(in->table);
    std::ifstream block(LORVEXEN_LIST_BLOCK, std::ios::binary);
    in->block.assign(std::istreambuf_iterator<char>(block), {});
    return in;
  }();
  return *inputs;
}

const char* BlockStart() { return PairList("AA"); }

// Bytes of list data from a list to the end of the block.
std::size_t Extent(const char* list) {
  return Inputs().block.size() - static_cast<std::size_t>(list - BlockStart());
}

// The pairs that own a list, AA to ZZ (IJ answers with the list of II).
std::vector<std::string> ListPairs() {
  std::vector<std::string> pairs;
  for (const std::string& pair : AllPairs()) {
    if (!HasNoList(pair) && pair != "IJ") pairs.push_back(pair);
  }
  return pairs;
}

std::vector<std::string> ReadBack(const std::string& code) {
  std::vector<std::string> words;
  dictionary::QueryEnglishLibrary(Export(OrdinalOf(code[0])), code, &words, Extent);
  return words;
}

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](char c) { return c >= 'A' && c <= 'Z' ? c + 'a' - 'A' : c; });
  return s;
}

TEST(WordLists, LibraryDataIsTheGeneratedBlock) {
  const std::string& block = Inputs().block;
  ASSERT_FALSE(block.empty());
  EXPECT_EQ(std::memcmp(BlockStart(), block.data(), block.size()), 0);
  RecordProperty("list_bytes", std::to_string(block.size()));
}

TEST(WordLists, EveryListEndsWithTheEndRecordAndPadsToTheNextList) {
  const std::vector<std::string> pairs = ListPairs();
  ASSERT_EQ(pairs.size(), 648u);
  const char* expected = BlockStart();
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    const char* list = PairList(pairs[i]);
    SCOPED_TRACE(pairs[i]);
    ASSERT_EQ(list, expected);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(list) % 4, 0u);
    const auto length = dictionary::ListLength(list, Extent(list), dictionary::ListKind::Word);
    ASSERT_TRUE(length.has_value());
    EXPECT_EQ(std::string_view(list + *length - 6, 6), std::string_view("FFFFF\0", 6));
    const char* end = list + *length;
    if (i + 1 == pairs.size()) {
      EXPECT_EQ(end, BlockStart() + Inputs().block.size());
      break;
    }
    const char* next = PairList(pairs[i + 1]);
    ASSERT_GE(next, end);
    ASSERT_LE(next - end, 3);
    EXPECT_TRUE(std::all_of(end, next, [](char c) { return c == '\0'; }));
    expected = next;
  }
}

TEST(WordLists, RecordsHoldAtMost24BytesAndNeverTwoEmptyInARow) {
  std::size_t records = 0;
  for (const std::string& pair : ListPairs()) {
    const char* list = PairList(pair);
    const std::vector<std::string> walked = dictionary::WalkWordList(list, Extent(list));
    EXPECT_FALSE(walked.empty()) << pair;
    for (std::size_t i = 0; i < walked.size(); ++i) {
      EXPECT_LE(walked[i].size(), 24u) << pair << " record " << i;
      if (i > 0) {
        EXPECT_FALSE(walked[i].empty() && walked[i - 1].empty()) << pair << " record " << i;
      }
    }
    records += walked.size();
  }
  RecordProperty("records", std::to_string(records));
  std::size_t generated = 0;
  for (const auto& list : Inputs().groups.lists) generated += list.size();
  EXPECT_EQ(records, generated);
}

TEST(WordLists, ReaderGivesBackExactlyTheGeneratorsWords) {
  const WordGroups& groups = Inputs().groups;
  for (const std::string& pair : ListPairs()) {
    EXPECT_EQ(ReadBack(pair), groups.lists[static_cast<std::size_t>(PairIndex(pair[0], pair[1]))])
        << pair;
  }
}

// The lists hold every word of the table that a list can hold (two to 26
// characters, a pair with a list of its own), each once, under its pair, and
// in every list no word is less common than one after it.
TEST(WordLists, ListsHoldTheTablesWordsCommonestFirst) {
  std::map<std::string, std::vector<std::string>> expected;
  std::map<std::string, int> rank;
  for (const RankedWord& row : Inputs().table) {
    const std::string pair = {row.word.front(), row.word.back()};
    rank[Lower(row.word)] = row.rank;
    if (row.word.size() < 2 || row.word.size() > 26 || HasNoList(pair) || pair == "IJ") continue;
    expected[pair].push_back(Lower(row.word));
  }
  std::size_t held = 0;
  for (const std::string& pair : ListPairs()) {
    std::vector<std::string> words = ReadBack(pair);
    for (std::size_t i = 1; i < words.size(); ++i) {
      EXPECT_LE(rank[words[i - 1]], rank[words[i]])
          << pair << ": " << words[i - 1] << " before " << words[i];
    }
    std::vector<std::string>& want = expected[pair];
    if (want.empty()) want.push_back(Lower(pair));  // the word of the key letters
    held += want.size();
    std::sort(words.begin(), words.end());
    std::sort(want.begin(), want.end());
    EXPECT_EQ(words, want) << pair;
  }
  EXPECT_EQ(held, Inputs().groups.heldWords + Inputs().groups.filledPairs.size());
}

TEST(WordLists, RealWordsAreFound) {
  EXPECT_THAT(ReadBack("HELLO"), Contains("hello"));
  EXPECT_THAT(ReadBack("WORLD"), Contains("world"));
  EXPECT_THAT(ReadBack("QUEUE"), Contains("queue"));
  EXPECT_THAT(ReadBack("HelO"), Contains("hello"));
  // The one-letter code A asks for the list of AA.
  const std::vector<std::string> a = ReadBack("A");
  EXPECT_EQ(a, ReadBack("AA"));
  EXPECT_THAT(a, Contains("area"));
  EXPECT_THAT(a, Contains("agenda"));
  // The shared list read through IJ spells its words with j.
  EXPECT_THAT(ReadBack("II"), Contains("iraqi"));
  EXPECT_THAT(ReadBack("IJ"), Contains("iraqj"));
}

TEST(WordLists, CommonWordsComeBeforeRareOnes) {
  const std::vector<std::string> ho = ReadBack("HO");
  const auto hello = std::find(ho.begin(), ho.end(), "hello");
  const auto halo = std::find(ho.begin(), ho.end(), "halo");
  ASSERT_NE(hello, ho.end());
  ASSERT_NE(halo, ho.end());
  EXPECT_LT(hello, halo);
}

}  // namespace
}  // namespace korvane::lorvexen
