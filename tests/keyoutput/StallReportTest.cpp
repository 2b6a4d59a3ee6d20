// When stderr says that a receiver has answered for nothing for a while, and
// what it says.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/x11/StallReport.h"

namespace korvane {
namespace {

using namespace std::chrono_literals;
using Clock = StallReport::Clock;

constexpr auto kAfter = std::chrono::seconds(3);

// The typing thread's looks: at each, whether the receiver answered since
// the last; the lines told, with the time (ms from the start) of each. The
// characters are counted for a line only (the typing thread's looks are
// many, the lines few): checked for each case.
struct Look {
  int atMs;
  bool answered = false;
};

std::vector<std::pair<int, std::string>> Told(const std::vector<Look>& looks, size_t characters,
                                              bool queued) {
  const Clock::time_point start = Clock::now();
  StallReport stall;
  stall.Look(start);
  stall.Progress(start);
  // The oldest round not answered for was sent at the start, or at the
  // answer before it.
  Clock::duration sent = stall.Running(start);
  std::vector<std::pair<int, std::string>> told;
  size_t counted = 0;
  const auto count = [&] {
    ++counted;
    return characters;
  };
  for (const Look& l : looks) {
    const Clock::time_point at = start + std::chrono::milliseconds(l.atMs);
    stall.Look(at);
    if (l.answered) {
      stall.Progress(at);
      sent = stall.Running(at);
      continue;
    }
    const std::string line = stall.Check(0x600006, sent, count, queued, kAfter);
    if (!line.empty()) told.push_back({l.atMs, line});
  }
  EXPECT_EQ(counted, told.size()) << "the characters counted at a look that told nothing";
  return told;
}

// Looks every step ms from first to last (exclusive), none answered.
std::vector<Look> Every(int step, int first, int last) {
  std::vector<Look> looks;
  for (int t = first; t < last; t += step) looks.push_back({t});
  return looks;
}

TEST(StallReport, AWindowThatAnswersNothingForThreeSecondsIsToldOfOnce) {
  const auto told = Told(Every(250, 250, 10000), 565, true);
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0].first, 3000);
  EXPECT_EQ(told[0].second,
            "korvane: the window 0x600006 has not answered for 3s: 565 characters sent to it "
            "may not have been read yet; the text queued after them waits");
}

TEST(StallReport, TimeTheTypingProgramWasStoppedIsNotTheWindows) {
  struct Case {
    const char* what;
    std::vector<Look> looks;
    size_t lines;
  };
  std::vector<Look> stoppedAgainAndAgain;
  // Stopped for 4 s, then running 1 s, again and again: the window answers
  // within a second of running each time.
  for (int t = 0; t < 30000; t += 5000) {
    stoppedAgainAndAgain.push_back({t + 4000});  // the first look after the stop
    stoppedAgainAndAgain.push_back({t + 4000, true});
    stoppedAgainAndAgain.push_back({t + 4500});
  }
  std::vector<Look> stoppedThenSilent = {{10000}};
  for (Look l : Every(250, 10250, 14000)) stoppedThenSilent.push_back(l);
  const Case cases[] = {
      {"stopped 10 s once, the window answers at the first look after",
       {{100}, {10100}, {10100, true}, {10300}},
       0},
      {"stopped again and again", stoppedAgainAndAgain, 0},
      // The stop counts as half a second; three more of running time follow.
      {"stopped 10 s, then the window answers nothing", stoppedThenSilent, 1},
  };
  for (const Case& c : cases) {
    const auto told = Told(c.looks, 40, false);
    EXPECT_EQ(told.size(), c.lines) << c.what;
    if (c.lines == 1) {
      EXPECT_GE(told[0].first, 12500) << c.what;
    }
  }
}

TEST(StallReport, AWindowThatAnswersSlowlyIsNotToldOf) {
  // It answers a round every 2.5 s, looked at every 250 ms.
  std::vector<Look> looks;
  for (int t = 250; t < 20000; t += 250) looks.push_back({t, t % 2500 == 0});
  EXPECT_TRUE(Told(looks, 8, true).empty());
}

TEST(StallReport, ToldAgainOnlyAfterAnAnswer) {
  std::vector<Look> looks = Every(250, 250, 8000);
  looks.push_back({8000, true});
  for (Look l : Every(250, 8250, 12000)) looks.push_back(l);
  const auto told = Told(looks, 16, false);
  ASSERT_EQ(told.size(), 2u);
  EXPECT_EQ(told[0].first, 3000);
  EXPECT_EQ(told[1].first, 11000);
}

TEST(StallReport, TheLineSaysOnlyWhatIsKnown) {
  struct Case {
    size_t characters;
    bool queued;
    const char* line;
  };
  const Case cases[] = {
      {0, false, "korvane: the window 0x600006 has not answered for 3s"},
      {0, true, "korvane: the window 0x600006 has not answered for 3s; the text queued waits"},
      {1, false,
       "korvane: the window 0x600006 has not answered for 3s: 1 character sent to it may not "
       "have been read yet"},
      {8, true,
       "korvane: the window 0x600006 has not answered for 3s: 8 characters sent to it may not "
       "have been read yet; the text queued after them waits"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(StallReport::Line(0x600006, 3s, c.characters, c.queued), c.line);
}

}  // namespace
}  // namespace korvane
