// Which events came of our own requests made under a grab, by serial.
#include <gtest/gtest.h>

#include "platform/x11/OwnRequests.h"

namespace korvane {
namespace {

TEST(OwnRequests, AnEventIsOursOnlyInsideTheSpanAndForKeycodesTheChangeWrote) {
  OwnRequests own;
  own.Add(100, 103, 93, 110);  // a key-map change of keycodes 93..110
  own.Add(120, 121);           // a write of a property
  struct Case {
    const char* what;
    unsigned long serial;
    unsigned first, last;
    bool keymap, any;
  };
  const Case cases[] = {
      {"the change's own notice", 101, 93, 110, true, true},
      {"a notice of some of its keycodes", 102, 97, 97, true, true},
      {"before the change", 99, 93, 110, false, false},
      {"the request after it (the grab's release)", 103, 93, 110, false, false},
      {"a whole new key map in the change's span", 101, 8, 255, false, true},
      {"one keycode beyond it", 101, 93, 111, false, true},
      {"the property write", 120, 93, 93, false, true},
      {"after everything", 121, 93, 93, false, false},
      {"no keycode at all", 101, 94, 93, false, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(own.Made(c.serial, c.first, c.last), c.keymap) << c.what;
    EXPECT_EQ(own.Made(c.serial), c.any) << c.what;
  }
}

TEST(OwnRequests, ASpanIsForgottenOnceALaterRequestIsAnswered) {
  OwnRequests own;
  own.Add(10, 12, 50, 60);
  own.Add(20, 21);
  own.Add(30, 30);  // no request
  own.Forget(11);   // the change's request itself: its other notices may follow
  EXPECT_TRUE(own.Made(11, 50, 60));
  own.Forget(12);
  EXPECT_FALSE(own.Made(11, 50, 60));
  EXPECT_TRUE(own.Made(20));
  own.Forget(40);
  EXPECT_TRUE(own.empty());
}

}  // namespace
}  // namespace korvane
