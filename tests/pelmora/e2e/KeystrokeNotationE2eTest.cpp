// Keystroke strings in the pads' notation reach a real receiving window
// through XTest.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>

#include "pelmora/app/Desktop.h"
#include "pelmora/desktop/Keystrokes.h"
#include "platform/x11/XTestKeyOutput.h"
#include "tests/support/e2e/X11Session.h"

// Xlib's macros after every other header.
#include <X11/Xlib.h>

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
  KeystrokeSender sender(keys, [&](size_t) { ++waits; });
  EXPECT_TRUE(sender.Send("nix{BS}", true));
  EXPECT_TRUE(sender.Send("+h{{}~{}}中", false));
  EXPECT_TRUE(receiver.WaitForText("niH{}中")) << "received: " << receiver.Text();
  EXPECT_EQ(waits, 1);
}

// Sending with waiting returns once this program has handled the keys: the
// pads' edit pads read their text right after a send.
TEST(KeystrokeNotationE2e, SendingWithWaitingReturnsOnceTheKeysAreHandled) {
  int argc = 1;
  char name[] = "pelmora_e2e";
  char* argv[] = {name, nullptr};
  QApplication application(argc, argv);
  QLineEdit edit;
  edit.setWindowTitle("korvane-edit-pad");
  edit.show();
  edit.activateWindow();
  edit.setFocus();
  // The keys go where the server's input focus is: wait for it as well.
  e2e::X11Session x;
  ASSERT_TRUE(x.ok()) << "no X display";
  auto focused = [&] {
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(x.display(), &focus, &revert);
    return focus == static_cast<Window>(edit.winId()) && edit.isActiveWindow() && edit.hasFocus();
  };
  QElapsedTimer clock;
  clock.start();
  while (!focused() && clock.elapsed() < std::chrono::milliseconds(e2e::kPatience).count())
    QApplication::processEvents(QEventLoop::AllEvents, 20);
  ASSERT_TRUE(focused()) << "the edit pad has no focus";

  XTestKeyOutput keys;
  ASSERT_TRUE(keys.ok());
  KeystrokeSender sender(keys, WaitForKeyDelivery);
  struct Step {
    const char* keys;
    const char* text;
  } steps[] = {{"ni", "ni"}, {"hao", "nihao"}, {"{BS 2}+x", "nihX"}, {"中", "nihX中"}};
  for (const Step& step : steps) {
    ASSERT_TRUE(sender.Send(step.keys, true));
    EXPECT_EQ(edit.text().toStdString(), step.text) << step.keys;
  }
}

}  // namespace
}  // namespace korvane::pelmora
