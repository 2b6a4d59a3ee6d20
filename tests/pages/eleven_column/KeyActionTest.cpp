// The key actions of pages 拼2 and 英2 against the recording key output: the
// key rows on both faces with the latches, the modifier keys, the Ctrl
// strokes and gestures, the page menu, the special rules (Esc, Backspace,
// Enter, Print Screen), the uür tap, the bar row, Ctrl+Alt+Del and the
// hand-over of a letter stroke to the page's lookup.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/pages/eleven_column/ElevenColumnFixture.h"
#include "tests/support/ComposerAccess.h"

namespace korvane {
namespace {

// Checks which key strokes and state changes follow when cells of the board are pressed and
// released. The table of cases runs each entry on a new fixture with its face and latches preset.
// The other parameterised tests mostly chain several taps on one fixture, because latches, key
// history and composition carry over from one release to the next. Results are read from the
// recording key output, launcher and window host, and from the frame's members. The plain tests at
// the end cover behaviour that depends on the page, and the last of them fills in the press state
// by hand and calls the button-up handlers directly.
struct Cell {
  int column, row;
};

// One press and release with the state it starts from. The five ints are copied into the frame
// before the press, and trace is the whole expected output, so an empty string means that no key
// may be sent. Press and release differ where a key spans two cells (Space on columns 3 and 4 of
// row 4) or where the pair is a gesture (Ctrl to the C cell).
struct KeyCase {
  const char* name;
  int face, fn, shift, ctrl, alt;
  Cell press, release;
  const char* trace;
};

// The same on both pages.
const KeyCase kKeyCases[] = {
    {"digit", 0, 0, 0, 0, 0, {0, 0}, {0, 0}, "1+1^"},
    {"digit shifted", 0, 0, 1, 0, 0, {1, 0}, {1, 0}, "Shift 2+2^ Shift^"},
    {"digit as F-key", 0, 1, 1, 0, 0, {0, 0}, {0, 0}, "vk70+vk70^"},
    {"F10", 0, 1, 0, 0, 0, {9, 1}, {9, 1}, "vk79+vk79^"},
    {"digit 0", 0, 0, 0, 0, 0, {9, 1}, {9, 1}, "0+0^"},
    {"slash key", 0, 1, 1, 0, 0, {10, 1}, {10, 1}, "Shift vkBF+vkBF^ Shift^"},
    {"comma key", 0, 0, 0, 0, 0, {7, 4}, {7, 4}, "vkBC+vkBC^"},
    {"period key", 1, 0, 1, 0, 0, {8, 4}, {8, 4}, "Shift vkBE+vkBE^ Shift^"},
    {"space", 0, 0, 0, 0, 0, {3, 4}, {4, 4}, "Space+Space^"},
    {"digit with Ctrl latched", 0, 0, 1, 1, 0, {0, 0}, {0, 0}, "Ctrl 1 1^ Ctrl^"},
    {"digit with Alt latched", 0, 0, 0, 0, 1, {8, 0}, {8, 0}, "Alt 6 6^ Alt^"},
    {"released elsewhere", 0, 0, 0, 0, 0, {0, 0}, {1, 0}, ""},
    {"Esc", 1, 0, 0, 0, 0, {0, 0}, {0, 0}, "vk1B+vk1B^"},
    {"Caps", 1, 0, 0, 0, 0, {1, 0}, {1, 0}, "vk14+vk14^"},
    {"grave", 1, 0, 1, 0, 0, {2, 0}, {2, 0}, "Shift vkC0+vkC0^ Shift^"},
    {"backslash", 1, 0, 0, 0, 0, {3, 0}, {3, 0}, "vkDC+vkDC^"},
    {"minus", 1, 0, 0, 0, 0, {4, 0}, {4, 0}, "vkBD+vkBD^"},
    {"F11 sends nothing", 1, 1, 0, 0, 0, {4, 0}, {4, 0}, ""},
    {"equals", 1, 0, 0, 0, 0, {5, 0}, {5, 0}, "vkBB+vkBB^"},
    {"Home", 1, 0, 1, 0, 0, {6, 0}, {6, 0}, "vk24+vk24^"},
    {"up", 1, 0, 0, 0, 0, {7, 0}, {7, 0}, "vk26+vk26^"},
    {"down", 1, 0, 0, 0, 0, {8, 0}, {8, 0}, "vk28+vk28^"},
    {"Del", 1, 0, 0, 0, 0, {9, 0}, {9, 0}, "vk2E+vk2E^"},
    {"PgUp", 1, 0, 0, 0, 0, {10, 0}, {10, 0}, "vk21+vk21^"},
    {"Tab", 1, 0, 1, 0, 0, {0, 1}, {0, 1}, "Shift vk09+vk09^ Shift^"},
    {"semicolon", 1, 0, 0, 0, 0, {2, 1}, {2, 1}, "vkBA+vkBA^"},
    {"quote", 1, 0, 0, 0, 0, {3, 1}, {3, 1}, "vkDE+vkDE^"},
    {"open bracket", 1, 0, 0, 0, 0, {4, 1}, {4, 1}, "vkDB+vkDB^"},
    {"close bracket", 1, 0, 0, 0, 0, {5, 1}, {5, 1}, "vkDD+vkDD^"},
    {"End", 1, 0, 0, 0, 0, {6, 1}, {6, 1}, "vk23+vk23^"},
    {"left", 1, 0, 0, 0, 0, {7, 1}, {7, 1}, "vk25+vk25^"},
    {"right", 1, 0, 0, 0, 0, {8, 1}, {8, 1}, "vk27+vk27^"},
    {"PgDn", 1, 0, 0, 0, 0, {10, 1}, {10, 1}, "vk22+vk22^"},
    {"Del with Ctrl latched", 1, 0, 0, 1, 0, {9, 0}, {9, 0}, "Ctrl vk2E vk2E^ Ctrl^"},
    {"Backspace", 0, 0, 0, 0, 0, {10, 4}, {10, 4}, "vk08+vk08^"},
    {"Enter", 0, 0, 0, 0, 0, {5, 4}, {6, 4}, "vk0D+vk0D^"},
    {"Enter with Ctrl latched", 0, 0, 0, 1, 0, {6, 4}, {5, 4}, "Ctrl vk0D vk0D^ Ctrl^"},
    // Modifier keys.
    {"Ctrl", 0, 0, 0, 0, 0, {1, 4}, {1, 4}, "Ctrl+Ctrl^"},
    {"Shift only latches", 0, 0, 0, 0, 0, {0, 2}, {0, 2}, ""},
    {"Shift with Ctrl latched", 0, 0, 0, 1, 0, {0, 2}, {0, 2}, "Ctrl Shift Shift^ Ctrl^"},
    {"Alt", 1, 0, 0, 0, 0, {1, 1}, {1, 1}, "Alt+Alt^"},
    // Ctrl strokes and gestures.
    {"Ctrl+Shift", 0, 0, 0, 0, 0, {1, 4}, {0, 2}, "Ctrl Shift Shift^ Ctrl^"},
    {"Ctrl+A", 0, 0, 0, 0, 0, {1, 4}, {1, 2}, "Ctrl A A^ Ctrl^"},
    {"Ctrl+Z", 0, 0, 0, 0, 0, {1, 4}, {0, 3}, "Ctrl Z Z^ Ctrl^"},
    {"Ctrl+X", 0, 0, 0, 0, 0, {1, 4}, {1, 3}, "Ctrl X X^ Ctrl^"},
    {"Ctrl+C", 0, 0, 0, 0, 0, {1, 4}, {2, 3}, "Ctrl C C^ Ctrl^"},
    {"Ctrl+V", 1, 0, 0, 0, 0, {1, 4}, {3, 3}, "Ctrl V V^ Ctrl^"},
    {"Ctrl+Space", 0, 0, 0, 0, 0, {1, 4}, {4, 4}, "Ctrl Space Space^ Ctrl^"},
    {"Backspace to Del", 0, 0, 0, 0, 0, {10, 4}, {10, 3}, "vk2E+vk2E^"},
    {"Backspace to Esc", 0, 0, 0, 0, 0, {10, 4}, {9, 3}, "vk1B+vk1B^"},
    {"Shift to Caps", 0, 0, 0, 0, 0, {0, 2}, {0, 1}, "vk14+vk14^"},
};

// Each test starts with its own board on the page given by the parameter.
class KeyActionTest : public ::testing::TestWithParam<PageId> {
 protected:
  ElevenColumnFixture f{GetParam()};
  // Refers into f, so f has to stay declared above it: members are initialised in the order of
  // their declaration.
  CMainFrame& m = f.frame;
};

TEST_P(KeyActionTest, KeysSentByTheSendRule) {
  for (const KeyCase& c : kKeyCases) {
    // A new fixture for each case keeps latches, history and recorded keys of one case out of the
    // next.
    ElevenColumnFixture g(GetParam());
    g.frame.SymbolFace = c.face;
    // The previous face gets the same value, so no case begins as if the face had just been
    // switched.
    g.frame.SymbolFacePrev = c.face;
    g.frame.FnLatch = c.fn;
    g.frame.ShiftLatch = c.shift;
    g.frame.CtrlLatch = c.ctrl;
    g.frame.AltLatch = c.alt;
    g.Press(c.press.column, c.press.row);
    g.Release(c.release.column, c.release.row);
    // Compares the full output, including what must be absent. "digit with Ctrl latched" also has
    // Shift latched, yet expects only Ctrl around the 1, and "digit as F-key" expects vk70 without
    // Shift.
    EXPECT_EQ(g.Trace(), c.trace) << c.name;
  }
}

TEST_P(KeyActionTest, LatchesAfterTheRelease) {
  // Shift latches; the next printing key takes it and ends it.
  f.Tap(0, 2);
  EXPECT_EQ(m.ShiftLatch, 1);
  f.Tap(7, 0);
  EXPECT_EQ(f.Trace(), "Shift 5+5^ Shift^");
  EXPECT_EQ(m.ShiftLatch, 0);
  // Ctrl latches; a Ctrl stroke neither uses nor ends it, the next key does.
  f.keys.Clear();
  // With no other latch set, this tap both sends Ctrl by itself and leaves it latched.
  f.Tap(1, 4);
  EXPECT_EQ(m.CtrlLatch, 1);
  f.Press(1, 4);
  // Ctrl dragged to the C cell is a complete Ctrl+C with its own Ctrl, which is why the latch from
  // the tap before is still 1 afterwards.
  f.Release(2, 3);
  EXPECT_EQ(m.CtrlLatch, 1);
  f.Tap(8, 4);
  // Three groups in order: the Ctrl tap, the Ctrl+C stroke, and the period key, which takes the
  // latched Ctrl.
  EXPECT_EQ(f.Trace(), "Ctrl+Ctrl^ Ctrl C C^ Ctrl^ Ctrl vkBE vkBE^ Ctrl^");
  EXPECT_EQ(m.CtrlLatch, 0);
  // Fn ends after any key but its own; Caps Lock is read again.
  m.FnLatch = 1;
  // Set only in the key output; CapsState becomes 1 because handling the tap reads it from there.
  f.keys.capsLock = true;
  f.Tap(9, 4);
  EXPECT_EQ(m.FnLatch, 0);
  EXPECT_EQ(m.CapsState, 1);
  // The tapped cell is the Zoom key, so its own action has to happen besides the clearing of Fn.
  EXPECT_EQ(m.SizePreset, 1);
}

// While the real key is down, a tap on its board key must leave the latch at 0.
TEST_P(KeyActionTest, PhysicallyHeldShiftOrCtrlLatchesNothing) {
  f.keys.shiftDown = true;
  m.FnLatch = 1;
  f.Tap(0, 2);
  EXPECT_EQ(f.Trace(), "");
  EXPECT_EQ(m.ShiftLatch, 0);
  EXPECT_EQ(m.FnLatch, 1);  // the release ended before the other latches
  // The tap is not entered in the key history either.
  EXPECT_EQ(m.KeyHistory[1], 0);
  // Cleared so that the second half depends on the held Ctrl alone.
  f.keys.shiftDown = false;
  f.keys.controlDown = true;
  f.Tap(1, 4);
  EXPECT_EQ(m.CtrlLatch, 0);
}

// Cell (0,4) toggles between the two faces, 0 to 1 and back to 0, and sends no key for it.
TEST_P(KeyActionTest, FaceKeySwitchesTheFace) {
  f.Tap(0, 4);
  EXPECT_EQ(m.SymbolFace, 1);
  f.Tap(0, 4);
  EXPECT_EQ(m.SymbolFace, 0);
  EXPECT_EQ(f.Trace(), "");
}

TEST_P(KeyActionTest, CtrlAltDelStartsTheSystemMonitorOnce) {
  ::unsetenv("KORVANE_SYSTEM_MONITOR");
  // With the environment variable unset, the program comes from what is installed. Both names are
  // present, and lxtask is the one expected to be started.
  f.launcher.installed = {"lxtask", "xterm"};
  // Alt at (1,1) and Del at (9,0) are keys of the symbol face; on the letter face these cells hold
  // other keys.
  m.SymbolFace = 1;
  f.Tap(1, 4);  // Ctrl
  f.Tap(1, 1);  // Alt
  f.Tap(9, 0);  // Del, sent as Ctrl+Del
  // Ctrl is latched when Alt is tapped, yet Alt goes out alone, and the Del stroke carries Ctrl
  // but not Alt.
  EXPECT_EQ(f.Trace(), "Ctrl+Ctrl^ Alt+Alt^ Ctrl vk2E vk2E^ Ctrl^");
  ASSERT_EQ(f.launcher.calls.size(), 1u);
  EXPECT_EQ(f.launcher.calls[0].program, "lxtask");
  EXPECT_TRUE(f.launcher.calls[0].args.empty());
  EXPECT_EQ(m.CtrlLatch, 0);
  EXPECT_EQ(m.AltLatch, 0);
  // Alt first works the same.
  f.Tap(1, 1);
  f.Tap(1, 4);
  f.Tap(9, 0);
  EXPECT_EQ(f.launcher.calls.size(), 2u);
  EXPECT_EQ(m.CtrlLatch, 0);
  EXPECT_EQ(m.AltLatch, 0);
  // A letter stroke between them breaks the sequence.
  f.Tap(1, 4);
  f.Tap(1, 1);
  f.Tap(3, 2);
  f.Tap(9, 0);
  // Ctrl, Alt and Del were all tapped again, but the count stays at 2: the start depends on the
  // three taps following each other directly.
  EXPECT_EQ(f.launcher.calls.size(), 2u);
}

TEST_P(KeyActionTest, PageMenuSwitchesPages) {
  struct Case {
    int column;
    PageId page;
  } const cases[] = {{0, PageId::PinyinPY3},        {1, PageId::English2},
                     {2, PageId::English1},         {3, PageId::Pinyin2},
                     {4, PageId::StandardKeyboard}, {5, PageId::Pinyin1},
                     {6, PageId::Radical},          {7, PageId::Keypad}};
  for (const Case& c : cases) {
    ElevenColumnFixture g(GetParam());
    // Both flags start at 1 so that the resets expected below for Keypad and Pinyin1 can be seen.
    g.frame.KeypadNumFace = 1;
    g.frame.ReturnToPinyin1 = 1;
    // The menu is a stroke from Space to row 3, where the release column picks the page. The page
    // already shown is among the choices too.
    g.Press(3, 4);
    g.Release(c.column, 3);
    EXPECT_EQ(g.frame.ShownPage(), c.page) << c.column;
    EXPECT_EQ(g.frame.AnchorCell.column, 2) << c.column;
    // The last window move must match the frame's own position and size after the switch, given as
    // left, top, right and bottom.
    EXPECT_EQ(g.host.moves.back(),
              (Rect{g.frame.WindowX, g.frame.WindowY, g.frame.WindowX + g.frame.WindowWidth,
                    g.frame.WindowY + g.frame.WindowHeight}));
    EXPECT_EQ(g.Trace(), "");
    // A switch is entered in the key history as PageSwitchKeyCode, except from Pinyin2 to
    // PinyinPY3, where the entry stays 0.
    uint16_t expected =
        (GetParam() == PageId::Pinyin2 && c.page == PageId::PinyinPY3) ? 0 : PageSwitchKeyCode;
    EXPECT_EQ(g.frame.KeyHistory[1], expected) << c.column;
    if (c.page == PageId::English1) {
      EXPECT_EQ(g.frame.ReturnToEnglish1, 1);
    }
    if (c.page == PageId::Pinyin1) {
      EXPECT_EQ(g.frame.ReturnToPinyin1, 0);
    }
    if (c.page == PageId::Keypad) {
      EXPECT_EQ(g.frame.KeypadNumFace, 0);
    }
  }
  // Past the menu the anchor column is put back and the page stays.
  f.Press(3, 4);
  // Column 8 is the first one after the eight menu cells 0 to 7. The anchor returns to 3, the
  // column where Space was pressed.
  f.Release(8, 3);
  EXPECT_EQ(m.ShownPage(), GetParam());
  EXPECT_EQ(m.AnchorCell.column, 3);
}

// Backspace edits a waiting composition instead of sending a key, unless Ctrl is latched: then the
// key goes out and the composition is left as it was.
TEST_P(KeyActionTest, BackspaceTakesASyllableOffTheComposition) {
  Composed(m).Composition = "ni-hao";
  f.Tap(10, 4);
  EXPECT_EQ(f.Trace(), "");
  EXPECT_EQ(Carried(m).CompositionEdited, 1);
  EXPECT_NE(Composed(m).Composition, "ni-hao");
  Composed(m).Composition = "ni-hao";
  m.CtrlLatch = 1;
  f.Tap(10, 4);
  EXPECT_EQ(f.Trace(), "Ctrl vk08 vk08^ Ctrl^");
  EXPECT_EQ(Composed(m).Composition, "ni-hao");
}

TEST_P(KeyActionTest, EnterTypesTheCompositionWithoutSeparators) {
  Composed(m).Composition = "Ni-hao";
  m.CtrlLatch = 1;
  f.Tap(5, 4);
  // The letters are typed one by one. The capital N gets a Shift of its own, the hyphen is
  // dropped, and no Enter (vk0D) follows.
  EXPECT_EQ(f.Trace(), "Shift N+N^ Shift^ I+I^ H+H^ A+A^ O+O^");
  EXPECT_EQ(Composed(m).Composition, "");
  EXPECT_EQ(m.CtrlLatch, 1);  // not used by an Enter that types the composition
}

TEST_P(KeyActionTest, PrintScreenStepsTheWindowAside) {
  m.SymbolFace = 1;
  f.Tap(9, 1);
  EXPECT_EQ(f.Trace(), "vk2C+vk2C^");
  // The window is minimised first and then restored.
  EXPECT_EQ(f.host.minimizes, (std::vector<bool>{true, false}));
  f.keys.Clear();
  m.AltLatch = 1;
  f.Tap(9, 1);
  EXPECT_EQ(f.Trace(), "Alt vk2C vk2C^ Alt^");
  // The host's record was not cleared with the keys, so a count of 2 means that Print Screen with
  // Alt latched left the window where it was.
  EXPECT_EQ(f.host.minimizes.size(), 2u);
}

// The same kind of letter stroke is made on both faces. Only the letter face may fill the
// composition, and neither stroke sends a key.
TEST_P(KeyActionTest, LetterStrokeGoesToTheLookupUnlessTheSymbolFaceIsShown) {
  m.SymbolFace = 1;
  m.SymbolFacePrev = 1;
  f.Press(3, 2);
  f.Move(4, 2);
  f.Release(4, 2);
  EXPECT_EQ(Composed(m).Composition, "");
  m.SymbolFace = 0;
  m.SymbolFacePrev = 0;
  f.Press(3, 2);
  f.Move(4, 2);
  // Leads the stroke from the consonant row up into the finals, so the lookup gets a consonant
  // followed by a final.
  f.Move(4, 1);
  f.Release(4, 1);
  EXPECT_NE(Composed(m).Composition, "");
  EXPECT_EQ(f.Trace(), "");
}

INSTANTIATE_TEST_SUITE_P(Pages, KeyActionTest, ::testing::Values(PageId::Pinyin2, PageId::English2),
                         [](const ::testing::TestParamInfo<PageId>& info) {
                           // googletest needs test name suffixes that are unique and made of plain
                           // ASCII letters and digits, so PageName must return such a name for
                           // each page listed here.
                           return std::string(PageName(info.param));
                         });

// What differs between the pages.

TEST(ElevenColumnKeysTest, EscEmptiesTheCompositionAndOnPage6OnlyThat) {
  for (PageId page : {PageId::Pinyin2, PageId::English2}) {
    ElevenColumnFixture f(page);
    // Esc is at (0,0) on the symbol face only; on the letter face that cell is the digit 1.
    f.frame.SymbolFace = 1;
    Composed(f.frame).Composition = "ni";
    Composed(f.frame).PickedParts = {"x"};
    f.Tap(0, 0);
    EXPECT_EQ(Composed(f.frame).Composition, "") << page;
    // The one picked part set above survives Esc on Pinyin2 and is removed on English2.
    EXPECT_EQ(Composed(f.frame).PickedParts.size(), page == PageId::Pinyin2 ? 1u : 0u) << page;
  }
}

TEST(Pinyin2KeysTest, UeRFinalTappedTypesV) {
  ElevenColumnFixture f(PageId::Pinyin2);
  f.Tap(6, 0);
  EXPECT_EQ(f.Trace(), "V+V^");
  f.keys.Clear();
  f.frame.ShiftLatch = 1;
  f.Tap(6, 0);
  EXPECT_EQ(f.Trace(), "Shift V+V^ Shift^");
  EXPECT_EQ(Composed(f.frame).Composition, "");
  // The smallest move records a code: the stroke goes to the lookup instead.
  f.keys.Clear();
  f.Press(6, 0);
  f.Move(6, 0);
  f.Release(6, 0);
  EXPECT_EQ(f.Trace(), "");
}

TEST(ElevenColumnKeysTest, BarRowBelongsToTheBarAndKeepsTheShiftLatch) {
  for (PageId page : {PageId::Pinyin2, PageId::English2}) {
    ElevenColumnFixture f(page);
    CMainFrame& m = f.frame;
    // "@" released on its own cell while the page's bar is shown.
    m.PressedLabel = "@";
    // Label and hit cell are set by hand because the handlers are called without a press before
    // them.
    m.HitColumn = 1;
    m.HitRow = 0;
    m.ShiftLatch = 1;
    (page == PageId::Pinyin2 ? Composed(m).CandidateBarShown : Composed(m).WordBarShown) = 1;
    page == PageId::Pinyin2 ? m.PageAs<ElevenColumnPage>(PageId::Pinyin2).OnPinyin2ButtonUp(m)
                            : m.PageAs<ElevenColumnPage>(PageId::English2).OnEnglish2ButtonUp(m);
    EXPECT_EQ(f.Trace(), "") << page;
    EXPECT_EQ(m.ShiftLatch, 1) << page;
    // Off the bar's row the key fires and the latch ends.
    m.PressedLabel = "#";
    // The bar is still marked as shown, so the row is what decides here. The Shift in the trace is
    // the latch that the first release left in place.
    m.HitColumn = 0;
    m.HitRow = 1;
    page == PageId::Pinyin2 ? m.PageAs<ElevenColumnPage>(PageId::Pinyin2).OnPinyin2ButtonUp(m)
                            : m.PageAs<ElevenColumnPage>(PageId::English2).OnEnglish2ButtonUp(m);
    EXPECT_EQ(f.Trace(), "Shift 3+3^ Shift^") << page;
    EXPECT_EQ(m.ShiftLatch, 0) << page;
  }
}

}  // namespace
}  // namespace korvane
