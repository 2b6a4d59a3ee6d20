// The key map after a typing program ends by exit() while it holds mapped
// characters (as Qt ends a program whose X connection broke), and the claims
// on spare keycodes that a killed program leaves on the root window.
#include <gtest/gtest.h>
// After gtest, whose None the X headers' macro would clash with.
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/x11/XTestKeyOutput.h"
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

std::vector<unsigned long> Claims(Display* d) {
  Atom claim = XInternAtom(d, XTestKeyOutput::kClaimProperty, False);
  Atom type = None;
  int format = 0;
  unsigned long n = 0, after = 0;
  unsigned char* data = nullptr;
  std::vector<unsigned long> out;
  if (XGetWindowProperty(d, DefaultRootWindow(d), claim, 0, 4096, False, AnyPropertyType, &type,
                         &format, &n, &after, &data) == Success &&
      data != nullptr) {
    if (format == 32) {
      auto* longs = reinterpret_cast<unsigned long*>(data);
      out.assign(longs, longs + n);
    }
    XFree(data);
  }
  return out;
}

size_t CharCount(const std::string& utf8) {
  size_t n = 0;
  for (unsigned char c : utf8) n += (c & 0xC0) != 0x80;
  return n;
}

class KeyMapClaimsE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(x.ok()) << "no X display";
    keymapBefore = KeyMap(x.display());
  }
  e2e::X11Session x;
  std::vector<KeySym> keymapBefore;
};

// exit() while typing and once everything is typed: the program ends with
// its own status (not a sanitizer's report of a freed registry), the key map
// is as before and no claim is left.
TEST_F(KeyMapClaimsE2E, ExitRestoresTheKeyMapWhileTypingAndIdle) {
  struct Case {
    const char* name;
    size_t characters;
    size_t exitAfter;
  };
  for (const Case& c : {Case{"while typing", 300, 30}, Case{"idle", 40, 40}}) {
    SCOPED_TRACE(c.name);
    e2e::Receiver receiver(x, "korvane-exit", e2e::ReceiverKind::Qt);
    ASSERT_NE(receiver.window(), 0u);
    const std::string text = e2e::ChineseText(c.characters, 200, 7);
    e2e::Process typist(e2e::BinaryDir() + "/tests/support/korvane_typist",
                        {text, "--exit-on-usr1"});
    ASSERT_TRUE(e2e::WaitUntil([&] { return CharCount(receiver.Text()) >= c.exitAfter; }, 60s));
    ASSERT_NE(KeyMap(x.display()), keymapBefore) << "no character was mapped at exit";
    kill(typist.pid(), SIGUSR1);
    int status = 0;
    ASSERT_EQ(waitpid(typist.pid(), &status, 0), typist.pid());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3)
        << "status " << status << " (a sanitizer's report ends with status 1)";
    x.Sync();
    EXPECT_EQ(KeyMap(x.display()), keymapBefore);
    EXPECT_TRUE(Claims(x.display()).empty());
  }
}

// The typing thread's connection breaks (the server closes it) while the
// main thread goes on without X: the program ends with status 1 at once,
// without destroying its static objects under the main thread, and the key
// map is restored through a new connection.
TEST_F(KeyMapClaimsE2E, ALostTypingConnectionEndsTheProgramOnceAndRestoresTheKeyMap) {
  e2e::Receiver receiver(x, "korvane-lost", e2e::ReceiverKind::Qt);
  ASSERT_NE(receiver.window(), 0u);
  const std::string text = e2e::ChineseText(300, 200, 11);
  e2e::Process typist(e2e::BinaryDir() + "/tests/support/korvane_typist", {text, "--busy-main"});
  ASSERT_TRUE(e2e::WaitUntil([&] { return CharCount(receiver.Text()) >= 30; }, 60s));
  const std::vector<unsigned long> claims = Claims(x.display());
  ASSERT_FALSE(claims.empty()) << "no character was mapped";
  // The first value of a claim is its owner: a window of the typing connection.
  XKillClient(x.display(), claims[0]);
  x.Sync();
  int status = 0;
  ASSERT_EQ(waitpid(typist.pid(), &status, 0), typist.pid());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1)
      << "status " << status << " (4: static objects destroyed by the typing thread's exit())";
  x.Sync();
  EXPECT_EQ(KeyMap(x.display()), keymapBefore);
  EXPECT_TRUE(Claims(x.display()).empty());
}

// The keysyms of a keycode's core row, without NoSymbol at the end.
std::vector<KeySym> Row(Display* d, unsigned keycode) {
  int per = 0;
  KeySym* syms = XGetKeyboardMapping(d, static_cast<KeyCode>(keycode), 1, &per);
  std::vector<KeySym> row(syms, syms + per);
  XFree(syms);
  while (!row.empty() && row.back() == NoSymbol) row.pop_back();
  return row;
}

void SetRow(Display* d, unsigned keycode, std::vector<KeySym> row) {
  row.resize(std::max<size_t>(row.size(), 2), NoSymbol);
  XChangeKeyboardMapping(d, static_cast<int>(keycode), static_cast<int>(row.size()), row.data(), 1);
  XSync(d, False);
}

// Four levels of a key's one group, through the keyboard extension (a core
// change would make the third and fourth another group).
void SetFourLevelRow(Display* d, unsigned keycode, const std::vector<KeySym>& row) {
  XkbDescPtr xkb = XkbGetMap(d, XkbKeySymsMask | XkbKeyTypesMask, XkbUseCoreKbd);
  ASSERT_NE(xkb, nullptr);
  ASSERT_EQ(XkbGetNames(d, XkbKeyTypeNamesMask, xkb), Success);
  int type = -1;
  for (int i = 0; i < xkb->map->num_types; ++i) {
    char* name = XGetAtomName(d, xkb->map->types[i].name);
    if (name != nullptr && std::string(name) == "FOUR_LEVEL") type = i;
    if (name != nullptr) XFree(name);
  }
  ASSERT_GE(type, 0) << "no FOUR_LEVEL key type";
  XkbMapChangesRec changes{};
  const auto kc = static_cast<KeyCode>(keycode);
  XkbChangeTypesOfKey(xkb, kc, 1, XkbGroup1Mask, &type, &changes);
  KeySym* syms = XkbResizeKeySyms(xkb, kc, 4);
  std::copy(row.begin(), row.end(), syms);
  changes.changed = XkbKeySymsMask;
  changes.first_key_sym = kc;
  changes.num_key_syms = 1;
  XkbChangeMap(d, xkb, &changes);
  XSync(d, False);
  XkbFreeKeyboard(xkb, 0, True);
}

// A window that existed and is gone: the owner of a killed program's claims.
unsigned long GoneWindow(Display* d) {
  Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
  XDestroyWindow(d, w);
  XSync(d, False);
  return w;
}

// A claim as written: pairs (the oldest form), two levels, or four.
void WriteClaim(Display* d, const std::vector<unsigned long>& values, const char* typeName) {
  Atom claim = XInternAtom(d, XTestKeyOutput::kClaimProperty, False);
  Atom type = typeName == nullptr ? XA_CARDINAL : XInternAtom(d, typeName, False);
  XChangeProperty(d, DefaultRootWindow(d), claim, type, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(values.data()),
                  static_cast<int>(values.size()));
  XSync(d, False);
}

// Claims a killed program left: at the next start a keycode is emptied only
// when it still holds what the gone owner mapped there and is none of the
// keyboard's own keys (a layout switched since, or a claim another program
// wrote, leaves the keys alone). Every claim of the gone owner goes.
TEST_F(KeyMapClaimsE2E, StaleClaimsEmptyOnlyWhatTheirOwnerMappedOnSpareKeys) {
  Display* d = x.display();
  unsigned spare = 0;
  for (unsigned kc = 8; kc < 256 && spare == 0; ++kc) {
    if (Row(d, kc).empty()) spare = kc;
  }
  ASSERT_NE(spare, 0u) << "no spare keycode";
  const unsigned keyA = XKeysymToKeycode(d, XK_a);
  const unsigned space = XKeysymToKeycode(d, XK_space);
  const KeySym zhong = 0x1004E2D;  // 中
  struct Case {
    const char* name;
    unsigned keycode;
    std::vector<KeySym> holds;  // what the key holds at the start (2 or 4 levels)
    std::vector<unsigned long>
        mapped;  // what the claim says was mapped (2 or 4 levels); {} in the old form
    std::vector<unsigned long> before;  // what it says the key held before
    bool emptied;
  };
  const Case cases[] = {
      {"a spare key holding what was mapped",
       spare,
       {zhong, XK_udiaeresis},
       {zhong, XK_udiaeresis},
       {0, 0},
       true},
      {"a spare key still holding what it held before the change",
       spare,
       {zhong},
       {0x10056FD, 0},
       {zhong, 0},
       true},
      {"the same, claimed in the old form", spare, {zhong}, {}, {}, true},
      {"a spare key the layout now uses",
       spare,
       {XK_backslash, XK_underscore},
       {zhong, 0},
       {0, 0},
       false},
      {"the old form on a layout's symbols", spare, {XK_backslash, XK_underscore}, {}, {}, false},
      {"the key a, claimed with its own symbols", keyA, {XK_a, XK_A}, {XK_a, XK_A}, {0, 0}, false},
      {"a spare key holding the four characters mapped",
       spare,
       {zhong, XK_udiaeresis, 0x10056FD, 0x1006587},
       {zhong, XK_udiaeresis, 0x10056FD, 0x1006587},
       {0, 0, 0, 0},
       true},
      {"a spare key holding two of the four claimed",
       spare,
       {zhong, XK_udiaeresis},
       {zhong, XK_udiaeresis, 0x10056FD, 0x1006587},
       {0, 0, 0, 0},
       false},
      {"Space, claimed in the old form", space, {XK_space}, {}, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<KeySym> original = Row(d, c.keycode);
    if (c.holds.size() == 4) {
      SetFourLevelRow(d, c.keycode, c.holds);
    } else {
      SetRow(d, c.keycode, c.holds);
    }
    const unsigned long gone = GoneWindow(d);
    if (c.mapped.empty()) {
      WriteClaim(d, {gone, c.keycode}, nullptr);
    } else {
      std::vector<unsigned long> values{gone, c.keycode};
      values.insert(values.end(), c.mapped.begin(), c.mapped.end());
      values.insert(values.end(), c.before.begin(), c.before.end());
      WriteClaim(
          d, values,
          c.mapped.size() == 4 ? "_KORVANE_SPARE_KEYCODE_LEVELS" : "_KORVANE_SPARE_KEYCODE_ROWS");
    }
    {
      XTestKeyOutput next;
      ASSERT_TRUE(next.ok());
    }
    x.Sync();
    // The core row repeats a key's group for the second group.
    std::vector<KeySym> now = Row(d, c.keycode);
    now.resize(std::min(now.size(), c.holds.size()));
    EXPECT_EQ(now, c.emptied ? std::vector<KeySym>{} : c.holds);
    EXPECT_TRUE(Claims(d).empty());
    SetRow(d, c.keycode, original);
  }
  EXPECT_EQ(KeyMap(d), keymapBefore);
}

// A signal whose default action ends the program, sent while it types: the
// program ends by that signal (its status says so), and the key map and
// the claims are as before it started. The orderly ones are handled on a
// thread of the program's; the faults' handler starts a restorer.
TEST_F(KeyMapClaimsE2E, ASignalThatEndsTheProgramRestoresTheKeyMapWhileTyping) {
  // No core files from the signals that dump one.
  const rlimit noCore{0, 0};
  setrlimit(RLIMIT_CORE, &noCore);
  for (int sig : {SIGQUIT, SIGTERM, SIGUSR2, SIGALRM, SIGPIPE, SIGXCPU, SIGSEGV, SIGABRT, SIGBUS}) {
    SCOPED_TRACE(strsignal(sig));
    e2e::Receiver receiver(x, "korvane-signal", e2e::ReceiverKind::Qt);
    ASSERT_NE(receiver.window(), 0u);
    const std::string text = e2e::ChineseText(400, 200, static_cast<uint32_t>(sig));
    e2e::Process typist(e2e::BinaryDir() + "/tests/support/korvane_typist", {text});
    ASSERT_TRUE(e2e::WaitUntil([&] { return CharCount(receiver.Text()) >= 30; }, 60s));
    ASSERT_NE(KeyMap(x.display()), keymapBefore) << "no character was mapped";
    kill(typist.pid(), sig);
    ASSERT_TRUE(e2e::WaitUntil([&] { return !typist.Running(); }, 60s));
    EXPECT_EQ(typist.Ended(), "signal " + std::to_string(sig));
    x.Sync();
    EXPECT_EQ(KeyMap(x.display()), keymapBefore);
    EXPECT_TRUE(Claims(x.display()).empty());
  }
}

}  // namespace
}  // namespace korvane
