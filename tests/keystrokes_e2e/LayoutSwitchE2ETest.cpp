// The user switches the keyboard layout (setxkbmap) while a long text is
// being typed: the keys of the layout move (y and z, the brackets), the
// spare keycodes lose what was mapped on them, and the rest of the text still
// arrives exactly.
#include <gtest/gtest.h>
// After gtest, whose None the X headers' macro would clash with.
#include <X11/Xlib.h>
#include <signal.h>

#include <mutex>
#include <string>
#include <vector>

#include "platform/x11/XTestKeyOutput.h"
#include "tests/support/e2e/LayoutTyping.h"
#include "tests/support/e2e/TypingText.h"
#include "tests/support/e2e/X11Session.h"

namespace korvane {
namespace {

using namespace std::chrono_literals;

using e2e::CharCount;

using e2e::MixedLayoutText;
using e2e::SetLayout;
using e2e::Utf8;

// Switches to de once 250 characters of the text arrived, then back to us
// once 600 did. The receiver holds still over each switch: the keys typed
// before it, and the key-map changes they were typed with, wait in its queue
// however fast the rest of the text would have come.
void SwitchWhileStopped(e2e::Receiver& receiver) {
  for (const auto& [layout, after] : {std::pair{"de", 250u}, std::pair{"us", 600u}}) {
    ASSERT_TRUE(e2e::WaitUntil([&] { return CharCount(receiver.Text()) >= after; }, 120s))
        << "received " << CharCount(receiver.Text()) << " before the switch to " << layout;
    ASSERT_EQ(kill(receiver.pid(), SIGSTOP), 0);
    EXPECT_LT(CharCount(receiver.Text()), 1000u) << "the text was read before the switch";
    const bool switched = SetLayout({layout});
    ASSERT_EQ(kill(receiver.pid(), SIGCONT), 0);
    ASSERT_TRUE(switched) << layout;
  }
}

// us → de → us while 1,000 characters are typed, several times in a row, into
// a receiver that fetches the key map when it translates the next key (GTK)
// and one that reads the whole map afresh as soon as it handles any change
// (Qt). The receiver is held still over each switch, so the switch comes
// while keys typed before it, and the key-map changes they were typed with,
// wait in its queue (on a loaded machine it lags behind the typing anyway).
TEST(LayoutSwitchE2E, TextTypedAcrossLayoutSwitchesArrivesExactly) {
  e2e::X11Session x;
  ASSERT_TRUE(x.ok()) << "no X display";
  ASSERT_TRUE(SetLayout({"us"}));
  const std::vector<unsigned long> keymapBefore = x.Keymap();
  struct Case {
    e2e::ReceiverKind receiver;
    uint32_t seed;
    int busyLoops;  // the machine loaded this much while the text is typed
  };
  const Case cases[] = {
      {e2e::ReceiverKind::Qt, 3, 0}, {e2e::ReceiverKind::Qt, 5, 8}, {e2e::ReceiverKind::Qt, 6, 8},
      {e2e::ReceiverKind::Qt, 8, 8}, {e2e::ReceiverKind::Qt, 9, 8}, {e2e::ReceiverKind::Gtk, 4, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(e2e::ReceiverKindName(c.receiver)) + ", seed " +
                 std::to_string(c.seed) + ", busy loops " + std::to_string(c.busyLoops));
    e2e::Receiver receiver(x, "korvane-layouts", c.receiver);
    e2e::BusyLoops load(c.busyLoops);
    ASSERT_NE(receiver.window(), 0u) << "the receiving program did not show its window";
    const std::u16string text = MixedLayoutText(1000, c.seed);
    {
      XTestKeyOutput keys;
      ASSERT_TRUE(keys.ok());
      e2e::TypeUnicode(keys, text);
      SwitchWhileStopped(receiver);
      if (HasFatalFailure()) return;
      const std::string want = Utf8(text);
      const bool exact = receiver.WaitForText(want, 120s);
      const std::string got = receiver.Text();
      size_t same = 0;
      while (same < got.size() && same < want.size() && got[same] == want[same]) ++same;
      while (same > 0 && (static_cast<unsigned char>(want[same]) & 0xC0) == 0x80) --same;
      EXPECT_TRUE(exact) << "received " << CharCount(got) << " of 1000; the first "
                         << CharCount(want.substr(0, same)) << " are right, then \""
                         << got.substr(same, 40) << "\" for \"" << want.substr(same, 40) << "\"";
    }
    x.Sync();
    EXPECT_EQ(x.Keymap(), keymapBefore);
    EXPECT_EQ(x.KeysDown(), std::vector<unsigned>{}) << "keys left down";
  }
}

// The layout switched back and forth again and again while 1,000 characters
// are typed into a receiver that reads the key map only when it next needs
// it (GTK), on a loaded machine: each switch may come between a key-map
// change and the receiver's first key after it, and the text still arrives
// exactly.
TEST(LayoutSwitchE2E, TextTypedWhileTheLayoutKeepsSwitchingArrivesExactlyInGtk) {
  e2e::X11Session x;
  ASSERT_TRUE(x.ok()) << "no X display";
  ASSERT_TRUE(SetLayout({"us"}));
  const std::vector<unsigned long> keymapBefore = x.Keymap();
  for (uint32_t seed : {21u, 22u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    e2e::Receiver receiver(x, "korvane-switching", e2e::ReceiverKind::Gtk);
    ASSERT_NE(receiver.window(), 0u) << "the receiving program did not show its window";
    e2e::BusyLoops load(8);
    const std::u16string text = MixedLayoutText(1000, seed);
    const std::string want = Utf8(text);
    int switches = 0;
    {
      XTestKeyOutput keys;
      ASSERT_TRUE(keys.ok());
      e2e::TypeUnicode(keys, text);
      ASSERT_TRUE(e2e::WaitUntil([&] { return CharCount(receiver.Text()) >= 50; }, 120s));
      while (!keys.WaitTyped(0ms) && switches < 400) {
        ASSERT_TRUE(SetLayout({switches % 2 == 0 ? "de" : "us"}));
        ++switches;
      }
      if (switches % 2 != 0) {
        ASSERT_TRUE(SetLayout({"us"}));
      }
      EXPECT_GE(switches, 4) << "the text was typed before the switches";
      const bool exact = receiver.WaitForText(want, 120s);
      const std::string got = receiver.Text();
      size_t same = 0;
      while (same < got.size() && same < want.size() && got[same] == want[same]) ++same;
      while (same > 0 && (static_cast<unsigned char>(want[same]) & 0xC0) == 0x80) --same;
      EXPECT_TRUE(exact) << "after " << switches << " switches received " << CharCount(got)
                         << " of 1000; the first " << CharCount(want.substr(0, same))
                         << " are right, then \"" << got.substr(same, 40) << "\" for \""
                         << want.substr(same, 40) << "\"";
    }
    x.Sync();
    EXPECT_EQ(x.Keymap(), keymapBefore);
    EXPECT_EQ(x.KeysDown(), std::vector<unsigned>{}) << "keys left down";
  }
}

// xterm (an Xlib program) translates each key it reads with the layout of
// when it reads it: a layout switched while it has keys unread loses those of
// the spare keycodes and changes others (y for z). The characters it had not
// read at the switch whose keys the switch altered are reported as may not
// have arrived as typed: every character that was not reported arrives as
// typed, in order.
TEST(LayoutSwitchE2E, XtermKeysUnreadAtASwitchAreReported) {
  e2e::X11Session x;
  ASSERT_TRUE(x.ok()) << "no X display";
  ASSERT_TRUE(SetLayout({"us"}));
  size_t reportedTotal = 0, differing = 0;
  for (uint32_t seed : {31u, 32u, 33u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    e2e::Receiver receiver(x, "korvane-xterm-layouts", e2e::ReceiverKind::Xterm);
    ASSERT_NE(receiver.window(), 0u) << "xterm did not show its window";
    // The end is marked by keys that no switch touches, typed with the us layout.
    const std::u16string text = MixedLayoutText(1000, seed);
    const std::u16string end = u"!!!";
    std::mutex mutex;
    std::vector<std::string> reports;
    {
      XTestKeyOutput keys;
      ASSERT_TRUE(keys.ok());
      keys.SetUndeliveredHandler([&](const UndeliveredText& lost) {
        std::lock_guard<std::mutex> lock(mutex);
        EXPECT_EQ(lost.window, receiver.window());
        EXPECT_EQ(lost.cause, UndeliveredText::Cause::LayoutChanged) << lost.Message();
        reports.push_back(lost.Utf8());
      });
      e2e::TypeUnicode(keys, text);
      SwitchWhileStopped(receiver);
      if (HasFatalFailure()) return;
      EXPECT_TRUE(keys.WaitTyped());
      e2e::TypeUnicode(keys, end);
      EXPECT_TRUE(keys.WaitTyped());
    }
    const std::string marker = Utf8(end);
    ASSERT_TRUE(e2e::WaitUntil(
        [&] {
          const std::string got = receiver.Text();
          return got.size() >= marker.size() &&
                 got.compare(got.size() - marker.size(), marker.size(), marker) == 0;
        },
        120s))
        << "the end never arrived: " << receiver.Text();
    const std::string want = Utf8(text) + marker;
    const std::string got = receiver.Text();
    // Every character not reported arrives as typed, in order.
    EXPECT_EQ(e2e::TypedOrReported(want, got, reports), "");
    size_t reported = 0;
    for (const std::string& r : reports) reported += CharCount(r);
    if (got != want) ++differing;
    reportedTotal += reported;
    std::printf("seed %u: %zu reports, %zu characters reported; xterm %s the text\n", seed,
                reports.size(), reported, got == want ? "has exactly" : "differs from");
  }
  std::printf(
      "%zu characters reported over three texts; %zu of the texts arrived otherwise than typed\n",
      reportedTotal, differing);
}

}  // namespace
}  // namespace korvane
