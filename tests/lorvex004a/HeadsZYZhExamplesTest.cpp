// The exports for the heads y (ordinal 13), zh (ordinal 14, head "0") and z
// (ordinal 15) of liblorvex004a: their key groups, worked lookups, the one
// list that two zh entries share, and the whole family called in ordinal
// order on shared arrays.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "lorvex004a/Tables.h"
#include "tests/lorvex004a/LibraryByOrdinal.h"

namespace {

// Ordinals count from 1 while the library's tables count from 0, so z with ordinal 15 has its row
// at lorvex004a_heads[14].
constexpr int kY = 13, kZh = 14, kZ = 15;

using lorvex004a::testing::Appended;
// This is the address of Ask, which runs one export on two fresh arrays and returns both. It is
// not lorvex004a::testing::Lookup, which hands out the export function itself; the family test
// below writes that name in full because it brings its own arrays.
constexpr auto Lookup = lorvex004a::testing::Ask;

// "H/T^FIRST/LAST" -> FIRST or LAST.
std::string_view FirstSetOf(std::string_view code) {
  // The search starts at 4, behind "H/T^", because the head is followed by a slash of its own at
  // position 1. In "z/o^uo/zu" it finds the slash at 6 and cuts two characters from position 4,
  // "uo". An empty FirstSet has its slash at 4 and gives an empty view. The view points into the
  // caller's text, so the tests copy it into a string before they keep it.
  auto slash = code.find('/', 4);
  return code.substr(4, slash - 4);
}
// "z/o^uo/zu" gives "zu". A code that ends in its slash, such as "z/0^ai/", gives an empty view,
// since substr accepts a start equal to the length.
std::string_view LastSetOf(std::string_view code) { return code.substr(code.find('/', 4) + 1); }

// One lookup and what is known of its answer. The count is checked in every case, the fields after
// it only when they are filled, so an answer of 164 entries can be pinned down by its size, its
// two ends and its FirstSets. Short cases are written by position, so the order of the fields
// matters to them.
struct ZyzhLookup {
  int ordinal;
  const char* first;
  const char* last;
  size_t count;
  std::vector<std::string> head = {};  // the first codes appended (all of them when size == count)
  const char* lastCode = nullptr;      // the last code appended
  std::vector<std::string> firstSets =
      {};                                  // the FirstSets the appended entries come from, in order
  const char* lastSetsMeet = nullptr;      // every appended LastSet holds one of these characters
  std::vector<std::string> among = {};     // codes that are appended
  std::vector<std::string> notAmong = {};  // codes that are not
};

// GoogleTest finds this overload through the argument's type and uses it to describe a failing
// case; without it the struct would be printed as raw bytes.
void PrintTo(const ZyzhLookup& e, std::ostream* os) {
  *os << "ordinal " << e.ordinal << " '" << e.first << "' + '" << e.last << "'";
}

class ZyzhWorkedLookup : public ::testing::TestWithParam<ZyzhLookup> {};

// Runs one export on empty arrays and compares the answer with the filled fields of the case. The
// order of the entries is part of what is tested, through head, lastCode and firstSets; among and
// notAmong look at membership alone.
TEST_P(ZyzhWorkedLookup, AppendsTheseEntriesInOrder) {
  const ZyzhLookup& e = GetParam();
  Appended r = Lookup(e.ordinal, e.first, e.last);
  // The size is asserted before anything is indexed. The cases that name a lastCode all have a
  // count above zero, so back() further down has an element to return.
  ASSERT_EQ(r.codes.size(), e.count);
  ASSERT_EQ(r.lists.size(), r.codes.size());
  // Stops the case before the loop below could read past the end of the answer when head is longer
  // than it.
  ASSERT_LE(e.head.size(), r.codes.size());
  for (size_t i = 0; i < e.head.size(); ++i) EXPECT_EQ(r.codes[i], e.head[i]) << "at " << i;
  if (e.lastCode) {
    EXPECT_EQ(r.codes.back(), e.lastCode);
  }
  // Runs of equal FirstSets are folded into one name. A set that came back after another one would
  // be listed twice and fail the comparison, so this also checks that the entries of one FirstSet
  // stand together.
  if (!e.firstSets.empty()) {
    std::vector<std::string> seen;
    for (const auto& code : r.codes) {
      std::string set(FirstSetOf(code));
      if (seen.empty() || seen.back() != set) seen.push_back(set);
    }
    EXPECT_EQ(seen, e.firstSets);
  }
  // An empty LastSet fails here too, because find_first_of finds nothing in it. For "zai" + "zhe2"
  // each LastSet needs a z, an h or an e, the characters of "zhe2" before its last one.
  if (e.lastSetsMeet) {
    for (const auto& code : r.codes)
      EXPECT_NE(LastSetOf(code).find_first_of(e.lastSetsMeet), std::string_view::npos) << code;
  }
  for (const auto& code : e.among)
    EXPECT_NE(std::find(r.codes.begin(), r.codes.end(), code), r.codes.end())
        << code << " is missing";
  for (const auto& code : e.notAmong)
    EXPECT_EQ(std::find(r.codes.begin(), r.codes.end(), code), r.codes.end())
        << code << " is appended";
  // The two arrays run in parallel, so each appended code needs a list at the same index.
  for (const char* list : r.lists) EXPECT_NE(list, nullptr);
}

// The key is the head plus the last character of the last code, or of the first code when the last
// is empty: "zai" + "jia" uses "za", "0eng" + "" uses "0g". What remains of each code, "ai" and
// "ji" here, must share a character with the entry's FirstSet and LastSet. Thus "z/a^an/xi" is
// appended through a and i. An empty rest goes with an empty set only: "zai" + "a" gives just
// "z/a^ai/", and "z" + "jia" gives nothing. A digit left in the first rest, as in "zo2" + "lu",
// adds no match.
INSTANTIATE_TEST_SUITE_P(
    HeadsZYZh, ZyzhWorkedLookup,
    ::testing::Values(
        // z (ordinal 15)
        ZyzhLookup{.ordinal = kZ,
                   .first = "zai",
                   .last = "zhe2",
                   .count = 66,
                   .head = {"z/2^a/che"},
                   .lastCode = "z/2^ui/zhua",
                   .firstSets = {"a", "ai", "an", "ang", "ao", "i", "uan", "ui"},
                   .lastSetsMeet = "zhe"},
        ZyzhLookup{kZ, "z", "zhe2", 0}, ZyzhLookup{kZ, "zai", "0", 1, {"z/0^ai/"}},
        ZyzhLookup{kZ, "zuo", "4", 1, {"z/4^ong/"}}, ZyzhLookup{kZ, "zai", "k", 0},
        ZyzhLookup{kZ, "0ang", "zhe2", 0},
        ZyzhLookup{.ordinal = kZ,
                   .first = "zai",
                   .last = "jia5",
                   .count = 164,
                   .head = {"z/5^a/ba"},
                   .lastCode = "z/5^ui/zha",
                   .firstSets = {"a", "ai", "an", "ao", "ei", "i", "uan", "ui"}},
        ZyzhLookup{kZ,
                   "zai",
                   "jia",
                   10,
                   {"z/a^ai/ji", "z/a^ai/qi", "z/a^ai/xi", "z/a^an/ji", "z/a^an/xi", "z/a^ao/ji",
                    "z/a^i/ji", "z/a^i/xi", "z/a^ui/ji", "z/a^ui/xi"}},
        ZyzhLookup{kZ, "zai", "a", 1, {"z/a^ai/"}},
        ZyzhLookup{kZ, "zeng", "d", 2, {"z/d^eng/", "z/d^ong/"}},
        ZyzhLookup{kZ, "zun", "j", 2, {"z/j^ui/", "z/j^un/"}}, ZyzhLookup{kZ, "z", "jia", 0},
        ZyzhLookup{kZ, "zai", "", 0}, ZyzhLookup{kZ, "zai", "b", 0},
        ZyzhLookup{kZ, "yai", "jia", 0},
        ZyzhLookup{.ordinal = kZ,
                   .first = "zuo",
                   .last = "guo",
                   .count = 38,
                   .head = {"z/o^ao/du"},
                   .lastCode = "z/o^uo/zu",
                   .firstSets = {"ao", "ong", "ou", "u", "uan", "ui", "un", "uo"},
                   .among = {"z/o^ong/ga"}},
        ZyzhLookup{kZ,
                   "zo2",
                   "lu",
                   6,
                   {"z/u^ao/l", "z/u^ong/l", "z/u^ong/li", "z/u^ou/l", "z/u^uo/l", "z/u^uo/li"}},
        ZyzhLookup{kZ, "zai", "bu", 5, {"z/u^a/b", "z/u^ai/b", "z/u^ao/b", "z/u^i/b", "z/u^ui/b"}},
        ZyzhLookup{kZ,
                   "zui",
                   "lv",
                   6,
                   {"z/v^ai/l", "z/v^i/l", "z/v^u/l", "z/v^ui/l", "z/v^un/l", "z/v^uo/l"}},
        ZyzhLookup{kZ, "zi", "nv", 1, {"z/v^i/n"}},
        ZyzhLookup{kZ, "zai", "r", 4, {"z/r^ai/", "z/r^ao/", "z/r^i/", "z/r^ui/"}},
        ZyzhLookup{kZ, "zu5", "s", 1, {"z/s^un/"}}, ZyzhLookup{kZ, "ze2", "s", 0},
        ZyzhLookup{kZ, "z", "bu", 0}, ZyzhLookup{kZ, "zao", "", 0}, ZyzhLookup{kZ, "zai", "t", 0},
        ZyzhLookup{kZ, "0uo", "guo", 0},
        // y (ordinal 13)
        ZyzhLookup{.ordinal = kY,
                   .first = "yi",
                   .last = "mi2",
                   .count = 46,
                   .head = {"y/2^i/bi"},
                   .lastCode = "y/2^ing/yi",
                   .firstSets = {"i", "in", "ing"},
                   .lastSetsMeet = "mi"},
        ZyzhLookup{kY, "y", "mi2", 0}, ZyzhLookup{kY, "yi", "4", 2, {"y/4^i/", "y/4^ing/"}},
        ZyzhLookup{kY, "yi", "3", 0}, ZyzhLookup{kY, "za", "mi2", 0}, ZyzhLookup{kY, "yi5", "", 0},
        ZyzhLookup{kY,
                   "yi",
                   "li",
                   9,
                   {"y/i^i/l", "y/i^i/la", "y/i^i/le", "y/i^in/l", "y/i^in/la", "y/i^in/le",
                    "y/i^ing/l", "y/i^ing/la", "y/i^ing/le"}},
        ZyzhLookup{.ordinal = kY,
                   .first = "yao",
                   .last = "xue",
                   .count = 28,
                   .head = {"y/e^a/lu"},
                   .lastCode = "y/e^uan/xu",
                   .firstSets = {"a", "an", "ang", "ao", "ong", "ou", "uan"},
                   .lastSetsMeet = "xu",
                   .among = {"y/e^a/lu", "y/e^ao/ju", "y/e^an/xi"}},
        ZyzhLookup{kY,
                   "yi",
                   "jia",
                   6,
                   {"y/a^i/ji", "y/a^i/xi", "y/a^in/ji", "y/a^in/xi", "y/a^ing/ji", "y/a^ing/xi"}},
        ZyzhLookup{kY, "y", "li", 0}, ZyzhLookup{kY, "you", "a", 2, {"y/a^ao/", "y/a^ou/"}},
        ZyzhLookup{kY, "ya", "", 1, {"y/a^ao/"}},
        ZyzhLookup{kY, "yue", "e", 2, {"y/e^ou/", "y/e^u/"}},
        ZyzhLookup{kY, "yi", "d", 1, {"y/d^i/"}}, ZyzhLookup{kY, "yu", "h", 1, {"y/h^uan/"}},
        ZyzhLookup{kY, "yi", "h", 0}, ZyzhLookup{kY, "yi", "b", 0}, ZyzhLookup{kY, "zi", "li", 0},
        ZyzhLookup{.ordinal = kY,
                   .first = "yin",
                   .last = "guo",
                   .count = 68,
                   .head = {"y/o^an/cu"},
                   .lastCode = "y/o^un/zu",
                   .firstSets = {"an", "ang", "i", "in", "ing", "ong", "uan", "un"}},
        ZyzhLookup{kY, "y", "guo", 0}, ZyzhLookup{kY, "you", "", 0},
        ZyzhLookup{kY, "yan", "r", 5, {"y/r^an/", "y/r^ao/", "y/r^in/", "y/r^ing/", "y/r^un/"}},
        ZyzhLookup{kY, "yan", "er", 0}, ZyzhLookup{kY, "yuan", "y", 2, {"y/y^ou/", "y/y^uan/"}},
        // zh (ordinal 14, head "0")
        ZyzhLookup{.ordinal = kZh,
                   .first = "0a2",
                   .last = "xia2",
                   .count = 114,
                   .head = {"0/2^a/fa"},
                   .lastCode = "0/2^uang/zhua",
                   .lastSetsMeet = "xia",
                   .notAmong = {"0/2^a/do"}},
        ZyzhLookup{.ordinal = kZh,
                   .first = "0o2",
                   .last = "do2",
                   .count = 30,
                   .head = {"0/2^ao/di"},
                   .lastCode = "0/2^uo/yo",
                   .firstSets = {"ao", "ong", "ou", "uo"}},
        ZyzhLookup{kZh, "0", "do2", 0}, ZyzhLookup{kZh, "0a2", "", 0},
        ZyzhLookup{kZh, "0o2", "4", 1, {"0/4^ong/"}}, ZyzhLookup{kZh, "0ua5", "4", 1, {"0/4^uan/"}},
        ZyzhLookup{kZh, "0o2", "44", 0}, ZyzhLookup{kZh, "0a", "3", 0},
        ZyzhLookup{kZh, "z2", "do2", 0},
        ZyzhLookup{.ordinal = kZh,
                   .first = "0o2",
                   .last = "jia5",
                   .count = 102,
                   .head = {"0/5^ao/a"},
                   .lastCode = "0/5^uo/xia",
                   .firstSets = {"ao", "ong", "ou", "uo"},
                   .lastSetsMeet = "jia"},
        ZyzhLookup{.ordinal = kZh,
                   .first = "0a2",
                   .last = "hua",
                   .count = 11,
                   .head = {"0/a^a/zh", "0/a^an/ch", "0/a^an/hu", "0/a^an/zh", "0/a^ang/zhu"},
                   .lastCode = "0/a^uang/sh",
                   .notAmong = {"0/a^ao/"}},
        ZyzhLookup{kZh, "0", "xia5", 0}, ZyzhLookup{kZh, "0a5", "", 0},
        ZyzhLookup{kZh, "0e2", "d", 1, {"0/d^eng/"}}, ZyzhLookup{kZh, "0a", "", 1, {"0/a^ao/"}},
        ZyzhLookup{kZh, "0a", "b", 0}, ZyzhLookup{kZh, "za5", "xia5", 0},
        ZyzhLookup{.ordinal = kZh,
                   .first = "0ong",
                   .last = "shi",
                   .count = 73,
                   .head = {"0/i^an/ch"},
                   .lastCode = "0/i^uo/zh",
                   .lastSetsMeet = "sh",
                   .among = {"0/i^an/ch", "0/i^an/s", "0/i^an/sh"}},
        ZyzhLookup{
            kZh, "0ai", "e", 6, {"0/e^ai/", "0/e^an/", "0/e^ang/", "0/e^ao/", "0/e^i/", "0/e^ui/"}},
        ZyzhLookup{kZh, "0ai", "i", 0}, ZyzhLookup{kZh, "0eng", "", 2, {"0/g^eng/", "0/g^ong/"}},
        ZyzhLookup{kZh, "0", "shi", 0}, ZyzhLookup{kZh, "0a", "f", 0},
        ZyzhLookup{kZh, "zong", "shi", 0},
        ZyzhLookup{.ordinal = kZh,
                   .first = "0ong",
                   .last = "guo",
                   .count = 67,
                   .head = {"0/o^an/cu"},
                   .lastCode = "0/o^un/zu"},
        ZyzhLookup{kZh, "0", "guo", 0},
        ZyzhLookup{.ordinal = kZh,
                   .first = "0ong",
                   .last = "r",
                   .count = 6,
                   .head = {"0/r^an/"},
                   .lastCode = "0/r^uang/",
                   .notAmong = {"0/r^i/"}},
        ZyzhLookup{kZh, "0ong", "er", 0}, ZyzhLookup{kZh, "0ong", "p", 0},
        ZyzhLookup{kZh, "zong", "guo", 0}));

// The key chains of the three exports: per key its entries, its entries with
// an empty LastSet and its FirstSets in test order.
struct KeyFigures {
  // One row describes one key group. The entries with an empty LastSet are counted within entries,
  // not on top of them: "ya" has 152 in all, 3 of them with an empty LastSet. The FirstSets are
  // joined by single spaces, the form the key group test builds for its comparison.
  int ordinal;
  const char* key;
  int entries, emptyLastSet;
  const char* firstSets;
};

// The number in each name is the count of FirstSets in the string. Keys with another selection
// spell it out, even at the same length: "z5" also has sixteen, but with ei and without ang.
constexpr const char* kY14 = "a an ang ao e i in ing ong ou u uan ue un";
constexpr const char* kZh18 = "a ai an ang ao e en eng i ong ou u ua uan uang ui un uo";
constexpr const char* kZ16 = "a ai an ang ao e en eng i ong ou u uan ui un uo";

// Within one ordinal the rows must stand in the order of the library's groups, digits before
// letters, because the test pairs them by position. The entries add up to 3105 for y, 2861 for zh
// and 2134 for z, the figures the shared list test uses again, so a changed count has to be
// changed in both places.
const KeyFigures kKeyFigures[] = {
    {kY, "y2", 576, 0, kY14},
    {kY, "y4", 3, 3, "i ing u"},
    {kY, "y5", 713, 0, kY14},
    {kY, "ya", 152, 3, kY14},
    {kY, "yd", 1, 1, "i"},
    {kY, "ye", 282, 6, kY14},
    {kY, "yh", 1, 1, "uan"},
    {kY, "yi", 554, 0, kY14},
    {kY, "yj", 1, 1, "ang"},
    {kY, "yo", 372, 0, kY14},
    {kY, "yr", 9, 9, "an ao e i in ing ou u un"},
    {kY, "ys", 1, 1, "an"},
    {kY, "yu", 418, 0, kY14},
    {kY, "yv", 18, 0, "an ang ao e i in ing ou u uan ue un"},
    {kY, "yx", 1, 1, "e"},
    {kY, "yy", 2, 2, "ou uan"},
    {kY, "yz", 1, 1, "ou"},
    {kZh, "02", 523, 0, kZh18},
    {kZh, "04", 2, 2, "ong uan"},
    {kZh, "05", 645, 0, kZh18},
    {kZh, "0a", 128, 2, kZh18},
    {kZh, "0d", 1, 1, "eng"},
    {kZh, "0e", 283, 9, kZh18},
    {kZh, "0g", 2, 2, "eng ong"},
    {kZh, "0h", 1, 1, "ua"},
    {kZh, "0i", 505, 0, kZh18},
    {kZh, "0j", 2, 2, "ong ou"},
    {kZh, "0o", 332, 0, kZh18},
    {kZh, "0r", 7, 7, "an ao en eng i ong uang"},
    {kZh, "0s", 3, 3, "an eng ong"},
    {kZh, "0t", 1, 1, "ong"},
    {kZh, "0u", 399, 0, kZh18},
    {kZh, "0v", 17, 0, "ai an ang en eng i ong ou u uan ui un uo"},
    {kZh, "0w", 2, 2, "eng ong"},
    {kZh, "0x", 2, 2, "ong u"},
    {kZh, "0y", 4, 4, "eng i ong u"},
    {kZh, "0z", 2, 2, "eng ong"},
    {kZ, "z0", 2, 2, "ai ong"},
    {kZ, "z2", 404, 0, kZ16},
    {kZ, "z4", 2, 2, "ai ong"},
    {kZ, "z5", 478, 0, "a ai an ao e ei en eng i ong ou u uan ui un uo"},
    {kZ, "za", 107, 3, "a ai an ao e en eng i ong ou u ui un uo"},
    {kZ, "zc", 1, 1, "un"},
    {kZ, "zd", 3, 3, "eng ong ui"},
    {kZ, "ze", 211, 7, kZ16},
    {kZ, "zi", 393, 0, "a ai an ao e ei en eng i ong ou u uan ui un uo"},
    {kZ, "zj", 2, 2, "ui un"},
    {kZ, "zo", 219, 0, "a ai an ang ao e ei en eng i ong ou u uan ui un uo"},
    {kZ, "zr", 9, 9, "ai ao en eng i ong u ui uo"},
    {kZ, "zs", 1, 1, "un"},
    {kZ, "zu", 290, 0, kZ16},
    {kZ, "zv", 12, 0, "ai e en eng i ong u ui un uo"},
};

// All codes lie in one character array and a row holds only offset and length. The view is bounded
// by that length, needs no terminator and stays valid as long as the library's table does.
std::string_view CodeOf(const lorvex004a::EntryRow& row) {
  return {lorvex004a_codes + row.codeOffset, row.codeLength};
}

// Every entry of one export, in key order and test order.
std::vector<const lorvex004a::EntryRow*> EntriesOf(int ordinal) {
  // The pointers lead straight into the library's entry table; nothing is copied. The order is
  // that of the tables, groups first and then entries within a group, and the tests below rely on
  // it.
  std::vector<const lorvex004a::EntryRow*> rows;
  const auto& head = lorvex004a_heads[ordinal - 1];
  // A head owns a contiguous run of groups and a group a contiguous run of entries, so a first
  // index and a count describe each of them.
  for (std::uint32_t g = head.firstGroup; g < head.firstGroup + head.groupCount; ++g)
    for (std::uint32_t e = 0; e < lorvex004a_groups[g].entryCount; ++e)
      rows.push_back(&lorvex004a_entries[lorvex004a_groups[g].firstEntry + e]);
  return rows;
}

// Reads the tables directly instead of calling the exports, so a wrong group shows up under its
// own key and not merely as a wrong lookup count.
TEST(HeadsZYZhKeyGroups, EachKeyOfTheChainHoldsItsEntriesAndFirstSets) {
  for (int ordinal : {kY, kZh, kZ}) {
    // Adds the export's symbol to each failure message of this round of the loop.
    SCOPED_TRACE(
        korvane::dictionary::LibraryExports(korvane::dictionary::Library::Lorvex004a)[ordinal - 1]
            .symbol);
    std::vector<const KeyFigures*> want;
    for (const auto& f : kKeyFigures)
      if (f.ordinal == ordinal) want.push_back(&f);
    const auto& head = lorvex004a_heads[ordinal - 1];
    // This has to be an assertion that stops the test: the loop below uses the same index for the
    // groups and for want, and a surplus group would read past the end of want.
    ASSERT_EQ(head.groupCount, want.size());
    for (std::uint32_t i = 0; i < head.groupCount; ++i) {
      const lorvex004a::GroupRow& group = lorvex004a_groups[head.firstGroup + i];
      const KeyFigures& f = *want[i];
      // The key is taken as exactly two characters, whatever follows them in the row.
      std::string key(group.lookupKey, 2);
      EXPECT_EQ(key, f.key);
      int emptyLast = 0;
      std::vector<std::string> firstSets;
      for (std::uint32_t e = 0; e < group.entryCount; ++e) {
        std::string_view code = CodeOf(lorvex004a_entries[group.firstEntry + e]);
        if (LastSetOf(code).empty()) ++emptyLast;
        std::string set(FirstSetOf(code));
        // Only a change of FirstSet adds a name, so the joined string matches the table only if
        // each set forms one unbroken run in the group.
        if (firstSets.empty() || firstSets.back() != set) firstSets.push_back(set);
      }
      std::ostringstream joined;
      for (size_t k = 0; k < firstSets.size(); ++k) joined << (k ? " " : "") << firstSets[k];
      EXPECT_EQ(static_cast<int>(group.entryCount), f.entries) << key;
      EXPECT_EQ(emptyLast, f.emptyLastSet) << key;
      EXPECT_EQ(joined.str(), f.firstSets) << key;
    }
  }
}

// Counts alone would not notice an entry that moved, so this names the entries with an empty
// LastSet for y and gives their positions for one zh key.
TEST(HeadsZYZhKeyGroups, EntriesWithAnEmptyLastSetStandWhereTheyBelong) {
  // In the y keys ya to yi, the eleven entries of kind any-empty.
  std::vector<std::string> yEmpty;
  for (const auto* row : EntriesOf(kY)) {
    std::string_view code = CodeOf(*row);
    // Position 2 of a code is the second character of its key. The letters cover ya, yd, ye, yh
    // and yi, whose empty LastSets number 3, 1, 6, 1 and 0 in the table above, eleven together.
    if (std::string_view("adehi").find(code[2]) != std::string_view::npos &&
        LastSetOf(code).empty())
      yEmpty.emplace_back(code);
  }
  EXPECT_EQ(yEmpty,
            (std::vector<std::string>{"y/a^ao/", "y/a^e/", "y/a^ou/", "y/d^i/", "y/e^i/", "y/e^in/",
                                      "y/e^ing/", "y/e^ong/", "y/e^ou/", "y/e^u/", "y/h^uan/"}));
  // In the zh key 0e, their places among its 283 entries (counted from 1).
  std::vector<int> places;
  int place = 0;
  for (const auto* row : EntriesOf(kZh)) {
    std::string_view code = CodeOf(*row);
    if (code[2] != 'e') continue;
    // Counts every entry of the key, also those with a filled LastSet, since the expected numbers
    // are positions in the whole group. It starts at 0 and is raised before use, so the first
    // entry is 1.
    ++place;
    if (LastSetOf(code).empty()) places.push_back(place);
  }
  EXPECT_EQ(place, 283);
  // Nine positions, as many as the row for "0e" has empty LastSets.
  EXPECT_EQ(places, (std::vector<int>{4, 13, 34, 52, 105, 129, 183, 258, 268}));
}

// Groups the entries of all three exports by the offset of their list. Any offset with more than
// one code is a shared list, so an unintended sharing between two heads would be found as well.
TEST(HeadsZYZhSharedList, OnlyTheAngEntriesOfKey0aShareTheirList) {
  std::map<std::uint32_t, std::vector<std::string>> byList;
  for (int ordinal : {kY, kZh, kZ})
    for (const auto* row : EntriesOf(ordinal)) byList[row->listOffset].emplace_back(CodeOf(*row));
  std::vector<std::vector<std::string>> shared;
  for (const auto& [offset, codes] : byList)
    if (codes.size() > 1) shared.push_back(codes);
  // Codes under one offset are in table order, which puts "a" before "zhu".
  EXPECT_EQ(shared, (std::vector<std::vector<std::string>>{{"0/a^ang/a", "0/a^ang/zhu"}}));
  // The three exports have 8100 entries together. One pair shares a list, which leaves 8099
  // different offsets.
  EXPECT_EQ(byList.size(), 3105u + 2861u + 2134u - 1u);
}

// Follows the shared list through the exports. The rest "hu" of "hua" meets "zhu" but not "a",
// while the rest "a" of "aa" meets "a" but not "zhu", so the two entries arrive through different
// lookups.
TEST(HeadsZYZhSharedList, BothEntriesAppendTheSameAddress) {
  // "0a2" + "hua" reaches "0/a^ang/zhu" as its fifth entry; "0a" + "aa" reaches
  // "0/a^ang/a" alone.
  Appended viaZhu = Lookup(kZh, "0a2", "hua");
  // Guards the fixed index 4 used for both the code and its list.
  ASSERT_GE(viaZhu.codes.size(), 5u);
  ASSERT_EQ(viaZhu.codes[4], "0/a^ang/zhu");
  Appended viaA = Lookup(kZh, "0a", "aa");
  ASSERT_EQ(viaA.codes, std::vector<std::string>{"0/a^ang/a"});
  // Both sides are const char*, so GoogleTest compares the addresses and not the text. Two
  // separate lists with equal content would fail here, which is the point of the test.
  EXPECT_EQ(viaA.lists[0], viaZhu.lists[4]);
  // Its neighbours keep lists of their own.
  for (size_t i = 0; i < viaZhu.codes.size(); ++i) {
    if (i != 4) {
      EXPECT_NE(viaZhu.lists[i], viaA.lists[0]) << viaZhu.codes[i];
    }
  }
  // The rest "b" meets neither "a" nor "zhu", so this lookup in the same key must not bring up the
  // shared address.
  Appended neighbours = Lookup(kZh, "0ang", "ba");
  for (size_t i = 0; i < neighbours.codes.size(); ++i)
    EXPECT_NE(neighbours.lists[i], viaA.lists[0]) << neighbours.codes[i];
}

// Acts like a caller that asks the exports one after another with one pair of arrays. At most one
// of them may answer a query, and what earlier queries appended has to survive the later ones.
TEST(HeadsZYZhFamily, OrdinalsOneToFifteenOnSharedArraysAppendOnlyFromTheMatchingHead) {
  struct Query {
    const char* first;
    const char* last;
    int ordinal;  // the one export that may append
  };
  // Three queries for each head, mixed so that the answering export changes from one query to the
  // next. They include a key tail taken from the first code ("0eng" + "") and last codes of a
  // single character ("4", "r", "s", "y").
  const Query queries[] = {{"0ang", "zhe2", kZh}, {"zai", "zhe2", kZ}, {"yi", "mi2", kY},
                           {"0a2", "hua", kZh},   {"zuo", "4", kZ},    {"yan", "r", kY},
                           {"0eng", "", kZh},     {"zu5", "s", kZ},    {"yuan", "y", kY}};
  // The arrays start with something of the caller's and are never cleared.
  Appended shared{{"kept"}, {"kept"}};
  // The copy carries the same "kept" pointer, so comparing the list addresses at the end does not
  // depend on how equal string literals are stored.
  Appended expected = shared;
  for (const Query& q : queries) {
    SCOPED_TRACE(std::string(q.first) + " + " + q.last);
    // The exports take pointers to std::string, so both codes need named objects that outlive the
    // calls.
    const std::string first = q.first, last = q.last;
    for (int ordinal = 1; ordinal <= lorvex004a::kExportCount; ++ordinal) {
      size_t before = shared.codes.size();
      // The qualified name is needed: the plain Lookup of this file would fill arrays of its own
      // and leave the shared ones untouched.
      lorvex004a::testing::Lookup(ordinal)(&first, &last, &shared.codes, &shared.lists);
      ASSERT_EQ(shared.codes.size(), shared.lists.size());
      if (ordinal == q.ordinal) {
        EXPECT_GT(shared.codes.size(), before) << "ordinal " << ordinal << " appends nothing";
      } else {
        EXPECT_EQ(shared.codes.size(), before) << "ordinal " << ordinal << " appends";
      }
    }
    // Asks the matching export once more on fresh arrays; its answer is what this query should
    // have added to the shared ones.
    Appended own = Lookup(q.ordinal, first, last);
    expected.codes.insert(expected.codes.end(), own.codes.begin(), own.codes.end());
    expected.lists.insert(expected.lists.end(), own.lists.begin(), own.lists.end());
  }
  // The checks in the loop see only sizes. Comparing the full contents also finds an element that
  // was overwritten or put in the wrong place.
  EXPECT_EQ(shared.codes, expected.codes);
  EXPECT_EQ(shared.lists, expected.lists);
}

// The paired lookups differ only in the head character: "0ang" and "zang" leave the same rest
// "ang", and both use "zhe2". Only the head can therefore decide which export answers.
TEST(HeadsZYZhFamily, ZhCodesWithAZhLikeLastSyllableReachOnlyTheZhExport) {
  // The head "0" is zh; the z export does not take it for its own.
  EXPECT_TRUE(Lookup(kZ, "0ang", "zhe2").codes.empty());
  Appended zh = Lookup(kZh, "0ang", "zhe2");
  ASSERT_FALSE(zh.codes.empty());
  // The first four characters hold the head and the key tail, here 0 and 2, the latter from the
  // end of "zhe2".
  for (const auto& code : zh.codes) EXPECT_EQ(code.substr(0, 4), "0/2^") << code;
  // And the other way round: a z code finds nothing in the zh export.
  EXPECT_TRUE(Lookup(kZh, "zang", "zhe2").codes.empty());
  // Shows that "zang" + "zhe2" does have entries, so the empty answer of the zh export above comes
  // from the head and not from the rest of the query.
  EXPECT_FALSE(Lookup(kZ, "zang", "zhe2").codes.empty());
}

}  // namespace
