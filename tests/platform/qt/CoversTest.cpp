// What later steps cover: a part under a later fill, and the pixels of a
// rectangle that no cover sets, band by band.
#include "platform/qt/Covers.h"

#include <gtest/gtest.h>

#include <QRegion>
#include <vector>

namespace korvane {
namespace {

// One set of five steps serves all the cases. Each case names a step and a part, and the part
// counts as covered only if a single fill with a higher index contains the whole of it.
TEST(Covers, APartIsCoveredOnlyByAFillAfterItThatHoldsItWhole) {
  // Steps: 0 a fill, 1 a text, 2 a fill, 3 a text, 4 a fill.
  const std::vector<QRect> areas = {QRect(0, 0, 100, 100), QRect(10, 10, 20, 20),
                                    QRect(5, 5, 40, 40), QRect(60, 60, 20, 20),
                                    QRect(70, 0, 30, 100)};
  // Indices into `areas` of the steps that are fills, in ascending order; steps 1 and 3 are left
  // out. The part (60,60,20,20) of step 3 lies whole in fill 0, which comes too early, and only
  // half in fill 4, which starts at x = 70, so the answer is false.
  const std::vector<size_t> fills = {0, 2, 4};
  struct Case {
    const char* name;
    size_t step;
    QRect part;
    bool covered;
  } cases[] = {
      {"under the next fill", 1, QRect(10, 10, 20, 20), true},
      {"by a fill before it only", 3, QRect(60, 60, 20, 20), false},
      {"in part by the last fill", 3, QRect(60, 60, 20, 20), false},
      {"its part within the last fill", 3, QRect(70, 60, 10, 20), true},
      {"the fill itself is not its own cover", 2, QRect(5, 5, 40, 40), false},
      {"the fill held by none after it", 0, QRect(0, 0, 100, 100), false},
      {"the last step", 4, QRect(70, 0, 30, 100), false},
      {"an empty part", 1, QRect(), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CoveredByLaterFill(fills, areas, c.step, c.part), c.covered) << c.name;
  }
}

// QRegion subtraction serves as the independent answer. For the row of cells, the covers leave x
// from 30 to 39 over the full height, which is 10 * 50 = 500 pixels.
TEST(Covers, TheUncoveredPartsAreThePartLessItsCovers) {
  const QRect part(0, 0, 100, 50);
  struct Case {
    const char* name;
    std::vector<QRect> covers;
    size_t from;
  } cases[] = {
      {"no covers", {}, 0},
      {"one within", {QRect(10, 10, 20, 20)}, 0},
      {"a row of cells", {QRect(0, 0, 30, 50), QRect(40, 0, 30, 50), QRect(70, 0, 30, 50)}, 0},
      {"overlapping", {QRect(10, 5, 50, 30), QRect(40, 20, 50, 25)}, 0},
      {"reaching past the part", {QRect(-10, -10, 50, 200), QRect(90, 40, 100, 100)}, 0},
      {"the whole part", {QRect(-1, -1, 200, 200)}, 0},
      {"an empty cover", {QRect(), QRect(10, 10, 5, 5)}, 0},
      {"only those from the third", {QRect(0, 0, 100, 50), QRect(0, 0, 100, 50), QRect(5, 5, 5, 5)},
       2},
  };
  // One object serves all the cases, so anything left over from an earlier call would show up in a
  // later one.
  UncoveredParts uncovered;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QRegion expected(part);
    // Covers before `from` are not subtracted. In the last case the first two would hide the whole
    // part, yet 5000 - 25 = 4975 pixels stay uncovered.
    for (size_t k = c.from; k < c.covers.size(); ++k) expected -= c.covers[k];
    QRegion found;
    int pixels = 0;
    for (const QRect& r : uncovered.Of(part, c.covers, c.from)) {
      EXPECT_TRUE(part.contains(r)) << "within the part";
      // This must come before `r` is added to `found`, or each rectangle would meet itself.
      EXPECT_FALSE(found.intersects(r)) << "apart from the others";
      found |= r;
      pixels += r.width() * r.height();
    }
    EXPECT_EQ(found, expected);
    // Areas are compared rather than lists of rectangles, since the same pixels can be cut into
    // rectangles in different ways.
    int expectedPixels = 0;
    for (const QRect& r : expected) expectedPixels += r.width() * r.height();
    EXPECT_EQ(pixels, expectedPixels);
  }
}

}  // namespace
}  // namespace korvane
