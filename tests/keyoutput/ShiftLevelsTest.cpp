#include <gtest/gtest.h>

#include "platform/x11/ShiftLevels.h"

namespace korvane {
namespace {

constexpr unsigned kShift = 1u << 0, kLock = 1u << 1, kControl = 1u << 2, kMod1 = 1u << 3,
                   kMod3 = 1u << 5, kMod5 = 1u << 7;

// The levels left while the user holds Shift or the third-level key: a
// character is read on the level of the modifiers held, so only levels
// that include them type what they hold.
TEST(ShiftLevels, TheUsersModifiersLeaveOnlyTheLevelsThatIncludeThem) {
  struct Case {
    unsigned levels;
    bool shift, level3;
    unsigned typable;
  } cases[] = {
      {4, false, false, ~0u},  {4, true, false, 0b1010}, {4, false, true, 0b1100},
      {4, true, true, 0b1000}, {2, true, false, 0b10},   {2, false, false, ~0u},
      {1, true, false, 0b0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.levels << " levels, Shift " << c.shift << ", level3 " << c.level3);
    EXPECT_EQ(TypableLevels(c.levels, c.shift, c.level3), c.typable);
  }
}

// Each level is typed with exactly its modifiers: Shift pressed for levels 1
// and 3 unless some Shift is down, the text's own Shift keys let go for
// levels 0 and 2, the third-level key pressed for 2 and 3 unless the user
// holds it.
TEST(ShiftLevels, EachLevelIsTypedWithExactlyItsModifiers) {
  struct Case {
    unsigned level;
    bool textShift, userShift, userLevel3;
    LevelSteps steps;  // press Shift, release the text's Shift, press level 3
  } cases[] = {
      {0, false, false, false, {false, false, false}},
      {0, true, false, false, {false, true, false}},
      {1, false, false, false, {true, false, false}},
      {1, true, false, false, {false, false, false}},
      {1, false, true, false, {false, false, false}},
      {2, false, false, false, {false, false, true}},
      {2, true, false, false, {false, true, true}},
      {2, false, false, true, {false, false, false}},
      {3, false, false, false, {true, false, true}},
      {3, true, false, false, {false, false, true}},
      {3, false, true, true, {false, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "level " << c.level << ", text Shift " << c.textShift << ", user Shift "
                 << c.userShift << ", user level3 " << c.userLevel3);
    EXPECT_EQ(StepsForLevel(c.level, c.textShift, c.userShift, c.userLevel3), c.steps);
  }
}

// With Caps Lock on and rows of the alphabetic types, Lock turns the level
// as Shift does: a level without Shift is typed with it (the text's own
// Shift kept), one with Shift without it (the text's let go), and the
// user's Shift leaves the levels without Shift.
TEST(ShiftLevels, WithCapsLockOnShiftLeadsBackToTheLevel) {
  EXPECT_EQ(TypableLevels(4, true, false, true), 0b0101u);
  EXPECT_EQ(TypableLevels(4, true, true, true), 0b0100u);
  EXPECT_EQ(TypableLevels(2, true, false, true), 0b01u);
  EXPECT_EQ(TypableLevels(4, false, false, true), ~0u);
  struct Case {
    unsigned level;
    bool textShift, userShift, userLevel3;
    LevelSteps steps;  // press Shift, release the text's Shift, press level 3
  } cases[] = {
      {0, false, false, false, {true, false, false}},
      {0, true, false, false, {false, false, false}},
      {0, false, true, false, {false, false, false}},
      {1, false, false, false, {false, false, false}},
      {1, true, false, false, {false, true, false}},
      {2, false, false, false, {true, false, true}},
      {3, true, false, true, {false, true, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "level " << c.level << ", text Shift " << c.textShift << ", user Shift "
                 << c.userShift << ", user level3 " << c.userLevel3);
    EXPECT_EQ(StepsForLevel(c.level, c.textShift, c.userShift, c.userLevel3, true), c.steps);
  }
}

// The alphabetic types are found by their levels: Shift or Lock to level 1
// (and back to 0 with both), the same behind the third-level modifier, and
// Lock taken in (never preserved).
TEST(ShiftLevels, TheAlphabeticTypesAreFoundByTheirLevels) {
  const KeyTypeShape twoLevel{kShift, 2, {{kShift, 1}}, false};
  const KeyTypeShape alphabetic{kShift | kLock, 2, {{kShift, 1}, {kLock, 1}}, false};
  const KeyTypeShape alphabeticSaid{
      kShift | kLock, 2, {{kLock, 1}, {kShift | kLock, 0}, {kShift, 1}}, false};
  const KeyTypeShape lockPreserved{kShift | kLock, 2, {{kShift, 1}, {kLock, 1}}, true};
  const KeyTypeShape lockToLevel0{kShift | kLock, 2, {{kShift, 1}, {kLock, 0}}, false};
  const KeyTypeShape fourAlphabetic{kShift | kLock | kMod5,
                                    4,
                                    {{kShift, 1},
                                     {kLock, 1},
                                     {kMod5, 2},
                                     {kShift | kMod5, 3},
                                     {kLock | kMod5, 3},
                                     {kShift | kLock | kMod5, 2}},
                                    false};
  const KeyTypeShape semiAlphabetic{kShift | kLock | kMod5,
                                    4,
                                    {{kShift, 1},
                                     {kLock, 1},
                                     {kMod5, 2},
                                     {kShift | kMod5, 3},
                                     {kLock | kMod5, 2},
                                     {kShift | kLock | kMod5, 3}},
                                    true};
  EXPECT_EQ(
      AlphabeticTypeIndex({twoLevel, lockPreserved, lockToLevel0, alphabetic}, kShift, kLock, 0),
      3);
  EXPECT_EQ(AlphabeticTypeIndex({twoLevel, alphabeticSaid}, kShift, kLock, 0), 1);
  EXPECT_EQ(AlphabeticTypeIndex({twoLevel, lockPreserved, lockToLevel0}, kShift, kLock, 0), -1);
  EXPECT_EQ(AlphabeticTypeIndex({alphabetic, semiAlphabetic, fourAlphabetic}, kShift, kLock, kMod5),
            2);
  EXPECT_EQ(AlphabeticTypeIndex({alphabetic, semiAlphabetic}, kShift, kLock, kMod5), -1);
  EXPECT_EQ(AlphabeticTypeIndex({fourAlphabetic}, kShift, kLock, kMod3), -1);
}

// Only a type whose levels are exactly: alone, Shift, the third-level
// modifier, both (Lock, Control and the rest ignored) carries four
// characters typed that way.
TEST(ShiftLevels, TheFourLevelTypeIsFoundByItsLevelsNotItsName) {
  const KeyTypeShape oneLevel{0, 1, {}, false};
  const KeyTypeShape twoLevel{kShift, 2, {{kShift, 1}}, false};
  const KeyTypeShape threeLevel{
      kShift | kMod5, 3, {{kShift, 1}, {kMod5, 2}, {kShift | kMod5, 2}}, false};
  const KeyTypeShape alphabetic{
      kShift | kLock | kMod5, 4, {{kShift, 1}, {kLock, 1}, {kMod5, 2}, {kShift | kMod5, 3}}, false};
  const KeyTypeShape preserving{
      kShift | kMod5, 4, {{kShift, 1}, {kMod5, 2}, {kShift | kMod5, 3}}, true};
  const KeyTypeShape otherModifier{
      kShift | kMod3, 4, {{kShift, 1}, {kMod3, 2}, {kShift | kMod3, 3}}, false};
  const KeyTypeShape levelsSwapped{
      kShift | kMod5, 4, {{kShift, 2}, {kMod5, 1}, {kShift | kMod5, 3}}, false};
  const KeyTypeShape withControl{kShift | kMod5 | kControl | kMod1,
                                 4,
                                 {{kMod5, 1}, {kShift | kMod5, 2}, {kControl | kMod1, 3}},
                                 false};
  const KeyTypeShape fourLevel{
      kShift | kMod5, 4, {{kShift | kMod5, 3}, {kShift, 1}, {kMod5, 2}}, false};
  EXPECT_EQ(FourLevelTypeIndex({oneLevel, twoLevel, threeLevel, alphabetic, preserving,
                                otherModifier, levelsSwapped, withControl, fourLevel},
                               kShift, kMod5),
            8);
  EXPECT_EQ(FourLevelTypeIndex({oneLevel, twoLevel, threeLevel, alphabetic, preserving,
                                otherModifier, levelsSwapped, withControl},
                               kShift, kMod5),
            -1);
  EXPECT_EQ(FourLevelTypeIndex({fourLevel, otherModifier}, kShift, kMod3), 1);
}

}  // namespace
}  // namespace korvane
