// What a typing program tells its user of the text its key output reports
// as not typed: the clipboard and the window's caption, over recording fakes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Clipboard.h"
#include "platform/FakeWindowHost.h"
#include "platform/Gbk.h"
#include "platform/x11/UndeliveredNotice.h"

namespace korvane {
namespace {

using Clock = UndeliveredNotice::Clock;
using Cause = UndeliveredText::Cause;

struct Report {
  unsigned long window;
  std::u32string characters;
  int atSeconds;
  size_t otherKeys = 0;
  Cause cause = Cause::FocusLost;
};

struct Case {
  const char* name;
  std::vector<Report> reports;
  std::vector<std::string> clipboard;  // the clipboard's calls, in order
  std::vector<std::string> captions;   // every caption shown, in order
};

TEST(UndeliveredNotice, TheClipboardHoldsTheTextAndTheCaptionCountsIt) {
  const Case cases[] = {
      {"one report", {{7, U"中国", 0}}, {"set:中国"}, {"未输入的 2 个字已放入剪贴板"}},
      // The keys that met the focus moved, then the rest: one text.
      {"parts of one text",
       {{7, U"中国", 0, 0, Cause::Elsewhere}, {7, U"人民", 3}},
       {"set:中国", "set:中国人民"},
       {"未输入的 2 个字已放入剪贴板", "未输入的 4 个字已放入剪贴板"}},
      {"parts of one window's text apart in time",
       {{7, U"中", 0}, {7, U"国", 11}},
       {"set:中", "set:国"},
       {"未输入的 1 个字已放入剪贴板", "未输入的 1 个字已放入剪贴板"}},
      // Every part reported close together, in order, whatever its window:
      // the text picked while no window had the focus between two others too.
      {"another window's text",
       {{7, U"ab", 0}, {0, U"x", 1}, {9, U"c", 2}},
       {"set:ab", "set:abx", "set:abxc"},
       {"未输入的 2 个字已放入剪贴板", "未输入的 3 个字已放入剪贴板", "未输入的 4 个字已放入剪贴板"}},
      // Text picked while no window had the focus.
      {"no window", {{0, U"x", 0}}, {"set:x"}, {"未输入的 1 个字已放入剪贴板"}},
      // The window closed while its text was typed: the keys sent as it went,
      // then the rest, which waited for it in vain.
      {"the window gone",
       {{7, U"中", 0, 0, Cause::Elsewhere}, {7, U"国", 1}},
       {"set:中", "set:中国"},
       {"未输入的 1 个字已放入剪贴板", "未输入的 2 个字已放入剪贴板"}},
      // Keys without characters (arrows, function keys).
      {"other keys only", {{7, U"", 0, 2}}, {}, {"未输入的 0 个字"}},
      {"other keys after a text",
       {{7, U"中", 0}, {7, U"", 1, 1}},
       {"set:中", "set:中"},
       {"未输入的 1 个字已放入剪贴板", "未输入的 1 个字已放入剪贴板"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeClipboard clipboard;
    FakeWindowHost window;
    UndeliveredNotice notice(clipboard, window);
    const Clock::time_point t0{};
    for (const Report& r : c.reports) {
      UndeliveredText lost;
      lost.window = r.window;
      lost.cause = r.cause;
      lost.characters = r.characters;
      lost.otherKeys = r.otherKeys;
      notice.Tell(lost, t0 + std::chrono::seconds(r.atSeconds));
    }
    EXPECT_EQ(clipboard.calls, c.clipboard);
    std::vector<std::string> captions;
    for (const std::string& gbk : window.captions) captions.push_back(Cp936ToUtf8(gbk));
    EXPECT_EQ(captions, c.captions);
  }
}

}  // namespace
}  // namespace korvane
