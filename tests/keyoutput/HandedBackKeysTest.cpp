// The keys a client hands to its X input method, and whether the input
// method has handed the last of them back.
#include "platform/x11/HandedBackKeys.h"

#include <gtest/gtest.h>

#include <vector>

namespace korvane {
namespace {

using namespace std::chrono_literals;
using Clock = HandedBackKeys::Clock;

constexpr unsigned long kXterm = 0x800000, kServer = 0x600000, kOther = 0xA00000;

struct Step {
  unsigned long from, to;
  HandedBackKeys::Key key;
  int atMs;
};

TEST(HandedBackKeys, AwaitsTheLastKeyHandedToTheInputMethodUntilItComesBack) {
  struct Case {
    const char* what;
    std::vector<Step> steps;
    int nowMs;
    bool awaiting;
  };
  const Case cases[] = {
      {"nothing handed", {}, 0, false},
      {"two keys handed, none back", {{kXterm, kServer, 1, 0}, {kXterm, kServer, 2, 0}}, 10, true},
      {"the first back, not the last",
       {{kXterm, kServer, 1, 0}, {kXterm, kServer, 2, 0}, {kServer, kXterm, 1, 5}},
       10,
       true},
      {"the last back",
       {{kXterm, kServer, 1, 0}, {kXterm, kServer, 2, 0}, {kServer, kXterm, 1, 5},
        {kServer, kXterm, 2, 6}},
       10,
       false},
      // The same key twice at the same time (ee in one batch): one back
      // answers for the first only.
      {"one of two equal keys back",
       {{kXterm, kServer, 7, 0}, {kXterm, kServer, 7, 0}, {kServer, kXterm, 7, 5}},
       10,
       true},
      {"both equal keys back",
       {{kXterm, kServer, 7, 0}, {kXterm, kServer, 7, 0}, {kServer, kXterm, 7, 5},
        {kServer, kXterm, 7, 6}},
       10,
       false},
      // The engine kept the first: a later key back answers for it too.
      {"a kept key before the last one back",
       {{kXterm, kServer, 1, 0}, {kXterm, kServer, 2, 0}, {kServer, kXterm, 2, 5}},
       10,
       false},
      {"a key handed after the last came back",
       {{kXterm, kServer, 1, 0}, {kServer, kXterm, 1, 5}, {kXterm, kServer, 3, 6}},
       10,
       true},
      {"the same key to another client", {{kXterm, kServer, 1, 0}, {kServer, kOther, 1, 5}}, 10,
       true},
      {"a key written into a window of its own", {{kXterm, kXterm, 1, 0}}, 10, false},
      // The input method keeps the last key: the wait ends once it has
      // handed back nothing for the patience (5 s here).
      {"kept, patience not over", {{kXterm, kServer, 1, 0}}, 4999, true},
      {"kept, patience over", {{kXterm, kServer, 1, 0}}, 5000, false},
      {"keys still coming back",
       {{kXterm, kServer, 1, 0}, {kXterm, kServer, 2, 0}, {kServer, kXterm, 1, 4000}},
       8000,
       true},
  };
  const Clock::time_point start{};
  for (const Case& c : cases) {
    HandedBackKeys keys;
    for (const Step& s : c.steps)
      keys.Handed(s.from, s.to, s.key, start + std::chrono::milliseconds(s.atMs));
    EXPECT_EQ(keys.Awaiting(kXterm, start + std::chrono::milliseconds(c.nowMs), 5s), c.awaiting)
        << c.what;
  }
}

}  // namespace
}  // namespace korvane
