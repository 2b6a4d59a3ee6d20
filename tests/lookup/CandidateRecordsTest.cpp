// Cutting candidate records, weight letters and the sort by weight.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "dictionary/WeightLetters.h"
#include "quenda3/lookup/HanziTables.h"
#include "quenda3/lookup/TextSteps.h"
#include "tests/lookup/LookupTestSupport.h"

namespace korvane {
namespace {

using lookup_test::ExpectRewrites;
using lookup_test::G;
using ::testing::ElementsAre;

using CandidateRecords = ::testing::Test;

const std::string kA = "\xB0\xA2";           // 阿, index 1 of the hanzi rows: "a|e"
const std::string kFullWidthA = "\xA3\xC1";  // Ａ, a symbol row
const std::string kExtension = "\x81\x40";   // 丂, a GBK extension character

struct Parsed {
  std::string code, readings, word, weight;
  int tab = -2;
};

Parsed Parse(const std::string& record) {
  Parsed p{"old", "old", "old", "old", -2};
  lookup::ParseCandidateRecord(record, p.code, p.readings, p.word, p.weight, p.tab);
  return p;
}

TEST_F(CandidateRecords, ParseCutsCodeWordWeightAndInnerReadings) {
  ASSERT_EQ(HanziReadingTable.At(0xB0, 0xA2), "a|e");
  const std::string word = G("中") + kA + G("国");
  const Parsed p = Parse("b/a^/^xy" + word + "\tb");
  EXPECT_EQ(p.code, "b/a^/^xy");
  EXPECT_EQ(p.readings, "a|e-");
  EXPECT_EQ(p.word, word);
  EXPECT_EQ(p.weight, "b");
  EXPECT_EQ(p.tab, 6);
}

TEST_F(CandidateRecords, ParseOfDegenerateRecords) {
  const Parsed ascii = Parse("b/a^/^xyz");
  EXPECT_EQ(ascii.code, "b/a^/^xyz");
  EXPECT_EQ(ascii.readings, "");
  EXPECT_EQ(ascii.word, "");
  EXPECT_EQ(ascii.weight, "");
  EXPECT_EQ(ascii.tab, -1);

  // Split at the last TAB: the word keeps the first.
  const Parsed twoTabs = Parse("x" + G("中国") + "\ty\tb");
  EXPECT_EQ(twoTabs.word, G("中国") + "\ty");
  EXPECT_EQ(twoTabs.weight, "b");
  EXPECT_EQ(twoTabs.tab, 6);

  const Parsed noTab = Parse("x" + G("中国") + "b");
  EXPECT_EQ(noTab.code, "x");
  EXPECT_EQ(noTab.word, "");
  EXPECT_EQ(noTab.weight, G("中国") + "b");
  EXPECT_EQ(noTab.tab, -1);

  // One or two characters have no inner characters.
  EXPECT_EQ(Parse("x" + kA + kA + "\tb").readings, "");
  EXPECT_EQ(Parse("x" + kA + "\tb").readings, "");
}

TEST_F(CandidateRecords, CharactersOutsideTheHanziRowsAddNoReadingAndShiftNothing) {
  for (const std::string& other : {kFullWidthA, kExtension}) {
    EXPECT_EQ(Parse("x" + G("中") + other + kA + G("国") + "\tb").readings, "a|e-");
  }
  // An ASCII byte inside the word is passed over alone.
  EXPECT_EQ(Parse("x" + G("中") + kA + "-" + kA + G("国") + "\tb").readings, "a|e-a|e-");
}

// The code part of a record is its bytes up to the first byte of 0x80 or
// more, whatever character that byte begins (a GBK extension or symbol
// character too); ASCII marks, digits and capitals stay in the code. Both
// cutters and the check for foreign code letters agree on that end.
TEST_F(CandidateRecords, TheCodePartEndsAtTheFirstByteOf0x80OrMore) {
  struct Case {
    std::string code;
    std::string firstChar;
    std::string pinyin;  // head letter, code from the FirstSet on, key tail
  };
  const Case cases[] = {
      {"d/i^exy", "\x80", "dexyi"},  // € as one byte
      {"d/i^exy", kExtension, "dexyi"},
      {"d/i^exy", "\xA1\xA1", "dexyi"},  // 　 ideographic space, lead byte A1
      {"d/i^exy", kFullWidthA, "dexyi"},
      {"d/i^exy", kA, "dexyi"},
      {"d/i^exy", "\xFE\x50", "dexyi"},  // the last lead byte
      {"d/i^eZ-2|x^", G("中"), "deZ2xi"},
  };
  for (const Case& c : cases) {
    const std::string word = c.firstChar + G("国");
    const std::string record = c.code + word + "\tb";
    SCOPED_TRACE(testing::Message()
                 << "code " << c.code << ", lead byte " << std::hex
                 << static_cast<int>(static_cast<unsigned char>(c.firstChar[0])));
    const Parsed p = Parse(record);
    EXPECT_EQ(p.code, c.code);
    EXPECT_EQ(p.word, word);
    EXPECT_EQ(p.weight, "b");

    lookup::UnpackedRecord r;
    lookup::UnpackRecord(record, r);
    EXPECT_EQ(r.word, word);
    EXPECT_EQ(r.weight, "b");
    EXPECT_EQ(r.pinyin, c.pinyin);

    EXPECT_FALSE(lookup::CodeLetterCheck("eZ2xy").Foreign(record));
    EXPECT_TRUE(lookup::CodeLetterCheck("e").Foreign(record));  // x is foreign to e
  }
}

// Every byte below 0x80 belongs to the code part (letters, digits, marks,
// blanks, TAB and DEL alike); every byte of 0x80 or more ends it and starts
// the word.
TEST_F(CandidateRecords, WhichBytesEndTheCodePart) {
  const std::string word = G("中国");
  for (int b = 1; b < 0x80; ++b) {
    const std::string code = "d" + std::string(1, static_cast<char>(b)) + "e";
    const std::string record = code + word + "\tb";
    SCOPED_TRACE(testing::Message() << "byte 0x" << std::hex << b);
    const Parsed p = Parse(record);
    EXPECT_EQ(p.code, code);
    EXPECT_EQ(p.word, word);
    lookup::UnpackedRecord r;
    lookup::UnpackRecord(record, r);
    EXPECT_EQ(r.word, word);
    EXPECT_EQ(r.weight, "b");
  }
  for (int b = 0x80; b <= 0xFF; ++b) {
    const std::string rest = std::string(1, static_cast<char>(b)) + "e" + word;
    const std::string record = "d" + rest + "\tb";
    SCOPED_TRACE(testing::Message() << "byte 0x" << std::hex << b);
    const Parsed p = Parse(record);
    EXPECT_EQ(p.code, "d");
    EXPECT_EQ(p.word, rest);
    lookup::UnpackedRecord r;
    lookup::UnpackRecord(record, r);
    EXPECT_EQ(r.word, rest);
  }
}

// One UnpackedRecord read record after record, as the lookups reuse it,
// gives what a fresh one gives: the head and tail of a record whose HeadCode
// or key tail differs from the one before are spelled anew.
TEST_F(CandidateRecords, AReusedRecordSpellsEachHeadAndTail) {
  const std::string word = G("中国");
  const std::string codes[] = {"d/i^exy", "d/i^ex", "Z/i^e",  "Z/G^e", "S/G^a",
                               "d",       "",       "d/i^ey", "dx",    "d/G^e"};
  lookup::UnpackedRecord reused;
  for (const std::string& code : codes) {
    const std::string record = code + word + "\tb";
    lookup::UnpackedRecord fresh;
    lookup::UnpackRecord(record, fresh);
    lookup::UnpackRecord(record, reused);
    EXPECT_EQ(reused.head, fresh.head) << code;
    EXPECT_EQ(reused.tail, fresh.tail) << code;
    EXPECT_EQ(reused.pinyin, fresh.pinyin) << code;
    EXPECT_EQ(reused.word, fresh.word) << code;
  }
  // Spelled keys differ between the records above, so the check has teeth.
  lookup::UnpackedRecord zh;
  lookup::UnpackRecord("Z/G^e" + word + "\tb", zh);
  lookup::UnpackedRecord d;
  lookup::UnpackRecord("d/i^e" + word + "\tb", d);
  EXPECT_NE(zh.head, d.head);
  EXPECT_NE(zh.tail, d.tail);
}

// The weight letters that the lookups expand (ExpandWeightLetter) and the
// sort compares.
TEST(WeightLetters, FortySixLettersHaveAValueAndNothingElse) {
  const std::pair<char, const char*> cases[] = {
      {'a', "1000000"}, {'L', "100000"}, {'M', "200000"}, {'D', "900000"}, {'b', "10000"},
      {'P', "90"},      {'e', "10"},     {'Z', "7000"},   {'z', "70000"},  {'S', "90000"},
      {'A', ""},        {'B', ""},       {'C', ""},       {'E', ""},       {'F', ""},
      {'G', ""},        {'-', ""},
  };
  for (auto [letter, value] : cases)
    EXPECT_EQ(dictionary::WeightLetterValue(letter), value) << letter;
  int lettersWithValue = 0;
  for (int c = 1; c < 256; ++c) {
    if (!dictionary::WeightLetterValue(static_cast<char>(c)).empty()) ++lettersWithValue;
  }
  EXPECT_EQ(lettersWithValue, 46);
}

TEST_F(CandidateRecords, SortPutsHigherWeightsFirstAndEqualWeightsByTextDescending) {
  CStringArray entries = {"a-\xB0\xA1\t900000", "b-\xB0\xA1\t1000000", "c-\xB0\xA1\t3",
                          "d-\xB0\xA1\t20",     "e-\xB0\xA1\t20",      "a-\xB0\xA2\t20"};
  lookup::SortByWeight(entries);
  EXPECT_THAT(entries, ElementsAre("b-\xB0\xA1\t1000000", "a-\xB0\xA1\t900000", "e-\xB0\xA1\t20",
                                   "d-\xB0\xA1\t20", "a-\xB0\xA2\t20", "c-\xB0\xA1\t3"));

  CStringArray none;
  lookup::SortByWeight(none);
  EXPECT_TRUE(none.empty());

  // The weight is the text after the last TAB, or the whole entry.
  CStringArray odd = {"7", "x\ty\t5", "x\t10"};
  lookup::SortByWeight(odd);
  EXPECT_THAT(odd, ElementsAre("x\t10", "7", "x\ty\t5"));

  // Weights sort as their texts padded to seven places: leading zeros do not
  // count, a weight of eight digits sorts as its text (behind 9000000), and
  // so does a weight that is no number.
  CStringArray mixed = {"w\t9", "x\t0020", "y\t20", "z\t12345678", "v\t2x", "u\t9000000"};
  lookup::SortByWeight(mixed);
  EXPECT_THAT(mixed, ElementsAre("u\t9000000", "z\t12345678", "v\t2x", "y\t20", "x\t0020", "w\t9"));
}

// The readings of one inner character are alternatives: a character keeps
// those that fit the code, or all of them when none does.
TEST(KeepFittingReadings, EachCharacterKeepsTheReadingsThatFitTheCode) {
  struct Case {
    const char* readings;
    const char* code;
    const char* kept;
  };
  const Case cases[] = {
      {"hui|kuai-", "shehuizhuyi", "hui-"},            // 社会主义
      {"jia|jie-", "guojiaji", "jia-"},                // 国家级
      {"de|dei-", "budebu", "de-"},                    // 不得不: dei's i is foreign
      {"me|ma-", "zenmeyang", "me|ma-"},               // both fit
      {"chang|zhang-de|di-", "zhangdi", "zhang-di-"},  // per character
      {"chang|zhang-", "bobo", "chang|zhang-"},        // none fits: all stay
      {"", "abc", ""},
      {"xi|ji-", "yixilie", "xi-"},
      {"xi'an|xie-", "xian", "xi'an-"},  // an apostrophe fits any code
  };
  for (const Case& c : cases) {
    std::string readings = c.readings;
    lookup_text::KeepFittingReadings(readings, c.code);
    EXPECT_EQ(readings, c.kept) << c.readings << " for " << c.code;
  }
}

}  // namespace
}  // namespace korvane
