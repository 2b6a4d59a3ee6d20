// Finished text typed into xterm under IBus with its pinyin engine current:
// xterm hands every key to IBus (XIM, through ibus-x11) and answers no ping.
// The key output and the D-Bus input-method switch are the ones quenda3
// uses; xterm and IBus are the real programs.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <string>
#include <vector>

#include "platform/KeyOutput.h"
#include "platform/dbus/DBusInputMethodSwitch.h"
#include "platform/x11/XTestKeyOutput.h"
#include "tests/support/e2e/InputMethodFramework.h"
#include "tests/support/e2e/X11Session.h"

// After gtest and Qt, which the X headers' macros (None, Status, Bool) would
// break.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace korvane {
namespace {

// IBus's X input method server (ibus-x11, which ibus-daemon starts) has
// named itself on the root window, and owns the selection it named: xterm
// started before would take keys without an input method.
bool XimServerUp(Display* display) {
  const Atom servers = XInternAtom(display, "XIM_SERVERS", True);
  if (servers == None) return false;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  bool up = false;
  if (XGetWindowProperty(display, DefaultRootWindow(display), servers, 0, 64, False, XA_ATOM,
                         &type, &format, &count, &after, &data) == Success &&
      data != nullptr) {
    const auto* names = reinterpret_cast<const Atom*>(data);
    for (unsigned long i = 0; i < count && format == 32; ++i) {
      char* name = XGetAtomName(display, names[i]);
      up = up || (name != nullptr && std::string(name) == "@server=ibus" &&
                  XGetSelectionOwner(display, names[i]) != None);
      if (name != nullptr) XFree(name);
    }
    XFree(data);
  }
  return up;
}

void TypeLatin(XTestKeyOutput& keys, const std::string& text) {
  for (char c : text) {
    keys.Send({{0, static_cast<uint16_t>(c), kKeyEventUnicode}});
    keys.Send({{0, static_cast<uint16_t>(c), kKeyEventUnicode | kKeyEventKeyUp}});
  }
}

// Words picked one after another, each typed past the pinyin engine and
// the engine given back after it: every word arrives whole (the engine
// would take the keys it still gets as pinyin and keep them), and the
// engine composes again at the end.
TEST(XtermIbusE2E, FinishedWordsArriveWholeAndThePinyinEngineComesBack) {
  e2e::X11Session x;
  ASSERT_TRUE(x.ok()) << "no X display";
  e2e::InputMethodFramework framework(e2e::FrameworkKind::Ibus);
  if (!framework.problem().empty()) GTEST_SKIP() << framework.problem();
  ASSERT_TRUE(framework.StartEnglish()) << framework.State();
  ASSERT_TRUE(e2e::WaitUntil([&] { return XimServerUp(x.display()); }))
      << "IBus's X input method server did not come up";
  e2e::Receiver receiver(x, "korvane-xterm-ibus", e2e::ReceiverKind::Xterm);
  ASSERT_NE(receiver.window(), 0u) << "xterm did not show its window";
  ASSERT_TRUE(framework.StartPinyin()) << framework.State();

  static int argc = 1;
  static char name[] = "xterm_ibus_e2e";
  static char* argv[] = {name, nullptr};
  if (QCoreApplication::instance() == nullptr) new QCoreApplication(argc, argv);
  DBusInputMethodSwitch inputMethods;
  XTestKeyOutput keys;
  ASSERT_TRUE(keys.ok());
  keys.SetInputMethodSwitch(&inputMethods);

  std::string expected;
  for (int round = 0; round < 5; ++round) {
    for (const std::string word : {" coffee", " address", " hello"}) {
      {
        FinishedText finished(keys);
        TypeLatin(keys, word);
      }
      expected += word;
      ASSERT_TRUE(receiver.WaitForText(expected))
          << "round " << round << ": received \"" << receiver.Text() << "\", "
          << framework.State();
      ASSERT_TRUE(e2e::WaitUntil([&] { return framework.Pinyin(); }))
          << "the pinyin engine is not back after \"" << word << "\": " << framework.State();
    }
  }
  ASSERT_TRUE(keys.WaitTyped());
  EXPECT_TRUE(framework.KeysArrive(x, receiver, expected))
      << "received \"" << receiver.Text() << "\", " << framework.State();
}

}  // namespace
}  // namespace korvane
