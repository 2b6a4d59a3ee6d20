// The plan of a batch: what is mapped on the spare keycodes, and the key
// events that type the queued run.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/x11/BatchPlan.h"

namespace korvane {
namespace {

constexpr unsigned long kShift = 0xFFE1, kReturn = 0xFF0D, kKpEnter = 0xFE20;
constexpr unsigned long kZhong = 0x1004E2D, kGuo = 0x1005F53, kHao = 0x100597D;

KeyEvent Press(unsigned long keysym) { return {keysym, true, false, 0}; }
KeyEvent Release(unsigned long keysym) { return {keysym, false, false, 0}; }

TEST(BatchPlan, ARunIsOneKindForOneWindow) {
  struct Case {
    const char* what;
    std::vector<KeyEvent> ahead;
    size_t run;
  };
  const Case cases[] = {
      {"nothing", {}, 0},
      {"one window's keys", {{'a', true, false, 5}, {'a', false, false, 5}}, 2},
      {"finished text after keys", {{'a', true, false, 5}, {'b', true, true, 5}}, 1},
      {"another window's", {{'a', true, true, 5}, {'a', false, true, 5}, {'b', true, true, 6}}, 2},
  };
  for (const Case& c : cases) EXPECT_EQ(BatchRun(c.ahead), c.run) << c.what;
}

// A virtual key whose key is not the same in every group becomes what its
// US key gives with the Shift held and Caps Lock; its release follows its
// press, also one typed in a batch before; keys the same in every group,
// characters and other keys stay as they are.
TEST(BatchPlan, AVirtualKeyWithoutAKeyOfItsOwnBecomesWhatItsUsKeyGives) {
  // The digits and Space are the same in every group; letters and [ are not.
  const auto sameKey = [](unsigned long keysym) {
    return (keysym >= '0' && keysym <= '9') || keysym == ' ';
  };
  auto vk = [](unsigned long keysym, bool down, uint16_t key, bool shift) {
    KeyEvent e{keysym, down};
    e.vk = key;
    e.textShift = shift;
    return e;
  };
  struct Case {
    const char* what;
    std::vector<KeyEvent> ahead;
    std::map<uint16_t, unsigned long> pressed;
    KeyModifiers held;
    std::vector<unsigned long> keysyms;
  };
  const Case cases[] = {
      {"a letter with the text's Shift",
       {vk(kShift, true, 0x10, true), vk('h', true, 'H', true), vk('h', false, 'H', true),
        vk(kShift, false, 0x10, false)},
       {},
       {},
       {kShift, 'H', 'H', kShift}},
      {"a letter alone, then with the user's Shift",
       {vk('h', true, 'H', false), vk('h', false, 'H', false)},
       {},
       {true, false},
       {'H', 'H'}},
      {"Caps Lock turns a letter, Shift turns it back; [ is not a letter",
       {vk('q', true, 'Q', false), vk('w', true, 'W', true), vk('[', true, 0xDB, false),
        vk('[', false, 0xDB, false)},
       {},
       {false, true},
       {'Q', 'w', '[', '['}},
      {"a symbol with Shift",
       {vk('[', true, 0xDB, true), vk('[', false, 0xDB, true)},
       {},
       {},
       {'{', '{'}},
      {"keys the same in every group, characters and Return stay",
       {vk('2', true, '2', true), vk(' ', true, ' ', true), Press('h'),
        vk(kReturn, true, 0x0D, true)},
       {},
       {true, true},
       {'2', ' ', 'h', kReturn}},
      {"a release after a press typed before, with the Shift let go since",
       {vk(kShift, false, 0x10, false), vk('a', false, 'A', false)},
       {{'A', 'A'}},
       {},
       {kShift, 'A'}},
  };
  for (const Case& c : cases) {
    std::vector<KeyEvent> ahead = c.ahead;
    ResolveVirtualKeys(ahead, sameKey, c.pressed, c.held);
    std::vector<unsigned long> keysyms;
    for (const KeyEvent& e : ahead) keysyms.push_back(e.keysym);
    EXPECT_EQ(keysyms, c.keysyms) << c.what;
  }
}

TEST(BatchPlan, TheKeysymsToMapAreTheDistinctKeylessPressesInOrderUpToTheLimit) {
  const auto hasKey = [](unsigned long keysym) { return keysym < 0x100; };
  struct Case {
    const char* what;
    std::vector<KeyEvent> ahead;
    size_t limit;
    std::vector<unsigned long> keysyms;
    std::vector<unsigned> levels;
  };
  const Case cases[] = {
      {"keys of their own need none", {Press('a'), Release('a')}, 8, {}, {}},
      {"each once, releases aside",
       {Press(kZhong), Release(kZhong), Press('x'), Press(kGuo), Press(kZhong), Release(kHao)},
       8,
       {kZhong, kGuo},
       {0b1111, 0b1111}},
      {"at most the limit",
       {Press(kZhong), Press(kGuo), Press(kHao)},
       2,
       {kZhong, kGuo},
       {0b1111, 0b1111}},
      {"keypad and function keys on the key alone",
       {Press(kKpEnter), Press(kReturn | 0x1000000)},
       8,
       {kKpEnter, kReturn | 0x1000000},
       {1, 0b1111}},
  };
  for (const Case& c : cases) {
    const KeysymsToMap plan = PlanKeysymsToMap(c.ahead, c.limit, hasKey, 0b1111);
    EXPECT_EQ(plan.keysyms, c.keysyms) << c.what;
    EXPECT_EQ(plan.levels, c.levels) << c.what;
  }
}

TEST(BatchPlan, ASmallChangeWaitsWhileTheHeadCanBeTypedAsMapped) {
  const auto mapped = [](unsigned long keysym) { return keysym != kHao; };
  struct Case {
    const char* what;
    std::vector<KeyEvent> ahead;
    size_t maps;
    bool waits;
  };
  const Case cases[] = {
      {"a quarter of the batch, the head mapped",
       {Press(kZhong), Release(kZhong), Press(kHao)},
       2,
       true},
      {"half of the batch", {Press(kZhong), Release(kZhong), Press(kHao)}, 4, false},
      {"the head needs it", {Press(kHao), Release(kHao)}, 1, false},
      {"a release first, then a press that needs it", {Release(kZhong), Press(kHao)}, 1, false},
      {"nothing to map", {Press(kZhong)}, 0, true},
      {"no press ahead", {Release(kZhong)}, 1, true},
  };
  for (const Case& c : cases) EXPECT_EQ(ChangeWaits(c.ahead, mapped, c.maps, 8), c.waits) << c.what;
}

// A keyboard of two keys of their own (a on 38, Shift on 50) and spare
// keycodes 200 and 201, 中 mapped on 200's second level.
struct Keyboard {
  bool mapped = true;  // 中 is on its spare keycode
  KeyPlace Find(unsigned long keysym) const {
    if (keysym == 'a') return {38, false, 0};
    if (keysym == kShift) return {50, false, 0};
    if (keysym == kZhong && mapped) return {200, true, 1};
    return {};
  }
};

// A key of its own pressed or released; a spare keycode's level.
KeyStep Own(unsigned keycode, bool down) { return {keycode, down, false, 0, {}}; }
KeyStep Spare(unsigned keycode, bool down, unsigned level, std::vector<unsigned> shifts = {}) {
  return {keycode, down, true, level, std::move(shifts)};
}

struct StepsCase {
  const char* what;
  std::vector<KeyEvent> ahead;
  std::map<unsigned long, unsigned> downBefore;
  bool poolEmpty;
  std::vector<KeyStep> steps;
  size_t done;
  bool blocked;
  std::vector<unsigned long> keyless;
  std::map<unsigned long, unsigned> downAfter;
};

TEST(BatchPlan, TheStepsPressAndReleaseWhereEachKeyIsAndStopAtAKeysymNotMappedYet) {
  const StepsCase cases[] = {
      {"a key of its own",
       {Press('a'), Release('a')},
       {},
       false,
       {Own(38, true), Own(38, false)},
       2,
       false,
       {},
       {}},
      {"a spare keycode on its level, the text's Shift stepping aside",
       {Press(kZhong), Release(kZhong)},
       {{kShift, 50}},
       false,
       {Spare(200, true, 1, {50}), Spare(200, false, 1)},
       2,
       false,
       {},
       {{kShift, 50}}},
      {"a key pressed again while down is released first",
       {Press('a')},
       {{'a', 38}},
       false,
       {Own(38, false), Own(38, true)},
       1,
       false,
       {},
       {{'a', 38}}},
      {"stops at a keysym that waits for a spare keycode",
       {Press('a'), Release('a'), Press(kGuo), Release(kGuo), Press('a')},
       {},
       false,
       {Own(38, true), Own(38, false)},
       2,
       true,
       {},
       {}},
      {"without spare keycodes a keysym with no key is left out",
       {Press(kGuo), Release(kGuo), Press('a')},
       {},
       true,
       {Own(38, true)},
       3,
       false,
       {kGuo},
       {{'a', 38}}},
      {"a spare keysym released but never pressed sends nothing",
       {Release(kZhong), Release('a')},
       {},
       false,
       {Own(38, false)},
       2,
       false,
       {},
       {}},
  };
  const Keyboard keyboard;
  for (const StepsCase& c : cases) {
    std::map<unsigned long, unsigned> down = c.downBefore, levels;
    const KeySteps plan = PlanKeySteps(
        c.ahead, [&](unsigned long keysym) { return keyboard.Find(keysym); },
        [](unsigned keycode) { return keycode >= 200; }, c.poolEmpty, {down, levels});
    EXPECT_EQ(plan.steps, c.steps) << c.what;
    EXPECT_EQ(plan.done, c.done) << c.what;
    EXPECT_EQ(plan.blocked, c.blocked) << c.what;
    EXPECT_EQ(plan.keyless, c.keyless) << c.what;
    EXPECT_EQ(down, c.downAfter) << c.what;
    EXPECT_TRUE(levels.empty()) << c.what << ": a level kept for a key released";
  }
}

// A spare key released after the key map moved it elsewhere is released
// where it was pressed, on the level it was pressed on.
TEST(BatchPlan, AHeldSpareKeyIsReleasedWhereItWasPressed) {
  Keyboard keyboard;
  std::map<unsigned long, unsigned> down, levels;
  KeySteps pressed = PlanKeySteps(
      {Press(kZhong)}, [&](unsigned long k) { return keyboard.Find(k); },
      [](unsigned keycode) { return keycode >= 200; }, false, {down, levels});
  ASSERT_EQ(pressed.steps.size(), 1u);
  keyboard.mapped = false;
  KeySteps released = PlanKeySteps(
      {Release(kZhong)}, [&](unsigned long k) { return keyboard.Find(k); },
      [](unsigned keycode) { return keycode >= 200; }, false, {down, levels});
  EXPECT_EQ(released.steps, (std::vector<KeyStep>{Spare(200, false, 1)}));
  EXPECT_TRUE(down.empty());
  EXPECT_TRUE(levels.empty());
}

// The batch may be cut only where no key is down: after a release that
// leaves nothing pressed, with the events typed up to there.
TEST(BatchPlan, ABatchBreaksOnlyWhereNoKeyIsDown) {
  const Keyboard keyboard;
  std::map<unsigned long, unsigned> down, levels;
  const KeySteps plan = PlanKeySteps(
      {Press(kShift), Press('a'), Release('a'), Release(kShift), Press(kZhong), Release(kZhong),
       Press(kHao)},
      [&](unsigned long k) { return keyboard.Find(k); },
      [](unsigned keycode) { return keycode >= 200; }, false, {down, levels});
  EXPECT_EQ(plan.breaks, (std::vector<KeyStepsBreak>{{4, 4}, {6, 6}}));
  EXPECT_TRUE(plan.blocked);
  // Each step names the event it types; a second press of a key still down
  // owns the release sent before it.
  EXPECT_EQ(plan.eventOf, (std::vector<size_t>{0, 1, 2, 3, 4, 5}));
  std::map<unsigned long, unsigned> held, heldLevels;
  const KeySteps again = PlanKeySteps(
      {Press('a'), Press('a'), Release('a')}, [&](unsigned long k) { return keyboard.Find(k); },
      [](unsigned keycode) { return keycode >= 200; }, false, {held, heldLevels});
  EXPECT_EQ(again.steps, (std::vector<KeyStep>{{38, true, false, 0, {}},
                                               {38, false, false, 0, {}},
                                               {38, true, false, 0, {}},
                                               {38, false, false, 0, {}}}));
  EXPECT_EQ(again.eventOf, (std::vector<size_t>{0, 1, 1, 2}));
}

// A key met the focus as the last change before its request left it: a
// change with serial n came after request n and before request n + 1.
TEST(BatchPlan, AKeyIsAwayWhenTheLastFocusChangeBeforeItLeftTheWindow) {
  struct Case {
    const char* what;
    std::vector<FocusChange> changes;
    std::vector<bool> away;
  };
  // Keys sent as requests 10, 12, 14 and 16; the step between is a release, never counted.
  const std::vector<unsigned long> serials{10, 0, 12, 0, 14, 0, 16};
  const Case cases[] = {
      {"no change", {}, {false, false, false, false, false, false, false}},
      {"left after request 12", {{12, true}}, {false, false, false, false, true, false, true}},
      {"left before the first key", {{9, true}}, {true, false, true, false, true, false, true}},
      {"left and came back",
       {{10, true}, {13, false}},
       {false, false, true, false, false, false, false}},
      {"changes given out of order",
       {{13, false}, {10, true}},
       {false, false, true, false, false, false, false}},
      {"left after the last key", {{16, true}}, {false, false, false, false, false, false, false}},
  };
  for (const Case& c : cases) EXPECT_EQ(StepsAway(serials, c.changes), c.away) << c.what;
}

}  // namespace
}  // namespace korvane
