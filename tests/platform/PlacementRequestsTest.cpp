// What a report of the window's place means while the window follows the
// pointer through six places and the window manager answers late, out of
// order, with a place of its own, or another program moves the window.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "platform/PlacementRequests.h"

namespace korvane {

void PrintTo(PlacementRequests::Report report, std::ostream* os) {
  static const char* const kNames[] = {"Own", "Adjusted", "Moved"};
  *os << kNames[static_cast<int>(report)];
}

namespace {

using Report = PlacementRequests::Report;

// The places asked for, one per pointer move: the last one is where the
// window goes on.
Rect Place(int step) { return {-50 - 10 * step, 461 - 2 * step, 1230 - 10 * step, 957 - 2 * step}; }
constexpr int kSteps = 6;
const Rect kElsewhere{300, 200, 1580, 696};

struct Seen {
  Rect reported;
  bool settled;
  bool recent;
  Report expected;
};

struct Case {
  const char* name;
  std::vector<Seen> reports;
};

TEST(PlacementRequests, TellsAnswersFromMovesOfOtherPrograms) {
  const Rect last = Place(kSteps - 1);
  const Case cases[] = {
      {"answers in order, late",
       {{Place(0), false, false, Report::Own},
        {Place(3), false, false, Report::Own},
        {last, false, false, Report::Own}}},
      // The first answer comes; the wait for the requests to stop ends before
      // the next answers are seen, and finds the window where that answer put it.
      {"the settle check between late answers",
       {{Place(0), false, false, Report::Own},
        {Place(0), true, false, Report::Own},
        {Place(1), false, false, Report::Own},
        {last, false, false, Report::Own}}},
      // The window's present place is read before the answers still on their way.
      {"an answer after the last one",
       {{last, false, false, Report::Own},
        {Place(1), false, false, Report::Own},
        {Place(4), false, false, Report::Own},
        {last, true, false, Report::Own}}},
      {"another program moves the window",
       {{Place(2), false, false, Report::Own},
        {kElsewhere, false, false, Report::Moved},
        {Place(4), false, false, Report::Moved}}},
      {"the window manager places a request its own way",
       {{kElsewhere, false, true, Report::Adjusted}, {Place(3), false, false, Report::Moved}}},
      {"the window system holds another place once the requests stopped",
       {{kElsewhere, true, false, Report::Adjusted}, {Place(3), false, true, Report::Adjusted}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlacementRequests requests;
    for (int step = 0; step < kSteps; ++step) requests.Asked(Place(step));
    int i = 0;
    for (const Seen& seen : c.reports) {
      EXPECT_EQ(requests.Answers(seen.reported, last), seen.expected == Report::Own)
          << "report " << i;
      EXPECT_EQ(requests.Classify(seen.reported, last, seen.settled, seen.recent), seen.expected)
          << "report " << i;
      ++i;
    }
  }
}

// A press showed the window elsewhere than asked (a window manager that stops
// it at an edge and says nothing): the places asked before are no answers.
TEST(PlacementRequests, ForgetsThePlacesAskedWhenTheWindowIsFoundElsewhere) {
  PlacementRequests requests;
  for (int step = 0; step < kSteps; ++step) requests.Asked(Place(step));
  requests.Forget();
  EXPECT_EQ(requests.Classify(Place(2), kElsewhere, false, false), Report::Moved);
}

}  // namespace
}  // namespace korvane
