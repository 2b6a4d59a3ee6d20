// Compositions asked through the real libraries, the family readers and the
// candidate filters, as the program asks them.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "dictionary/FamilyQuery.h"
#include "dictionary/WeightLetters.h"
#include "platform/Gbk.h"
#include "tests/lorvexcn/CandidateModel.h"
#include "tests/lorvexcn/Libraries.h"

namespace {

using lorvexcn::testing::Candidate;
using lorvexcn::testing::CandidateModel;

// Keeps the order of the candidates, which the tests on frequency and on the top word depend on.
std::vector<std::string> Words(const std::vector<Candidate>& candidates) {
  std::vector<std::string> words;
  for (const Candidate& c : candidates) words.push_back(c.word);
  return words;
}

// Candidates hold code page 936, so the UTF-8 literal is converted before the comparison.
bool Contains(const std::vector<std::string>& words, const char* utf8) {
  return std::find(words.begin(), words.end(), korvane::Utf8ToCp936(utf8)) != words.end();
}

// GoogleTest builds a new fixture for each test, so every test has its own model and frame.
class Examples : public ::testing::Test {
 protected:
  CandidateModel model;
};

TEST_F(Examples, SyllableBaGivesBaAndBaMostFrequentFirst) {
  const std::vector<Candidate> found = model.Lookup("ba");
  const std::vector<std::string> words = Words(found);
  ASSERT_TRUE(Contains(words, "八")) << words.size();
  ASSERT_TRUE(Contains(words, "把"));
  EXPECT_FALSE(Contains(words, "白"));  // bai: the filters keep other syllables out
  // Single characters only, each weight one weight letter, most frequent first.
  long previous = -1;
  // The value -1 means that no weight has been read yet, so the first candidate is not compared.
  // Equal weights are allowed, as the order need only not rise.
  for (const Candidate& c : found) {
    EXPECT_EQ(c.word.size(), 2u);
    // These checks must stop the test: the next line reads the first character of the weight, and
    // std::stol throws on an empty value.
    ASSERT_EQ(c.weight.size(), 1u) << c.weight;
    const std::string value(korvane::dictionary::WeightLetterValue(c.weight[0]));
    ASSERT_FALSE(value.empty()) << c.weight;
    if (previous >= 0) {
      EXPECT_LE(std::stol(value), previous);
    }
    previous = std::stol(value);
  }
  // Gives the position in the candidate list, where a smaller one means an earlier candidate. Both
  // words were asserted to be present above, so neither search ends at words.end().
  const auto pos = [&](const char* w) {
    return std::find(words.begin(), words.end(), korvane::Utf8ToCp936(w));
  };
  EXPECT_LT(pos("把"), pos("八"));  // 把 is the commoner
}

TEST_F(Examples, TheRecordsOfBaComeFromTheEntryItsCodesSpell) {
  ASSERT_EQ(model.SyllableCodes("ba").first, "b");
  ASSERT_EQ(model.SyllableCodes("ba").last, "a");
  for (const std::string& record : model.Query(1, model.SyllableCodes("ba"))) {
    // A search with rfind from position 0 is a prefix test. Both sets in this prefix are empty,
    // because the codes b and a are used up by the head and the key tail.
    EXPECT_EQ(record.rfind("b/a^/^ba", 0), 0u) << record;
  }
}

struct Composition {
  std::vector<std::string> syllables;
  const char* word;
  // GoogleTest finds this by argument-dependent lookup and prints the syllables and the word
  // instead of raw bytes when a case fails.
  friend void PrintTo(const Composition& c, std::ostream* os) {
    for (const std::string& s : c.syllables) *os << s << ' ';
    *os << c.word;
  }
};

class FoundWords : public Examples, public ::testing::WithParamInterface<Composition> {};

// Runs the whole chain from spelling to filters, without regard to the word's rank. A failure
// prints the composed code.
TEST_P(FoundWords, TheWordIsAmongTheAcceptedCandidates) {
  const Composition& c = GetParam();
  const std::string code = model.Compose(c.syllables);
  EXPECT_TRUE(Contains(Words(model.Lookup(code)), c.word)) << code;
}

// The cases cover every length from one to five syllables, with compact spellings such as zhuang,
// syllables of a single vowel, and u-umlaut written as v or ue.
INSTANTIATE_TEST_SUITE_P(
    Lengths, FoundWords,
    ::testing::Values(
        Composition{{"zhong"}, "中"}, Composition{{"zhuang"}, "装"}, Composition{{"lv"}, "绿"},
        Composition{{"lue"}, "略"}, Composition{{"er"}, "儿"}, Composition{{"a"}, "啊"},
        Composition{{"ang"}, "昂"}, Composition{{"o"}, "哦"}, Composition{{"shi"}, "是"},
        Composition{{"zhong", "guo"}, "中国"}, Composition{{"er", "zi"}, "儿子"},
        Composition{{"nv", "er"}, "女儿"}, Composition{{"lue", "wei"}, "略微"},
        Composition{{"a", "yi"}, "阿姨"}, Composition{{"e", "xin"}, "恶心"},
        Composition{{"tian", "an", "men"}, "天安门"}, Composition{{"guo", "wu", "yuan"}, "国务院"},
        Composition{{"da", "jing", "xiao", "guai"}, "大惊小怪"},
        Composition{{"zhong", "guo", "gong", "chan", "dang"}, "中国共产党"},
        Composition{{"tian", "an", "men", "guang", "chang"}, "天安门广场"}));

// Follows one word through each step, so a failure shows which step changed. The first syllable
// zhong ends as "0ong" and the last one as "guo".
TEST_F(Examples, ZhongGuoIsAskedAsTheProgramAsksIt) {
  const std::string code = model.Compose({"zhong", "guo"});
  ASSERT_EQ(code, "ZoG-guo");
  const auto codes = model.WordCodes(code);
  EXPECT_EQ(codes.first, "0ong");
  EXPECT_EQ(codes.last, "guo");
  const std::vector<std::string> words = Words(model.Lookup(code));
  ASSERT_FALSE(words.empty());
  EXPECT_EQ(words.front(), korvane::Utf8ToCp936("中国"));  // 中国 tops its list
  // The record as the reader gives it back: the entry its codes spell, the
  // whole pinyin, the word, TAB, the weight letter.
  const std::vector<std::string> records = model.Query(2, codes);
  // The codes can be read back from the record: head 0 with the set "ong" is the first code, and
  // the set "gu" with the key tail o is the last.
  EXPECT_NE(std::find(records.begin(), records.end(),
                      "0/o^ong/gu^zhong-guo" + korvane::Utf8ToCp936("中国") + "\tD"),
            records.end());
}

// The syllable a is used up by the head, which leaves nothing for the first set, while yi divides
// into the set y and the key tail i. The expected record therefore starts with a/i^/y^.
TEST_F(Examples, AWordWhoseFirstSyllableIsAVowelHasAnEntryWithAnEmptyFirstSet) {
  const std::vector<std::string> records =
      model.Query(2, model.WordCodes(model.Compose({"a", "yi"})));
  const std::string word = korvane::Utf8ToCp936("阿姨");
  bool found = false;
  for (const std::string& record : records)
    found = found || (model.WordOf(record).word == word && record.rfind("a/i^/y^a-yi", 0) == 0);
  EXPECT_TRUE(found);
}

TEST_F(Examples, AFourCharacterPhraseOfHeadDComesFromLorvex004b) {
  const std::string code = model.Compose({"da", "jing", "xiao", "guai"});
  // Only the first eleven calls of the family (Lorvex004b) reach it.
  const auto family = lorvexcn::testing::Family(4);
  // The family lists its calls library by library, so the index 11 is the border between the two.
  // It must follow any change in the number or order of those calls.
  std::vector<ChineseDataLookup*> only004b(family.begin(), family.begin() + 11);
  std::vector<std::string> records;
  const auto codes = model.WordCodes(code);
  // Goes around the model's own Query, which asks the loaded libraries and could not show which
  // half of the family answered.
  korvane::dictionary::QueryWordLibraries(only004b, codes.first, codes.last, &records);
  bool found = false;
  for (const std::string& record : records)
    found = found || (model.Accepts(record, code) &&
                      model.WordOf(record).word == korvane::Utf8ToCp936("大惊小怪"));
  EXPECT_TRUE(found);
  std::vector<ChineseDataLookup*> only004a(family.begin() + 11, family.end());
  // Emptied so that the check below speaks for the second half of the family alone.
  records.clear();
  korvane::dictionary::QueryWordLibraries(only004a, codes.first, codes.last, &records);
  EXPECT_TRUE(records.empty());
}

TEST_F(Examples, AWordGivenWithItsFirstSyllableByTheInitialAloneIsFoundWhenTheFiltersAllowIt) {
  // ba-ba with the first syllable as b: every letter of the record is still composed.
  EXPECT_TRUE(Contains(Words(model.Lookup("b-ba")), "爸爸"));
  // zhong-guo with zh alone: the o n g of zhong are missing from the code.
  EXPECT_FALSE(Contains(Words(model.Lookup("Z-guo")), "中国"));
}

// Tries one pair of codes on each of the families for lengths 1, 2 and 3. Codes that match no head
// give an empty list, not an error.
TEST_F(Examples, NothingForCodesOfNoHead) {
  EXPECT_TRUE(model.Query(1, {"", ""}).empty());
  EXPECT_TRUE(model.Query(2, {"2ang", "guo"}).empty());
  EXPECT_TRUE(model.Query(3, {"i", "a"}).empty());
}

}  // namespace
