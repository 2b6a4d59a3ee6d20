// The standard keyboard's sticky Shift through the real mouse handlers, on
// the recording key output: a tap on Shift sends nothing by itself, and the
// next key goes out inside Shift.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/pages/TenColumnFixture.h"

namespace korvane::pages_test {
namespace {

TEST(StandardKeyboardKeys, ShiftGoesOutOnlyAroundTheNextKey) {
  // Row 3: the left Shift (2¼ cells wide), then Z.
  const std::pair<double, int> shift{1.0, 3}, z{2.75, 3};
  struct Case {
    const char* name;
    std::vector<std::pair<double, int>> taps;  // cell column (fractional), row
    const char* sent;
  };
  const Case cases[] = {
      {"ShiftAlone", {shift}, ""},
      {"ShiftThenZ", {shift, z}, "Shift Z+Z^ Shift^"},
      {"ShiftTwiceThenZ", {shift, shift, z}, "Shift Z+Z^ Shift^"},
      {"ZAlone", {z}, "Z+Z^"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TenColumnFixture t(PageId::StandardKeyboard);
    for (auto [column, row] : c.taps) {
      const Point at{static_cast<int>(column * t.W()), row * t.H() + t.H() / 2};
      t.frame.OnLButtonDown(MK_LBUTTON, at);
      t.frame.OnLButtonUp(0, at);
    }
    EXPECT_EQ(t.trace(), c.sent);
  }
}

}  // namespace
}  // namespace korvane::pages_test
