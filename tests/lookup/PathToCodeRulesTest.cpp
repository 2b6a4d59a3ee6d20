// The path-to-code rewrite rules: the table and worked rewrites.
#include <gtest/gtest.h>

#include "quenda3/lookup/PathToCodeRules.h"
#include "tests/lookup/LookupTestSupport.h"

namespace korvane {
namespace {

using lookup_test::ExpectRewrites;

using PathRules = ::testing::Test;

// Checks the rewrite table by place and then the function that runs it over whole codes. Places
// matter because the rules work in turn on one string, so a rule can rewrite what an earlier one
// produced. Sixteen rules spread over the table are pinned by number, so a rule inserted or
// removed ahead of one of them shows up here.
TEST(PathRuleTable, HoldsTheRulesInTheirNumberedPlaces) {
  for (const PathRule& rule : PathToCodeRules) {
    EXPECT_FALSE(rule.from.empty());
    EXPECT_FALSE(rule.to.empty());
  }
  struct Numbered {
    int number;
    const char* from;
    const char* to;
  };
  const Numbered spots[] = {
      {1, "E-r", "-EV"},    {31, "I-aG", "iaG"},  {64, "i-u-N", "iuN"}, {71, "i-o-n-g", "ioG"},
      {86, "o-G", "oG"},    {91, "a-n-g", "aG"},  {113, "u-a", "uA"},   {144, "U-E-N", "uN"},
      {145, "c-H", "C"},    {155, "s-h", "S"},    {162, "Z-H", "Z"},    {163, "NAN", "N-AN"},
      {173, "NeR", "N-er"}, {199, "uAG", "u-AG"}, {212, "eEG", "e-EG"}, {215, "joG", "jioG"},
  };
  for (const Numbered& s : spots) {
    // Rule numbers count from 1 and the table from 0: rule 91 sits at index 90.
    EXPECT_EQ(PathToCodeRules[static_cast<size_t>(s.number - 1)].from, s.from)
        << "rule " << s.number;
    EXPECT_EQ(PathToCodeRules[static_cast<size_t>(s.number - 1)].to, s.to) << "rule " << s.number;
  }
}

// Codes are rewritten in place. "gu-a-n-g" becomes "gu-aG", then "guAG", then "gu-AG", so the
// boundary lost in the middle step comes back.
TEST_F(PathRules, JoinLetterPathsSplitBoundariesAndLeaveOtherCodes) {
  ExpectRewrites(
      {
          {"Za-n-g", "ZaG"},
          {"xi-o-n-g", "xioG"},
          {"bE-r", "b-EV"},
          {"NAN", "N-AN"},
          {"ba-NAN", "baN-AN"},
          {"gu-a-n-g", "gu-AG"},  // rules 91, 113, 199 in turn
          {"s-h-i", "S-i"},
          {"ZoG-guo", "ZoG-guo"},
          {"xoG", "xioG"},
          {"qo-G", "qioG"},  // rule 86 joins o-G, then rule 214 adds the i
          {"", ""},
      },
      [&](std::string& s) { lookup::ApplyPathToCodeRules(s); });
}

}  // namespace
}  // namespace korvane
