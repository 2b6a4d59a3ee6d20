// Lookups of the heads p, q, r and sh (HeadCode "4") in liblorvex004a: which
// EntryCodes a pair of syllable codes appends, in which order, and that the
// whole family asked in ordinal order adds only the matching head's entries.
#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "tests/lorvex004a/LibraryByOrdinal.h"

namespace {

// Compares what four exports of the built library append with literal EntryCodes. One
// parameterised test turns a Case into a single Ask call and judges the count, the codes and the
// list addresses; the suites after it only feed it rows, one suite per head. Two plain tests then
// set the exports against each other: one runs the whole family over one pair of arrays, the other
// puts questions with known answers to the wrong heads. The constants are export ordinals, which
// count from 1.
constexpr int kP = 5, kQ = 6, kR = 7, kSh = 8;

using Found = lorvex004a::testing::Appended;
// The family test below needs the library helper's Lookup(o), which yields a raw export, and
// spells out its namespace because this shorter name hides it.
constexpr auto Lookup = lorvex004a::testing::Ask;

// `codes` lists every EntryCode appended when it holds `count` of them;
// otherwise it holds just the first and the last one appended.
struct Case {
  int ordinal;
  // The first character is the HeadCode and the remainder the FirstRest, so "pang" asks head p
  // with "ang".
  const char* first;
  // The last character is the tail of the lookup key and what stands before it the LastRest: "pu"
  // with "we5" asks key p5 with LastRest "we".
  const char* last;
  size_t count;
  // A code reads head/tail^FirstSet/LastSet. In these rows an entry is appended when FirstRest and
  // FirstSet share a letter and LastRest and LastSet do too or are both empty: "we" reaches
  // p/5^u/zhe through the e.
  std::vector<std::string> codes;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Case;
// a failing row is then named by its question.
void PrintTo(const Case& c, std::ostream* os) {
  *os << "ordinal " << c.ordinal << " '" << c.first << "' + '" << c.last << "'";
}

class HeadLookup : public ::testing::TestWithParam<Case> {};

TEST_P(HeadLookup, AppendsTheseEntriesInOrderEachWithItsOwnList) {
  const Case& c = GetParam();
  Found found = Lookup(c.ordinal, c.first, c.last);
  ASSERT_EQ(found.codes.size(), c.count);
  ASSERT_EQ(found.lists.size(), found.codes.size());
  // With count 64 and two codes only the ends are compared; with count 2 and two codes the list is
  // complete and compared whole.
  if (c.codes.size() == c.count) {
    EXPECT_EQ(found.codes, c.codes);
  } else {
    ASSERT_EQ(c.codes.size(), 2u) << "a long result is given by its first and last code";
    EXPECT_EQ(found.codes.front(), c.codes.front());
    EXPECT_EQ(found.codes.back(), c.codes.back());
  }
  // No two entries of these heads share a list.
  std::set<const char*> distinct(found.lists.begin(), found.lists.end());
  // The set orders pointers, so addresses are compared and not text: two lists of equal text at
  // different addresses still count as two.
  EXPECT_EQ(distinct.size(), found.lists.size());
  EXPECT_EQ(distinct.count(nullptr), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    HeadP, HeadLookup,
    ::testing::Values(
        Case{kP,
             "pu",
             "bi2",
             9,
             {"p/2^u/bi", "p/2^u/ji", "p/2^u/jia", "p/2^u/pi", "p/2^u/qi", "p/2^u/ti", "p/2^u/xi",
              "p/2^u/xia", "p/2^u/yi"}},
        Case{kP,
             "pu",
             "zhu5",
             10,
             {"p/5^u/cha", "p/5^u/du", "p/5^u/ju", "p/5^u/qu", "p/5^u/qua", "p/5^u/xu", "p/5^u/yua",
              "p/5^u/zha", "p/5^u/zhe", "p/5^u/zhu"}},
        Case{kP, "pu", "we5", 4, {"p/5^u/be", "p/5^u/re", "p/5^u/we", "p/5^u/zhe"}},
        Case{kP, "pang", "bi2", 64, {"p/2^a/bi", "p/2^ing/yi"}},
        Case{kP, "p", "bi2", 0, {}},     // empty FirstRest
        Case{kP, "pang", "2", 0, {}},    // no empty LastSet in p2
        Case{kP, "pi2", "", 0, {}},      // key tail from the first code
        Case{kP, "pang", "bi3", 0, {}},  // p3 is no key
        Case{kP, "qiang", "bi2", 0, {}}, Case{kP, "ping", "d", 1, {"p/d^ing/"}},
        Case{kP, "ping", "xd", 0, {}}, Case{kP, "pian", "h", 1, {"p/h^in/"}},
        Case{kP, "pin", "y", 1, {"p/y^ei/"}},
        Case{kP,
             "ping",
             "r",
             6,
             {"p/r^ai/", "p/r^an/", "p/r^ei/", "p/r^eng/", "p/r^iao/", "p/r^ing/"}},
        Case{kP, "pa", "r", 4, {"p/r^a/", "p/r^ai/", "p/r^an/", "p/r^iao/"}},
        Case{kP, "pei", "e", 5, {"p/e^ei/", "p/e^ian/", "p/e^iao/", "p/e^in/", "p/e^ing/"}},
        Case{kP,
             "pian",
             "xi",
             8,
             {"p/i^ai/x", "p/i^an/x", "p/i^ei/x", "p/i^eng/x", "p/i^i/x", "p/i^iao/x", "p/i^in/x",
              "p/i^ing/x"}},
        Case{kP, "pei", "lv", 3, {"p/v^ai/l", "p/v^ei/l", "p/v^iao/l"}}, Case{kP, "p", "ma", 0, {}},
        Case{kP, "pai", "lz", 0, {}}));

// "qu" with "yu" shows both sets at work: LastRest "y" and five FirstSets that hold a u, each with
// the LastSets y and yo, give 10 entries. "qi" with "x0" finds nothing, since LastRest "x" cannot
// meet an empty LastSet such as that of q/0^i/.
INSTANTIATE_TEST_SUITE_P(
    HeadQ, HeadLookup,
    ::testing::Values(
        Case{kQ, "qing", "0", 2, {"q/0^i/", "q/0^ing/"}}, Case{kQ, "qun", "0", 1, {"q/0^ing/"}},
        Case{kQ, "que", "0", 0, {}}, Case{kQ, "qi", "x0", 0, {}}, Case{kQ, "q", "bi2", 0, {}},
        Case{kQ, "qiong", "bi2", 85, {"q/2^i/bi", "q/2^un/yi"}},
        Case{kQ, "qin", "ju5", 107, {"q/5^i/chua", "q/5^un/yua"}}, Case{kQ, "qing", "bi3", 0, {}},
        Case{kQ,
             "qu",
             "yu",
             10,
             {"q/u^iu/y", "q/u^iu/yo", "q/u^u/y", "q/u^u/yo", "q/u^uan/y", "q/u^uan/yo", "q/u^ue/y",
              "q/u^ue/yo", "q/u^un/y", "q/u^un/yo"}},
        Case{kQ, "qing", "shui", 85, {"q/i^i/ch", "q/i^un/zh"}},
        Case{kQ,
             "qian",
             "e",
             7,
             {"q/e^i/", "q/e^ian/", "q/e^iang/", "q/e^ie/", "q/e^in/", "q/e^ing/", "q/e^uan/"}},
        Case{kQ, "qian", "ye", 12, {"q/e^i/y", "q/e^un/y"}},
        Case{kQ, "qiong", "s", 2, {"q/s^i/", "q/s^iang/"}},
        Case{kQ, "qu", "lv", 2, {"q/v^uan/l", "q/v^ue/l"}}, Case{kQ, "qing", "", 1, {"q/g^uan/"}},
        Case{kQ, "q", "r", 0, {}}, Case{kQ, "qin", "4", 0, {}}));

INSTANTIATE_TEST_SUITE_P(
    HeadR, HeadLookup,
    ::testing::Values(Case{kR, "ren", "r", 1, {"r/r^e/"}}, Case{kR, "rou", "r", 1, {"r/r^u/"}},
                      Case{kR, "ran", "e", 3, {"r/e^an/", "r/e^en/", "r/e^ong/"}},
                      Case{kR, "rui", "ji", 4, {"r/i^i/j", "r/i^u/j", "r/i^uan/j", "r/i^ui/j"}},
                      Case{kR, "ren", "lv", 2, {"r/v^an/l", "r/v^en/l"}},
                      Case{kR, "ren", "mi2", 49, {"r/2^an/bi", "r/2^un/lia"}},
                      Case{kR, "r", "bi2", 0, {}}, Case{kR, "ren", "3", 0, {}},
                      Case{kR, "rou", "", 0, {}}));

// The 4 of the head and a 4 as tail are independent: "4ui" with "4" asks key 44 and gets 4/4^i/
// and 4/4^u/.
INSTANTIATE_TEST_SUITE_P(
    HeadSh, HeadLookup,
    ::testing::Values(
        Case{kSh, "4i", "0", 1, {"4/0^i/"}}, Case{kSh, "4a", "0", 0, {}},
        Case{kSh, "4e", "3", 1, {"4/3^e/"}}, Case{kSh, "4ui", "4", 2, {"4/4^i/", "4/4^u/"}},
        Case{kSh, "4i", "bi2", 27, {"4/2^i/ba", "4/2^ui/yi"}},
        Case{kSh, "4e", "ju5", 59, {"4/5^e/chua", "4/5^eng/zhu"}}, Case{kSh, "4", "bi2", 0, {}},
        Case{kSh, "4a", "b", 0, {}}, Case{kSh, "4a2", "", 0, {}},
        Case{kSh, "shi", "bi2", 0, {}},  // spelled "sh" is the head s, not 4
        Case{kSh, "4ang", "a", 1, {"4/a^ang/"}}, Case{kSh, "4uan", "d", 2, {"4/d^eng/", "4/d^ui/"}},
        Case{kSh, "4eng", "xd", 0, {}}, Case{kSh, "4eng", "", 1, {"4/g^en/"}},
        Case{kSh, "4e", "ye", 5, {"4/e^e/y", "4/e^e/yu", "4/e^en/y", "4/e^en/yu", "4/e^eng/y"}},
        Case{kSh,
             "4ua",
             "ji",
             10,
             {"4/i^a/j", "4/i^an/j", "4/i^ang/j", "4/i^ao/j", "4/i^ou/j", "4/i^u/j", "4/i^uang/j",
              "4/i^ui/j", "4/i^un/j", "4/i^uo/j"}},
        Case{kSh, "4", "ta", 0, {}}, Case{kSh, "4ui", "b", 0, {}},
        Case{kSh, "4i", "r", 2, {"4/r^i/", "4/r^ui/"}}, Case{kSh, "4i", "er", 0, {}},
        Case{kSh, "4", "r", 0, {}},
        Case{kSh, "4eng", "lv", 4, {"4/v^ang/l", "4/v^e/l", "4/v^en/l", "4/v^eng/l"}},
        Case{kSh, "4uo", "guo", 40, {"4/o^ao/gu", "4/o^uo/zu"}},
        Case{kSh, "4ou", "jiu", 21, {"4/u^ao/j", "4/u^uo/ji"}}, Case{kSh, "4uo", "", 0, {}},
        Case{kSh, "4i", "m", 0, {}}));

// The tuples deduce const char* for the literals, so codes of different lengths still have one
// type, as a braced range requires.
TEST(HeadsPQRSh, TheWholeFamilyInOrdinalOrderAddsOnlyTheMatchingHeadsEntries) {
  // The caller hands every export the same two arrays, already holding an
  // earlier library's results; only the export of the first code's head adds.
  for (auto [first, last, ordinal] :
       {std::tuple{"pang", "bi2", kP}, std::tuple{"ping", "r", kP}, std::tuple{"qiong", "bi2", kQ},
        std::tuple{"qian", "e", kQ}, std::tuple{"ren", "mi2", kR}, std::tuple{"rui", "ji", kR},
        std::tuple{"4e", "ju5", kSh}, std::tuple{"4ua", "ji", kSh}}) {
    const std::string f = first, l = last;
    Found all;
    all.codes = {"earlier"};
    all.lists = {"earlier"};
    for (int o = 1; o <= lorvex004a::testing::kOrdinals; ++o)
      lorvex004a::testing::Lookup(o)(&f, &l, &all.codes, &all.lists);
    Found own = Lookup(ordinal, first, last);
    // An empty answer would let the comparisons below pass without a single entry having been
    // tested.
    ASSERT_FALSE(own.codes.empty()) << first << " " << last;
    // The extra element is the seeded "earlier", which must stay in front and is skipped by the
    // begin() + 1 below.
    ASSERT_EQ(all.codes.size(), own.codes.size() + 1) << first << " " << last;
    EXPECT_EQ(all.codes.front(), "earlier");
    EXPECT_EQ(std::vector<std::string>(all.codes.begin() + 1, all.codes.end()), own.codes)
        << first << " " << last;
    EXPECT_EQ(std::vector<const char*>(all.lists.begin() + 1, all.lists.end()), own.lists)
        << first << " " << last;
  }
}

// Each question is one that its owner answers in the suites above ("pu" with "bi2" gives 9
// entries, "4ui" with "4" gives 2), so an empty result here comes from the head and not from a
// question without entries.
TEST(HeadsPQRSh, EachExportIgnoresTheOtherThreeHeads) {
  const std::vector<std::tuple<const char*, const char*, int>> asks = {
      {"pu", "bi2", kP}, {"qing", "0", kQ}, {"ren", "r", kR}, {"4ui", "4", kSh}};
  for (const auto& [first, last, owner] : asks) {
    for (int ordinal : {kP, kQ, kR, kSh}) {
      if (ordinal == owner) continue;
      EXPECT_TRUE(Lookup(ordinal, first, last).codes.empty()) << ordinal << " " << first;
    }
  }
}

}  // namespace
