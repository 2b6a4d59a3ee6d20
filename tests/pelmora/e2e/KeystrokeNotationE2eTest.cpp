// Keystroke strings in the pads' notation reach a real receiving window
// through XTest.
#include <gtest/gtest.h>

#include "pelmora/desktop/Keystrokes.h"
#include "platform/x11/XTestKeyOutput.h"
#include "tests/support/e2e/X11Session.h"

namespace korvane::pelmora {
namespace {

TEST(KeystrokeNotationE2e, KeysEditingKeysShiftAndUnicodeArrive) {
  e2e::X11Session x;
  ASSERT_TRUE(x.ok()) << "no X display";
  XTestKeyOutput keys;
  ASSERT_TRUE(keys.ok());
  e2e::Receiver receiver(x);
  ASSERT_NE(receiver.window(), 0u) << "the receiving program did not show its window";
  int waits = 0;
  KeystrokeSender sender(keys, [&] { ++waits; });
  EXPECT_TRUE(sender.Send("nix{BS}", true));
  EXPECT_TRUE(sender.Send("+h{{}~{}}中", false));
  EXPECT_TRUE(receiver.WaitForText("niH{}中")) << "received: " << receiver.Text();
  EXPECT_EQ(waits, 1);
}

}  // namespace
}  // namespace korvane::pelmora
