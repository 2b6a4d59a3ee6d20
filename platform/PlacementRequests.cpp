/*
 * Keeps the latest requested places in a queue and sorts each reported place by whether it is
 * among them or equals the last one.
 */
#include "platform/PlacementRequests.h"

#include <algorithm>

namespace korvane {

void PlacementRequests::Asked(const Rect& place) {
  asked_.push_back(place);
  // Repeated places count too; the 65th request drops the first.
  if (asked_.size() > kKept) asked_.pop_front();
}

bool PlacementRequests::Answers(const Rect& reported, const Rect& last) const {
  return reported == last || std::find(asked_.begin(), asked_.end(), reported) != asked_.end();
}

PlacementRequests::Report PlacementRequests::Classify(const Rect& reported, const Rect& last,
                                                      bool settled, bool recent) {
  if (Answers(reported, last)) return Report::Own;
  Forget();
  return settled || recent ? Report::Adjusted : Report::Moved;
}

}  // namespace korvane
