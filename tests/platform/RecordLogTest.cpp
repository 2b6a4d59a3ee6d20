// The recording fakes' logs: all entries, or the latest `limit` of them.
#include <gtest/gtest.h>

#include "platform/FakeKeyOutput.h"
#include "platform/FakeWindowHost.h"
#include "platform/RecordLog.h"

namespace korvane {
namespace {

TEST(RecordLog, KeepsEverythingOrTheLatestEntries) {
  struct Case {
    std::size_t limit;
    int entries;
    std::vector<int> kept;
  };
  // A limit of 0 means no limit. With limit 3, three entries all stay and dropping starts at the
  // fourth; after 0 to 6, the log holds 4, 5 and 6 in the order they came.
  const Case cases[] = {
      {0, 5, {0, 1, 2, 3, 4}}, {3, 2, {0, 1}}, {3, 3, {0, 1, 2}}, {3, 7, {4, 5, 6}}, {1, 4, {3}},
  };
  for (const Case& c : cases) {
    std::vector<int> log;
    for (int i = 0; i < c.entries; ++i) RecordInLog(log, i, c.limit);
    EXPECT_EQ(log, c.kept) << c.limit << " " << c.entries;
  }
}

TEST(RecordLog, TheFakesKeepTheirLogsShortWhenAsked) {
  FakeKeyOutput keys;
  FakeWindowHost host;
  keys.logLimit = 2;
  host.logLimit = 2;
  for (int i = 0; i < 1000; ++i) {
    keys.Send({});
    host.MoveWindow(i, 0, 10, 10, false);
    host.SetCaption("c");
  }
  EXPECT_EQ(keys.sends.size(), 2u);
  EXPECT_EQ(host.moves.size(), 2u);
  // The limit applies to each log by itself, so moves and captions keep two apiece. The last left
  // being 999 shows that old entries make room for new ones; a log that stopped when full would
  // end at 1.
  EXPECT_EQ(host.moves.back().left, 999);
  EXPECT_EQ(host.captions.size(), 2u);
}

}  // namespace
}  // namespace korvane
