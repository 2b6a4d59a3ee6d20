// The lookup exports of liblorvex004a against worked examples: which
// EntryCodes a pair of syllable codes appends, and in which order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/lorvex004a/LibraryByOrdinal.h"

namespace {

using lorvex004a::testing::Ask;
using Result = lorvex004a::testing::Appended;

// A lookup with its expected size, its first codes and, if given, its last one. A null lastCode
// skips that check, as the cases do whose head already lists the full answer.
struct Example {
  int ordinal;
  const char* first;
  const char* last;
  size_t count;
  std::vector<std::string> head;  // the first EntryCodes appended (all of them when size == count)
  const char* lastCode;           // the last EntryCode appended, or nullptr
};

// Names the failing case by ordinal and codes in GoogleTest's output instead of dumping the bytes
// of the struct.
void PrintTo(const Example& e, std::ostream* os) {
  *os << "ordinal " << e.ordinal << " '" << e.first << "' + '" << e.last << "'";
}

class WorkedExample : public ::testing::TestWithParam<Example> {};

// Each case calls one export on empty arrays, so the count is exactly what that call appended.
TEST_P(WorkedExample, AppendsTheseEntriesInOrder) {
  const Example& e = GetParam();
  Result r = Ask(e.ordinal, e.first, e.last);
  // Asserted first, because the checks below index the answer and call back() on it; the cases
  // with a lastCode expect more than zero entries.
  ASSERT_EQ(r.codes.size(), e.count);
  ASSERT_EQ(r.lists.size(), r.codes.size());
  ASSERT_LE(e.head.size(), r.codes.size());
  for (size_t i = 0; i < e.head.size(); ++i) EXPECT_EQ(r.codes[i], e.head[i]) << "at " << i;
  if (e.lastCode) {
    EXPECT_EQ(r.codes.back(), e.lastCode);
  }
  for (const char* list : r.lists) EXPECT_NE(list, nullptr);
}

// "la" + "do2" uses key "l2" with the rests "a" and "do": "l/2^a/zho" fits because a meets "a" and
// o occurs in "zho". In "lia" + "" the tail a comes from the first code and the last rest is
// empty, which leaves entries without a LastSet. An empty first rest matches only an empty
// FirstSet, so "n" + "a" gives "n/a^/" while "na" + "a" gives "n/a^an/".
INSTANTIATE_TEST_SUITE_P(
    FamilyRules, WorkedExample,
    ::testing::Values(
        Example{
            1, "la", "do2", 51, {"l/2^a/do", "l/2^a/lo", "l/2^a/yo", "l/2^a/zho"}, "l/2^uan/zho"},
        Example{1, "lia", "", 1, {"l/a^ai/"}, nullptr},     // key tail from the first code
        Example{1, "lan", "c", 1, {"l/c^iang/"}, nullptr},  // one-character last code
        Example{1, "l", "x", 0, {}, nullptr},               // empty FirstRest
        Example{1, "l", "", 0, {}, nullptr},                // key "ll" names no group
        Example{1, "ma", "do2", 0, {}, nullptr},            // another export's head
        Example{3, "n", "a", 1, {"n/a^/"}, nullptr},        // both sets empty
        Example{3, "na", "a", 1, {"n/a^an/"}, nullptr}));

// One shared character is enough: "lie" + "4" finds both "l/4^e/" and "l/4^i/", while "le" + "4"
// finds the first alone. "lao" reaches "l/x^iang/" through its a.
INSTANTIATE_TEST_SUITE_P(
    KeyGroupsOfL, WorkedExample,
    ::testing::Values(Example{1,
                              "la",
                              "hua",
                              12,
                              {"l/a^a/hu", "l/a^ai/hu", "l/a^ao/ch", "l/a^ao/hu", "l/a^ao/sh",
                               "l/a^ian/ch", "l/a^ian/hu", "l/a^ian/zh", "l/a^iang/ch",
                               "l/a^iang/hu", "l/a^iao/ch", "l/a^iao/zh"},
                              nullptr},
                      Example{1, "li", "shi", 61, {"l/i^ai/hu"}, "l/i^iu/zha"},
                      Example{1, "lv", "lv", 1, {"l/v^v/l"}, nullptr},
                      Example{1, "lie", "4", 2, {"l/4^e/", "l/4^i/"}, nullptr},
                      Example{1, "le", "4", 1, {"l/4^e/"}, nullptr},
                      Example{1, "lu", "r", 3, {"l/r^u/", "l/r^ue/", "l/r^uo/"}, nullptr},
                      Example{1, "lao", "x", 1, {"l/x^iang/"}, nullptr},
                      Example{1, "lo", "", 0, {}, nullptr}));

// "mei" leaves "ei", so with "lv" it takes each FirstSet that holds an e or an i, from "ai" to
// "ing". "m" + "d" finds nothing although "m/d^ei/" exists, because its first rest is empty.
INSTANTIATE_TEST_SUITE_P(
    KeyGroupsOfM, WorkedExample,
    ::testing::Values(
        Example{2, "ma", "r", 3, {"m/r^a/", "m/r^ai/", "m/r^an/"}, nullptr},
        Example{2, "mi", "r", 5, {"m/r^ai/", "m/r^ei/", "m/r^i/", "m/r^in/", "m/r^ing/"}, nullptr},
        Example{2, "mei", "d", 1, {"m/d^ei/"}, nullptr},
        Example{2,
                "mei",
                "lv",
                6,
                {"m/v^ai/l", "m/v^ei/l", "m/v^ian/l", "m/v^iao/l", "m/v^in/l", "m/v^ing/l"},
                nullptr},
        Example{2, "mei", "", 0, {}, nullptr}, Example{2, "m", "d", 0, {}, nullptr},
        Example{2, "ma", "b", 0, {}, nullptr}, Example{2, "na", "li2", 0, {}, nullptr}));

// "ou" + "li" and "ou" + "shi" use the same key "oi" and the same first rest; only the last rests
// "l" and "sh" separate their answers. "na" + "" and "na" + "a" arrive at the same key and the
// same entry.
INSTANTIATE_TEST_SUITE_P(
    KeyGroupsOfNAndO, WorkedExample,
    ::testing::Values(
        Example{4, "ou", "li", 2, {"o/i^u/l", "o/i^u/la"}, nullptr},
        Example{4, "ou", "shi", 3, {"o/i^u/s", "o/i^u/sh", "o/i^u/zh"}, nullptr},
        Example{4, "o", "li", 0, {}, nullptr}, Example{4, "o", "xia5", 0, {}, nullptr},
        Example{4, "ou", "", 0, {}, nullptr}, Example{3, "n", "e", 1, {"n/e^/"}, nullptr},
        Example{3, "na", "r", 3, {"n/r^a/", "n/r^an/", "n/r^ao/"}, nullptr},
        Example{3, "na", "", 1, {"n/a^an/"}, nullptr},
        Example{3, "na", "0", 1, {"n/0^an/"}, nullptr},
        Example{3, "na", "li2", 35, {"n/2^a/bi", "n/2^a/li", "n/2^a/mi"}, "n/2^iao/ti"},
        Example{3, "na", "ab", 0, {}, nullptr}, Example{3, "ma", "li", 0, {}, nullptr}));

// Without a first code there is no head to compare. The last codes cover an empty one, a single
// letter, a full syllable code and a digit.
TEST(PhraseLookup, AnEmptyFirstCodeFindsNothingInAnyExport) {
  for (int ordinal = 1; ordinal <= lorvex004a::testing::kOrdinals; ++ordinal)
    for (const char* last : {"", "a", "do2", "4"})
      EXPECT_EQ(Ask(ordinal, "", last).codes.size(), 0u);
}

// Calls the export directly, since Ask would start with new arrays each time. The null list and
// the made-up code at the front must come through unchanged.
TEST(PhraseLookup, KeepsWhatTheArraysHoldAndAppendsAgainOnARepeatedCall) {
  std::vector<std::string> codes{"x/y^z/", "keep"};
  std::vector<const char*> lists{nullptr, "keep"};
  const std::string first = "lu", last = "r";
  auto* lookup = lorvex004a::testing::Lookup(1);
  lookup(&first, &last, &codes, &lists);
  lookup(&first, &last, &codes, &lists);
  // Two elements were there before and each call adds three, so the answers stand at 2 to 4 and at
  // 5 to 7.
  ASSERT_EQ(codes.size(), 8u);
  ASSERT_EQ(lists.size(), 8u);
  EXPECT_EQ(codes[0], "x/y^z/");
  EXPECT_EQ(codes[1], "keep");
  EXPECT_EQ(lists[0], nullptr);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(codes[2 + i], codes[5 + i]);
    // Compares addresses: a repeated lookup has to return the same lists, not equal copies.
    EXPECT_EQ(lists[2 + i], lists[5 + i]);
  }
  EXPECT_EQ(codes[4], "l/r^uo/");
}

TEST(PhraseLookup, TheWholeFamilyInOrdinalOrderAppendsOnlyForItsOwnHead) {
  // The caller asks every export with the same two arrays; only the export of
  // the first code's head appends, so the result equals that export's alone.
  for (auto [first, last, ordinal] :
       {std::tuple{"na", "li2", 3}, std::tuple{"la", "hua", 1}, std::tuple{"ou", "shi", 4},
        std::tuple{"mei", "lv", 2}, std::tuple{"ma", "do2", 2}}) {
    // One pair of arrays for all exports, so an answer from a second export would make it longer
    // than the single answer it is compared with.
    Result all;
    const std::string f = first, l = last;
    for (int o = 1; o <= lorvex004a::testing::kOrdinals; ++o)
      lorvex004a::testing::Lookup(o)(&f, &l, &all.codes, &all.lists);
    Result own = Ask(ordinal, first, last);
    // Two empty answers would be equal as well, so the comparison means something only if the
    // right export finds entries.
    EXPECT_FALSE(own.codes.empty()) << first << " " << last;
    EXPECT_EQ(all.codes, own.codes) << first << " " << last;
    EXPECT_EQ(all.lists, own.lists) << first << " " << last;
  }
}

// Each of the four pointers is null in one call while the others are valid. "la" + "do2" would
// otherwise append 51 entries, so empty arrays show that the call gave up before appending.
TEST(PhraseLookup, NullArgumentsAppendNothing) {
  std::vector<std::string> codes;
  std::vector<const char*> lists;
  const std::string first = "la", last = "do2";
  auto* lookup = lorvex004a::testing::Lookup(1);
  lookup(nullptr, &last, &codes, &lists);
  lookup(&first, nullptr, &codes, &lists);
  // With one array missing, the other must stay empty too, or codes and lists would no longer
  // match by index.
  lookup(&first, &last, nullptr, &lists);
  lookup(&first, &last, &codes, nullptr);
  EXPECT_TRUE(codes.empty());
  EXPECT_TRUE(lists.empty());
}

}  // namespace
