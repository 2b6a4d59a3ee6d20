// Typed output reaches a real receiving window through XTest.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <thread>

#include "platform/FakeWindowHost.h"
#include "platform/Gbk.h"
#include "platform/Launcher.h"
#include "platform/x11/XTestKeyOutput.h"
#include "quenda3/frame/MainFrame.h"
#include "tests/support/e2e/X11Session.h"

namespace korvane {
namespace {

// Drives typed text, chords and single keys through a real X server and checks what a separate
// receiving program reports. Input goes from the main frame, or straight from the key output, to
// the server and on to the receiver, whose text and key presses are then polled, because delivery
// is asynchronous. A failed check in SetUp keeps the test body from running, so the bodies use the
// receiver unchecked. Lock keys and the key map belong to the server, so tests that change them
// also wait for the earlier state to return.
class KeystrokesE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(x.ok()) << "no X display";
    ASSERT_TRUE(keys.ok());
    receiver = std::make_unique<e2e::Receiver>(x);
    ASSERT_NE(receiver->window(), 0u) << "the receiving program did not show its window";
  }

  e2e::X11Session x;
  XTestKeyOutput keys;
  FakeWindowHost host;
  FakeLauncher launcher;
  // Built from references to the three members above it, so it must stay declared after them.
  CMainFrame frame{keys, host, launcher};
  std::unique_ptr<e2e::Receiver> receiver;
};

TEST_F(KeystrokesE2E, TypeTextArrivesExactly) {
  const std::string text = "Hello, World! 123 中文输入×";
  // The frame is handed code page 936 bytes, while the receiver's text is compared as UTF-8.
  frame.TypeText(Utf8ToCp936(text));
  EXPECT_TRUE(receiver->WaitForText(text)) << "received: " << receiver->Text();
}

TEST_F(KeystrokesE2E, ThirtyDifferentChineseCharactersArriveInOrder) {
  // More characters than there are spare keycodes on many keymaps, so the
  // least recently used ones are mapped again while typing.
  const std::string text =
      "的一是不了在人有我他这个们中来上大为和国地到以说时要就出会可也你对生能而子";
  frame.TypeText(Utf8ToCp936(text));
  EXPECT_TRUE(receiver->WaitForText(text, std::chrono::seconds(30)))
      << "received: " << receiver->Text();
}

TEST_F(KeystrokesE2E, CtrlChordReachesTheReceiverAsAChord) {
  frame.TypeText("abc");
  ASSERT_TRUE(receiver->WaitForText("abc"));
  frame.KeyChord(kVkControl, 'A');  // select all
  frame.TypeText("x");              // replaces the selection
  EXPECT_TRUE(receiver->WaitForText("x")) << "received: " << receiver->Text();
  bool sawChord = false;
  for (const auto& p : receiver->Presses()) {
    // Searching backwards from position 0 can match only at the start, so this is a prefix test on
    // key and modifiers, both in hex.
    if (p.rfind("41 4000000", 0) == 0) sawChord = true;  // Qt::Key_A with Qt::ControlModifier
  }
  EXPECT_TRUE(sawChord);
}

TEST_F(KeystrokesE2E, CapsLockInvertsShiftForLettersOnly) {
  x.TapKeysym(XK_Caps_Lock);
  x.Sync();
  ASSERT_TRUE(e2e::WaitUntil([&] { return keys.CapsLockOn(); }));
  frame.TypeText("aB1!");
  // The result is kept until Caps Lock has been tapped off again, and reported after that.
  bool arrived = receiver->WaitForText("aB1!");
  x.TapKeysym(XK_Caps_Lock);
  x.Sync();
  EXPECT_TRUE(arrived) << "received: " << receiver->Text();
  EXPECT_TRUE(e2e::WaitUntil([&] { return !keys.CapsLockOn(); }));
}

TEST_F(KeystrokesE2E, ShiftKeyDownFollowsTheHeldShiftKey) {
  EXPECT_FALSE(keys.ShiftKeyDown());
  keys.Send({{kVkShift, 0, 0}});
  EXPECT_TRUE(e2e::WaitUntil([&] { return keys.ShiftKeyDown(); }));
  keys.Send({{kVkShift, 0, kKeyEventKeyUp}});
  EXPECT_TRUE(e2e::WaitUntil([&] { return !keys.ShiftKeyDown(); }));
}

TEST_F(KeystrokesE2E, KeypadDigitsArriveWhateverTheNumLockState) {
  ASSERT_FALSE(x.LockOn(XK_Num_Lock));
  std::string expected;
  for (bool numLock : {false, true}) {
    SCOPED_TRACE(numLock ? "Num Lock on" : "Num Lock off");
    // A tap toggles the lock, so it is sent only when the state differs: not in the first pass,
    // once in the second.
    if (x.LockOn(XK_Num_Lock) != numLock) x.TapKeysym(XK_Num_Lock);
    x.Sync();
    ASSERT_TRUE(e2e::WaitUntil([&] { return x.LockOn(XK_Num_Lock) == numLock; }));
    for (uint16_t vk = 0x60; vk <= 0x69; ++vk) frame.TapKey(vk, 0);  // the keypad's 0 … 9
    // The receiver keeps the first pass's digits, so the second pass expects twenty.
    expected += "0123456789";
    EXPECT_TRUE(receiver->WaitForText(expected)) << "received: " << receiver->Text();
  }
  x.TapKeysym(XK_Num_Lock);
  x.Sync();
  EXPECT_TRUE(e2e::WaitUntil([&] { return !x.LockOn(XK_Num_Lock); }));
}

TEST_F(KeystrokesE2E, FunctionKeysTheKeymapLacksArriveAndTheKeymapIsRestored) {
  const std::vector<unsigned long> before = x.Keymap();
  // F13 … F24 have no key on this keymap.
  for (unsigned long f = XK_F13; f <= XK_F24; ++f)
    ASSERT_EQ(std::count(before.begin(), before.end(), f), 0);
  for (uint16_t vk = 0x7C; vk <= 0x87; ++vk) frame.TapKey(vk, 0);
  // Qt numbers F13 … F24 from 0x100003C on.
  std::vector<std::string> expected;
  for (int k = 0; k < 12; ++k) {
    char key[16];
    // Matches the hex form of the receiver's records, lower case without 0x: k = 0 gives
    // "100003c", k = 4 gives "1000040".
    std::snprintf(key, sizeof key, "%x", 0x100003C + k);
    expected.push_back(key);
  }
  // Hides the fixture's key output of the same name for the rest of this test.
  std::vector<std::string> keys;
  e2e::WaitUntil([&] {
    // Each poll rebuilds the list from all presses so far; without clearing, earlier ones would
    // count twice.
    keys.clear();
    // The receiver's own focus check typed a blank and Backspace before.
    for (const auto& p : receiver->Presses()) {
      unsigned long key = std::stoul(p.substr(0, p.find(' ')), nullptr, 16);
      if (key != 0x20 && key != 0x1000003) keys.push_back(p.substr(0, p.find(' ')));
    }
    // Surplus presses end the wait too, and the comparison below then fails on them.
    return keys.size() >= expected.size();
  });
  EXPECT_EQ(keys, expected);
  EXPECT_TRUE(e2e::WaitUntil([&] { return x.Keymap() == before; }))
      << "the spare keycodes were not emptied again";
}

TEST_F(KeystrokesE2E, ControlKeyDownFollowsTheHeldCtrlKey) {
  EXPECT_FALSE(keys.ControlKeyDown());
  keys.Send({{kVkControl, 0, 0}});
  EXPECT_TRUE(e2e::WaitUntil([&] { return keys.ControlKeyDown(); }));
  EXPECT_FALSE(keys.ShiftKeyDown());
  keys.Send({{kVkControl, 0, kKeyEventKeyUp}});
  EXPECT_TRUE(e2e::WaitUntil([&] { return !keys.ControlKeyDown(); }));
}

}  // namespace
}  // namespace korvane
