// Key runs: cutting the stroke code, the retroflex marking, the pending
// finals, and whether a released stroke leaves a code to spell.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/stroke/StrokeTestSupport.h"

namespace korvane {
namespace {

using stroke_test::StrokeTest;

// Checks how pinyin::SplitKeyRuns cuts a stroke code into stretches of one repeated key, and how
// pinyin::IsCodePending judges what is left to spell. The splitter first rewrites the code in
// place, capitalising retroflex letters and appending pending finals, so the runs come from the
// changed code. It reads the start key and the pending finals from the fixture's f, which a test
// must set before calling Split. Tests that need filled output vectors call the splitter directly.
class KeyRunsTest : public StrokeTest {
 protected:
  struct Result {
    std::string code;
    std::vector<std::string> runs;
    std::vector<unsigned> lengths;
    int average;
    int longest;
  };

  Result Split(std::string code) {
    Result r{};
    // The splitter writes 0 even when it finds no run, so a remaining -1 shows that an output was
    // not set.
    r.average = -1;
    r.longest = -1;
    pinyin::SplitKeyRuns(f.StartKey, f.PendingFinals, r.average, r.longest, code, r.runs,
                         r.lengths);
    r.code = code;
    return r;
  }
};

TEST_F(KeyRunsTest, IsCodePending) {
  struct Case {
    const char* code;
    const char* startKey;
    int pending;
  };
  // Any code at all is pending, even with "Esc" as start key. With an empty code the start key
  // decides: a letter counts, and so do pairs such as "zh" or "CH", but not the mixed-case "Zh" or
  // a key name.
  const Case cases[] = {
      {"0", "", 1},   {"a", "Esc", 1}, {"", "a", 1},        {"", "N", 1},  {"", "Z", 1},
      {"", "zh", 1},  {"", "CH", 1},   {"", "ng", 1},       {"", "NG", 1}, {"", "sh", 1},
      {"", "", 0},    {"", "Esc", 0},  {"", "Shift", 0},    {"", "1", 0},  {"", "Zh", 0},
      {"", "uür", 0}, {"", "^", 0},    {"", "\xb0\xa1", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << '"' << c.code << "\" / \"" << c.startKey << '"');
    f.StartKey = c.startKey;
    EXPECT_EQ(pinyin::IsCodePending(f.StartKey, c.code), c.pending);
    EXPECT_EQ(f.StartKey, c.startKey);
  }
}

TEST_F(KeyRunsTest, WorkedExample) {
  f.StartKey = "s";
  Result r = Split("ssssssS0aa^aaann");
  EXPECT_EQ(r.code, "SSSSssS0aa^aaann");
  EXPECT_EQ(f.StartKey, "S");
  EXPECT_EQ(r.runs, (std::vector<std::string>{"SSSS", "ss", "aa^aaa", "nn"}));
  EXPECT_EQ(r.lengths, (std::vector<unsigned>{4, 2, 6, 2}));
  // The lengths add up to 14 over 4 runs, and 3.5 is truncated to 3; the single S and the 0 are in
  // no run.
  EXPECT_EQ(r.average, 3);
  EXPECT_EQ(r.longest, 6);
}

// The two numbers are reset, but the vectors keep their old entries and the pending finals are not
// appended.
TEST_F(KeyRunsTest, EmptyCodeChangesNothing) {
  f.StartKey = "x";
  f.PendingFinals = "a";
  std::string code;
  std::vector<std::string> runs{"kept"};
  std::vector<unsigned> lengths{9};
  int average = 7;
  int longest = 7;
  pinyin::SplitKeyRuns(f.StartKey, f.PendingFinals, average, longest, code, runs, lengths);
  EXPECT_EQ(longest, 0);
  EXPECT_EQ(average, 0);
  EXPECT_EQ(code, "");
  EXPECT_EQ(f.StartKey, "x");
  EXPECT_EQ(runs, (std::vector<std::string>{"kept"}));
  EXPECT_EQ(lengths, (std::vector<unsigned>{9}));
}

TEST_F(KeyRunsTest, RunsAreAppendedAfterWhatIsThere) {
  std::string code = "bbaaa";
  std::vector<std::string> runs{"old"};
  std::vector<unsigned> lengths{3};
  int average = 0;
  int longest = 0;
  pinyin::SplitKeyRuns(f.StartKey, f.PendingFinals, average, longest, code, runs, lengths);
  EXPECT_EQ(runs, (std::vector<std::string>{"old", "bb", "aaa"}));
  EXPECT_EQ(lengths, (std::vector<unsigned>{3, 2, 3}));
  EXPECT_EQ(average, 2);  // (2 + 3) / 2, truncated; the old entry does not count
}

TEST_F(KeyRunsTest, Cutting) {
  struct Case {
    const char* code;
    std::vector<std::string> runs;
    int average;
  };
  // A run needs at least two characters, so lone letters drop out of the average too: "aa#^*bb0bb"
  // has lengths 5, 2 and 2, and 9 / 3 is 3.
  const Case cases[] = {
      {"abab0b", {}, 0},                         // single characters only
      {"000a00", {}, 0},                         // only '0' runs are long
      {"aa*aa", {"aa*aa"}, 5},                   // a mark does not end a run
      {"aa^nn", {"aa^", "nn"}, 2},               // a mark belongs to the run before
      {"CCCCcc", {"CCCC", "cc"}, 3},             // case matters
      {"aa#^*bb0bb", {"aa#^*", "bb", "bb"}, 3},  // '0' splits a key's run
      {"^^ab", {"^^"}, 2},                       // a leading mark run is a run
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    Result r = Split(c.code);
    EXPECT_EQ(r.runs, c.runs);
    EXPECT_EQ(r.average, c.average);
    ASSERT_EQ(r.lengths.size(), r.runs.size());
    for (size_t i = 0; i < r.runs.size(); ++i) EXPECT_EQ(r.lengths[i], r.runs[i].size());
  }
}

TEST_F(KeyRunsTest, RetroflexMarking) {
  struct Case {
    const char* code;
    const char* marked;
    const char* startKey;
    std::vector<std::string> runs;
  };
  // The first capital C, S or Z becomes the start key, and its small letters change in fours: of
  // five c four become C, eight z all change, and three c stay small. The leftover fifth c is a
  // single character and forms no run.
  const Case cases[] = {
      {"cccccC0", "CCCCcC0", "C", {"CCCC"}},
      {"cccC", "cccC", "C", {"ccc"}},
      {"sssssScccccC", "SSSSsScccccC", "S", {"SSSS", "ccccc"}},  // the first mark only
      {"zzzzzzzzZ0", "ZZZZZZZZZ0", "Z", {"ZZZZZZZZZ"}},
      {"x0Zzzzz", "x0ZZZZZ", "Z", {"ZZZZZ"}},
      {"ccccaa", "ccccaa", "c", {"cccc", "aa"}},  // no capital: nothing marked
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    // Set again for each row, because a split may replace it with the capital it found; the last
    // row expects "c" to survive.
    f.StartKey = "c";
    Result r = Split(c.code);
    EXPECT_EQ(r.code, c.marked);
    EXPECT_EQ(f.StartKey, c.startKey);
    EXPECT_EQ(r.runs, c.runs);
  }
}

TEST_F(KeyRunsTest, PendingFinalsComeBackAfterTwoEmptyCells) {
  struct Case {
    const char* pending;
    const char* code;
    const char* after;
    const char* lastRun;
  };
  // The code must end in at least two 0 cells. Of three pending letters the last two return,
  // followed by '^', which lets a single vowel form a run: in "ua^" the u drops out and "a^"
  // remains.
  const Case cases[] = {
      {"oua", "bb00", "bb00ua^", "a^"},
      {"oaa", "bb00", "bb00aa^", "aa^"},  // the same vowel twice joins the run
      {"e", "bb00", "bb00e^", "e^"},
      {"", "bb00", "bb00", "bb"},
      {"oua", "bb0", "bb0", "bb"},
      {"oua", "bb000", "bb000ua^", "a^"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.pending << " " << c.code);
    f.PendingFinals = c.pending;
    Result r = Split(c.code);
    EXPECT_EQ(r.code, c.after);
    // Calling back() on an empty vector is undefined, so the test has to stop here if no run came
    // out.
    ASSERT_FALSE(r.runs.empty());
    EXPECT_EQ(r.runs.back(), c.lastRun);
    EXPECT_EQ(f.PendingFinals, c.pending);
  }
}

}  // namespace
}  // namespace korvane
