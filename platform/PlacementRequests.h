// The places a window asked the window system for, and what a report of
// where the window stands means: the answer to one of those requests, the
// window manager's own placement of a request, or a move by another program.
//
// Every request is answered by a report, sometimes late (a busy window
// manager, a busy machine) and not always in the order asked: a report read
// from the window system's present state can come before the answers to the
// requests still on their way, and a late answer may be seen only after the
// window already stands where it was last asked to. So a place asked for
// stays recognisable as the window's own until a report of a place never
// asked for shows that the window system put it elsewhere.
#pragma once

#include <cstddef>
#include <deque>

#include "platform/WindowHost.h"

namespace korvane {

class PlacementRequests {
 public:
  enum class Report {
    Own,       // the answer to a request: the window goes on where it was last asked to
    Adjusted,  // the window system placed the window itself, answering a request
    Moved,     // another program (or the window manager on its own) moved the window
  };

  // How many places a burst of pointer moves leaves recognisable.
  static constexpr std::size_t kKept = 64;

  void Asked(const Rect& place);
  // Whether a report of the window at `reported` answers a request, where
  // it was `last` asked to be: the window goes on there. Asks nothing of the
  // window system and changes nothing.
  bool Answers(const Rect& reported, const Rect& last) const;
  // A report of the window at `reported`, where it was `last` asked to be.
  // `settled`: the requests have stopped and this is the place the window
  // system holds; `recent`: the report comes soon after a request, so it is
  // the window manager's answer to one.
  Report Classify(const Rect& reported, const Rect& last, bool settled, bool recent);
  // The window stands elsewhere than asked: earlier places are no answers.
  void Forget() { asked_.clear(); }

 private:
  std::deque<Rect> asked_;
};

}  // namespace korvane
