// The reader of the key-group files: what a file means, and the rules it
// refuses to let pass.
#include <gtest/gtest.h>

#include <string>

#include "lorvex004a/generator/KeyGroupFile.h"
#include "tests/support/CaseNames.h"

namespace {

using lorvex004a::gen::HeadGroups;
using lorvex004a::gen::ParseKeyGroups;

// One text that uses each form of the format once: comments, a blank line, both spellings of the
// empty set, several FirstSets on a line and a final line ending in a carriage return.
TEST(KeyGroupFile, ReadsGroupsEntriesEmptySetsAndShares) {
  // A group line gives the key and its number of entries. Each FirstSet is followed by its
  // LastSets, and every pair makes one entry; a semicolon starts the next FirstSet on the same
  // line. "an" goes on over two lines, and group na reaches its 7 as 1 + 2 + 2 + 1 + 1.
  const char* text =
      "# a comment\n"
      "head n\n"
      "\n"
      "group n0 1\n"
      "an: -   # the entry n/0^an/\n"
      "group na 7\n"
      "-: -; a: b m\n"
      "an: (empty) b\n"
      "an: ch\n"
      "ao: x\n"
      "share n/a^a/b n/a^a/m\r\n";
  HeadGroups head;
  std::string error;
  ASSERT_TRUE(ParseKeyGroups(text, "n.txt", "n", head, error)) << error;
  EXPECT_EQ(head.headCode, "n");
  // Asserted because the lines below index both groups.
  ASSERT_EQ(head.groups.size(), 2u);
  EXPECT_EQ(head.groups[0].lookupKey, "n0");
  ASSERT_EQ(head.groups[0].entries.size(), 1u);
  EXPECT_EQ(head.groups[0].entries[0].entryCode, "n/0^an/");
  std::vector<std::string> codes;
  for (const auto& e : head.groups[1].entries) codes.push_back(e.entryCode);
  EXPECT_EQ(codes, (std::vector<std::string>{"n/a^/", "n/a^a/b", "n/a^a/m", "n/a^an/", "n/a^an/b",
                                             "n/a^an/ch", "n/a^ao/x"}));
  // Entry 3 is "n/a^an/", written as "(empty)" in the text. The reader stores an empty string for
  // it and not the word.
  EXPECT_EQ(head.groups[1].entries[3].firstSet, "an");
  EXPECT_EQ(head.groups[1].entries[3].lastSet, "");
  ASSERT_EQ(head.shares.size(), 1u);
  EXPECT_EQ(head.shares[0].first, "n/a^a/b");
  EXPECT_EQ(head.shares[0].second, "n/a^a/m");
}

// The share line names zhu before a, but in the group a comes first, and the parsed pair follows
// the group.
TEST(KeyGroupFile, ASharePutsTheEarlierEntryFirst) {
  HeadGroups head;
  std::string error;
  ASSERT_TRUE(ParseKeyGroups("head 0\ngroup 0a 2\nang: a zhu\nshare 0/a^ang/zhu 0/a^ang/a\n",
                             "zh.txt", "0", head, error))
      << error;
  ASSERT_EQ(head.shares.size(), 1u);
  EXPECT_EQ(head.shares[0].first, "0/a^ang/a");
  EXPECT_EQ(head.shares[0].second, "0/a^ang/zhu");
}

// A text that breaks a rule, with the start and a part of the error it must produce.
struct Broken {
  const char* text;
  const char* where;    // "file:line:"
  const char* message;  // part of the message
};

void PrintTo(const Broken& b, std::ostream* os) { *os << b.where << ' ' << b.message; }

class BrokenFile : public ::testing::TestWithParam<Broken> {};

TEST_P(BrokenFile, IsRefusedWithItsLine) {
  HeadGroups head;
  std::string error;
  EXPECT_FALSE(ParseKeyGroups(GetParam().text, "l.txt", "l", head, error));
  // A search from the back that may only begin at 0 is a test for a prefix, so the file name and
  // the line must open the message.
  EXPECT_EQ(error.rfind(GetParam().where, 0), 0u) << error;
  EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Rules, BrokenFile,
    ::testing::Values(
        Broken{"", "l.txt:1:", "no head line"}, Broken{"head m\n", "l.txt:1:", "does not belong"},
        Broken{"head l\nhead l\n", "l.txt:2:", "second head"},
        Broken{"head l\nheads l\n", "l.txt:2:", "unknown directive"},
        Broken{"head l\na: b\n", "l.txt:2:", "outside a group"},
        Broken{"group la 1\n", "l.txt:1:", "before the head"},
        Broken{"head l\ngroup ma 1\n", "l.txt:2:", "is not the HeadCode"},
        Broken{"head l\ngroup l7 0\n", "l.txt:2:", "is not the HeadCode"},
        Broken{"head l\ngroup la 0\ngroup l2 0\n", "l.txt:3:", "byte order"},
        Broken{"head l\ngroup la 0\ngroup la 0\n", "l.txt:3:", "byte order"},
        Broken{"head l\ngroup la x\n", "l.txt:2:", "bad entry count"},
        Broken{"head l\ngroup la 3\na: b c\ngroup le 0\n",
               "l.txt:2:", "declares 3 entries and lists 2"},
        Broken{"head l\ngroup la 2\nai: b\na: c\n", "l.txt:4:", "does not follow"},
        Broken{"head l\ngroup la 2\na: c b\n", "l.txt:3:", "does not follow"},
        Broken{"head l\ngroup la 2\na: b b\n", "l.txt:3:", "does not follow"},
        Broken{"head l\ngroup la 1\n-: b\n", "l.txt:3:", "empty FirstSet"},
        Broken{"head l\ngroup la 1\nA: b\n", "l.txt:3:", "lower-case"},
        Broken{"head l\ngroup la 1\na: b2\n", "l.txt:3:", "lower-case"},
        Broken{"head l\ngroup la 1\na:\n", "l.txt:3:", "without LastSets"},
        Broken{"head l\ngroup la 1\na b: c\n", "l.txt:3:", "one FirstSet"},
        Broken{"head l\ngroup la 2\na: b c\nshare l/a^a/b l/a^a/x\n", "l.txt:4:", "no entry"},
        Broken{"head l\ngroup la 1\na: b\ngroup le 1\na: b\nshare l/a^a/b l/e^a/b\n",
               "l.txt:6:", "two groups"},
        Broken{"head l\ngroup la 3\na: b c d\nshare l/a^a/b l/a^a/c\nshare l/a^a/d l/a^a/c\n",
               "l.txt:5:", "shares a list twice"}),
    // The message and the case's place among those of the same message.
    [](const ::testing::TestParamInfo<Broken>& info) {
      // Test names must be unique and made of plain characters. Several cases share a message such
      // as "does not follow"; info.index runs over the whole list of cases and keeps their names
      // apart.
      return korvane::test::CamelCaseName(info.param.message) + std::to_string(info.index);
    });

}  // namespace
