/*
 * Keeps half-open spans of serials that events are matched against until Forget drops them.
 */
#include "platform/x11/OwnRequests.h"

#include <algorithm>

namespace korvane {

void OwnRequests::Add(unsigned long from, unsigned long until, unsigned lo, unsigned hi) {
  if (from < until) made_.push_back({from, until, lo, hi});
}

bool OwnRequests::Made(unsigned long serial) const {
  return std::any_of(made_.begin(), made_.end(),
                     [&](const Span& s) { return serial >= s.from && serial < s.until; });
}

bool OwnRequests::Made(unsigned long serial, unsigned first, unsigned last) const {
  return first <= last && std::any_of(made_.begin(), made_.end(), [&](const Span& s) {
           // The default lo 1, hi 0 matches no keycodes, since first <= last is required.
           return serial >= s.from && serial < s.until && first >= s.lo && last <= s.hi;
         });
}

void OwnRequests::Forget(unsigned long answered) {
  // With until 8, a span stays while answered is 7: events of request 7 may still come.
  std::erase_if(made_, [&](const Span& s) { return s.until <= answered; });
}

}  // namespace korvane
