// Text goes to the window it was sent for. A receiver that stops reading in
// the middle of a long text, while the user moves on to another window,
// holds up nothing: the text sent for the other window arrives at once, the
// rest of the first window's text is reported as not typed and never reaches
// the other window, and the first window, once it reads again, has exactly
// what was typed before.
#include <gtest/gtest.h>
// After gtest, whose None the X headers' macro would clash with.
#include <X11/Xlib.h>
#include <signal.h>

#include <mutex>
#include <string>
#include <vector>

#include "platform/Gbk.h"
#include "platform/x11/XTestKeyOutput.h"
#include "tests/support/e2e/TypingText.h"
#include "tests/support/e2e/X11Session.h"

namespace korvane {
namespace {

using namespace std::chrono_literals;

using e2e::CharCount;

void TypeUnicode(XTestKeyOutput& keys, const std::string& utf8) {
  for (char16_t u : Cp936ToUtf16(Utf8ToCp936(utf8))) {
    keys.Send({{0, u, kKeyEventUnicode}});
    keys.Send({{0, u, kKeyEventUnicode | kKeyEventKeyUp}});
  }
}

class DeliveryE2E : public ::testing::TestWithParam<e2e::ReceiverKind> {};

TEST_P(DeliveryE2E, AStoppedReceiverHoldsUpNothingAndItsRestIsReportedNeverTypedElsewhere) {
  e2e::X11Session x;
  ASSERT_TRUE(x.ok()) << "no X display";
  const std::vector<unsigned long> keymapBefore = x.Keymap();
  std::mutex mutex;
  std::vector<UndeliveredText> reports;
  {
    e2e::Receiver first(x, "korvane-stopped", GetParam());
    ASSERT_NE(first.window(), 0u) << "the first receiving program did not show its window";
    XTestKeyOutput keys;
    ASSERT_TRUE(keys.ok());
    keys.SetUndeliveredHandler([&](const UndeliveredText& lost) {
      std::lock_guard<std::mutex> lock(mutex);
      reports.push_back(lost);
    });
    // More distinct characters than the spare keycodes hold: the text waits
    // for the receiver to read the first batches.
    const size_t length = std::max<size_t>(1000, 2 * keys.SpareSlots() + 100);
    const std::string firstText = e2e::ChineseText(length, length, 11);
    TypeUnicode(keys, firstText);
    ASSERT_TRUE(e2e::WaitUntil([&] { return CharCount(first.Text()) >= 150; }, 90s))
        << "received " << CharCount(first.Text());
    ASSERT_EQ(kill(first.pid(), SIGSTOP), 0);

    // The user goes on in another window while the first one stays stopped.
    e2e::Receiver second(x, "korvane-next", e2e::ReceiverKind::Qt);
    ASSERT_NE(second.window(), 0u) << "the second receiving program did not show its window";
    const std::string secondText = e2e::ChineseText(300, 150, 12, 0x6000, 0x7000);
    TypeUnicode(keys, secondText);
    const bool arrived = second.WaitForText(secondText, 60s);
    EXPECT_TRUE(arrived) << "the second window received " << CharCount(second.Text())
                         << " of 300 while the first was stopped";
    ASSERT_EQ(kill(first.pid(), SIGCONT), 0);
    EXPECT_TRUE(keys.WaitTyped());

    std::string lost;
    {
      std::lock_guard<std::mutex> lock(mutex);
      ASSERT_EQ(reports.size(), 1u) << "one report, for the first window";
      EXPECT_EQ(reports[0].window, first.window());
      lost = reports[0].Utf8();
    }
    EXPECT_GT(CharCount(lost), 0u);
    // The first window reads what was typed into it before, and nothing else.
    EXPECT_TRUE(e2e::WaitUntil([&] { return first.Text() + lost == firstText; }, 60s))
        << "the first window has " << CharCount(first.Text()) << " characters, "
        << CharCount(lost) << " were reported, of " << length;
    EXPECT_EQ(second.Text(), secondText) << "the second window has exactly its own text";
  }
  x.Sync();
  EXPECT_EQ(x.Keymap(), keymapBefore);
  EXPECT_EQ(x.KeysDown(), std::vector<unsigned>{}) << "keys left down";
}

INSTANTIATE_TEST_SUITE_P(Receivers, DeliveryE2E,
                         ::testing::Values(e2e::ReceiverKind::Qt, e2e::ReceiverKind::Gtk),
                         [](const auto& info) { return e2e::ReceiverKindName(info.param); });

}  // namespace
}  // namespace korvane
