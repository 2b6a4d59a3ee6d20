// Requests of ours made while we hold the server, by their serials. The
// server handles no other client's request during the grab, so an event it
// sends while handling one of them (the event carries that request's
// serial) came of it: our own key-map change, our own write of a property.
// The key map may still change by the server's own doing during a grab (a
// keyboard plugged in, the compositor's layout under XWayland), so a
// key-map notice is ours only when it names no keycode beyond the ones our
// change wrote. Pure bookkeeping, no X.
#pragma once

#include <vector>

namespace korvane {

class OwnRequests {
 public:
  // The requests from..until-1, made under a grab, which change the key map
  // of keycodes lo..hi (none: lo > hi).
  void Add(unsigned long from, unsigned long until, unsigned lo = 1, unsigned hi = 0);
  // An event with serial came of one of them.
  bool Made(unsigned long serial) const;
  // A key-map notice with serial, of keycodes first..last, came of one of them.
  bool Made(unsigned long serial, unsigned first, unsigned last) const;
  // The server has answered request answered, and every event read so far
  // has been looked at: the events of the requests before it are all seen.
  void Forget(unsigned long answered);
  bool empty() const { return made_.empty(); }

 private:
  struct Span {
    unsigned long from = 0, until = 0;
    unsigned lo = 1, hi = 0;
  };
  std::vector<Span> made_;
};

}  // namespace korvane
