// A keyboard with two layouts (setxkbmap -layout us,ru): each key event
// carries the group the user has locked (Alt+Shift, a panel's switcher), and
// the receiver translates it there. Whatever group is locked, and however
// often it is switched while a text is typed, the text arrives as picked; a
// layout loaded otherwise than by setxkbmap (xkbcomp, xmodmap) while a text
// is typed into xterm leaves every character typed or reported, and only
// the characters of the keys it altered reported. A key of the US layout
// tapped with Shift, Caps Lock, Ctrl or Alt gives what it gives with the US
// layout alone, and a pick under Caps Lock arrives as it does there.
#include <gtest/gtest.h>
// After gtest, whose None the X headers' macro would clash with.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <signal.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/FakeWindowHost.h"
#include "platform/Gbk.h"
#include "platform/Launcher.h"
#include "platform/UsLayout.h"
#include "platform/x11/XTestKeyOutput.h"
#include "quenda3/frame/MainFrame.h"
#include "tests/support/e2e/LayoutTyping.h"
#include "tests/support/e2e/StderrCapture.h"
#include "tests/support/e2e/TypingText.h"
#include "tests/support/e2e/X11Session.h"

namespace korvane {
namespace {

using namespace std::chrono_literals;

using e2e::CharCount;
using e2e::SetLayout;
using e2e::Utf8;

void LockGroup(Display* display, unsigned group) {
  XkbLockGroup(display, XkbUseCoreKbd, group);
  XSync(display, False);
}

unsigned LockedGroup(Display* display) {
  XkbStateRec state{};
  XkbGetState(display, XkbUseCoreKbd, &state);
  return state.locked_group;
}

// The reports of text not typed, kept as they come (on the typing thread).
struct Reports {
  std::mutex mutex;
  std::vector<std::string> texts;
  void Watch(XTestKeyOutput& keys, unsigned long window) {
    keys.SetUndeliveredHandler([this, window](const UndeliveredText& lost) {
      std::lock_guard<std::mutex> lock(mutex);
      EXPECT_EQ(lost.window, window);
      EXPECT_EQ(lost.cause, UndeliveredText::Cause::LayoutChanged) << lost.Message();
      texts.push_back(lost.Utf8());
    });
  }
  size_t Characters() {
    std::lock_guard<std::mutex> lock(mutex);
    size_t n = 0;
    for (const std::string& t : texts) n += CharCount(t);
    return n;
  }
};

// Waits until the receiver's text ends with marker (typed last, with nothing
// switching any more).
bool WaitForEnd(e2e::Receiver& receiver, const std::string& marker) {
  return e2e::WaitUntil(
      [&] {
        const std::string got = receiver.Text();
        return got.size() >= marker.size() &&
               got.compare(got.size() - marker.size(), marker.size(), marker) == 0;
      },
      120s);
}

// Qt and GTK receivers translate with the group each key event carries (or
// the state the server announced with it) and get every character exactly;
// xterm gets each exactly, or the text is reported.
void ExpectArrived(e2e::ReceiverKind kind, const std::string& want, const std::string& got,
                   Reports& reports) {
  std::lock_guard<std::mutex> lock(reports.mutex);
  if (kind == e2e::ReceiverKind::Xterm) {
    EXPECT_EQ(e2e::TypedOrReported(want, got, reports.texts), "");
  } else {
    EXPECT_EQ(got, want);
    EXPECT_EQ(reports.texts, std::vector<std::string>{});
  }
}

// Sends text as quenda3 types finished text: the key the layout gives a
// character (KeyScan), with Shift where it says so, else the character.
void TypeByKeys(XTestKeyOutput& keys, const std::u16string& text) {
  constexpr uint16_t kVkShift = 0x10;
  for (char16_t u : text) {
    const int16_t scan = keys.KeyScan(u);
    if (scan == -1) {
      e2e::TypeUnicode(keys, std::u16string(1, u));
      continue;
    }
    const auto vk = static_cast<uint16_t>(scan & 0xFF);
    const bool shift = (scan & 0x100) != 0;
    if (shift) keys.Send({{kVkShift, 0, 0}});
    keys.Send({{vk, 0, 0}, {vk, 0, kKeyEventKeyUp}});
    if (shift) keys.Send({{kVkShift, 0, kKeyEventKeyUp}});
  }
}

// Checks what arrived (ExpectArrived), says how much was wrong (label: the
// case), and that the key map is as before and no key is left down; the
// characters wrong.
size_t CheckCase(e2e::X11Session& x, e2e::ReceiverKind kind, const std::string& want,
                 const std::string& got, Reports& reports,
                 const std::vector<unsigned long>& keymapBefore, const std::string& label) {
  ExpectArrived(kind, want, got, reports);
  const size_t wrong = e2e::WrongCharacters(want, got);
  std::printf("%s, %s: %zu of %zu characters wrong, %zu reported\n", label.c_str(),
              e2e::ReceiverKindName(kind), wrong, CharCount(want), reports.Characters());
  x.Sync();
  EXPECT_EQ(x.Keymap(), keymapBefore);
  EXPECT_EQ(x.KeysDown(), std::vector<unsigned>{}) << "keys left down";
  return wrong;
}

const e2e::ReceiverKind kReceivers[] = {e2e::ReceiverKind::Qt, e2e::ReceiverKind::Gtk,
                                        e2e::ReceiverKind::Xterm};

// us,ru and us,de with the second group locked: the letters, the
// punctuation and the symbols arrive as picked, sent as characters and as
// quenda3 sends finished text (the layout's keys where KeyScan names one) (before, the keys of the
// layout's own letters gave the second group's: "Hуддщб Wщкдв!", "xzy
// qwertz ü+öä#"), and the key map is as it was afterwards.
TEST(KeyboardGroupsE2E, TextArrivesAsPickedWithTheSecondLayoutLocked) {
  e2e::X11Session x;
  ASSERT_TRUE(x.ok()) << "no X display";
  const std::u16string text =
      u"Hello, World! abc xyz qwerty [];'\\,./ 中国 ~`@#$%^&*()_+-={}|:\"<>? "
      u"The quick brown fox jumps over the lazy dog. THE QUICK BROWN FOX 123";
  const std::string want = Utf8(text);
  size_t wrongTotal = 0;
  for (const char* layouts : {"us,ru", "us,de"}) {
    ASSERT_TRUE(SetLayout({"-layout", layouts}));
    LockGroup(x.display(), 1);
    const std::vector<unsigned long> keymapBefore = x.Keymap();
    for (e2e::ReceiverKind kind : kReceivers) {
      for (const bool byKeys : {false, true}) {
        const std::string label = std::string(layouts) + ", second group locked, " +
                                  (byKeys ? "keys where the layout has them" : "characters");
        SCOPED_TRACE(label + ", " + e2e::ReceiverKindName(kind));
        e2e::Receiver receiver(x, "korvane-groups", kind);
        ASSERT_NE(receiver.window(), 0u) << "the receiving program did not show its window";
        Reports reports;
        {
          XTestKeyOutput keys;
          ASSERT_TRUE(keys.ok());
          reports.Watch(keys, receiver.window());
          if (byKeys) {
            TypeByKeys(keys, text);
          } else {
            e2e::TypeUnicode(keys, text);
          }
          EXPECT_TRUE(keys.WaitTyped());
        }
        // The digits at the end are the same in both groups.
        EXPECT_TRUE(WaitForEnd(receiver, "123")) << "the end never arrived: " << receiver.Text();
        wrongTotal += CheckCase(x, kind, want, receiver.Text(), reports, keymapBefore, label);
      }
    }
    LockGroup(x.display(), 0);
  }
  std::printf("%zu characters wrong in all\n", wrongTotal);
  ASSERT_TRUE(SetLayout({"-layout", "us"}));
}

// us,de with the group switched every 150 ms by another client while 600
// characters are typed and read (y and z swap, the punctuation moves, the
// German letters have keys of their own in one group only).
TEST(KeyboardGroupsE2E, TextArrivesAsPickedWhileTheGroupKeepsSwitching) {
  e2e::X11Session x;
  ASSERT_TRUE(x.ok()) << "no X display";
  ASSERT_TRUE(SetLayout({"-layout", "us,de"}));
  LockGroup(x.display(), 0);
  const std::vector<unsigned long> keymapBefore = x.Keymap();
  uint32_t seed = 40;
  size_t wrongTotal = 0;
  for (e2e::ReceiverKind kind : kReceivers) {
    ++seed;
    SCOPED_TRACE(e2e::ReceiverKindName(kind));
    e2e::Receiver receiver(x, "korvane-group-switches", kind);
    ASSERT_NE(receiver.window(), 0u) << "the receiving program did not show its window";
    const std::u16string text = e2e::MixedLayoutText(600, seed);
    const std::u16string end = u"!!!";
    Reports reports;
    int switches = 0;
    {
      XTestKeyOutput keys;
      ASSERT_TRUE(keys.ok());
      reports.Watch(keys, receiver.window());
      std::atomic<bool> stop{false};
      std::thread switcher([&] {
        Display* own = XOpenDisplay(nullptr);
        if (own == nullptr) return;
        unsigned group = 0;
        while (!stop.load()) {
          group ^= 1u;
          LockGroup(own, group);
          ++switches;
          std::this_thread::sleep_for(150ms);
        }
        LockGroup(own, 0);
        XCloseDisplay(own);
      });
      // Picked 20 characters at a time, 50 ms apart: the switches fall all
      // through the text, whatever the receiver's pace.
      for (size_t i = 0; i < text.size(); i += 20) {
        e2e::TypeUnicode(keys, text.substr(i, 20));
        std::this_thread::sleep_for(50ms);
      }
      EXPECT_TRUE(keys.WaitTyped());
      // Until the receiver has read the text (or the text went wrong).
      e2e::WaitUntil([&] { return CharCount(receiver.Text()) >= text.size(); }, 60s);
      stop = true;
      switcher.join();
      e2e::TypeUnicode(keys, end);
      EXPECT_TRUE(keys.WaitTyped());
    }
    EXPECT_GE(switches, 8) << "the text was read before the group switched";
    ASSERT_TRUE(WaitForEnd(receiver, Utf8(end))) << "the end never arrived: " << receiver.Text();
    const std::string want = Utf8(text + end);
    wrongTotal += CheckCase(x, kind, want, receiver.Text(), reports, keymapBefore,
                            "us,de switched " + std::to_string(switches) + " times");
  }
  std::printf("%zu characters wrong in all\n", wrongTotal);
  ASSERT_TRUE(SetLayout({"-layout", "us"}));
}

// A layout switch made with a modifier and Shift (grp:alt_shift_toggle,
// grp:lalt_lshift_toggle, grp:ctrl_shift_toggle) while the user holds that
// modifier down (a key press, as a user's): the text picked waits until it
// is released, and stderr says so (before, the Shift pressed for capitals
// and symbols switched the layout and the keys went with the modifier:
// "xHelWoWrY" for "xyzQWERTY"); keys typed meanwhile (the PC keyboard's
// page) go with the modifier, as a keyboard's, but their Shift never
// switches the layout. The locked group is the user's throughout.
TEST(KeyboardGroupsE2E, TextPickedWhileTheUserHoldsTheLayoutSwitchModifierNeverSwitchesIt) {
  e2e::X11Session x;
  ASSERT_TRUE(x.ok()) << "no X display";
  struct Option {
    const char* option;
    unsigned long held;
    const char* name;
  } options[] = {{"grp:alt_shift_toggle", XK_Alt_L, "Alt"},
                 {"grp:lalt_lshift_toggle", XK_Alt_L, "Alt"},
                 {"grp:ctrl_shift_toggle", XK_Control_L, "Ctrl"}};
  const std::u16string text =
      u"xyzQWERTY Hello, World! THE QUICK BROWN FOX [a@b.c] {}|:\"<>?~!#$%^&*()_+ 中国 Zz 123";
  const std::string want = Utf8(text);
  // Keys typed with Alt or Ctrl held: no space (Alt+Space opens the window
  // manager's menu), nothing a Qt line edit takes as a shortcut with Ctrl.
  const std::u16string keysText = u"xyzQWERTYabcXYZ!@#$%^&*()_+{}|:\"<>?";
  size_t wrongTotal = 0, switchesTotal = 0;
  for (const Option& o : options) {
    ASSERT_TRUE(SetLayout({"-layout", "us,ru", "-option", "", "-option", o.option}));
    LockGroup(x.display(), 0);
    const std::vector<unsigned long> keymapBefore = x.Keymap();
    for (e2e::ReceiverKind kind : kReceivers) {
      const std::string label = std::string(o.option) + " with " + o.name + " held";
      SCOPED_TRACE(label + ", " + e2e::ReceiverKindName(kind));
      e2e::Receiver receiver(x, "korvane-held-modifier", kind);
      ASSERT_NE(receiver.window(), 0u) << "the receiving program did not show its window";
      Reports reports;
      e2e::StderrCapture errors;
      size_t switches = 0;
      std::string got, keysGot;
      const std::string keysWant = want + Utf8(keysText);
      {
        XTestKeyOutput keys;
        ASSERT_TRUE(keys.ok());
        reports.Watch(keys, receiver.window());
        x.Key(o.held, true);
        x.Sync();
        {
          FinishedText finished(keys);
          TypeByKeys(keys, text);
        }
        // The wait said, or (before) the text typed.
        const std::string line = std::string(o.name) + " is held down: the picked text waits";
        e2e::WaitUntil([&] { return errors.Lines(line) > 0 || !receiver.Text().empty(); }, 60s);
        EXPECT_EQ(errors.Lines(line), 1) << errors.All();
        // xterm answers no ping: it is given a second to show what came.
        if (kind == e2e::ReceiverKind::Xterm) {
          std::this_thread::sleep_for(1s);
        } else {
          EXPECT_TRUE(x.CaughtUp(receiver.window()));
        }
        EXPECT_EQ(receiver.Text(), "") << "typed while " << o.name << " was held";
        switches += LockedGroup(x.display()) != 0;
        x.Key(o.held, false);
        x.Sync();
        EXPECT_TRUE(receiver.WaitForText(want, 60s)) << receiver.Text();
        EXPECT_TRUE(keys.WaitTyped());
        got = receiver.Text();
        switches += LockedGroup(x.display()) != 0;
        EXPECT_EQ(LockedGroup(x.display()), 0u) << "the layout was switched";
        LockGroup(x.display(), 0);
        if (kind == e2e::ReceiverKind::Qt && o.held == XK_Alt_L) {
          // Keys with Alt held: a Qt line edit takes them as text.
          x.Key(o.held, true);
          x.Sync();
          e2e::TypeUnicode(keys, keysText);
          EXPECT_TRUE(keys.WaitTyped());
          e2e::WaitUntil([&] { return CharCount(receiver.Text()) >= CharCount(keysWant); }, 60s);
          EXPECT_TRUE(x.CaughtUp(receiver.window()));
          keysGot = receiver.Text();
          switches += LockedGroup(x.display()) != 0;
          EXPECT_EQ(LockedGroup(x.display()), 0u) << "the layout was switched by keys";
          x.Key(o.held, false);
          x.Sync();
          LockGroup(x.display(), 0);
        }
      }
      wrongTotal +=
          CheckCase(x, kind, want, got, reports, keymapBefore, label + ", finished text");
      if (!keysGot.empty())
        wrongTotal += CheckCase(x, kind, keysWant, keysGot, reports, keymapBefore, label + ", keys");
      std::printf("%s, %s: the locked group was not the user's at %zu looks\n", label.c_str(),
                  e2e::ReceiverKindName(kind), switches);
      switchesTotal += switches;
    }
  }
  std::printf("%zu characters wrong, the group switched at %zu looks in all\n", wrongTotal,
              switchesTotal);
  ASSERT_TRUE(SetLayout({"-layout", "us", "-option", ""}));
}

// The user switches the layout with Alt+Shift (key presses on a connection
// of their own, every 100 ms) while a text with capitals and symbols is
// picked in parts under grp:alt_shift_toggle: the text waits while Alt is
// down and arrives whole, and the group ends where the user's switches
// leave it (before, the Shift pressed for a capital while the user held Alt
// switched it once more).
TEST(KeyboardGroupsE2E, TheUsersAltShiftSwitchesWhileTextIsPickedLeaveTheGroupTheirs) {
  e2e::X11Session x;
  ASSERT_TRUE(x.ok()) << "no X display";
  ASSERT_TRUE(
      SetLayout({"-layout", "us,ru", "-option", "", "-option", "grp:alt_shift_toggle"}));
  const std::vector<unsigned long> keymapBefore = x.Keymap();
  const std::u16string latin = u"xyzQWERTYHello, World!ABC{}|:\"<>?~!@#$%^&*()_+";
  size_t wrongTotal = 0, groupsWrong = 0;
  uint32_t seed = 60;
  for (e2e::ReceiverKind kind : kReceivers) {
    SCOPED_TRACE(e2e::ReceiverKindName(kind));
    LockGroup(x.display(), 0);
    e2e::Receiver receiver(x, "korvane-user-switches", kind);
    ASSERT_NE(receiver.window(), 0u) << "the receiving program did not show its window";
    // Half the text Latin capitals and symbols, half Chinese.
    const std::string chinese = e2e::ChineseText(150, 100, ++seed);
    std::u16string text;
    {
      const std::u16string units = Cp936ToUtf16(Utf8ToCp936(chinese));
      for (size_t i = 0; i < units.size(); ++i) {
        text += units[i];
        text += latin[i % latin.size()];
      }
    }
    const std::u16string end = u"123";
    Reports reports;
    int switches = 0;
    {
      XTestKeyOutput keys;
      ASSERT_TRUE(keys.ok());
      reports.Watch(keys, receiver.window());
      std::atomic<bool> stop{false};
      std::thread user([&] {
        Display* own = XOpenDisplay(nullptr);
        if (own == nullptr) return;
        const KeyCode alt = XKeysymToKeycode(own, XK_Alt_L);
        const KeyCode shift = XKeysymToKeycode(own, XK_Shift_L);
        auto key = [&](KeyCode kc, bool down) {
          XTestFakeKeyEvent(own, kc, down ? True : False, CurrentTime);
          XSync(own, False);
        };
        while (!stop.load()) {
          key(alt, true);
          std::this_thread::sleep_for(15ms);
          key(shift, true);
          key(shift, false);
          std::this_thread::sleep_for(15ms);
          key(alt, false);
          ++switches;
          std::this_thread::sleep_for(70ms);
        }
        XCloseDisplay(own);
      });
      for (size_t i = 0; i < text.size(); i += 20) {
        {
          FinishedText finished(keys);
          TypeByKeys(keys, text.substr(i, 20));
        }
        std::this_thread::sleep_for(50ms);
      }
      EXPECT_TRUE(keys.WaitTyped(120s));
      e2e::WaitUntil([&] { return CharCount(receiver.Text()) >= text.size(); }, 60s);
      stop = true;
      user.join();
      {
        FinishedText finished(keys);
        TypeByKeys(keys, end);
      }
      EXPECT_TRUE(keys.WaitTyped());
    }
    EXPECT_GE(switches, 4) << "the text was read before the user switched";
    EXPECT_TRUE(WaitForEnd(receiver, Utf8(end))) << "the end never arrived: " << receiver.Text();
    const unsigned group = LockedGroup(x.display());
    EXPECT_EQ(group, static_cast<unsigned>(switches % 2)) << switches << " switches by the user";
    groupsWrong += group != static_cast<unsigned>(switches % 2);
    wrongTotal += CheckCase(x, kind, Utf8(text + end), receiver.Text(), reports, keymapBefore,
                            std::to_string(switches) + " Alt+Shift switches by the user");
  }
  std::printf("%zu characters wrong, the group not the user's in %zu of 3\n", wrongTotal,
              groupsWrong);
  LockGroup(x.display(), 0);
  ASSERT_TRUE(SetLayout({"-layout", "us", "-option", ""}));
}

// The layouts a case sets: the US layout alone, or us,ru with a group locked.
struct LayoutCase {
  const char* layouts;
  unsigned group;
};
const LayoutCase kUsAndUsRu[] = {{"us", 0}, {"us,ru", 0}, {"us,ru", 1}};

std::string Name(const LayoutCase& c) {
  return std::string(c.layouts) + (c.group == 0 ? "" : ", second group locked");
}

// Sets Caps Lock on or off (a tap of the keyboard's own Caps Lock key).
void SetCapsLock(e2e::X11Session& x, bool on) {
  if (x.LockOn(XK_Caps_Lock) != on) x.TapKeysym(XK_Caps_Lock);
  x.Sync();
  ASSERT_TRUE(e2e::WaitUntil([&] { return x.LockOn(XK_Caps_Lock) == on; }));
}

// The 47 printable keys of the US layout, tapped as a page taps them (a
// virtual key, with Shift around it when shifted) under us and under us,ru
// with either group locked, with Caps Lock off and on: each gives what the
// US layout gives, Shift and Caps Lock as on a keyboard (before, under us,ru
// the key went by its unshifted symbol and lost the Shift: letters small and
// punctuation unshifted with the US group locked, 34 of 47 wrong, 40 with
// the Russian group).
TEST(KeyboardGroupsE2E, PrintableKeysTappedWithShiftGiveWhatTheyGiveUnderUs) {
  e2e::X11Session x;
  ASSERT_TRUE(x.ok()) << "no X display";
  constexpr uint16_t kVkShift = 0x10;
  std::vector<uint16_t> vks;
  for (char c : std::string("`1234567890-=qwertyuiop[]\\asdfghjkl;'zxcvbnm,./"))
    vks.push_back(static_cast<uint16_t>(UsLayoutKeyScan(static_cast<char16_t>(c)) & 0xFF));
  ASSERT_EQ(vks.size(), 47u);
  // What the US layout gives each key, with Shift and without: a letter's
  // case turned by Caps Lock.
  auto usText = [&](bool shift, bool caps) {
    std::string out;
    for (char c : std::string("`1234567890-=qwertyuiop[]\\asdfghjkl;'zxcvbnm,./")) {
      const bool letter = c >= 'a' && c <= 'z';
      out += static_cast<char>(
          UsLayoutCharOnKeyOf(static_cast<char16_t>(c), shift != (letter && caps)));
    }
    return out;
  };
  size_t wrongTotal = 0;
  for (e2e::ReceiverKind kind : kReceivers) {
    e2e::Receiver receiver(x, "korvane-shifted-keys", kind);
    ASSERT_NE(receiver.window(), 0u) << "the receiving program did not show its window";
    std::string want;
    for (const LayoutCase& layout : kUsAndUsRu) {
      ASSERT_TRUE(SetLayout({"-layout", layout.layouts}));
      LockGroup(x.display(), layout.group);
      for (const bool caps : {false, true}) {
        const std::string label = Name(layout) + (caps ? ", Caps Lock on" : "");
        SCOPED_TRACE(label + ", " + e2e::ReceiverKindName(kind));
        SetCapsLock(x, caps);
        const std::vector<unsigned long> keymapBefore = x.Keymap();
        const std::string part = usText(true, caps) + " " + usText(false, caps) + " ";
        {
          XTestKeyOutput keys;
          ASSERT_TRUE(keys.ok());
          for (const bool shift : {true, false}) {
            for (uint16_t vk : vks) {
              if (shift) keys.Send({{kVkShift, 0, 0}});
              keys.Send({{vk, 0, 0}, {vk, 0, kKeyEventKeyUp}});
              if (shift) keys.Send({{kVkShift, 0, kKeyEventKeyUp}});
            }
            keys.Send({{0x20, 0, 0}, {0x20, 0, kKeyEventKeyUp}});
          }
          EXPECT_TRUE(keys.WaitTyped());
        }
        const bool arrived = receiver.WaitForText(want + part, 60s);
        const std::string got = receiver.Text();
        const std::string gotPart = got.size() > want.size() ? got.substr(want.size()) : "";
        const size_t wrong = e2e::WrongCharacters(part, gotPart);
        std::printf("%s, %s: %zu of %zu characters wrong (\"%s\")\n", label.c_str(),
                    e2e::ReceiverKindName(kind), wrong, CharCount(part), gotPart.c_str());
        wrongTotal += wrong;
        EXPECT_TRUE(arrived) << "received \"" << gotPart << "\" for \"" << part << "\"";
        // Go on after the part as it came, so that one case's fault does not
        // spill into the next.
        want = got;
        SetCapsLock(x, false);
        x.Sync();
        EXPECT_EQ(x.Keymap(), keymapBefore);
        EXPECT_EQ(x.KeysDown(), std::vector<unsigned>{}) << "keys left down";
      }
      LockGroup(x.display(), 0);
    }
  }
  std::printf("%zu characters wrong in all\n", wrongTotal);
  ASSERT_TRUE(SetLayout({"-layout", "us"}));
}

// A pick from a candidate or symbol bar under Caps Lock (TypeText, which
// undoes Caps Lock on the layout's own keys) arrives as picked under us and
// under us,ru with either group locked; the words of the English page (the
// layout's keys tapped, which Caps Lock turns to capitals as a keyboard's
// keys) arrive under us,ru as under us (before, under us,ru the pick's
// letters went on spare keycodes, which the receivers gave in capitals).
TEST(KeyboardGroupsE2E, APickUnderCapsLockArrivesAsUnderUsWithEitherGroup) {
  e2e::X11Session x;
  ASSERT_TRUE(x.ok()) << "no X display";
  const std::string pick = "Hello World, abc XYZ 中国 q";
  const std::string word = " hello";
  size_t wrongTotal = 0;
  for (e2e::ReceiverKind kind : kReceivers) {
    e2e::Receiver receiver(x, "korvane-caps-pick", kind);
    ASSERT_NE(receiver.window(), 0u) << "the receiving program did not show its window";
    std::string want, usWord;
    for (const LayoutCase& layout : kUsAndUsRu) {
      SCOPED_TRACE(Name(layout) + ", " + e2e::ReceiverKindName(kind));
      ASSERT_TRUE(SetLayout({"-layout", layout.layouts}));
      LockGroup(x.display(), layout.group);
      SetCapsLock(x, true);
      XTestKeyOutput keys;
      ASSERT_TRUE(keys.ok());
      FakeWindowHost host;
      FakeLauncher launcher;
      CMainFrame frame{keys, host, launcher};
      frame.TypeText(Utf8ToCp936(pick));
      ASSERT_TRUE(
          e2e::WaitUntil([&] { return receiver.Text().size() >= want.size() + pick.size(); }, 60s))
          << "received " << receiver.Text();
      const std::string gotPick = receiver.Text().substr(want.size());
      wrongTotal += e2e::WrongCharacters(pick, gotPick);
      EXPECT_EQ(gotPick, pick);
      want = receiver.Text();
      // The English page's word, with the Shift latch on: under us it is
      // the reference.
      frame.ShiftLatch = 1;
      frame.TypeWordWithShiftLatch(word.c_str());
      ASSERT_TRUE(
          e2e::WaitUntil([&] { return receiver.Text().size() >= want.size() + word.size(); }, 60s))
          << "received " << receiver.Text();
      const std::string gotWord = receiver.Text().substr(want.size());
      if (usWord.empty()) {
        usWord = gotWord;
        EXPECT_EQ(usWord, " hELLO") << "the US layout's keys under Caps Lock, h with Shift";
      }
      wrongTotal += e2e::WrongCharacters(usWord, gotWord);
      EXPECT_EQ(gotWord, usWord);
      std::printf("%s, %s, Caps Lock on: the pick \"%s\", the word \"%s\"\n", Name(layout).c_str(),
                  e2e::ReceiverKindName(kind), gotPick.c_str(), gotWord.c_str());
      want = receiver.Text();
      SetCapsLock(x, false);
      LockGroup(x.display(), 0);
    }
  }
  std::printf("%zu characters wrong in all\n", wrongTotal);
  ASSERT_TRUE(SetLayout({"-layout", "us"}));
}

// Types a text of length characters (MixedLayoutText of seed) into a fresh
// xterm in five parts, and once 100 of each part's characters arrived, holds
// xterm still (SIGSTOP) while changes[i] is loaded, so the change comes while
// xterm holds keys unread: "us" and "de" are key maps loaded by xkbcomp
// (XkbSetMap, as `setxkbmap -print | xkbcomp - $DISPLAY`, custom-layout tools
// and layout daemons do), "swap" and "unswap" y and z swapped on the US keys
// by xmodmap (the core ChangeKeyboardMapping, one change each) and swapped
// back. Every character arrives as typed or is reported; the text as it
// arrived, and the reports.
struct XtermAcross {
  std::string want, got;
  std::vector<std::string> reports;
};
XtermAcross TypeIntoXtermAcross(e2e::X11Session& x, const std::vector<std::string>& changes,
                                size_t length, uint32_t seed) {
  XtermAcross out;
  const char* display = std::getenv("DISPLAY");
  EXPECT_NE(display, nullptr);
  if (display == nullptr) return out;
  e2e::ScratchDir dir("korvane-xkbcomp");
  auto keymapFile = [&](const std::string& layout) { return dir.path() + "/" + layout + ".xkb"; };
  for (const char* layout : {"us", "de"}) {
    e2e::Process print("/bin/sh", {"-c", std::string("setxkbmap -print -layout ") + layout + " > " +
                                             keymapFile(layout)});
    EXPECT_TRUE(e2e::WaitUntil([&] { return !print.Running(); }, 30s));
    EXPECT_EQ(print.Ended(), "exit status 0");
  }
  auto load = [&](const std::string& change) {
    if (change == "swap" || change == "unswap") {
      const bool swap = change == "swap";
      e2e::Process xmodmap("/usr/bin/xmodmap",
                           {"-e", swap ? "keycode 29 = z Z" : "keycode 29 = y Y", "-e",
                            swap ? "keycode 52 = y Y" : "keycode 52 = z Z"});
      return e2e::WaitUntil([&] { return !xmodmap.Running(); }, 30s) &&
             xmodmap.Ended() == "exit status 0";
    }
    e2e::Process xkbcomp("/usr/bin/xkbcomp", {"-w", "0", keymapFile(change), display});
    return e2e::WaitUntil([&] { return !xkbcomp.Running(); }, 30s) &&
           xkbcomp.Ended() == "exit status 0";
  };
  e2e::Receiver receiver(x, "korvane-xterm-xkbcomp", e2e::ReceiverKind::Xterm);
  EXPECT_NE(receiver.window(), 0u) << "xterm did not show its window";
  if (receiver.window() == 0) return out;
  const std::u16string text = e2e::MixedLayoutText(length, seed);
  const std::u16string end = u"!!!";
  Reports reports;
  {
    XTestKeyOutput keys;
    EXPECT_TRUE(keys.ok());
    if (!keys.ok()) return out;
    reports.Watch(keys, receiver.window());
    const size_t part = length / changes.size();
    size_t before = 0;
    for (size_t i = 0; i < changes.size(); ++i) {
      e2e::TypeUnicode(keys,
                       text.substr(part * i, i + 1 < changes.size() ? part : std::u16string::npos));
      const bool arrived =
          e2e::WaitUntil([&] { return CharCount(receiver.Text()) >= before + part / 2; }, 120s);
      EXPECT_TRUE(arrived) << "received " << CharCount(receiver.Text()) << " before change " << i;
      if (!arrived) return out;
      EXPECT_EQ(kill(receiver.pid(), SIGSTOP), 0);
      const bool loaded = load(changes[i]);
      EXPECT_EQ(kill(receiver.pid(), SIGCONT), 0);
      EXPECT_TRUE(loaded) << changes[i];
      EXPECT_TRUE(keys.WaitTyped());
      before = CharCount(receiver.Text());
    }
    EXPECT_TRUE(keys.WaitTyped());
    e2e::TypeUnicode(keys, end);
    EXPECT_TRUE(keys.WaitTyped());
  }
  EXPECT_TRUE(WaitForEnd(receiver, Utf8(end))) << "the end never arrived: " << receiver.Text();
  out.want = Utf8(text + end);
  out.got = receiver.Text();
  ExpectArrived(e2e::ReceiverKind::Xterm, out.want, out.got, reports);
  std::lock_guard<std::mutex> lock(reports.mutex);
  out.reports = reports.texts;
  return out;
}

// The German and the US key maps loaded by xkbcomp four times, and y and z
// swapped by xmodmap once, while 1,000 characters are typed into xterm:
// every character of the text arrives as typed or is reported.
TEST(KeyboardGroupsE2E, XtermTextAcrossKeyMapsLoadedByXkbcompIsTypedOrReported) {
  e2e::X11Session x;
  ASSERT_TRUE(x.ok()) << "no X display";
  ASSERT_TRUE(SetLayout({"-layout", "us"}));
  size_t reportedTotal = 0, lostTotal = 0;
  for (uint32_t seed : {51u, 52u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    const XtermAcross typed = TypeIntoXtermAcross(x, {"de", "us", "swap", "us", "de"}, 1000, seed);
    if (HasFailure()) return;
    const size_t lost = CharCount(typed.want) > CharCount(typed.got)
                            ? CharCount(typed.want) - CharCount(typed.got)
                            : 0;
    size_t reported = 0;
    for (const std::string& r : typed.reports) reported += CharCount(r);
    reportedTotal += reported;
    lostTotal += lost;
    std::printf("xkbcomp, seed %u: %zu of %zu characters arrived (%zu fewer), %zu reported; %s\n",
                seed, CharCount(typed.got), CharCount(typed.want), lost, reported,
                e2e::TypedOrReported(typed.want, typed.got, typed.reports).empty()
                    ? "every character typed or reported"
                    : "some neither typed nor reported");
    ASSERT_TRUE(SetLayout({"-layout", "us"}));
  }
  std::printf("%zu characters fewer, %zu reported over two texts\n", lostTotal, reportedTotal);
}

// y and z swapped by xmodmap, back and again, while 3,000 characters are
// typed into xterm: the change alters the keys of y and z alone, so of the
// keys xterm had not read only y and z are reported (before, every character
// xterm had not read was, though it arrived as typed), nothing is lost, and
// every character not reported arrives as typed.
TEST(KeyboardGroupsE2E, XtermTextAcrossAnXmodmapSwapGivesBackOnlyTheKeysSwapped) {
  e2e::X11Session x;
  ASSERT_TRUE(x.ok()) << "no X display";
  ASSERT_TRUE(SetLayout({"-layout", "us"}));
  const XtermAcross typed =
      TypeIntoXtermAcross(x, {"swap", "unswap", "swap", "unswap", "swap"}, 3000, 61);
  ASSERT_TRUE(SetLayout({"-layout", "us"}));
  if (HasFailure()) return;
  EXPECT_EQ(CharCount(typed.got), CharCount(typed.want)) << "characters lost";
  std::string reported;
  for (const std::string& r : typed.reports) reported += r;
  std::string others;
  for (const std::string& c : e2e::Characters(reported)) {
    if (c != "y" && c != "z") others += c;
  }
  EXPECT_EQ(others, "") << "given back, though no swap altered their keys";
  std::printf(
      "xmodmap swaps: %zu of %zu characters arrived, %zu reported (%zu other than y and z), "
      "%zu wrong\n",
      CharCount(typed.got), CharCount(typed.want), CharCount(reported), CharCount(others),
      e2e::WrongCharacters(typed.want, typed.got));
}

}  // namespace
}  // namespace korvane
