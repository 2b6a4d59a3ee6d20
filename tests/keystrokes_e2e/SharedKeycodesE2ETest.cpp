// Two typing programs at once share the spare keycodes through the claims on
// the root window: each keycode has one owner at a time, a program that
// finds them all taken waits for its share, and every character of both
// texts arrives. The receiver gets the two texts interleaved; each is drawn
// from its own part of the CJK block, so each can be read back on its own.
#include <gtest/gtest.h>
// After gtest, whose None the X headers' macro would clash with.
#include <X11/Xlib.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/x11/XTestKeyOutput.h"
#include "tests/support/e2e/TypingText.h"
#include "tests/support/e2e/X11Session.h"

namespace korvane {
namespace {

using namespace std::chrono_literals;

std::u32string Decode(const std::string& utf8) {
  std::u32string out;
  for (size_t i = 0; i < utf8.size();) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    int extra = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
    char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
    ++i;
    for (int k = 0; k < extra && i < utf8.size(); ++k, ++i)
      cp = cp << 6 | (static_cast<unsigned char>(utf8[i]) & 0x3F);
    out += cp;
  }
  return out;
}

// The characters of text that lie in first..last, in order.
std::u32string Part(const std::u32string& text, char32_t first, char32_t last) {
  std::u32string out;
  for (char32_t c : text) {
    if (c >= first && c <= last) out += c;
  }
  return out;
}

// How many characters of got differ from want, position by position, plus
// those missing or extra at the end.
size_t Wrong(const std::u32string& got, const std::u32string& want) {
  size_t wrong = std::max(got.size(), want.size()) - std::min(got.size(), want.size());
  for (size_t i = 0; i < std::min(got.size(), want.size()); ++i) wrong += got[i] != want[i];
  return wrong;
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

constexpr char32_t kFirstLo = 0x4E00, kFirstHi = 0x6FFF;
constexpr char32_t kSecondLo = 0x7000, kSecondHi = 0x9FA5;

TEST(SharedKeycodesE2E, TwoTypistsAtOnceTypeBothTextsExactly) {
  struct Case {
    const char* name;
    size_t first, second;  // characters of each text
    size_t joinAfter;      // the second starts once this many have arrived (0: together)
  };
  const Case cases[] = {
      {"started together", 750, 750, 0},
      {"the second started while the first types", 1000, 500, 80},
      {"the second started while the first types, and outlasting it", 300, 700, 80},
  };
  e2e::X11Session x;
  ASSERT_TRUE(x.ok()) << "no X display";
  const std::vector<unsigned long> keymapBefore = x.Keymap();
  uint32_t seed = 11;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    e2e::Receiver receiver(x, "korvane-shared", e2e::ReceiverKind::Qt);
    ASSERT_NE(receiver.window(), 0u) << "the receiving program did not show its window";
    const std::string first = e2e::ChineseText(c.first, c.first / 4, seed++, kFirstLo, kFirstHi);
    const std::string second =
        e2e::ChineseText(c.second, c.second / 4, seed++, kSecondLo, kSecondHi);
    const std::string typist = e2e::BinaryDir() + "/tests/support/korvane_typist";
    auto count = [&] { return Decode(receiver.Text()).size(); };
    {
      std::vector<std::unique_ptr<e2e::Process>> typists;
      typists.push_back(std::make_unique<e2e::Process>(typist, std::vector<std::string>{first}));
      if (c.joinAfter > 0) {
        ASSERT_TRUE(e2e::WaitUntil([&] { return count() >= c.joinAfter; }, 60s));
        ASSERT_NE(x.Keymap(), keymapBefore) << "the first holds no keycode when the second starts";
      }
      typists.push_back(std::make_unique<e2e::Process>(typist, std::vector<std::string>{second}));
      const bool all = e2e::WaitUntil([&] { return count() >= c.first + c.second; }, 180s);
      const std::u32string got = Decode(receiver.Text());
      const std::u32string gotFirst = Part(got, kFirstLo, kFirstHi);
      const std::u32string gotSecond = Part(got, kSecondLo, kSecondHi);
      EXPECT_TRUE(all) << "received " << got.size() << " of " << c.first + c.second;
      EXPECT_EQ(got.size(), gotFirst.size() + gotSecond.size()) << "characters of neither text";
      EXPECT_EQ(Wrong(gotFirst, Decode(first)), 0u)
          << "first text: " << gotFirst.size() << " of " << c.first << " arrived";
      EXPECT_EQ(Wrong(gotSecond, Decode(second)), 0u)
          << "second text: " << gotSecond.size() << " of " << c.second << " arrived";
      for (auto& t : typists) EXPECT_EQ(t->Ended(), "") << "a typist ended early";
    }
    // Both typists stopped (SIGTERM): the key map is as before, no claim left.
    x.Sync();
    EXPECT_TRUE(e2e::WaitUntil([&] { return x.Keymap() == keymapBefore; }, 10s));
    EXPECT_FALSE(ClaimsRecorded(x.display()));
    EXPECT_EQ(x.KeysDown(), std::vector<unsigned>{}) << "keys left down";
  }
}

}  // namespace
}  // namespace korvane
