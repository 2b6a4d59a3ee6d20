// How the spare keycodes are shared between the typing programs of one
// display. Pure bookkeeping, no X: each program records on the root window
// the keycodes it has mapped (and, while it holds none and waits for some, a
// claim on no keycode at all), and each keycode has one owner at a time.
// With others present a program maps at most its share of the spare
// keycodes (their number divided among the programs present, rounded up),
// and gives back those beyond its share once the receiver has read them.
#pragma once

#include <cstddef>
#include <vector>

namespace korvane {

struct KeycodeClaim {
  unsigned long owner = 0;
  unsigned keycode = 0;  // 0: the owner holds none and waits for some
};

struct KeycodeShare {
  // The keycodes the program may map now: those it holds and kept, then
  // free ones up to its share.
  std::vector<unsigned> usable;
  // Keycodes it holds beyond its share, to be emptied (and their claims
  // dropped) now.
  std::vector<unsigned> giveBack;
  size_t quota = 0;
};

// spare: every spare keycode; claims: those of the programs present (gone
// ones left out), the program's own among them or not; mine: the keycodes
// self has mapped; releasable: those of mine the receiver has read, in the
// order they are to be given back.
KeycodeShare ShareKeycodes(const std::vector<unsigned>& spare,
                           const std::vector<KeycodeClaim>& claims, unsigned long self,
                           const std::vector<unsigned>& mine,
                           const std::vector<unsigned>& releasable);

}  // namespace korvane
