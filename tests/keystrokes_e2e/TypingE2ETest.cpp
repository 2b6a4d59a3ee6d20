// Typing that stays exact when the receiver is slow or stalls, and that
// leaves the key map as it was when the typing program ends or is killed.
#include <gtest/gtest.h>
// After gtest, whose None the X headers' macro would clash with.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <sstream>
#include <thread>

#include "platform/Gbk.h"
#include "platform/InputMethodSwitch.h"
#include "platform/x11/ClaimRecords.h"
#include "platform/x11/XTestKeyOutput.h"
#include "tests/support/e2e/Compositor.h"
#include "tests/support/e2e/StderrCapture.h"
#include "tests/support/e2e/TypingText.h"
#include "tests/support/e2e/X11Session.h"

namespace korvane {
namespace {

using namespace std::chrono_literals;

std::vector<KeySym> KeyMap(Display* d) {
  int lo = 0, hi = 0, per = 0;
  XDisplayKeycodes(d, &lo, &hi);
  KeySym* syms = XGetKeyboardMapping(d, static_cast<KeyCode>(lo), hi - lo + 1, &per);
  std::vector<KeySym> out(syms, syms + static_cast<size_t>(hi - lo + 1) * static_cast<size_t>(per));
  XFree(syms);
  return out;
}

std::vector<int> KeysDown(Display* d) {
  char keys[32];
  XQueryKeymap(d, keys);
  std::vector<int> down;
  for (int i = 0; i < 256; ++i) {
    if (keys[i / 8] & (1 << (i % 8))) down.push_back(i);
  }
  return down;
}

bool ClaimsRecorded(Display* d) {
  Atom claim = XInternAtom(d, XTestKeyOutput::kClaimProperty, False);
  int n = 0;
  Atom* props = XListProperties(d, DefaultRootWindow(d), &n);
  bool found = false;
  for (int i = 0; i < n; ++i) found = found || props[i] == claim;
  if (props) XFree(props);
  return found;
}

// Whether every window that owns a claim on the root window is gone.
bool ClaimOwnersGone(Display* d) {
  const Atom property = XInternAtom(d, XTestKeyOutput::kClaimProperty, False);
  for (const keyout::Claim& claim : keyout::ReadClaims(d, property)) {
    XWindowAttributes attributes;
    if (XGetWindowAttributes(d, claim.owner, &attributes) != 0) return false;
  }
  return true;
}

size_t CharCount(const std::string& utf8) {
  size_t n = 0;
  for (unsigned char c : utf8) n += (c & 0xC0) != 0x80;
  return n;
}

void TypeUnicode(XTestKeyOutput& keys, const std::u16string& text) {
  for (char16_t u : text) {
    keys.Send({{0, u, kKeyEventUnicode}});
    keys.Send({{0, u, kKeyEventUnicode | kKeyEventKeyUp}});
  }
}

class TypingE2E : public ::testing::TestWithParam<e2e::ReceiverKind> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(x.ok()) << "no X display";
    keymapBefore = KeyMap(x.display());
  }
  void TearDown() override {
    if (!x.ok()) return;
    x.Sync();
    EXPECT_EQ(KeysDown(x.display()), std::vector<int>{}) << "keys left down";
  }

  // Eight busy loops, and a receiver that stops reading for a second in the
  // middle while later characters need its keycodes: the text arrives
  // exactly, in one key-map change per batch (through the core request, one
  // per run of adjacent spare keycodes) and few, full batches, each change
  // told once to a client
  // of the core keyboard (which reads the whole key map again for each
  // notice), and the key map is restored.
  void TypeManyDistinctUnderLoadAndAStall(bool coreRequest) {
    unsigned changesPerBatch = 1;
    if (coreRequest) {
      changesPerBatch = 0;
      int lo = 0, hi = 0;
      XDisplayKeycodes(x.display(), &lo, &hi);
      const size_t rows = static_cast<size_t>(hi - lo + 1), per = keymapBefore.size() / rows;
      for (size_t kc = 0; kc < rows; ++kc) {
        auto empty = [&](size_t k) {
          return std::all_of(keymapBefore.begin() + static_cast<std::ptrdiff_t>(k * per),
                             keymapBefore.begin() + static_cast<std::ptrdiff_t>((k + 1) * per),
                             [](KeySym s) { return s == NoSymbol; });
        };
        if (empty(kc) && (kc == 0 || !empty(kc - 1))) ++changesPerBatch;
      }
    }
    constexpr size_t kDistinct = 100;
    const std::string text = e2e::ChineseText(150, kDistinct);
    e2e::Receiver receiver(x, "korvane-typing", GetParam(), 40);
    ASSERT_NE(receiver.window(), 0u) << "the receiving program did not show its window";
    unsigned changes = 0;
    {
      e2e::BusyLoops load(8);
      XTestKeyOutput keys;
      ASSERT_TRUE(keys.ok());
      // Counted from here: the key output has emptied, as it opened, the
      // keycodes of any typing program gone before it.
      e2e::KeyMapNotices notices;
      ASSERT_TRUE(notices.ok());
      TypeUnicode(keys, Cp936ToUtf16(Utf8ToCp936(text)));
      EXPECT_TRUE(receiver.WaitForText(text, 90s))
          << "received " << CharCount(receiver.Text()) << " of 150";
      changes = keys.KeymapChanges();
      // The two counts are compared while no change is on its way: the
      // restore of the key map a second after the typing may come between
      // them. Through the core request a change the keyboard extension
      // refused first is counted and told of nothing.
      unsigned made = 0, told = 0;
      const bool matched = e2e::WaitUntil([&] {
        made = keys.KeymapChanges();
        told = notices.Count();
        return (coreRequest ? told <= made : told == made) && keys.KeymapChanges() == made;
      });
      EXPECT_TRUE(matched) << told << " key-map notices for " << made << " changes";
      // Every change but the last maps at least half the slots (one more
      // for a first change made before the receiver is known).
      const size_t half = keys.SpareSlots() / 2;
      if (half > 0) {
        EXPECT_LE(changes, ((kDistinct + half - 1) / half + 1) * changesPerBatch)
            << "key-map changes for " << kDistinct << " distinct characters on "
            << keys.SpareSlots() << " slots";
      }
    }
    EXPECT_GE(changes, 2u);
    EXPECT_EQ(KeyMap(x.display()), keymapBefore);
    EXPECT_FALSE(ClaimsRecorded(x.display()));
  }

  e2e::X11Session x;
  std::vector<KeySym> keymapBefore;
};

TEST_P(TypingE2E, ManyDistinctCharactersArriveExactlyUnderLoadAndAStall) {
  TypeManyDistinctUnderLoadAndAStall(false);
}

// Each spare keycode holds four characters: on the key alone, behind Shift,
// behind the third-level key and behind both. A text typed while Shift is
// held by the text itself, or while the user holds Shift, the third-level
// key or both, arrives exactly, and the user's keys stay held.
TEST_P(TypingE2E, TextTypedWhileShiftIsHeldArrivesExactly) {
  e2e::Receiver receiver(x, "korvane-shifted", GetParam());
  ASSERT_NE(receiver.window(), 0u) << "the receiving program did not show its window";
  XTestKeyOutput keys;
  ASSERT_TRUE(keys.ok());
  ASSERT_EQ(keys.SpareSlots(), 4 * keys.SparePoolSize())
      << "no Shift and third-level keys on this keymap";
  std::string expected = e2e::ChineseText(80, 60, 7);
  keys.Send({{kVkShift, 0, 0}});
  TypeUnicode(keys, Cp936ToUtf16(Utf8ToCp936(expected)));
  keys.Send({{kVkShift, 0, kKeyEventKeyUp}});
  EXPECT_TRUE(receiver.WaitForText(expected, 60s))
      << "Shift held by the text: received " << CharCount(receiver.Text()) << " of 80";
  ASSERT_TRUE(keys.WaitTyped());
  struct Held {
    const char* name;
    std::vector<KeySym> keys;
  };
  const Held cases[] = {{"Shift", {XK_Shift_L}},
                        {"the third-level key", {XK_ISO_Level3_Shift}},
                        {"Shift and the third-level key", {XK_Shift_L, XK_ISO_Level3_Shift}}};
  uint32_t seed = 8;
  for (const Held& held : cases) {
    SCOPED_TRACE(held.name);
    // More distinct characters than the levels left hold: the keycodes are
    // mapped again while the keys are held.
    const std::string byUser = e2e::ChineseText(80, 60, seed++);
    for (KeySym k : held.keys) x.Key(k, true);
    TypeUnicode(keys, Cp936ToUtf16(Utf8ToCp936(byUser)));
    expected += byUser;
    EXPECT_TRUE(receiver.WaitForText(expected, 60s))
        << "held by the user: received " << CharCount(receiver.Text()) << " of "
        << CharCount(expected);
    ASSERT_TRUE(keys.WaitTyped());
    x.Sync();
    const std::vector<int> down = KeysDown(x.display());
    for (KeySym k : held.keys) {
      EXPECT_NE(std::find(down.begin(), down.end(), XKeysymToKeycode(x.display(), k)), down.end())
          << "the user's key was released: " << XKeysymToString(k);
    }
    for (KeySym k : held.keys) x.Key(k, false);
  }
}

// A user who presses and releases Shift over and over, on a connection of
// its own, while a text is typed (every few milliseconds: more often than a
// batch is planned and typed).
class ShiftToggler {
 public:
  ShiftToggler() : display_(XOpenDisplay(nullptr)) {
    if (display_ == nullptr) return;
    shift_ = XKeysymToKeycode(display_, XK_Shift_L);
    thread_ = std::thread([this] { Run(); });
  }
  // Releases the user's Shift if it is down.
  ~ShiftToggler() {
    Stop();
    if (display_ == nullptr) return;
    if (down_) XTestFakeKeyEvent(display_, shift_, False, CurrentTime);
    XCloseDisplay(display_);
  }
  bool ok() const { return display_ != nullptr && shift_ != 0; }
  // Stops and leaves Shift as it is; then whether the user holds it down.
  void Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
  }
  bool down() const { return down_; }

 private:
  void Run() {
    while (!stop_) {
      down_ = !down_;
      XTestFakeKeyEvent(display_, shift_, down_ ? True : False, CurrentTime);
      XSync(display_, False);
      std::this_thread::sleep_for(3ms);
    }
  }
  Display* display_ = nullptr;
  KeyCode shift_ = 0;
  std::thread thread_;
  std::atomic<bool> stop_{false}, down_{false};
};

// Shift pressed or released between the plan of a batch and its typing:
// each key arrives as the Shift state when it is typed wants it, and the
// user's Shift is never released for a key behind Shift.
TEST_P(TypingE2E, ShiftPressedAndReleasedByTheUserWhileTheTextIsTypedLeavesItExact) {
  e2e::Receiver receiver(x, "korvane-shift-toggled", GetParam());
  ASSERT_NE(receiver.window(), 0u) << "the receiving program did not show its window";
  XTestKeyOutput keys;
  ASSERT_TRUE(keys.ok());
  ASSERT_GE(keys.SpareSlots(), 2 * keys.SparePoolSize()) << "no Shift key on this keymap";
  const std::string text = e2e::ChineseText(200, 160, 9);
  bool userShiftKept = true;
  {
    ShiftToggler user;
    ASSERT_TRUE(user.ok());
    TypeUnicode(keys, Cp936ToUtf16(Utf8ToCp936(text)));
    EXPECT_TRUE(receiver.WaitForText(text, 90s))
        << "received " << CharCount(receiver.Text()) << " of 200";
    ASSERT_TRUE(keys.WaitTyped());
    user.Stop();
    userShiftKept = !user.down() || keys.ShiftKeyDown();
  }
  EXPECT_TRUE(userShiftKept) << "the user's Shift was released";
}

using e2e::StderrCapture;

// A receiver stopped for seconds (SIGSTOP) in the middle of a text, longer
// than any hold, while the rest needs its keycodes again: nothing it may
// still translate is remapped, so once it is continued the text arrives
// exactly; the stall is reported once on stderr.
TEST_P(TypingE2E, AReceiverStoppedForSecondsGetsTheTextExactlyWithOneReport) {
  e2e::Receiver receiver(x, "korvane-stopped-receiver", GetParam());
  ASSERT_NE(receiver.window(), 0u) << "the receiving program did not show its window";
  ASSERT_GT(receiver.pid(), 0);
  const std::string first = e2e::ChineseText(60, 50, 31), rest = e2e::ChineseText(200, 150, 32);
  StderrCapture errors;
  {
    XTestKeyOutput keys;
    ASSERT_TRUE(keys.ok());
    TypeUnicode(keys, Cp936ToUtf16(Utf8ToCp936(first)));
    ASSERT_TRUE(receiver.WaitForText(first, 60s)) << "received " << CharCount(receiver.Text());
    ASSERT_EQ(kill(receiver.pid(), SIGSTOP), 0);
    TypeUnicode(keys, Cp936ToUtf16(Utf8ToCp936(rest)));
    // The stall itself: until the key output reports it, longer than it
    // ever holds a round.
    EXPECT_TRUE(e2e::WaitUntil([&] { return errors.Lines("has not answered for") > 0; }, 120s))
        << "the stall was not reported";
    ASSERT_EQ(kill(receiver.pid(), SIGCONT), 0);
    EXPECT_TRUE(receiver.WaitForText(first + rest, 90s))
        << "received " << CharCount(receiver.Text()) << " of 260: " << receiver.Text();
  }
  errors.Restore();
  EXPECT_EQ(errors.Lines("has not answered for"), 1);
  EXPECT_EQ(KeyMap(x.display()), keymapBefore);
  EXPECT_FALSE(ClaimsRecorded(x.display()));
}

INSTANTIATE_TEST_SUITE_P(Receivers, TypingE2E,
                         ::testing::Values(e2e::ReceiverKind::Qt, e2e::ReceiverKind::Gtk,
                                           e2e::ReceiverKind::Xterm),
                         [](const auto& info) {
                           return std::string(e2e::ReceiverKindName(info.param));
                         });

// An input method that composes until suspended; it notes the receiver's
// text at each call, from the typing thread.
class ComposingInputMethod : public InputMethodSwitch {
 public:
  explicit ComposingInputMethod(e2e::Receiver& receiver) : receiver_(receiver) {}
  std::string Current() override { return "pinyin"; }
  bool Activate(const std::string&) override { return true; }
  bool Suspend() override {
    Note("suspend");
    return true;
  }
  void Resume() override { Note("resume"); }
  std::vector<std::string> Calls() {
    std::lock_guard<std::mutex> lock(mutex_);
    return calls_;
  }

 private:
  void Note(const std::string& what) {
    const std::string text = receiver_.Text();
    std::lock_guard<std::mutex> lock(mutex_);
    calls_.push_back(what + " \"" + text + "\"");
  }
  e2e::Receiver& receiver_;
  std::mutex mutex_;
  std::vector<std::string> calls_;
};

// Finished text with Latin characters is typed with the input method
// suspended, and it is resumed only once the receiver has the text, before
// the keys that follow; Chinese finished text leaves it alone.
TEST_P(TypingE2E, FinishedLatinTextIsTypedWithTheInputMethodSuspended) {
  e2e::Receiver receiver(x, "korvane-finished", GetParam());
  ASSERT_NE(receiver.window(), 0u) << "the receiving program did not show its window";
  ComposingInputMethod inputMethod(receiver);
  {
    XTestKeyOutput keys;
    ASSERT_TRUE(keys.ok());
    keys.SetInputMethodSwitch(&inputMethod);
    {
      FinishedText finished(keys);
      TypeUnicode(keys, u"中国");
    }
    ASSERT_TRUE(receiver.WaitForText("中国", 20s)) << receiver.Text();
    {
      FinishedText finished(keys);
      TypeUnicode(keys, u" hello, 1.5");
    }
    keys.Send({{'A', 0, 0}});
    keys.Send({{'A', 0, kKeyEventKeyUp}});
    EXPECT_TRUE(receiver.WaitForText("中国 hello, 1.5a", 20s)) << receiver.Text();
    EXPECT_TRUE(e2e::WaitUntil([&] { return inputMethod.Calls().size() >= 2; }, 10s));
  }
  EXPECT_EQ(inputMethod.Calls(),
            (std::vector<std::string>{"suspend \"中国\"", "resume \"中国 hello, 1.5\""}));
}

// The same typing into X programs on a Wayland desktop: the rootless
// Xwayland of a weston, which refuses the keyboard extension's change of a
// spare keycode.
class XwaylandTypingE2E : public TypingE2E {
 protected:
  static void SetUpTestSuite() {
    weston = new e2e::NestedWeston();
    if (const char* d = std::getenv("DISPLAY")) hostDisplay = d;
    if (!weston->display().empty()) setenv("DISPLAY", weston->display().c_str(), 1);
  }
  static void TearDownTestSuite() {
    if (!hostDisplay.empty()) setenv("DISPLAY", hostDisplay.c_str(), 1);
    delete weston;
    weston = nullptr;
  }
  void SetUp() override {
    if (weston->display().empty()) GTEST_SKIP() << "weston cannot start: " << weston->problem();
    TypingE2E::SetUp();
  }
  static e2e::NestedWeston* weston;
  static std::string hostDisplay;
};
e2e::NestedWeston* XwaylandTypingE2E::weston = nullptr;
std::string XwaylandTypingE2E::hostDisplay;

// Chinese, Latin and a symbol without a key in one text: the spare keycodes
// are mapped through the core request, and the key map is restored.
TEST_P(XwaylandTypingE2E, MixedTextArrivesExactly) {
  e2e::Receiver receiver(x, "korvane-xwayland", GetParam());
  ASSERT_NE(receiver.window(), 0u) << "the receiving program did not show its window";
  const std::string text = "中国 hello ✓";
  {
    XTestKeyOutput keys;
    ASSERT_TRUE(keys.ok());
    TypeUnicode(keys, u"中国 hello ✓");
    EXPECT_TRUE(receiver.WaitForText(text, 30s)) << "received \"" << receiver.Text() << "\"";
  }
  EXPECT_EQ(KeyMap(x.display()), keymapBefore);
  EXPECT_FALSE(ClaimsRecorded(x.display()));
}

TEST_P(XwaylandTypingE2E, ManyDistinctCharactersArriveExactlyUnderLoadAndAStall) {
  TypeManyDistinctUnderLoadAndAStall(true);
}

INSTANTIATE_TEST_SUITE_P(Receivers, XwaylandTypingE2E, ::testing::Values(e2e::ReceiverKind::Qt),
                         [](const auto& info) {
                           return std::string(e2e::ReceiverKindName(info.param));
                         });

class TwinPressesE2E : public TypingE2E {};

// A receiver that, as firefox-esr under fcitx5's or IBus's GTK module, drops
// a press of the key pressed just before it unless a ping came between
// them: doubled letters and digits arrive all the same.
TEST_F(TwinPressesE2E, DoubledKeysReachAReceiverThatDropsThemWithoutAPingBetween) {
  e2e::Receiver receiver(x, "korvane-twins", e2e::ReceiverKind::Qt, 0, true);
  ASSERT_NE(receiver.window(), 0u) << "the receiving program did not show its window";
  const std::string text = "zhongguo hello 7350000";
  XTestKeyOutput keys;
  ASSERT_TRUE(keys.ok());
  TypeUnicode(keys, std::u16string(text.begin(), text.end()));
  EXPECT_TRUE(receiver.WaitForText(text, 20s)) << receiver.Text();
}

class StoppedTypistE2E : public TypingE2E {};

// A typist stopped in the middle of a text, holding Shift: SIGTERM restores
// the key map and releases Shift at once; after SIGKILL the next start of
// the key output restores what the killed one left.
TEST_F(StoppedTypistE2E, SignalsAndTheNextStartRestoreTheKeyMap) {
  for (int sig : {SIGTERM, SIGINT, SIGHUP, SIGKILL}) {
    e2e::Receiver receiver(x, "korvane-stopped", e2e::ReceiverKind::Qt);
    ASSERT_NE(receiver.window(), 0u);
    const std::string text = e2e::ChineseText(400, 300, static_cast<uint32_t>(sig));
    e2e::Process typist(e2e::BinaryDir() + "/tests/support/korvane_typist", {text, "--hold-shift"});
    ASSERT_TRUE(e2e::WaitUntil([&] { return CharCount(receiver.Text()) >= 30; }, 30s))
        << "signal " << sig;
    ASSERT_NE(KeyMap(x.display()), keymapBefore) << "no character was mapped when the signal came";
    kill(typist.pid(), sig);
    int status = 0;
    ASSERT_EQ(waitpid(typist.pid(), &status, 0), typist.pid());
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << "signal " << sig;
    x.Sync();
    if (sig == SIGKILL) {
      EXPECT_TRUE(ClaimsRecorded(x.display()));
      // The server closes the killed connection on its own time: then the
      // windows that own the claims are gone.
      EXPECT_TRUE(e2e::WaitUntil([&] { return ClaimOwnersGone(x.display()); }))
          << "the killed typist's windows stay";
      XTestKeyOutput next;
      ASSERT_TRUE(next.ok());
      x.Key(XK_Shift_L, false);  // a killed program cannot release what it pressed
    } else {
      EXPECT_EQ(KeysDown(x.display()), std::vector<int>{}) << "signal " << sig;
    }
    EXPECT_EQ(KeyMap(x.display()), keymapBefore) << "signal " << sig;
    EXPECT_FALSE(ClaimsRecorded(x.display())) << "signal " << sig;
  }
}

}  // namespace
}  // namespace korvane
