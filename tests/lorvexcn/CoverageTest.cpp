// Every tenth word of the dictionary data, composed from its own pinyin and
// asked as the program asks it, is found through the libraries, unless an
// inner character's reading-table entry holds letters that the composition
// lacks (a limit of the candidate filters, not of the libraries).
#include <gtest/gtest.h>

#include <iostream>

#include "tests/lorvexcn/Coverage.h"

namespace {

using lorvexcn::testing::Coverage;
using lorvexcn::testing::ReadTable;
using lorvexcn::testing::TableWord;

constexpr std::size_t kStride = 10;

class DataCoverage : public ::testing::Test {
 protected:
  Coverage Measured(const std::string& label, const std::vector<TableWord>& words) {
    Coverage c = lorvexcn::testing::Measure(model, words);
    lorvexcn::testing::Print(std::cout, label, c);
    return c;
  }
  lorvexcn::testing::CandidateModel model;
};

TEST_F(DataCoverage, EveryReadingOfEverySingleCharacterIsFound) {
  const Coverage c = Measured("readings", ReadTable(KORVANE_ZH_CHAR_READINGS, 1));
  EXPECT_GT(c.words, 7000u);
  EXPECT_EQ(c.found, c.words);
  const Coverage words = Measured("characters", ReadTable(KORVANE_ZH_WORDS, 1, kStride));
  EXPECT_EQ(words.found, words.words);
}

TEST_F(DataCoverage, EveryTwoCharacterWordIsFound) {
  const Coverage c = Measured("two characters", ReadTable(KORVANE_ZH_WORDS, 2, kStride));
  EXPECT_GT(c.words, 10000u);
  EXPECT_EQ(c.found, c.words);
}

struct LengthCase {
  std::size_t characters;
  const char* firstLetters;  // of the first syllable: the heads the libraries serve
  double share;              // at least this share is found
};

void PrintTo(const LengthCase& c, std::ostream* os) { *os << c.characters << " characters"; }

class LongerWords : public DataCoverage, public ::testing::WithParamInterface<LengthCase> {};

TEST_P(LongerWords, AreFoundOrRefusedOnlyForTheReadingsOfTheirInnerCharacters) {
  const LengthCase& p = GetParam();
  const auto words = lorvexcn::testing::WithFirstLetter(
      ReadTable(KORVANE_ZH_WORDS, p.characters, kStride / 2), p.firstLetters);
  const Coverage c = Measured(std::to_string(p.characters) + " characters", words);
  ASSERT_GT(c.words, 300u);
  EXPECT_EQ(c.notReturned, 0u);
  EXPECT_EQ(c.otherFilter, 0u);
  EXPECT_GE(c.Share(), p.share);
}

INSTANTIATE_TEST_SUITE_P(Lengths, LongerWords,
                         ::testing::Values(LengthCase{3, "abcdefghijklmnopqrstuvwxyz", 0.9},
                                           LengthCase{4, "abcdefghjk", 0.85},  // Lorvex004b
                                           LengthCase{5, "abcdefghijklmnopqrstuvwxyz", 0.8}),
                         [](const ::testing::TestParamInfo<LengthCase>& info) {
                           return "Of" + std::to_string(info.param.characters) + "Characters";
                         });

}  // namespace
