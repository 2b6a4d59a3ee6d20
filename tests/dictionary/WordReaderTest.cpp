// The English word-list reader: walk, unscrambling, reversal and rebuilding.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/dictionary/StoredLists.h"

namespace korvane::dictionary {
namespace {

using test::ReadWords;
using test::StoredWordList;
using ::testing::ElementsAre;

TEST(WordReader, NullListAndEndRecordAloneGiveNoWords) {
  std::vector<std::string> words;
  ReadWordList(nullptr, kNoBound, "h", "o", &words);
  EXPECT_TRUE(words.empty());
  EXPECT_TRUE(ReadWords(StoredWordList({}), "h", "o").empty());
}

TEST(WordReader, RebuildsWordsFromKeyLettersAndMiddles) {
  struct Case {
    const char* name;
    std::vector<std::string> records;
    std::vector<std::string> words;
  };
  // A capital from B on counts the characters shared with the previous rebuilt word, starting
  // after the first key letter: B is 2, so "Bi" after "hello" gives h + el + i + o. The count can
  // reach the previous word's closing letter: "Fb" after "helloao" takes "elloao" and gives
  // "helloaobo".
  const Case cases[] = {
      {"share marker B repeats two characters", {"ell", "Bi"}, {"hello", "helio"}},
      {"empty record gives the key letters", {"ell", ""}, {"hello", "ho"}},
      {"empty first record", {"", "al"}, {"ho", "halo"}},
      {"share larger than the previous word takes all, last letter too",
       {"ell", "Zx"},
       {"hello", "helloxo"}},
      {"first record is whole even when it starts with a marker letter",
       {"Bi", "Cu"},
       {"hBio", "hBiouo"}},
      {"a record starting with A or lower case is whole",
       {"ell", "Aa", "bb"},
       {"hello", "hAao", "hbbo"}},
      {"shares chain over rebuilt words", {"ello", "Da", "Fb"}, {"helloo", "helloao", "helloaobo"}},
      {"order kept, duplicates kept", {"z", "a", "a"}, {"hzo", "hao", "hao"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReadWords(StoredWordList(c.records), "h", "o"), c.words) << c.name;
  }
}

TEST(WordReader, WordsAreAppendedAfterWhatIsThere) {
  std::vector<std::string> words = {"earlier"};
  // ReadWordList is called directly because ReadWords starts from an empty vector.
  const std::string list = StoredWordList({"ell", "Bi"});
  ReadWordList(list.data(), list.size(), "h", "o", &words);
  EXPECT_THAT(words, ElementsAre("earlier", "hello", "helio"));
}

TEST(WordReader, RecordsAfterTheEndRecordAreNeverRead) {
  std::string list = StoredWordList({"ell"});
  // This record would come out as "hippo" if the walk went past the end record.
  list += ScrambleWordRecord("ipp");
  list += '\0';
  EXPECT_THAT(ReadWords(list, "h", "o"), ElementsAre("hello"));
}

TEST(WordReader, WalkWithoutEndRecordStopsWhereTheDataEnds) {
  std::string list = ScrambleWordRecord("ell");
  list += '\0';
  // Lacking its NUL, this record is dropped instead of giving "halo".
  list += ScrambleWordRecord("al");  // no NUL
  EXPECT_THAT(ReadWords(list, "h", "o"), ElementsAre("hello"));
  EXPECT_FALSE(ListLength(list.data(), list.size(), ListKind::Word).has_value());
}

TEST(WordReader, RecordAtTheLimitIsCutAndTheByteAfterItPassedOver) {
  // Two bytes over the limit: the first record takes kWordRecordLimit bytes, the next byte is
  // skipped as if it were the NUL, and one 'a' is left.
  std::string list(kWordRecordLimit + 2, 'a');
  list += '\0';
  list += "FFFFF";
  list += '\0';
  const std::vector<std::string> records = WalkWordList(list.data(), list.size());
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].size(), kWordRecordLimit);
  EXPECT_EQ(records[1], "a");  // what follows the passed-over byte
}

TEST(WordReader, WalkStopsAtTheWalkLimit) {
  std::string list;
  for (int i = 0; i < 50; ++i) {
    // With its NUL each record fills kWordRecordLimit bytes, so fifty of them end exactly at
    // kWordWalkLimit and the end record lies just past it.
    list.append(kWordRecordLimit - 1, 'a');
    list += '\0';
  }
  ASSERT_EQ(list.size(), kWordWalkLimit);
  list += "FFFFF";
  list += '\0';
  EXPECT_EQ(WalkWordList(list.data(), list.size()).size(), 50u);
  EXPECT_FALSE(ListLength(list.data(), list.size(), ListKind::Word).has_value());
  // The 6 is "FFFFF" with its NUL, so the erase removes the last full record before it. The length
  // then found includes the end record and its NUL.
  list.erase(list.size() - 6 - kWordRecordLimit,
             kWordRecordLimit);  // one record fewer: the end is reached
  EXPECT_EQ(ListLength(list.data(), list.size(), ListKind::Word), list.size());
}

}  // namespace
}  // namespace korvane::dictionary
