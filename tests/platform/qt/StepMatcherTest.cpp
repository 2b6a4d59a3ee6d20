// A drawing's steps matched in order with those shown before: like steps
// pair up, and where the drawings part the nearest way back into step is
// taken (steps added, steps gone, a step replaced).
#include "platform/qt/StepMatcher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace korvane {
namespace {

// Each step a letter; a step's hash is its letter, except that upper and
// lower case hash alike and differ when compared (two steps of one hash
// that draw otherwise).
struct Outcome {
  std::string matched;  // for each step now, the letter of the shown step it matched, or '-'
  std::string added, gone;
};

Outcome MatchOf(StepMatcher& matcher, const std::string& now, const std::string& shown) {
  const auto hashes = [](const std::string& steps) {
    std::vector<size_t> h;
    for (char c : steps) h.push_back(static_cast<size_t>(c | 0x20));
    return h;
  };
  const std::vector<size_t> nowHashes = hashes(now), shownHashes = hashes(shown);
  std::vector<size_t> matched;
  Outcome outcome;
  matcher.Recorded();
  matcher.Match(
      nowHashes, shownHashes, [&](size_t i, size_t j) { return now[i] == shown[j]; }, matched,
      [&](size_t i) { outcome.added += now[i]; }, [&](size_t j) { outcome.gone += shown[j]; });
  for (size_t i = 0; i < matched.size(); ++i) {
    outcome.matched += matched[i] == StepMatcher::kNone ? '-' : shown[matched[i]];
    if (matched[i] != StepMatcher::kNone) {
      EXPECT_EQ(now[i], shown[matched[i]]) << i;
    }
  }
  return outcome;
}

TEST(StepMatcher, PairsLikeStepsAndFindsTheWayBackIntoStep) {
  struct Case {
    const char* name;
    const char* shown;
    const char* now;
    Outcome expected;
  } cases[] = {
      {"the same", "abcdef", "abcdef", {"abcdef", "", ""}},
      {"a step replaced", "abcdef", "abXdef", {"ab-def", "X", "c"}},
      {"steps added (a longer bar)", "abcdef", "abcXYdef", {"abc--def", "XY", ""}},
      {"steps gone (a shorter one)", "abcXYdef", "abcdef", {"abcdef", "", "XY"}},
      {"a like hash that draws otherwise", "abcdef", "abCdef", {"ab-def", "C", "c"}},
      {"steps added at the end", "abc", "abcde", {"abc--", "de", ""}},
      {"steps gone at the end", "abcde", "abc", {"abc", "", "de"}},
      {"nothing shown", "", "abc", {"---", "abc", ""}},
      {"nothing now", "abc", "", {"", "", "abc"}},
      // Both ways back at once: the nearer is taken.
      {"gone nearer than added", "abXYc", "abcZWX", {"abc---", "ZWX", "XY"}},
      {"added nearer than gone", "abcZWX", "abXYc", {"ab--c", "XY", "ZWX"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StepMatcher matcher;
    const Outcome outcome = MatchOf(matcher, c.now, c.shown);
    EXPECT_EQ(outcome.matched, c.expected.matched);
    EXPECT_EQ(outcome.added, c.expected.added);
    EXPECT_EQ(outcome.gone, c.expected.gone);
  }
}

// Past kRealign steps apart the drawings are not brought back into step:
// each step replaces the one shown.
TEST(StepMatcher, LooksAtMostSoFarAheadForTheWayBack) {
  const std::string tail = "xyz";
  for (const size_t inserted : {StepMatcher::kRealign - 1, StepMatcher::kRealign + 1}) {
    SCOPED_TRACE(testing::Message() << inserted << " steps inserted");
    StepMatcher matcher;
    const Outcome outcome = MatchOf(matcher, std::string(inserted, 'Q') + tail, tail);
    const bool within = inserted <= StepMatcher::kRealign;
    EXPECT_EQ(outcome.matched.substr(inserted), within ? tail : "---");
    EXPECT_EQ(outcome.added.size(), inserted + (within ? 0 : tail.size()));
  }
}

// The drawing matched is shown next: a later drawing is matched with it,
// and its order, kept, still finds the way back.
TEST(StepMatcher, TheDrawingShownIsTheNextOnesMatch) {
  StepMatcher matcher;
  MatchOf(matcher, "abcXdef", "abcdef");
  matcher.Shown();
  const Outcome outcome = MatchOf(matcher, "abcdef", "abcXdef");
  EXPECT_EQ(outcome.matched, "abcdef");
  EXPECT_EQ(outcome.gone, "X");
  matcher.Shown();
  const Outcome again = MatchOf(matcher, "abYcdef", "abcdef");
  EXPECT_EQ(again.matched, "ab-cdef");
  EXPECT_EQ(again.added, "Y");
}

}  // namespace
}  // namespace korvane
