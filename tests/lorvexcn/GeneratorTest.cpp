// The lorvexcn generator: the codes words are filed under, which shortened
// compositions they are filed for, the filing into groups and entries, and
// the reading of the two tables.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lorvexcn/generator/Filing.h"
#include "lorvexcn/generator/Plans.h"
#include "lorvexcn/generator/WordKeys.h"
#include "platform/Gbk.h"

namespace {

using korvane::Utf8ToCp936;
using korvane::dictionary::ExportInfo;
using korvane::dictionary::Library;
using lorvexcn::gen::Keying;
using lorvexcn::gen::Phrase;

TEST(SyllableKeying, TheKeyOfTheInitialWithTheLettersUpToTheEndingAndTheKeyOfTheEnding) {
  const std::vector<std::pair<const char*, Keying>> cases = {
      {"zhuang", {"0ua", "2"}}, {"ba", {"b", "a"}},   {"bian", {"bia", "5"}},  {"an", {"a", "5"}},
      {"a", {"a", ""}},         {"er", {"e", "r"}},   {"ang", {"a", "2"}},     {"shi", {"4", "i"}},
      {"lv", {"l", "v"}},       {"lue", {"lu", "e"}}, {"chuan", {"3ua", "5"}}, {"ou", {"o", "u"}},
      {"eng", {"e", "2"}},      {"zhi", {"0", "i"}},  {"xiong", {"xio", "2"}}, {"e", {"e", ""}}};
  for (const auto& [syllable, keying] : cases) {
    EXPECT_EQ(lorvexcn::gen::SyllableKeying(syllable), keying) << syllable;
  }
}

TEST(WordKeyings, ShortenedCompositionsOnlyWhenTheyHoldEveryLetterTheFiltersFind) {
  const lorvexcn::gen::ReadingLetters none;
  // ba-ba: b-ba and ba-b hold a and b; b-b lacks the a.
  EXPECT_EQ(lorvexcn::gen::WordKeyings(Phrase{Utf8ToCp936("爸爸"), {"ba", "ba"}, 1, "e"}, none),
            (std::vector<Keying>{{"ba", "ba"}, {"b", "ba"}, {"ba", "b"}}));
  // zhong-guo: zh-guo lacks n, zhong-g lacks u.
  EXPECT_EQ(lorvexcn::gen::WordKeyings(Phrase{Utf8ToCp936("中国"), {"zhong", "guo"}, 1, "e"}, none),
            (std::vector<Keying>{{"0ong", "guo"}}));
  // A vowel syllable has no initial to give alone.
  EXPECT_EQ(lorvexcn::gen::WordKeyings(Phrase{Utf8ToCp936("阿姨"), {"a", "yi"}, 1, "e"}, none),
            (std::vector<Keying>{{"a", "yi"}}));

  // d-zhong-da holds every letter of da zhong da; a second reading of the
  // inner character brings a letter that no composition of the word holds.
  const Phrase word{Utf8ToCp936("大中大"), {"da", "zhong", "da"}, 1, "e"};
  EXPECT_EQ(lorvexcn::gen::WordKeyings(word, none),
            (std::vector<Keying>{{"da", "da"}, {"d", "da"}, {"da", "d"}}));
  lorvexcn::gen::ReadingLetters readings;
  readings[Utf8ToCp936("中")] = "zhongchong";
  readings[Utf8ToCp936("大")] = "dadaitai";  // first and last characters add no reading
  EXPECT_EQ(lorvexcn::gen::WordKeyings(word, readings), (std::vector<Keying>{{"da", "da"}}));
}

TEST(ReadingLetters, EveryReadingOfACharacterRunTogether) {
  const auto letters = lorvexcn::gen::ParseReadingLetters(
      "# character\treading\tweight\tletter\n"
      "\xE9\x98\xBF\ta\t15389\tk\n"  // 阿
      "\xE9\x98\xBF\te\t17\te\r\n"
      "\xE7\x95\xA5\tlve\t5\te\n");  // 略
  ASSERT_EQ(letters.size(), 2u);
  EXPECT_EQ(letters.at(Utf8ToCp936("阿")), "ae");
  EXPECT_EQ(letters.at(Utf8ToCp936("略")), "lve");  // as the reading table has it
}

TEST(ReadWords, CharactersGetEveryReadingAndTheWordTableAddsItsOwn) {
  std::size_t skipped = 0;
  const auto words = lorvexcn::gen::ReadWords(
      "# character\treading\tweight\tletter\n"
      "阿\ta\t15389\tk\n"
      "阿\te\t17\te\n"
      "略\tlve\t52\td\n",
      "# word\tpinyin\tfrequency\tletter\n"
      "阿\ta\t100\tc\n"  // a reading the character table has
      "嚣\tao\t3\te\n"   // one it lacks
      "中国\tzhong guo\t9\tb\n"
      "天安门\ttian an men\t8\tb\n"
      "大惊小怪\tda jing xiao guai\t7\tb\n"
      "天安门广场\ttian an men guang chang\t6\ta\n"
      "中华人民共和国\tzhong hua ren min gong he guo\t5\ta\n"
      "大学\tda xue\t4\n",
      skipped);
  EXPECT_EQ(skipped, 2u);  // the seven-character word and the row without a letter
  ASSERT_EQ(words[1].size(), 4u);
  EXPECT_EQ(words[1][2].syllables, std::vector<std::string>{"lue"});
  EXPECT_EQ(words[1][3].word, Utf8ToCp936("嚣"));
  EXPECT_EQ(words[1][3].frequency, 0u);  // ranked below every reading of the character table
  EXPECT_EQ(words[1][3].weight, "e");
  for (std::size_t n = 2; n <= 5; ++n) {
    ASSERT_EQ(words[n].size(), 1u) << n;
    EXPECT_EQ(words[n][0].syllables.size(), n);
  }
}

TEST(FileWords, EachKeyingGoesToTheEntryItsRestsSpellUnderTheExportOfItsHead) {
  const ExportInfo exports[] = {{Library::Lorvex002b, 1, "x1", "b"},
                                {Library::Lorvex002b, 2, "x2", "4"}};
  const std::vector<Phrase> phrases = {
      {"P", {"ba", "ba"}, 5, "e"},      // 爸爸: filed three ways
      {"Q", {"bai", "ban"}, 9, "e"},    // ba... of another group
      {"R", {"shi", "shi"}, 7, "e"},    // head 4
      {"S", {"shi", "shi"}, 50, "b"},   // same entry, more frequent
      {"T", {"zhong", "guo"}, 1, "e"},  // head 0: no export here
  };
  const lorvexcn::gen::FiledWords filed =
      lorvexcn::gen::FileWords(exports, phrases, [](const Phrase& p) {
        return lorvexcn::gen::WordKeyings(p, lorvexcn::gen::ReadingLetters{});
      });
  ASSERT_EQ(filed.heads.size(), 2u);
  const auto& b = filed.heads[0];
  EXPECT_EQ(b.headCode, "b");
  ASSERT_EQ(b.groups.size(), 3u);  // ba (full and b-ba), bb (ba-b), b5 (bai-ban)
  EXPECT_EQ(b.groups[0].lookupKey, "b5");
  EXPECT_EQ(b.groups[1].lookupKey, "ba");
  EXPECT_EQ(b.groups[2].lookupKey, "bb");
  ASSERT_EQ(b.groups[1].entries.size(), 2u);
  EXPECT_EQ(b.groups[1].entries[0].entryCode, "b/a^/b");  // b-ba: empty FirstSet
  EXPECT_EQ(b.groups[1].entries[1].entryCode, "b/a^a/b");
  EXPECT_EQ(b.groups[2].entries[0].entryCode, "b/b^a/");
  EXPECT_EQ(b.groups[0].entries[0].entryCode, "b/5^ai/ba");
  EXPECT_EQ(filed.stats[0].words, 2u);
  EXPECT_EQ(filed.stats[0].shortened, 2u);
  // shi-shi, also as sh-shi and shi-sh.
  const auto& sh = filed.heads[1];
  ASSERT_EQ(sh.groups.size(), 2u);
  EXPECT_EQ(sh.groups[0].lookupKey, "44");
  ASSERT_EQ(sh.groups[1].entries.size(), 2u);
  EXPECT_EQ(sh.groups[1].entries[0].entryCode, "4/i^/sh");
  EXPECT_EQ(sh.groups[1].entries[1].entryCode, "4/i^i/sh");
  EXPECT_EQ(filed.contents[1][1][1], (std::vector<std::uint32_t>{3, 2}));
  EXPECT_EQ(filed.stats[1].words, 2u);
  EXPECT_EQ(filed.stats[1].shortened, 4u);
}

}  // namespace
