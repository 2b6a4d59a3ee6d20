/*
 * Drives the main frame's typing methods against a fake key output and checks what they sent, down
 * to how the key records are grouped into calls. A case builds its own rig, sets state such as the
 * Shift latch or Caps Lock first, calls the frame, and then compares the trace the fake made of
 * the recorded sends. The table pins the exact traces; the tests after it check which methods mark
 * their sends as finished text, when a caption is set, and how GBK text is converted.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/FakeKeyOutput.h"
#include "platform/FakeWindowHost.h"
#include "platform/Launcher.h"
#include "quenda3/frame/MainFrame.h"
#include "tests/support/TestFrame.h"

namespace korvane {
namespace {

using Rig = test::TestFrame<>;

struct OutputCase {
  const char* name;
  // Gets the key output as well as the frame, so that a case can set Caps Lock or the characters
  // without a key before it types.
  std::function<void(CMainFrame&, FakeKeyOutput&)> act;
  // A name alone is a key going down and a name with ^ is its release, so "A+A^" is one call with
  // two records and "C C^" is two calls. A u before four hex digits marks a Unicode unit, and vk a
  // key shown by its code.
  const char* trace;  // sends separated by ' ', records of one send by '+'
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// OutputCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const OutputCase& c, std::ostream* os) { *os << c.name; }

class OutputTable : public ::testing::TestWithParam<OutputCase> {};

TEST_P(OutputTable, SendsExactlyTheseRecordsInTheseCalls) {
  Rig rig;
  // Drops anything recorded while the rig was set up, so that the trace holds the sends of the act
  // alone.
  rig.keys.Clear();
  GetParam().act(rig.frame, rig.keys);
  EXPECT_EQ(rig.keys.Trace(), GetParam().trace);
}

// One character in two GBK bytes, neither of them ASCII. TypeText() joins them into the unit 4E2D,
// while the methods that work byte by byte must skip both.
const std::string kZhong = "\xD6\xD0";  // 中

// The function at the end turns a case's name into the suffix of its test name, so names must be
// unique and use only letters, digits and underscores. In the traces Shift goes down and up in
// calls of its own around the key's single call, and KeyChord() uses four separate calls.
INSTANTIATE_TEST_SUITE_P(
    Keystrokes, OutputTable,
    ::testing::Values(
        OutputCase{"TapPlain", [](CMainFrame& f, FakeKeyOutput&) { f.TapKey(0x41, 0); }, "A+A^"},
        OutputCase{"TapShifted", [](CMainFrame& f, FakeKeyOutput&) { f.TapKey(0x41, 1); },
                   "Shift A+A^ Shift^"},
        OutputCase{"ChordIsFourCalls",
                   [](CMainFrame& f, FakeKeyOutput&) { f.KeyChord(0x11, 0x43); },
                   "Ctrl C C^ Ctrl^"},
        OutputCase{"LettersShiftCapitalsSkipDigits",
                   [](CMainFrame& f, FakeKeyOutput&) { f.TypeLetters("aB1"); },
                   "A+A^ Shift B+B^ Shift^"},
        // A layout whose keys for these characters give others in its
        // second group: the US layout's key is tapped, with the byte's
        // Shift (the key output types what that key gives, Caps Lock too).
        OutputCase{"LettersWithoutADependableKeyAreTappedOnTheirUsKey",
                   [](CMainFrame& f, FakeKeyOutput& keys) {
                     // The c is not in this set, so one word mixes both kinds of letter, and the
                     // trace must not show a difference between them.
                     keys.noKey = u"aBzZ";
                     f.TypeLetters("aBc");
                   },
                   "A+A^ Shift B+B^ Shift^ C+C^"},
        OutputCase{"LatchedSymbolWithoutADependableKeyIsTappedWithShift",
                   [](CMainFrame& f, FakeKeyOutput& keys) {
                     // Both 2 and @, the character that Shift gives on that key of the US layout,
                     // are without a key here, yet the latch must still produce Shift and 2.
                     keys.noKey = u"2@h";
                     f.ShiftLatch = 1;
                     f.TypeWordWithShiftLatch(" 2h");
                   },
                   "Space+Space^ Shift 2+2^ Shift^ H+H^"},
        OutputCase{"UnshiftedLettersWithoutADependableKeyAreTappedWithoutShift",
                   [](CMainFrame& f, FakeKeyOutput& keys) {
                     keys.noKey = u"ZzHhs";
                     f.TypeLettersUnshifted("ZhS");
                   },
                   "Z+Z^ H+H^ S+S^"},
        OutputCase{"DigitsSkipComma", [](CMainFrame& f, FakeKeyOutput&) { f.TypeDigits("1,000"); },
                   "1+1^ 0+0^ 0+0^ 0+0^"},
        OutputCase{"LettersUnshifted",
                   [](CMainFrame& f, FakeKeyOutput&) { f.TypeLettersUnshifted("ZhS"); },
                   "Z+Z^ H+H^ S+S^"},
        OutputCase{"WordWithLatchOn",
                   [](CMainFrame& f, FakeKeyOutput&) {
                     // The latch shifts the second byte only. The word arrives with a blank in
                     // front, so that byte is its first letter: the blank goes out plain, H with
                     // Shift, and the rest plain.
                     f.ShiftLatch = 1;
                     f.TypeWordWithShiftLatch(" hello");
                   },
                   "Space+Space^ Shift H+H^ Shift^ E+E^ L+L^ L+L^ O+O^"},
        OutputCase{"WordWithLatchOff",
                   [](CMainFrame& f, FakeKeyOutput&) { f.TypeWordWithShiftLatch(" hello"); },
                   "Space+Space^ H+H^ E+E^ L+L^ L+L^ O+O^"},
        OutputCase{"WordWithLatchOnOneByte",
                   [](CMainFrame& f, FakeKeyOutput&) {
                     // With a single byte there is no second one to shift, so the letter goes out
                     // plain although the latch is on.
                     f.ShiftLatch = 1;
                     f.TypeWordWithShiftLatch("a");
                   },
                   "A+A^"},
        OutputCase{"WordWithLatchOnEmpty",
                   [](CMainFrame& f, FakeKeyOutput&) {
                     // An empty word must send nothing at all, not even a Shift press and release.
                     f.ShiftLatch = 1;
                     f.TypeWordWithShiftLatch("");
                   },
                   ""},
        OutputCase{"AsciiUnshiftedTypesShiftedCharactersAsTheirKey",
                   [](CMainFrame& f, FakeKeyOutput&) { f.TypeAsciiUnshifted("A!:"); },
                   "A+A^ 1+1^ vkBA+vkBA^"},
        OutputCase{"ByteTypersSkipDoubleByteText",
                   [](CMainFrame& f, FakeKeyOutput&) {
                     // The five calls share one trace, so a record from any of them would fail the
                     // case.
                     f.TypeLetters(kZhong);
                     f.TypeDigits(kZhong);
                     f.TypeAsciiUnshifted(kZhong);
                     f.TypeLettersUnshifted(kZhong);
                     f.TypeWordWithShiftLatch(kZhong);
                   },
                   ""},
        OutputCase{
            "ByteTypersSendNothingForAKeylessCharacter",
            [](CMainFrame& f, FakeKeyOutput&) { f.TypeAsciiUnshifted(std::string("\x01", 1)); },
            ""},
        OutputCase{"TextChineseThenLetter",
                   [](CMainFrame& f, FakeKeyOutput&) { f.TypeText(kZhong + "a"); },
                   "u4E2D u4E2D^ A+A^"},
        OutputCase{"TextCapsLockInvertsLetters",
                   [](CMainFrame& f, FakeKeyOutput& k) {
                     // Caps Lock reverses the need for Shift on letters only: a now takes Shift
                     // and A does not, while 1 stays plain and ! still needs Shift.
                     k.capsLock = true;
                     f.TypeText("aA1!");
                   },
                   "Shift A+A^ Shift^ A+A^ 1+1^ Shift 1+1^ Shift^"},
        OutputCase{"TextKeylessLatin1GoesAsUnicode",
                   [](CMainFrame& f, FakeKeyOutput&) { f.TypeText("\xA1\xC1"); },  // ×
                   "u00D7 u00D7^"},
        OutputCase{"TextEmpty", [](CMainFrame& f, FakeKeyOutput&) { f.TypeText(""); }, ""},
        OutputCase{"UnicodeCharEmpty",
                   [](CMainFrame& f, FakeKeyOutput&) { f.SendUnicodeChar(u""); }, ""},
        OutputCase{"UnicodeCharSendsOnlyTheFirstUnit",
                   [](CMainFrame& f, FakeKeyOutput&) { f.SendUnicodeChar(u"中文"); },
                   "u4E2D u4E2D^"},
        OutputCase{"EchoCodeTypesLettersOnly",
                   [](CMainFrame& f, FakeKeyOutput&) { f.EchoCodeRef("m-a"); }, "M+M^ A+A^"}),
    [](const auto& info) { return std::string(info.param.name); });

// Finished text (picked words, stock names, amounts, a composition that
// Enter spells out) is marked as such for the key output, which types it
// past the receiver's input method; letters meant as keys for that input
// method (PY3's pinyin, the radical page's letters), and plain keys, are not.
TEST(FinishedText, OnlyTheTextTypersMarkTheirSends) {
  struct Case {
    const char* name;
    std::function<void(CMainFrame&)> act;
    // True when all the sends of the act must be marked as finished text, false when none may be.
    bool text;
  };
  const Case cases[] = {
      {"TypeText", [](CMainFrame& f) { f.TypeText(" hello \xD6\xD0"); }, true},
      {"TypeAsciiUnshifted", [](CMainFrame& f) { f.TypeAsciiUnshifted(" hello"); }, true},
      {"TypeWordWithShiftLatch",
       [](CMainFrame& f) {
         f.ShiftLatch = 1;
         f.TypeWordWithShiftLatch(" hello");
       },
       true},
      {"TypeDigits", [](CMainFrame& f) { f.TypeDigits("10000"); }, true},
      {"TypeLetters", [](CMainFrame& f) { f.TypeLetters("zhongGuo"); }, true},
      {"TypeLettersUnshifted", [](CMainFrame& f) { f.TypeLettersUnshifted("zhong"); }, false},
      {"EchoCode", [](CMainFrame& f) { f.EchoCode("eho"); }, false},
      {"TapKey", [](CMainFrame& f) { f.TapKey(0x41, 1); }, false},
      {"KeyChord", [](CMainFrame& f) { f.KeyChord(0x11, 0x43); }, false},
  };
  for (const Case& c : cases) {
    // A new rig for each case keeps a latch set by one from reaching the next.
    Rig rig;
    rig.keys.Clear();
    c.act(rig.frame);
    // An act that sent nothing would satisfy the comparison below for either value of text, so it
    // has to stop here.
    ASSERT_FALSE(rig.keys.sends.empty()) << c.name;
    // The marked sends must equal the whole list or be empty, so a method that marks only part of
    // its output fails.
    EXPECT_EQ(rig.keys.textSends, c.text ? rig.keys.sends : std::vector<std::vector<KeyRecord>>{})
        << c.name;
    // The depth must be back at zero once the method returns; otherwise later plain keys would
    // still count as finished text.
    EXPECT_EQ(rig.keys.textDepth, 0) << c.name << ": the finished text was not closed";
  }
}

TEST(EchoCode, SetsTheCaptionOnlyForANonEmptyCode) {
  Rig rig;
  // Setting up the frame may record captions of its own, and they would spoil the two checks on
  // this list.
  rig.host.captions.clear();
  rig.frame.EchoCode("");
  EXPECT_TRUE(rig.host.captions.empty());
  // The sends were not cleared as the captions were, so this also relies on a rig that sends
  // nothing while it is set up.
  EXPECT_TRUE(rig.keys.sends.empty());
  rig.frame.EchoCode("ma");
  EXPECT_EQ(rig.keys.Trace(), "M+M^ A+A^");
  // The caption is set once with the whole code, not once for each letter.
  ASSERT_EQ(rig.host.captions.size(), 1u);
  EXPECT_EQ(rig.host.caption, "ma");
}

// The bytes CE C4 become 6587 and A3 AC become FF0C. Each unit goes down and up in two separate
// calls, unlike a key tap, which is one call.
TEST(TypeText, ConvertsFromGbkWhateverTheLocale) {
  Rig rig;
  rig.frame.TypeText("\xCE\xC4\xA3\xAC");  // 文，
  EXPECT_EQ(rig.keys.Trace(), "u6587 u6587^ uFF0C uFF0C^");
}

}  // namespace
}  // namespace korvane
