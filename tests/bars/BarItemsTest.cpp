// What the bars share, without a frame.
#include <gtest/gtest.h>

#include "quenda3/bars/BarItems.h"

namespace korvane {
namespace {

// Fine column 7 gives byte 7 / 2 = 3 at two fine columns per byte; a finesPerByte of 0 selects the
// scale of two bytes per fine column, hence 7 * 2 = 14. Off the row the result is -1.
TEST(BarItems, PressByteOfEachBarsScale) {
  struct Case {
    const char* name;
    bool onBarRow;
    int fineColumn;
    int finesPerByte;
    int byte;
  };
  const Case cases[] = {
      {"two fine columns per byte", true, 7, 2, 3},
      {"first byte", true, 0, 2, 0},
      {"a fine column spans two bytes", true, 7, 0, 14},
      {"press on another row", false, 7, 2, -1},
      {"another row of the stock bar", false, 7, 0, -1},
      {"missing press lies past every line", true, -1, 2, 0x7FFFFFFF},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(bars::PressByte(c.onBarRow, c.fineColumn, c.finesPerByte), c.byte) << c.name;
  }
}

}  // namespace
}  // namespace korvane
