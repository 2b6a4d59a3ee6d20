// How the generator keys phrases and places them into the candidate lists,
// and how it lays the lists out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lorvex004a/generator/KeyGroupFile.h"
#include "lorvex004a/generator/PhraseFile.h"
#include "lorvex004a/generator/PhraseKeys.h"
#include "lorvex004a/generator/Placement.h"
#include "lorvex004a/generator/TableBuilder.h"
#include "platform/Gbk.h"

namespace {

using namespace lorvex004a::gen;

TEST(PhraseKeys, SyllableCodesUseTheLibraryKeyAlphabet) {
  struct Case {
    const char *syllable, *first, *last, *initialKey;
  };
  for (const Case& c :
       {Case{"lai", "lai", "mai" /*unused*/, "l"}, Case{"zhuang", "0uang", "zhua2", "0"},
        Case{"chuan", "3uan", "chua5", "3"}, Case{"shi", "4i", "shi", "4"},
        Case{"ang", "ang", "a2", ""}, Case{"an", "an", "a5", ""}, Case{"dong", "dong", "do2", "d"},
        Case{"er", "er", "er", ""}, Case{"lv", "lv", "lv", "l"}, Case{"yun", "yun", "yu5", "y"}}) {
    SCOPED_TRACE(c.syllable);
    EXPECT_EQ(FirstSyllableCode(c.syllable), c.first);
    if (std::string(c.syllable) != "lai") {
      EXPECT_EQ(LastSyllableCode(c.syllable), c.last);
    }
    EXPECT_EQ(InitialKey(InitialOf(c.syllable)), c.initialKey);
  }
}

TEST(PhraseKeys, SyllablesAreNormalisedOrRefused) {
  EXPECT_EQ(NormaliseSyllable("L\xC3\xBC"), "lv");  // Lü
  EXPECT_EQ(NormaliseSyllable("nu:"), "nv");
  EXPECT_EQ(NormaliseSyllable("lve"), "lue");
  EXPECT_EQ(NormaliseSyllable("nu:e"), "nue");
  EXPECT_EQ(NormaliseSyllable("xue"), "xue");
  EXPECT_EQ(NormaliseSyllable("ma3"), "");
  EXPECT_EQ(NormaliseSyllable("m a"), "");
}

TEST(PhraseKeys, APhraseIsKeyedInFullAndByItsInitials) {
  EXPECT_EQ(KeyingsOf({"lai", "long", "qu", "mai"}),
            (std::vector<Keying>{{"lai", "mai"}, {"lai", "m"}, {"l", "mai"}, {"l", "m"}}));
  EXPECT_EQ(KeyingsOf({"shen", "lai", "zhi", "bi"}),
            (std::vector<Keying>{{"4en", "bi"}, {"4en", "b"}, {"4", "bi"}, {"4", "b"}}));
  EXPECT_EQ(KeyingsOf({"ou", "ran", "er", "er"}), (std::vector<Keying>{{"ou", "er"}}));
}

HeadGroups Parse(const char* text, const char* head) {
  HeadGroups out;
  std::string error;
  EXPECT_TRUE(ParseKeyGroups(text, "fixture", head, out, error)) << error;
  return out;
}

TEST(Placement, TheEntryTheKeyingSpellsComesFirstThenTheClosestCoveredOne) {
  HeadGroups head = Parse(
      "head l\n"
      "group li 7\n"
      "a: x\n"      // 0: matches "lai"+"mai" through a, but x is no letter of "ma"
      "ai: m ma\n"  // 1, 2: "ai/ma" is spelled by "lai"+"mai"
      "ao: m\n"     // 3
      "i: am\n"     // 4
      "ia: a m\n",  // 5, 6
      "l");
  const KeyGroup& group = head.groups[0];
  // Asked with the letters of both codes: the inner syllables add none.
  auto choose = [&](const char* first, const char* last) {
    return ChooseEntry(group, lorvex004a::CutCodes(first, last), std::string(first) + last);
  };
  EXPECT_EQ(choose("lai", "mai"), 2);
  // "lia"+"mai": nothing spells "ia/ma"; "a/x" matches first but x is foreign;
  // "ia/a" and "ia/m" have the phrase's FirstSet, the first of them wins
  // over "ai/ma", which has its LastSet.
  EXPECT_EQ(choose("lia", "mai"), 5);
  // "la"+"mai": "a/x" does not match; every entry that does holds an "i",
  // no letter of "a", so none is covered: the first match whose letters the
  // composition holds, "ai/m" ("ao/m" holds an o).
  EXPECT_EQ(choose("la", "mai"), 1);
  // "lai"+"mi": LastRest "m": "ai/m" is spelled.
  EXPECT_EQ(choose("lai", "mi"), 1);
  // "lai"+"ami": LastRest "am": "i/am" has the LastSet, "ai/m" and "ai/ma"
  // have the FirstSet and win.
  EXPECT_EQ(choose("lai", "ami"), 1);
  EXPECT_EQ(choose("lo", "xi"), -1);  // "o" meets "ao" only, "x" meets nothing there
  EXPECT_EQ(choose("lu", "ai"), -1);  // "u" meets no FirstSet
  EXPECT_EQ(choose("lao", "xi"), 0);  // only "a/x" matches
}

TEST(Placement, AnEntryWithALetterTheCompositionLacksNeverTakesThePhrase) {
  HeadGroups head = Parse(
      "head l\n"
      "group lu 3\n"
      "ai: m\n"   // 0
      "ao: m\n"   // 1
      "ia: m\n",  // 2
      "l");
  const KeyGroup& group = head.groups[0];
  // "la"+"mu": all three match, none is covered by the rests "a" and "m".
  const lorvex004a::QueryCut cut = lorvex004a::CutCodes("la", "mu");
  EXPECT_EQ(ChooseEntry(group, cut, "lamamamu"),
            -1);  // i and o are foreign: the filters refuse every one
  EXPECT_EQ(ChooseEntry(group, cut, "labobomu"), 1);  // an inner syllable gives the o
  EXPECT_EQ(ChooseEntry(group, cut, "lalixumu"), 0);  // the first whose letters are all asked
}

TEST(Placement, AskedLettersCutTheSyllablesGivenByTheirInitials) {
  const std::vector<std::string> syllables{"zhong", "hua", "min", "shang"};
  const std::vector<Keying> keyings = KeyingsOf(syllables);
  ASSERT_EQ(keyings.size(), 4u);
  EXPECT_EQ(AskedLetters(syllables, keyings[0]), "zhonghuaminshang");
  EXPECT_EQ(AskedLetters(syllables, keyings[1]), "zhonghuaminsh");
  EXPECT_EQ(AskedLetters(syllables, keyings[2]), "zhhuaminshang");
  EXPECT_EQ(AskedLetters(syllables, keyings[3]), "zhhuaminsh");
  EXPECT_EQ(AskedLetters({"ou", "ran", "er", "er"}, KeyingsOf({"ou", "ran", "er", "er"})[0]),
            "ouranerer");
}

TEST(Placement, APhraseGoesOnlyWhereTheCandidateFiltersCanAcceptIt) {
  std::vector<HeadGroups> heads{
      Parse("head l\n"
            "group lm 2\n"
            "a: -\n"
            "u: -\n"
            "group lu 2\n"
            "ai: m\n"
            "ao: m\n",
            "l")};
  std::vector<Phrase> phrases{
      {"P1", {"la", "bo", "bo", "mu"}, 1, "e"},  // "ao/m": bo gives the o
      {"P2", {"la", "ba", "ba", "mu"}, 1, "e"},  // i and o foreign to both entries of "lu"
      {"P3", {"lu", "mu", "mu", "mu"}, 1, "e"},  // no entry of "lu" for the rest "u"
  };
  std::vector<PlacementStats> stats;
  ListContents lists = PlacePhrases(heads, phrases, &stats);
  EXPECT_TRUE(lists[0][1][0].empty());                         // l/u^ai/m
  EXPECT_EQ(lists[0][1][1], (std::vector<std::uint32_t>{0}));  // l/u^ao/m
  // Asked "la"+"m", P1 and P2 lack the u of "mu": the filters refuse them
  // from any list. P3 asked "lu"+"m" has every letter of its syllables.
  EXPECT_TRUE(lists[0][0][0].empty());                         // l/m^a/
  EXPECT_EQ(lists[0][0][1], (std::vector<std::uint32_t>{2}));  // l/m^u/
  ASSERT_EQ(stats.size(), 1u);
  EXPECT_EQ(stats[0].phrases, 3u);
  EXPECT_EQ(stats[0].spelled, 0u);
  EXPECT_EQ(stats[0].elsewhere, 1u);
  EXPECT_EQ(stats[0].refused, 1u);
  EXPECT_EQ(stats[0].unplaced, 1u);
}

TEST(Placement, PhrasesGoOncePerKeyingMostFrequentFirst) {
  std::vector<HeadGroups> heads{Parse("head l\n"
                                      "group li 2\n"
                                      "ai: ma\n"
                                      "ao: ma\n"
                                      "group lm 1\n"
                                      "ai: -\n",
                                      "l"),
                                Parse("head m\n", "m")};
  std::vector<Phrase> phrases{
      {"W1", {"lai", "long", "qu", "mai"}, 10, "e"},
      {"W2", {"lai", "li", "bu", "mai"}, 30, "m"},
      {"W3", {"mai", "ma", "ma", "mai"}, 99, "P"},  // another head: no group here
      {"W4", {"lao", "ma", "shi", "tu"}, 5, "e"},   // key "lu": no such group
  };
  ListContents lists = PlacePhrases(heads, phrases);
  ASSERT_EQ(lists.size(), 2u);
  EXPECT_EQ(lists[0][0][0], (std::vector<std::uint32_t>{1, 0}));  // l/i^ai/ma, by frequency
  EXPECT_TRUE(lists[0][0][1].empty());                            // l/i^ao/ma
  EXPECT_EQ(lists[0][1][0], (std::vector<std::uint32_t>{1, 0}));  // l/m^ai/ through the initial m
  EXPECT_TRUE(lists[1].empty());
}

TEST(PhraseFile, ReadsFourCharacterPhrasesAsCodePage936) {
  std::string text =
      "来龙去脉\tlai long qu mai\t120\tq\n"
      "# a comment\n"
      "来龙去脉\tlai long qu mai\t300\tl\n"  // again: the higher frequency stays
      "一二三\tyi er san\t5\te\n"            // three characters
      "一二三四\tyi er san\t5\te\n"          // three syllables
      "一二三四\tyi1 er4 san1 si4\t5\te\n"   // tone numbers
      "一二三四\tyi er san si\tmany\te\n"    // no number
      "一二三四\tyi er san si\t5\n"          // no weight letter
      "一二三四\tyi er san si\t5\t10\n"      // no weight letter
      "ABCD\ta b c d\t1\te\n"
      "绿草如茵\tlü cao ru yin\t7\te\r\n";
  std::size_t skipped = 0;
  std::vector<Phrase> phrases = ParsePhrases(text, skipped);
  EXPECT_EQ(skipped, 7u);
  ASSERT_EQ(phrases.size(), 2u);
  EXPECT_EQ(phrases[0].word, korvane::Utf8ToCp936("来龙去脉"));
  EXPECT_EQ(phrases[0].frequency, 300u);
  EXPECT_EQ(phrases[0].weight, "l");
  EXPECT_EQ(phrases[1].syllables, (std::vector<std::string>{"lv", "cao", "ru", "yin"}));
}

TEST(TableBuilder, SharedListsAlignedBlocksAndCounts) {
  std::vector<HeadGroups> heads{
      Parse("head l\n"
            "group l2 3\n"
            "a: b c d\n"
            "share l/2^a/b l/2^a/d\n"
            "group la 1\n"
            "i: -\n",
            "l")};
  std::vector<Phrase> phrases{{"P", {}, 1, "e"}, {"Q", {}, 2, "e"}};
  ListContents contents{{{{0}, {}, {1}}, {{}}}};
  // Each list: one byte per phrase, then the end record.
  auto encode = [](const std::vector<const Phrase*>& list) {
    std::string out;
    for (const Phrase* p : list) out += p->word + '\0';
    return out + std::string("FFFFF", 6);
  };
  BuiltTables tables = BuildTables(heads, contents, phrases, encode);
  ASSERT_EQ(tables.entries.size(), 4 * sizeof(lorvex004a::EntryRow));
  auto row = [&](int i) {
    return reinterpret_cast<const lorvex004a::EntryRow*>(tables.entries.data())[i];
  };
  EXPECT_EQ(row(0).listOffset, 0u);
  EXPECT_EQ(tables.lists.substr(0, 4),
            std::string("Q\0P\0", 4));  // shared list, most frequent first
  EXPECT_EQ(row(1).listOffset, 10u);
  EXPECT_EQ(row(2).listOffset, row(0).listOffset);
  EXPECT_EQ(row(3).listOffset, 16u);  // 16 = 10 + 6, already on a 4-byte boundary
  EXPECT_EQ(tables.lists.size(), 24u);
  EXPECT_EQ(std::string(tables.codes.data() + row(3).codeOffset), "l/a^i/");
  ASSERT_EQ(tables.stats.size(), 1u);
  EXPECT_EQ(tables.stats[0].entries, 4u);
  EXPECT_EQ(tables.stats[0].lists, 3u);
  EXPECT_EQ(tables.stats[0].entriesWithPhrases, 2u);
  EXPECT_EQ(tables.stats[0].listsWithoutPhrases, 2u);
  EXPECT_EQ(tables.stats[0].records, 2u);
  EXPECT_EQ(tables.stats[0].emptyLastSet, 1u);
}

}  // namespace
