// The lookups of the heads s, t, w and x (ordinals 9-12) against worked
// examples, the key chains of the four exports, the one list that two
// entries of "sa" share, and the whole family asked in ordinal order.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "lorvex004a/Tables.h"
#include "tests/lorvex004a/LibraryByOrdinal.h"

namespace {

// Checks four exports from two sides: by the entries they append for given syllable codes, and by
// the static tables read directly. The parameterised test asks one question per Case and compares
// the answer with a compact text that Words splits up. The chain test and one of the shared-list
// tests walk from head row to group rows to entry rows without calling an export, so they also
// reach entries that no example asks for. The remaining tests compare list addresses between calls
// and run the whole family on one result. The constants are ordinals counted from 1, so table
// indexes subtract 1.
constexpr int kS = 9, kT = 10, kW = 11, kX = 12;

using lorvex004a::testing::Appended;
// AskInto adds to an Appended owned by the caller, which lets the family test pass one result
// through many exports. A test that wants a single answer must start from a fresh one.
constexpr auto Lookup = lorvex004a::testing::AskInto;

// Splits at whitespace, so line breaks between joined literals need a space. Empty text gives an
// empty vector, which is how a row with count 0 and expectation "" compares equal to no codes.
std::vector<std::string> Words(std::string_view text) {
  std::istringstream in{std::string(text)};
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// `expect` lists EntryCodes in the order they are appended: all of them, or
// the first few, "...", and the last one. `perFirstSet`, when given, counts
// the appended entries by FirstSet ("ai 2 an 17 ...").
struct Case {
  int ordinal;
  const char* first;
  const char* last;
  // Includes the codes that "..." skips, so an entry lost from the middle still fails the row
  // although both ends agree.
  size_t count;
  const char* expect;
  const char* perFirstSet = nullptr;
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << "ordinal " << c.ordinal << " '" << c.first << "' + '" << c.last << "'";
}

class HeadsStwxExample : public ::testing::TestWithParam<Case> {};

TEST_P(HeadsStwxExample, AppendsTheseEntriesInThisOrder) {
  const Case& c = GetParam();
  Appended got;
  Lookup(c.ordinal, c.first, c.last, &got);
  ASSERT_EQ(got.codes.size(), c.count);
  ASSERT_EQ(got.lists.size(), got.codes.size());
  for (const char* list : got.lists) EXPECT_NE(list, nullptr);

  std::vector<std::string> want = Words(c.expect);
  // want.size() stands for "no gap". For "sang" with "xia2" there are 7 words and "..." is at 5:
  // indexes 0 to 4 are compared one by one and the word after the gap with the last of the 60
  // codes.
  size_t gap = want.size();
  for (size_t i = 0; i < want.size(); ++i)
    if (want[i] == "...") gap = i;
  if (gap == want.size()) {
    EXPECT_EQ(got.codes, want);
  } else {
    ASSERT_EQ(gap + 2, want.size()) << "a case names one code after \"...\"";
    // Keeps the indexes of the loop below in range and leaves the last code outside the compared
    // prefix.
    ASSERT_LT(gap, got.codes.size());
    for (size_t i = 0; i < gap; ++i) EXPECT_EQ(got.codes[i], want[i]) << "at " << i;
    EXPECT_EQ(got.codes.back(), want.back());
  }

  if (c.perFirstSet) {
    std::map<std::string, size_t> counted, stated;
    for (const std::string& code : got.codes) {
      // The search for '/' starts at the caret because an earlier '/' follows the head. In
      // "s/2^ai/la" the caret is at 3 and the next '/' at 6, so two characters from 4 are taken:
      // "ai".
      size_t caret = code.find('^');
      ++counted[code.substr(caret + 1, code.find('/', caret) - caret - 1)];
    }
    std::vector<std::string> words = Words(c.perFirstSet);
    // Words come in pairs of FirstSet and number: "ai 3 i 39 ui 27" accounts for the 69 entries of
    // its row. Comparing whole maps also catches a FirstSet that is present on one side only.
    for (size_t i = 0; i + 1 < words.size(); i += 2) stated[words[i]] = std::stoul(words[i + 1]);
    EXPECT_EQ(counted, stated);
  }
}

// A set matches in these rows when it shares a letter with its part of the question. "se" with
// "do2" asks key s2 with "e" and "do", which s/2^e/ro and s/2^en/to meet through e and o. An empty
// LastSet needs an empty LastRest, hence "sai" with "r" gives 5 entries while "san" with "er"
// gives none. With an empty last code the tail comes from the first code, which keeps that letter
// in its FirstRest: "wa" alone asks key wa and still meets the FirstSet "an" by its a.
INSTANTIATE_TEST_SUITE_P(
    HeadsStwx, HeadsStwxExample,
    ::testing::Values(
        // Head s: the digit tails.
        Case{kS, "sang", "xia2", 60,
             "s/2^ai/a s/2^ai/la s/2^an/cha s/2^an/di s/2^an/fa ... s/2^un/za",
             "ai 2 an 17 ang 5 ao 2 en 4 ong 3 uan 18 un 9"},
        Case{kS, "si", "xia5", 69,
             "s/5^ai/na s/5^ai/pa s/5^ai/tua s/5^i/ba s/5^i/bi ... s/5^ui/zha", "ai 3 i 39 ui 27"},
        Case{kS, "se", "do2", 2, "s/2^e/ro s/2^en/to"}, Case{kS, "se", "she2", 1, "s/2^eng/ce"},
        Case{kS, "si", "0", 1, "s/0^i/"}, Case{kS, "sa", "0", 0, ""}, Case{kS, "sang", "2", 0, ""},
        Case{kS, "si", "5", 0, ""}, Case{kS, "sang", "4", 0, ""},  // key s4: no group
        Case{kS, "sang", "", 0, ""},      // key sg, the tail taken from the first code
        Case{kS, "s", "xia2", 0, ""},     // empty FirstRest
        Case{kS, "4ang", "xia2", 0, ""},  // the head of sh
        Case{kS, "", "xia2", 0, ""},
        // Head s: the letter tails.
        Case{kS, "suan", "xia", 12,
             "s/a^an/ji s/a^an/xi s/a^ou/xi s/a^u/ji s/a^u/x s/a^u/xi s/a^uan/ji s/a^uan/xi "
             "s/a^ui/ji s/a^ui/xi "
             "s/a^uo/ji s/a^uo/xi"},
        Case{kS, "si", "shi", 19, "s/i^ai/s s/i^ai/sa s/i^ai/sh s/i^ai/zh s/i^i/ha ... s/i^ui/zh",
             "ai 4 i 9 ui 6"},
        Case{kS, "suo", "zhe", 15,
             "s/e^u/h s/e^u/sh s/e^u/z s/e^u/zh s/e^uan/zh s/e^ui/ch s/e^ui/h s/e^ui/sh s/e^ui/zh "
             "s/e^un/h "
             "s/e^un/z s/e^un/zh s/e^uo/h s/e^uo/sh s/e^uo/zh"},
        Case{kS, "sun", "e", 2, "s/e^un/ s/e^uo/"}, Case{kS, "sou", "e", 2, "s/e^un/ s/e^uo/"},
        Case{kS, "song", "e", 2, "s/e^un/ s/e^uo/"}, Case{kS, "sa", "e", 0, ""},
        Case{kS, "si", "e", 0, ""},
        Case{kS, "sai", "r", 5, "s/r^ai/ s/r^an/ s/r^ang/ s/r^i/ s/r^ui/"},
        Case{kS, "san", "r", 4, "s/r^ai/ s/r^an/ s/r^ang/ s/r^en/"},
        Case{kS, "suo", "r", 2, "s/r^ui/ s/r^uo/"}, Case{kS, "san", "er", 0, ""},
        Case{kS, "si", "f", 1, "s/f^i/"}, Case{kS, "sai", "f", 1, "s/f^i/"},
        Case{kS, "sui", "f", 1, "s/f^i/"}, Case{kS, "su", "f", 0, ""},
        Case{kS, "si", "z", 1, "s/z^i/"},
        Case{kS, "suan", "lv", 4, "s/v^an/l s/v^u/l s/v^uan/l s/v^uo/l"},
        Case{kS, "sun", "nv", 3, "s/v^an/n s/v^uan/n s/v^un/n"}, Case{kS, "san", "a", 0, ""},
        Case{kS, "si", "", 0, ""}, Case{kS, "sou", "b", 0, ""}, Case{kS, "s", "ba", 0, ""},
        // Head t: the digit tails.
        Case{kT, "tian", "xia2", 212, "t/2^a/cha t/2^a/da t/2^a/di t/2^a/fa ... t/2^ui/zha"},
        Case{kT, "tian", "xia5", 325, "t/5^a/ba t/5^a/bia t/5^a/cha t/5^a/da ... t/5^un/na"},
        Case{kT, "tong", "zhua2", 132, "t/2^an/che t/2^an/da t/2^an/ka t/2^an/lia ... t/2^uo/zhua"},
        Case{kT, "tu", "zhua5", 142, "t/5^ou/a t/5^ou/ba t/5^ou/cha t/5^ou/che ... t/5^uo/zha"},
        Case{kT, "tong", "0", 1, "t/0^ong/"}, Case{kT, "tong", "3", 1, "t/3^ong/"},
        Case{kT, "tang", "0", 1, "t/0^ong/"}, Case{kT, "tiao", "0", 1, "t/0^ong/"},
        Case{kT, "ti", "0", 0, ""}, Case{kT, "ta", "4", 0, ""}, Case{kT, "tong", "x", 0, ""},
        Case{kT, "tian", "", 0, ""}, Case{kT, "t", "xia2", 0, ""}, Case{kT, "xia", "xia2", 0, ""},
        // Head t: the letter tails.
        Case{kT, "tian", "xia", 19,
             "t/a^a/ji t/a^a/xi t/a^ai/ji t/a^ai/xi t/a^an/ji ... t/a^ui/xi"},
        Case{kT, "tong", "yi", 10,
             "t/i^an/y t/i^ao/y t/i^eng/y t/i^ian/y t/i^iao/y t/i^ing/y t/i^ong/y t/i^ou/y "
             "t/i^uan/y t/i^uo/y"},
        Case{kT, "tuo", "zhi", 57, "t/i^ao/hu t/i^ao/sh t/i^ao/shu t/i^ao/z ... t/i^uo/zh"},
        Case{kT, "tou", "e", 5, "t/e^ao/ t/e^ong/ t/e^ou/ t/e^ui/ t/e^uo/"},
        Case{kT, "tong", "e", 6, "t/e^an/ t/e^ao/ t/e^ian/ t/e^ong/ t/e^ou/ t/e^uo/"},
        Case{kT, "ting", "c", 1, "t/c^ing/"}, Case{kT, "tai", "c", 1, "t/c^ing/"},
        Case{kT, "tu", "c", 0, ""}, Case{kT, "tai", "r", 3, "t/r^a/ t/r^ai/ t/r^i/"},
        Case{kT, "tiao", "r", 4, "t/r^a/ t/r^ai/ t/r^i/ t/r^uo/"},
        Case{kT, "tuo", "r", 1, "t/r^uo/"}, Case{kT, "ting", "a", 1, "t/a^ing/"},
        Case{kT, "ta", "a", 0, ""}, Case{kT, "tuo", "lv", 4, "t/v^ao/l t/v^ong/l t/v^ou/l t/v^u/l"},
        Case{kT, "tu", "nv", 1, "t/v^uo/n"}, Case{kT, "tiao", "x", 0, ""},
        Case{kT, "tai", "", 0, ""}, Case{kT, "tie", "", 2, "t/e^ian/ t/e^ui/"},
        Case{kT, "t", "xia", 0, ""},
        // Head w: the digit tails.
        Case{kW, "wan", "xia2", 101,
             "w/2^a/cha w/2^a/ji w/2^a/xia w/2^a/ya w/2^ai/bi ... w/2^eng/xia"},
        Case{kW, "wo", "xia2", 26, "w/2^o/cha w/2^o/chua w/2^o/da ... w/2^o/zhua", "o 26"},
        Case{kW, "wu", "zhua2", 25, "w/2^u/a w/2^u/ba w/2^u/cha ... w/2^u/zo", "u 25"},
        Case{kW, "wei", "zhe5", 49, "w/5^ai/be w/5^ai/cha w/5^ai/che ... w/5^en/zhu"},
        Case{kW, "wan", "3", 1, "w/3^an/"}, Case{kW, "wei", "3", 0, ""},
        Case{kW, "wei", "4", 1, "w/4^ei/"}, Case{kW, "wo", "4", 0, ""},
        Case{kW, "wang", "2", 0, ""}, Case{kW, "wan", "0", 0, ""}, Case{kW, "wan", "", 0, ""},
        Case{kW, "xian", "xia2", 0, ""}, Case{kW, "", "xia2", 0, ""}, Case{kW, "w", "xia2", 0, ""},
        // Head w: the letter tails.
        Case{kW, "wan", "yi", 4, "w/i^ai/y w/i^an/y w/i^ang/y w/i^en/y"},
        Case{kW, "wo", "ai", 18, "w/i^o/a w/i^o/ba w/i^o/ca w/i^o/da ... w/i^o/zha", "o 18"},
        Case{kW, "wei", "e", 3, "w/e^ai/ w/e^ei/ w/e^en/"},
        Case{kW, "wei", "lv", 3, "w/v^ai/l w/v^ei/l w/v^en/l"}, Case{kW, "wo", "r", 1, "w/r^o/"},
        Case{kW, "wo", "er", 0, ""}, Case{kW, "wan", "b", 1, "w/b^an/"},
        Case{kW, "wang", "b", 1, "w/b^an/"}, Case{kW, "wei", "b", 0, ""},
        Case{kW, "wa", "", 1, "w/a^an/"}, Case{kW, "wa", "a", 1, "w/a^an/"},
        Case{kW, "w", "b", 0, ""}, Case{kW, "wu", "m", 0, ""},
        // Head x: the digit tails.
        Case{kX, "xiang", "xia2", 275,
             "x/2^i/bi x/2^i/cha x/2^i/chua x/2^i/di x/2^i/fa ... x/2^un/zha"},
        Case{kX, "xin", "zhua2", 231,
             "x/2^i/cha x/2^i/che x/2^i/cho x/2^i/chua x/2^i/fa ... x/2^un/zhe"},
        Case{kX, "xue", "xia5", 189,
             "x/5^ie/a x/5^ie/ba x/5^ie/bia x/5^ie/cha x/5^ie/dua ... x/5^un/zha"},
        Case{kX, "xi", "3", 1, "x/3^i/"}, Case{kX, "xu", "3", 0, ""},
        Case{kX, "xiang", "4", 2, "x/4^iang/ x/4^in/"},
        Case{kX, "xin", "4", 2, "x/4^iang/ x/4^in/"}, Case{kX, "xue", "4", 0, ""},
        Case{kX, "xiang", "2", 0, ""}, Case{kX, "xiang", "5", 0, ""},
        Case{kX, "xi", "a3", 0, ""},  // "x3" needs an empty LastRest
        Case{kX, "xin", "a4", 0, ""}, Case{kX, "xiang", "", 0, ""}, Case{kX, "xin", "n", 0, ""},
        Case{kX, "x", "xia2", 0, ""}, Case{kX, "x", "", 0, ""}, Case{kX, "3ang", "xia2", 0, ""},
        Case{kX, "", "xia2", 0, ""},
        // Head x: the letter tails.
        Case{kX, "xiao", "e", 6, "x/e^i/ x/e^ian/ x/e^iang/ x/e^iao/ x/e^in/ x/e^uan/"},
        Case{kX, "xue", "", 3, "x/e^u/ x/e^uan/ x/e^ue/"},
        Case{kX, "xue", "e", 3, "x/e^u/ x/e^uan/ x/e^ue/"},
        Case{kX, "xia", "", 3, "x/a^iang/ x/a^iao/ x/a^ie/"},
        Case{kX, "xue", "xue", 28, "x/e^ie/ju x/e^ie/xi x/e^ie/xu x/e^iu/ju ... x/e^un/yu"},
        Case{kX, "xin", "li", 30, "x/i^i/l x/i^i/la x/i^i/le x/i^ia/l ... x/i^un/le"},
        Case{kX, "xu", "lv", 4, "x/v^iu/l x/v^u/l x/v^uan/l x/v^ue/l"},
        Case{kX, "xian", "d", 1, "x/d^ian/"}, Case{kX, "xin", "d", 1, "x/d^ian/"},
        Case{kX, "xiang", "r", 5, "x/r^i/ x/r^ian/ x/r^iao/ x/r^ie/ x/r^in/"},
        Case{kX, "xian", "er", 0, ""}, Case{kX, "xi", "x", 1, "x/x^iang/"},
        Case{kX, "x", "x", 0, ""}, Case{kX, "xian", "b", 0, ""}));

// The key chain of each export: every key with its entries and the entries
// among them with an empty LastSet ("s0 1 1" = key s0, 1 entry, 1 of them).
TEST(HeadsStwxChains, EveryKeyHoldsItsEntriesAndEmptyLastSets) {
  // Each chain is compared as one string, so the order of the keys and the two spaces between them
  // count as well. Adjacent literals join: "su 180 " and "0  " make one item. The chains also
  // explain empty examples; "sang" with "4" finds nothing because s4 is not listed.
  const std::map<int, const char*> chains = {
      {kS,
       "s0 1 1  s2 251 0  s5 290 0  sa 68 0  se 115 2  sf 1 1  si 254 0  so 123 0  sr 7 7  su 180 "
       "0  "
       "sv 9 0  sz 1 1"},
      {kT,
       "t0 1 1  t2 470 0  t3 1 1  t5 587 0  ta 115 1  tc 1 1  td 2 2  te 248 7  th 1 1  ti 462 0  "
       "tj 1 1  tl 2 2  to 280 0  tr 4 4  tu 377 0  tv 13 0  ty 1 1"},
      {kW,
       "w2 311 0  w3 1 1  w4 1 1  w5 399 0  wa 88 3  wb 1 1  wd 1 1  we 160 4  wf 1 1  wi 304 0  "
       "wj 1 1  wo 193 0  wr 5 5  wu 230 0  wv 11 0  wx 1 1  wy 1 1  wz 2 2"},
      {kX,
       "x2 536 0  x3 1 1  x4 2 2  x5 645 0  xa 159 3  xd 1 1  xe 273 8  xh 2 2  xi 489 0  xj 1 1  "
       "xl 1 1  xo 317 0  xr 6 6  xs 1 1  xu 396 0  xv 15 0  xx 1 1  xy 1 1"}};
  for (const auto& [ordinal, chain] : chains) {
    SCOPED_TRACE(
        korvane::dictionary::LibraryExports(korvane::dictionary::Library::Lorvex004a)[ordinal - 1]
            .symbol);
    const lorvex004a::HeadRow& head = lorvex004a_heads[ordinal - 1];
    std::ostringstream built;
    // A head owns a contiguous run of groups and a group a contiguous run of entries, each given
    // by its first index and a count, so the walk needs no end marker.
    for (std::uint32_t g = head.firstGroup; g < head.firstGroup + head.groupCount; ++g) {
      const lorvex004a::GroupRow& group = lorvex004a_groups[g];
      int emptyLast = 0;
      for (std::uint32_t e = 0; e < group.entryCount; ++e) {
        const lorvex004a::EntryRow& row = lorvex004a_entries[group.firstEntry + e];
        // Such an entry answers only questions whose last code is nothing but the tail, or is
        // empty.
        if (row.lastSetLength == 0) ++emptyLast;
      }
      built << (g == head.firstGroup ? "" : "  ") << std::string(group.lookupKey, 2) << ' '
            << group.entryCount << ' ' << emptyLast;
    }
    EXPECT_EQ(built.str(), chain);
  }
}

// Returns the first match. The failure is recorded without leaving the test, since GoogleTest's
// ASSERT macros need a void function; the 0 returned then is a usable index only if the call
// appended something.
size_t IndexOf(const Appended& a, const std::string& code) {
  for (size_t i = 0; i < a.codes.size(); ++i)
    if (a.codes[i] == code) return i;
  ADD_FAILURE() << code << " was not appended";
  return 0;
}

// "suan" with "xia" has LastRest "xi" and reaches s/a^u/x but not s/a^u/l; "su" with "la" has
// LastRest "l" and reaches the other. Neither question alone can show both entries.
TEST(HeadsStwxSharedList, TheTwoEntriesOfOneListAppendTheSameAddress) {
  // Each entry reached by a call of its own.
  Appended byX, byL;
  Lookup(kS, "suan", "xia", &byX);
  Lookup(kS, "su", "la", &byL);
  ASSERT_EQ(byX.codes.size(), 12u);
  const char* listOfX = byX.lists[IndexOf(byX, "s/a^u/x")];
  const char* listOfL = byL.lists[IndexOf(byL, "s/a^u/l")];
  // On two const char* values EXPECT_EQ compares the pointers, so equal text at two addresses
  // would fail.
  EXPECT_EQ(listOfX, listOfL);

  // Both in one call: the same address at two indexes, beside two codes; every
  // other entry of the call keeps a list of its own.
  Appended both;
  // "lxa" is no syllable but a probe: its tail a gives key sa, and LastRest "lx" meets LastSet l
  // by one letter and LastSet x by the other.
  Lookup(kS, "su", "lxa", &both);
  size_t l = IndexOf(both, "s/a^u/l"), x = IndexOf(both, "s/a^u/x");
  EXPECT_EQ(x, l + 1);
  EXPECT_EQ(both.lists[l], both.lists[x]);
  EXPECT_EQ(both.lists[x], listOfX);
  std::map<const char*, int> uses;
  for (const char* list : both.lists) ++uses[list];
  // One address used twice among n entries leaves n - 1 distinct ones; three uses would leave n -
  // 2. The size is read before uses[listOfX], because operator[] would insert a missing address
  // and change it.
  EXPECT_EQ(uses.size(), both.lists.size() - 1);
  EXPECT_EQ(uses[listOfX], 2);
}

// Grouping by list offset over the four heads together also finds a list shared between two heads,
// which calls to a single export would not show.
TEST(HeadsStwxSharedList, NoOtherEntryOfTheFourHeadsSharesAList) {
  std::map<std::uint32_t, std::vector<std::string>> byOffset;
  for (int ordinal : {kS, kT, kW, kX}) {
    const lorvex004a::HeadRow& head = lorvex004a_heads[ordinal - 1];
    for (std::uint32_t g = head.firstGroup; g < head.firstGroup + head.groupCount; ++g)
      for (std::uint32_t e = 0; e < lorvex004a_groups[g].entryCount; ++e) {
        const lorvex004a::EntryRow& row = lorvex004a_entries[lorvex004a_groups[g].firstEntry + e];
        byOffset[row.listOffset].emplace_back(lorvex004a_codes + row.codeOffset, row.codeLength);
      }
  }
  std::vector<std::vector<std::string>> shared;
  for (auto& [offset, codes] : byOffset)
    if (codes.size() > 1) shared.push_back(codes);
  ASSERT_EQ(shared.size(), 1u);
  // Codes are collected in table order, so l stands before x here, as it does in the result of
  // "su" with "lxa".
  EXPECT_EQ(shared[0], (std::vector<std::string>{"s/a^u/l", "s/a^u/x"}));
}

// The exports run one after another on the same result. If it equals the owner's answer taken
// alone, the other exports added nothing before, between or after those entries.
TEST(HeadsStwxFamily, OrdinalsOneToFifteenOnSharedArraysAppendOnlyForTheMatchingHead) {
  struct Ask {
    const char* first;
    const char* last;
    // 0 means that no export owns the head; own then stays empty, and so must the shared result.
    int owner;  // the one export that may append
  };
  for (const Ask& ask : {Ask{"sang", "xia2", kS}, Ask{"su", "lxa", kS}, Ask{"tian", "xia5", kT},
                         Ask{"tie", "", kT}, Ask{"wan", "xia2", kW}, Ask{"wei", "4", kW},
                         Ask{"xiang", "xia2", kX}, Ask{"xiang", "4", kX},
                         // The heads of sh and zh: the s, x and z exports add nothing.
                         Ask{"4ang", "xia2", 8}, Ask{"0ang", "zhe2", 14}, Ask{"3ang", "xia2", 0}}) {
    SCOPED_TRACE(std::string(ask.first) + " + " + ask.last);
    Appended all;
    for (int ordinal = 1; ordinal <= lorvex004a::kExportCount; ++ordinal)
      Lookup(ordinal, ask.first, ask.last, &all);
    Appended own;
    if (ask.owner) Lookup(ask.owner, ask.first, ask.last, &own);
    // Only the four heads tested here must give entries, so that their comparison is not one of
    // two empty results. For ordinals 8 and 14 equality is enough.
    if (ask.owner >= kS && ask.owner <= kX) {
      EXPECT_FALSE(own.codes.empty());
    }
    EXPECT_EQ(all.codes, own.codes);
    EXPECT_EQ(all.lists, own.lists);
  }
}

}  // namespace
