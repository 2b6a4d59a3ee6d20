#include <X11/keysym.h>
#include <gtest/gtest.h>

#include "platform/x11/CoreKeymap.h"

namespace korvane {
namespace {

// Which key a keysym is typed with: a key of its own (level 0) before one
// behind Shift, the lowest keycode first, none among the keycodes skipped,
// and none for a keysym no key holds (or for NoSymbol, which empty levels
// hold).
TEST(CoreKeymap, AKeysymIsFoundOnItsOwnKeyBeforeShiftAndNeverOnAKeycodeSkipped) {
  constexpr unsigned long kHan = 0x1004E2D, NoSymbol = 0;
  CoreKeymap keymap;
  // Keycodes 10 to 15, three levels each.
  keymap.Assign(10, 15, 3,
                {
                    XK_1, XK_exclam, NoSymbol,  // 10
                    XK_a, XK_A, NoSymbol,       // 11
                    XK_exclam, XK_1, NoSymbol,  // 12
                    NoSymbol, NoSymbol, kHan,   // 13: only on a third level
                    XK_a, XK_A, NoSymbol,       // 14: a second key for a
                    NoSymbol, kHan, NoSymbol,   // 15
                });
  struct Case {
    unsigned long keysym;
    std::vector<unsigned> skip;
    bool askShift;
    unsigned keycode;
    bool shift;
  } cases[] = {
      {XK_a, {}, true, 11, false},      {XK_a, {11}, true, 14, false},
      {XK_A, {}, true, 11, true},       {XK_A, {}, false, 0, false},
      {XK_exclam, {}, true, 12, false}, {XK_1, {}, true, 10, false},
      {XK_1, {10}, true, 12, true},     {XK_1, {10, 12}, true, 0, false},
      {kHan, {}, true, 15, true},       {kHan, {}, false, 0, false},
      {XK_b, {}, true, 0, false},       {NoSymbol, {}, true, 0, false},
  };
  for (const Case& c : cases) {
    bool shift = !c.shift;
    const unsigned found = keymap.Find(c.keysym, c.skip, c.askShift ? &shift : nullptr);
    EXPECT_EQ(found, c.keycode) << "keysym 0x" << std::hex << c.keysym;
    if (c.askShift && found != 0) {
      EXPECT_EQ(shift, c.shift) << "keysym 0x" << std::hex << c.keysym;
    }
  }
  EXPECT_EQ(keymap.Sym(13, 2), kHan);
  EXPECT_EQ(keymap.EmptyKeycodes(), std::vector<unsigned>{});
  keymap.Assign(10, 11, 2, {XK_a, XK_A, NoSymbol, NoSymbol});
  EXPECT_EQ(keymap.EmptyKeycodes(), std::vector<unsigned>{11});
  EXPECT_EQ(keymap.Find(XK_A, {}, nullptr), 0u);
  EXPECT_EQ(keymap.Find(kHan, {}, nullptr), 0u);
}

// With a second group (us,ru; us,de), a key event carries the group the
// user locked and the receiver translates it there: a level that gives
// another keysym in another group is never chosen, on its own or behind
// Shift, so that its keysym goes on a spare keycode instead; a level the
// same in every group still is (the digits of us,ru, whose Shift level
// differs).
TEST(CoreKeymap, ALevelThatDiffersBetweenGroupsIsNeverFound) {
  constexpr unsigned long NoSymbol = 0;
  CoreKeymap keymap;
  keymap.Assign(10, 13, 2,
                {
                    XK_a, XK_A,          // 10: ф Ф in the second group
                    XK_2, XK_at,         // 11: 2 " in the second group
                    XK_z, XK_Z,          // 12: the same in every group
                    XK_space, NoSymbol,  // 13: one group
                });
  keymap.SetGroupDependent(10, 3);
  keymap.SetGroupDependent(11, 2);
  struct Case {
    unsigned long keysym;
    bool askShift;
    unsigned keycode;
  } cases[] = {
      {XK_a, true, 0},  {XK_A, true, 0},   {XK_a, false, 0}, {XK_2, false, 11},
      {XK_at, true, 0}, {XK_z, false, 12}, {XK_Z, true, 12}, {XK_space, false, 13},
  };
  for (const Case& c : cases) {
    bool shift = false;
    EXPECT_EQ(keymap.Find(c.keysym, {}, c.askShift ? &shift : nullptr), c.keycode)
        << "keysym 0x" << std::hex << c.keysym;
  }
  // A key is the same key in every group only when both its levels are.
  EXPECT_FALSE(keymap.SameInEveryGroup(10));
  EXPECT_FALSE(keymap.SameInEveryGroup(11));
  EXPECT_TRUE(keymap.SameInEveryGroup(12));
  EXPECT_TRUE(keymap.SameInEveryGroup(13));
  EXPECT_FALSE(keymap.SameInEveryGroup(200));
  // A keymap taken afresh is the same in every group until told otherwise.
  keymap.Assign(10, 11, 2, {XK_a, XK_A, XK_2, XK_at});
  EXPECT_EQ(keymap.Find(XK_a, {}, nullptr), 10u);
  // Outside the keymap: nothing changes.
  keymap.SetGroupDependent(200, 3);
  bool shift = false;
  EXPECT_EQ(keymap.Find(XK_at, {}, &shift), 11u);
  EXPECT_TRUE(shift);
}

}  // namespace
}  // namespace korvane
