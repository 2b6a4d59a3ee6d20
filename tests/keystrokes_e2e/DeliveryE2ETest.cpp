// Text goes to the window it was sent for. A receiver that stops reading in
// the middle of a long text, while the user moves on to another window,
// holds up nothing: the text sent for the other window arrives at once, the
// rest of the first window's text is reported as not typed and never reaches
// the other window, and the first window, once it reads again, has exactly
// what was typed before.
#include <gtest/gtest.h>
// After gtest, whose None the X headers' macro would clash with.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <signal.h>

#include <filesystem>
#include <mutex>
#include <random>
#include <thread>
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

// The texts reported as not typed, as the handler gets them.
class Reports {
 public:
  explicit Reports(XTestKeyOutput& keys) {
    keys.SetUndeliveredHandler([this](const UndeliveredText& lost) {
      std::lock_guard<std::mutex> lock(mutex_);
      got_.push_back(lost);
    });
  }
  size_t Count() {
    std::lock_guard<std::mutex> lock(mutex_);
    return got_.size();
  }
  // What was reported for window, in order.
  std::string For(unsigned long window) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::string text;
    for (const UndeliveredText& lost : got_) {
      if (lost.window == window) text += lost.Utf8();
    }
    return text;
  }
  // What of it was reported as typed while the focus was away.
  std::string AwayFrom(unsigned long window) {
    return Because(window, UndeliveredText::Cause::Elsewhere);
  }
  // What of it was reported for cause.
  std::string Because(unsigned long window, UndeliveredText::Cause cause) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::string text;
    for (const UndeliveredText& lost : got_) {
      if (lost.window == window && lost.cause == cause) text += lost.Utf8();
    }
    return text;
  }

 private:
  std::mutex mutex_;
  std::vector<UndeliveredText> got_;
};

// A long text with more distinct characters than the spare keycodes hold
// (it waits for the receiver between batches), typed for first.
std::string LongText(XTestKeyOutput& keys, uint32_t seed) {
  const size_t length = std::max<size_t>(1000, 2 * keys.SpareSlots() + 100);
  return e2e::ChineseText(length, length, seed);
}

// Types text through keys and waits until 150 of its characters reached first.
::testing::AssertionResult Begun(XTestKeyOutput& keys, e2e::Receiver& first,
                                 const std::string& text) {
  TypeUnicode(keys, text);
  if (e2e::WaitUntil([&] { return CharCount(first.Text()) >= 150; }, 90s))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "received " << CharCount(first.Text());
}

// What the display does to the window being typed into while its text is
// typed, after the window manager was killed.
enum class AfterDeath {
  PointerOverOther,  // the pointer rests over another window
  OtherFocused,      // another client gives another window the input focus
};

class WindowManagerDeathE2E : public ::testing::TestWithParam<AfterDeath> {};

// The window manager's active window stays on the root when it dies, while
// the input focus goes elsewhere: the text waits for its window and is then
// reported; no key reaches another window without being reported.
TEST_P(WindowManagerDeathE2E, TheRestIsReportedNothingGoesElsewhereSilently) {
  e2e::X11Session x;
  ASSERT_TRUE(x.ok()) << "no X display";
  const pid_t manager = e2e::WindowManagerProcess();
  ASSERT_GT(manager, 0) << "no openbox runs on this display";
  // Another window manager takes over afterwards, whatever the outcome.
  struct ManagerBack {
    e2e::X11Session& x;
    ~ManagerBack() { EXPECT_TRUE(e2e::StartWindowManager(x)) << "openbox did not start again"; }
  } back{x};
  e2e::Receiver other(x, "korvane-other", e2e::ReceiverKind::Qt);
  ASSERT_NE(other.window(), 0u);
  // Apart from the first (both open at the same place).
  XMoveWindow(x.display(), other.window(), 300, 300);
  ASSERT_TRUE(e2e::WaitUntil([&] { return x.GeometryOf(other.window()).y < 500; }))
      << "the other window stays at y " << x.GeometryOf(other.window()).y;
  e2e::Receiver first(x, "korvane-first", e2e::ReceiverKind::Qt);
  ASSERT_NE(first.window(), 0u);
  const e2e::Geometry over = x.GeometryOf(other.window());
  x.MovePointer(over.x + over.width / 2, over.y + over.height / 2);
  {
    XTestKeyOutput keys;
    ASSERT_TRUE(keys.ok());
    Reports reports(keys);
    const std::string text = LongText(keys, 21);
    ASSERT_TRUE(Begun(keys, first, text));
    ASSERT_EQ(kill(manager, SIGKILL), 0);
    if (GetParam() == AfterDeath::OtherFocused) {
      // Once the window manager is gone, as a program's own request would.
      ASSERT_TRUE(e2e::WaitUntil([&] { return e2e::WindowManagerProcess() == 0; }));
      XSetInputFocus(x.display(), other.window(), RevertToParent, CurrentTime);
      x.Sync();
    }
    EXPECT_TRUE(keys.WaitTyped());
    const std::string lost = reports.For(first.window());
    EXPECT_TRUE(e2e::WaitUntil([&] { return first.Text() + lost == text; }, 30s))
        << "the first window has " << CharCount(first.Text()) << " characters, "
        << CharCount(lost) << " were reported, of " << CharCount(text);
    // The X server closes the dead window manager whenever it waits for
    // the typist's next request, under the typist's grab too: keys already
    // on their way may meet the focus moved. They may reach the other window
    // only as the typist reports them.
    // (As many characters as reported: see FocusMovedUnderTheGrabE2E.)
    const std::string away = reports.AwayFrom(first.window());
    EXPECT_TRUE(
        e2e::WaitUntil([&] { return CharCount(other.Text()) == CharCount(away); }, 10s))
        << "the other window got " << CharCount(other.Text()) << " characters of the first one's "
        << "text (\"" << other.Text() << "\"), " << CharCount(away)
        << " were reported as gone elsewhere (\"" << away << "\")";
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, WindowManagerDeathE2E,
                         ::testing::Values(AfterDeath::PointerOverOther, AfterDeath::OtherFocused),
                         [](const auto& info) {
                           return info.param == AfterDeath::PointerOverOther ? "PointerOverOther"
                                                                              : "OtherFocused";
                         });

// A client that the typist's server grab does not hold up (as the server's
// own closing of a dead client is not) moves the focus to another window and
// back, again and again, while a long text is typed: keys on their way when
// it moves may reach the other window, but only as reported.
TEST(FocusMovedUnderTheGrabE2E, KeysThatMeetItAwayAreReported) {
  e2e::X11Session x;
  ASSERT_TRUE(x.ok()) << "no X display";
  e2e::Receiver other(x, "korvane-other", e2e::ReceiverKind::Qt);
  ASSERT_NE(other.window(), 0u);
  e2e::Receiver first(x, "korvane-first", e2e::ReceiverKind::Qt);
  ASSERT_NE(first.window(), 0u);
  Display* mover = XOpenDisplay(nullptr);
  ASSERT_NE(mover, nullptr);
  XTestGrabControl(mover, True);
  {
    XTestKeyOutput keys;
    ASSERT_TRUE(keys.ok());
    Reports reports(keys);
    const std::string text = LongText(keys, 41);
    ASSERT_TRUE(Begun(keys, first, text));
    std::mt19937 rng(41);
    for (int i = 0; i < 30; ++i) {
      XSetInputFocus(mover, other.window(), RevertToParent, CurrentTime);
      XSync(mover, False);
      std::this_thread::sleep_for(std::chrono::microseconds(200 + rng() % 3000));
      XSetInputFocus(mover, first.window(), RevertToParent, CurrentTime);
      XSync(mover, False);
      std::this_thread::sleep_for(std::chrono::milliseconds(5 + rng() % 40));
    }
    EXPECT_TRUE(keys.WaitTyped());
    const std::string away = reports.AwayFrom(first.window());
    std::printf("%zu characters were reported as typed while the focus was away\n",
                CharCount(away));
    // One character for each key reported. The other window may show
    // others than those reported: it reads the spare keycodes with the key
    // map of when it gets to them, and only the window typed into is waited
    // for before they are mapped anew.
    EXPECT_TRUE(
        e2e::WaitUntil([&] { return CharCount(other.Text()) == CharCount(away); }, 10s))
        << "the other window got " << CharCount(other.Text()) << " characters (\""
        << other.Text() << "\"), " << CharCount(away) << " were reported as gone elsewhere (\""
        << away << "\")";
    const std::string lost = reports.For(first.window());
    EXPECT_TRUE(e2e::WaitUntil(
        [&] { return CharCount(first.Text()) + CharCount(lost) == CharCount(text); }, 30s))
        << "the first window has " << CharCount(first.Text()) << " characters, "
        << CharCount(lost) << " were reported, of " << CharCount(text);
  }
  XCloseDisplay(mover);
}

// Another client unmaps the window being typed into for a while: the window
// manager keeps it as its active window, the input focus goes to one of its
// own. The rest of the text is reported, and what the window got is exactly
// the beginning of its text.
TEST_P(DeliveryE2E, AReceiverUnmappedForAWhileHasItsRestReported) {
  e2e::X11Session x;
  ASSERT_TRUE(x.ok()) << "no X display";
  e2e::Receiver first(x, "korvane-unmapped", GetParam());
  ASSERT_NE(first.window(), 0u);
  {
    XTestKeyOutput keys;
    ASSERT_TRUE(keys.ok());
    Reports reports(keys);
    const std::string text = LongText(keys, 31);
    ASSERT_TRUE(Begun(keys, first, text));
    XUnmapWindow(x.display(), first.window());
    x.Sync();
    // Away until its text was reported.
    const bool reported = e2e::WaitUntil([&] { return reports.Count() > 0; });
    XMapWindow(x.display(), first.window());
    x.Sync();
    EXPECT_TRUE(reported) << "no report while the window was unmapped";
    EXPECT_TRUE(keys.WaitTyped());
    const std::string lost = reports.For(first.window());
    EXPECT_TRUE(e2e::WaitUntil([&] { return first.Text() + lost == text; }, 30s))
        << "the window has " << CharCount(first.Text()) << " characters, " << CharCount(lost)
        << " were reported, of " << CharCount(text);
  }
}

// Whether another client took the keyboard grabbed, as the window with the
// focus hears it (a FocusOut of mode NotifyGrab), on a connection of its
// own. A grab of ours to find out would refuse the menu's own grab when held
// at that moment, and the menu would close.
class MenuWatch {
 public:
  MenuWatch(e2e::X11Session& x, Window window)
      : x_(x), window_(window), display_(XOpenDisplay(nullptr)) {
    if (display_ == nullptr) return;
    XSelectInput(display_, window_, FocusChangeMask);
    XSync(display_, False);
  }
  ~MenuWatch() {
    if (display_ != nullptr) XCloseDisplay(display_);
  }
  bool ok() const { return display_ != nullptr; }
  // A grab came since the last call.
  bool Grabbed() {
    XEvent e;
    XSync(display_, False);
    while (XCheckTypedWindowEvent(display_, window_, FocusOut, &e))
      if (e.xfocus.mode == NotifyGrab) return true;
    return false;
  }
  // A right click on the entry opens its menu (what the window heard before
  // does not count).
  void Open() {
    Grabbed();
    const e2e::Geometry g = x_.GeometryOf(window_);
    x_.MovePointer(g.x + g.width / 2, g.y + g.height / 2);
    XTestFakeButtonEvent(x_.display(), 3, True, CurrentTime);
    XTestFakeButtonEvent(x_.display(), 3, False, CurrentTime);
    x_.Sync();
  }

 private:
  e2e::X11Session& x_;
  Window window_;
  Display* display_;
};

// The receiver's context menu opened between two parts of a text: a GTK
// menu grabs the keyboard, and every key would go into the menu. The rest
// waits as for a window that lost the focus and is then reported; the
// window keeps exactly the part typed before.
TEST(GrabbedKeyboardE2E, AReceiversMenuOpenHoldsTheTextUpAndItIsReported) {
  e2e::X11Session x;
  ASSERT_TRUE(x.ok()) << "no X display";
  e2e::Receiver first(x, "korvane-menu", e2e::ReceiverKind::Gtk);
  ASSERT_NE(first.window(), 0u);
  MenuWatch menu(x, first.window());
  ASSERT_TRUE(menu.ok());
  auto grabbed = [&] { return menu.Grabbed(); };
  {
    XTestKeyOutput keys;
    ASSERT_TRUE(keys.ok());
    Reports reports(keys);
    const std::string before = e2e::ChineseText(300, 200, 61);
    const std::string after = e2e::ChineseText(700, 500, 62);
    TypeUnicode(keys, before);
    ASSERT_TRUE(first.WaitForText(before, 90s)) << "received " << CharCount(first.Text());
    menu.Open();
    ASSERT_TRUE(e2e::WaitUntil(grabbed)) << "the menu did not grab the keyboard";
    TypeUnicode(keys, after);
    // Open until the text was reported, or for ten seconds when never.
    const bool reported = e2e::WaitUntil([&] { return reports.Count() > 0; }, 10s);
    x.TapKeysym(XK_Escape);
    x.Sync();
    EXPECT_TRUE(reported) << "no report while the menu was open";
    EXPECT_TRUE(keys.WaitTyped());
    EXPECT_EQ(reports.For(first.window()), after);
    EXPECT_TRUE(e2e::WaitUntil([&] { return !grabbed(); })) << "the menu stays open";
    EXPECT_EQ(first.Text(), before);
  }
}

// A GTK program destroys the window being typed into (its focused window)
// once 150 characters have arrived, before it reads the keys queued after
// them, and at once shows a new window of its own, which takes the focus.
// Every character of the text arrived in the first window or is reported, in
// order: the keys it never read, those that met the new window (which has
// exactly as many), and the rest, which waited for the first window. Of what
// it read, only the round it was reading (the keys after its last answer) may
// be reported too.
TEST(DestroyedWindowE2E, TheKeysItNeverReadAreReportedAheadOfTheRest) {
  e2e::X11Session x;
  ASSERT_TRUE(x.ok()) << "no X display";
  e2e::Receiver first(x, "korvane-destroyed", e2e::ReceiverKind::Gtk, 150, false, true);
  ASSERT_NE(first.window(), 0u);
  XTestKeyOutput keys;
  ASSERT_TRUE(keys.ok());
  Reports reports(keys);
  const std::string text = LongText(keys, 51);
  TypeUnicode(keys, text);
  EXPECT_TRUE(keys.WaitTyped());
  const std::string read = first.Text();
  ASSERT_GE(CharCount(read), 150u);
  ASSERT_EQ(text.rfind(read, 0), 0u) << "the first window has more than the text's beginning";
  std::string lost;
  EXPECT_TRUE(e2e::WaitUntil(
      [&] {
        lost = reports.For(first.window());
        return CharCount(read) + CharCount(lost) >= CharCount(text);
      },
      30s))
      << "the first window has " << CharCount(read) << " characters, " << CharCount(lost)
      << " were reported, of " << CharCount(text);
  EXPECT_TRUE(text.size() >= lost.size() &&
              text.compare(text.size() - lost.size(), lost.size(), lost) == 0)
      << "the reported text is not the end of the text, in order: \"" << lost << "\"";
  const size_t both = CharCount(read) + CharCount(lost) - std::min(CharCount(text), CharCount(read) + CharCount(lost));
  std::printf("%zu characters read, %zu reported, %zu of them read too, of %zu\n",
              CharCount(read), CharCount(lost), both, CharCount(text));
  const std::string away = reports.AwayFrom(first.window());
  EXPECT_TRUE(e2e::WaitUntil(
      [&] { return CharCount(first.Replacement()) == CharCount(away); }, 10s))
      << "the new window got " << CharCount(first.Replacement()) << " characters, "
      << CharCount(away) << " were reported as gone elsewhere";
}

// The receiver's menu opened while a long text is typed into it: the keys the
// server had given the entry before the menu took the keyboard and that the
// entry had not read go into the menu. They are reported as may not have
// arrived as typed, then the rest as not typed: every character is in the
// entry or reported, in order.
TEST(GrabbedKeyboardE2E, AMenuOpenedMidTextHasTheKeysItMayHaveTakenReported) {
  e2e::X11Session x;
  ASSERT_TRUE(x.ok()) << "no X display";
  e2e::Receiver first(x, "korvane-menu-mid", e2e::ReceiverKind::Gtk);
  ASSERT_NE(first.window(), 0u);
  MenuWatch menu(x, first.window());
  ASSERT_TRUE(menu.ok());
  auto grabbed = [&] { return menu.Grabbed(); };
  XTestKeyOutput keys;
  ASSERT_TRUE(keys.ok());
  Reports reports(keys);
  const std::string text = LongText(keys, 63);
  ASSERT_TRUE(Begun(keys, first, text));
  menu.Open();
  ASSERT_TRUE(e2e::WaitUntil(grabbed)) << "the menu did not grab the keyboard";
  // Open until the rest was reported.
  const bool reported = e2e::WaitUntil(
      [&] { return !reports.Because(first.window(), UndeliveredText::Cause::FocusLost).empty(); },
      30s);
  x.TapKeysym(XK_Escape);
  x.Sync();
  EXPECT_TRUE(reported) << "no report while the menu was open";
  EXPECT_TRUE(keys.WaitTyped());
  const std::string read = first.Text();
  const std::string lost = reports.For(first.window());
  ASSERT_EQ(text.rfind(read, 0), 0u) << "the entry has more than the text's beginning";
  EXPECT_GE(CharCount(read) + CharCount(lost), CharCount(text))
      << "the entry has " << CharCount(read) << " characters, " << CharCount(lost)
      << " were reported, of " << CharCount(text);
  EXPECT_TRUE(text.size() >= lost.size() &&
              text.compare(text.size() - lost.size(), lost.size(), lost) == 0)
      << "the reported text is not the end of the text, in order";
  const size_t unsure = CharCount(reports.Because(first.window(), UndeliveredText::Cause::Grabbed));
  std::printf("%zu characters in the entry, %zu reported, %zu of them as maybe taken by the menu\n",
              CharCount(read), CharCount(lost), unsure);
  EXPECT_TRUE(e2e::WaitUntil([&] { return !grabbed(); })) << "the menu stays open";
}

// A typing program ended by SIGTERM while text waits in its queue (its
// receiver stopped reading) reports that text on stderr; the receiver has
// exactly the text before it.
TEST(SignalE2E, TextStillQueuedAtSigtermIsReported) {
  e2e::X11Session x;
  ASSERT_TRUE(x.ok()) << "no X display";
  e2e::Receiver first(x, "korvane-signalled", e2e::ReceiverKind::Qt);
  ASSERT_NE(first.window(), 0u);
  const std::string text = e2e::ChineseText(1000, 1000, 41);
  char dir[] = "/tmp/korvane-sigterm-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string errors = std::string(dir) + "/stderr";
  e2e::Process typist("/bin/sh", {"-c", "exec \"$0\" \"$1\" 2>\"$2\"",
                                  e2e::BinaryDir() + "/tests/support/korvane_typist", text, errors});
  ASSERT_TRUE(e2e::WaitUntil([&] { return CharCount(first.Text()) >= 150; }, 90s))
      << "received " << CharCount(first.Text());
  ASSERT_EQ(kill(first.pid(), SIGSTOP), 0);
  ASSERT_EQ(kill(typist.pid(), SIGTERM), 0);
  EXPECT_TRUE(e2e::WaitUntil([&] { return !typist.Running(); })) << "the typist still runs";
  ASSERT_EQ(kill(first.pid(), SIGCONT), 0);
  const std::string said = e2e::ReadFile(errors);
  const std::string line = "the program ended before the text for the window ";
  const size_t at = said.find(line);
  ASSERT_NE(at, std::string::npos) << "stderr: " << said;
  const size_t open = said.find(": \"", at);
  const size_t close = said.find("\"\n", open);
  ASSERT_NE(close, std::string::npos) << said;
  const std::string lost = said.substr(open + 3, close - open - 3);
  EXPECT_GT(CharCount(lost), 0u);
  EXPECT_TRUE(e2e::WaitUntil([&] { return first.Text() + lost == text; }, 30s))
      << "the window has " << CharCount(first.Text()) << " characters, " << CharCount(lost)
      << " were reported, of " << CharCount(text);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace korvane
