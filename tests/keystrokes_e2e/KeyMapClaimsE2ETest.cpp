// The key map after a typing program ends by exit() while it holds mapped
// characters (as Qt ends a program whose X connection broke), and the claims
// on spare keycodes that a killed program leaves on the root window.
#include <gtest/gtest.h>
// After gtest, whose None the X headers' macro would clash with.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <signal.h>
#include <sys/wait.h>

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

}  // namespace
}  // namespace korvane
