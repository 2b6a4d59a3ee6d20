// Syllable segment reduction: final segments keep every letter up to the last
// marked pair, initial segments keep the marked letters and find ch, sh, zh.
#include <gtest/gtest.h>

#include <string>

#include "tests/stroke/StrokeTestSupport.h"

namespace korvane {
namespace {

using stroke_test::ExpectRewrites;
using stroke_test::StrokeTest;

class SegmentReductionTest : public StrokeTest {};

TEST_F(SegmentReductionTest, ReduceSegment) {
  ExpectRewrites({{"", ""},
                  {"a", "a"},
                  {"a$", "a"},
                  {"aa", "a"},
                  {"A^nn", "A"},
                  {"aan^", "an"},
                  {"A#nnG$", "AnG"},
                  {"a$N$", "aN"},
                  {"$aaa", "$aaa"},  // the only mark is the first character
                  {"aaee", "aaee"},  // no mark
                  {"a^ooeeii", "a"},
                  {"aaoo#ee", "ao"},
                  {"o*uuaan$", "ouan"}},
                 [&](std::string& s) { pinyin::ReduceSegment(s); });
}

TEST_F(SegmentReductionTest, ReduceInitialSegment) {
  ExpectRewrites({{"", ""},
                  {"bbcc", "bbcc"},  // no mark
                  {"bb", "bb"},      // no mark, two characters
                  {"b$", "b"},
                  {"C$", "C"},
                  {"s#", "s"},
                  // Rule 1: '$', first c/s/z and an h.
                  {"c$hhA^n$", "CAn"},
                  {"s$h^A^", "SA"},
                  {"c$H^", "CH"},  // only a lower-case h is removed
                  {"c$b^", "cb"},  // no h at all: no retroflex
                  // Rule 1 alone: the first letter carries no mark.
                  {"cchha$", "Ca"},
                  {"sshha$", "Sa"},
                  {"zzhha$", "Za"},
                  {"sshhs$", "S"},  // the retroflex's own letter goes
                  // Rule 2: the first h comes after the first marked c, z or s.
                  {"z#h^U^", "ZU"},
                  {"bbs^h^", "S"},
                  {"bbc^h^a^", "Ca"},  // a marked a last: rule 3 does not apply
                  {"bbs^h^a^", "Sa"},
                  // Rule 3: ends with a marked h; z before c before s.
                  {"zzh^", "Z"},
                  {"cch^", "C"},
                  {"ssh^", "S"},
                  {"bbh^", "h"},
                  {"hhs^zzh^", "Zs"},  // the h before the marked s rules out rule 2
                  // No retroflex.
                  {"l$iiU^", "lU"},
                  {"C$aa", "C"},
                  {"b$ddg#", "bg"}},
                 [&](std::string& s) { pinyin::ReduceInitialSegment(s); });
}

// The retroflex s through each rule, beside the c and z it competes with:
// an s becomes S only with an h to follow it, and gives way to z and c.
TEST_F(SegmentReductionTest, RetroflexS) {
  ExpectRewrites({{"s$aa", "s"},     // rule 1 needs an h
                  {"s$hh", "S"},     // rule 1 with one
                  {"aas$hh", "S"},   // not first: rule 2 finds the marked s
                  {"s^s^h^", "S"},   // the retroflex's own letters go
                  {"hhs^aa", "s"},   // the only h is before the marked s
                  {"sscch^", "C"},   // rule 3: c before s
                  {"sszzh^", "Z"},   // ... and z before it
                  {"s^a^h^", "Sa"},  // rule 2 keeps the other marked letters
                  {"b^s^", "bs"},    // no h: the marked letters as they are
                  {"ssh$", "S"}},
                 [&](std::string& s) { pinyin::ReduceInitialSegment(s); });
}

TEST_F(SegmentReductionTest, ManyMarks) {
  std::string s;
  for (int i = 0; i < 12; ++i) s += "b^";
  s += "s^h^";
  pinyin::ReduceInitialSegment(s);
  EXPECT_EQ(s, "S" + std::string(12, 'b'));

  std::string fin;
  for (int i = 0; i < 14; ++i) fin += "a^";
  fin += "nn";
  pinyin::ReduceSegment(fin);
  EXPECT_EQ(fin, std::string(14, 'a'));
}

TEST_F(SegmentReductionTest, Auxiliaries) {
  std::string letters;
  int count = -1;
  pinyin::CollectMarkedLetters("c$hhA^n$", letters, count);
  EXPECT_EQ(letters, "cAn");
  EXPECT_EQ(count, 3);
  pinyin::CollectMarkedLetters("abc", letters, count);
  EXPECT_EQ(letters, "abc");
  EXPECT_EQ(count, 0);
  pinyin::CollectMarkedLetters("$a^", letters, count);  // a leading mark has no letter
  EXPECT_EQ(letters, "a");
  EXPECT_EQ(count, 2);

  char letter = 0;
  int pos = -1;
  EXPECT_TRUE(pinyin::FirstMarkedRetroflex("z#h^U^", letter, pos));
  EXPECT_EQ(letter, 'Z');
  EXPECT_EQ(pos, 1);
  EXPECT_TRUE(pinyin::FirstMarkedRetroflex("$b^c#", letter, pos));
  EXPECT_EQ(letter, 'C');
  EXPECT_EQ(pos, 4);
  EXPECT_FALSE(pinyin::FirstMarkedRetroflex("C$S^h^", letter, pos));

  EXPECT_TRUE(pinyin::LastMarkedLetter("zzh^", letter, pos));
  EXPECT_EQ(letter, 'h');
  EXPECT_EQ(pos, 2);
  EXPECT_FALSE(pinyin::LastMarkedLetter("zz^h", letter, pos));
  EXPECT_FALSE(pinyin::LastMarkedLetter("$", letter, pos));

  std::string kept;
  EXPECT_TRUE(pinyin::KeepPairsToLastMark("A#nnG$", kept, pos));
  EXPECT_EQ(kept, "AnG");
  EXPECT_EQ(pos, 5);
  EXPECT_FALSE(pinyin::KeepPairsToLastMark("aann", kept, pos));
  EXPECT_EQ(kept, "");
}

}  // namespace
}  // namespace korvane
