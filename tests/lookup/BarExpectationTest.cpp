// The candidate bar after every stroke of a thousand compositions, typed one
// clean stroke per syllable through the real libraries, against the stored
// expectation (data/candidate_bars.tsv, written by quality_report
// --bar-expectation). A change that alters the ranking on purpose writes the
// file anew in a commit of its own.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "platform/Gbk.h"
#include "quenda3/lookup/bindings/LinkedLibrarySet.h"
#include "tests/lookup/CleanStrokes.h"
#include "tests/stroke/StrokeTestSupport.h"

namespace korvane {
namespace {

class BarExpectation : public stroke_test::FrameTest {
 protected:
  BarExpectation() {
    f.Composing().UseChineseLibraries(&LinkedChineseLibraries());
    f.ShowPage(PageId::Pinyin1);  // as quality_report writes the file
  }
};

TEST_F(BarExpectation, EveryStrokeShowsTheStoredBar) {
  std::ifstream in(KORVANE_BAR_EXPECTATION);
  ASSERT_TRUE(in) << KORVANE_BAR_EXPECTATION;
  std::string line;
  int compositions = 0;
  int differing = 0;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    const size_t tab = line.find('\t');
    ASSERT_NE(tab, std::string::npos) << line;
    const std::string composition = line.substr(0, tab);
    ++compositions;
    std::string shown;
    char digest[17];
    std::snprintf(
        digest, sizeof digest, "%016llx",
        static_cast<unsigned long long>(lookup_test::ReplayDigest(f, composition, &shown)));
    if (line.substr(tab + 1) == digest) continue;
    // The first few differences in full: the bar after the last stroke.
    if (++differing <= 5)
      ADD_FAILURE() << composition << " shows after its last stroke:\n" << Cp936ToUtf8(shown);
  }
  EXPECT_EQ(differing, 0) << "of " << compositions << " compositions";
  EXPECT_EQ(compositions, 1000);
}

}  // namespace
}  // namespace korvane
