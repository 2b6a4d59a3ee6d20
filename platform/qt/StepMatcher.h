// Matches the steps of a drawing, in order, with those of the drawing shown
// before it: steps that draw the same in both pair up; where the two part
// (steps added, as a longer bar; steps gone, as a shorter one; a step
// replaced) the nearest way back into step is taken, looking at most
// kRealign steps ahead on either side. Steps are known by their hashes; the
// caller tells whether two steps with equal hashes draw the same.
#pragma once

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace korvane {

class StepMatcher {
 public:
  static constexpr size_t kNone = static_cast<size_t>(-1);
  static constexpr size_t kRealign = 256;

  // Matches the steps hashed `now` with those hashed `shown`, where
  // same(i, j) tells whether step i of now draws what step j of shown draws
  // (asked only of equal hashes). Sets matched[i] to the place of the shown
  // step that step i matches, kNone when none, and calls added(i) for each
  // step of now and gone(j) for each shown step left without a match.
  template <class Same, class Added, class Gone>
  void Match(const std::vector<size_t>& now, const std::vector<size_t>& shown, Same same,
             std::vector<size_t>& matched, Added added, Gone gone);

  // A drawing other than the one matched last is to be matched.
  void Recorded() { ordered_ = false; }
  // The drawing matched last is shown now: the next one is matched with it.
  void Shown() {
    std::swap(order_, shownOrder_);
    std::swap(ordered_, shownOrdered_);
    ordered_ = false;
  }

 private:
  // The hashes with their steps' places, in order of hash then place.
  static void Sort(const std::vector<size_t>& hashes,
                   std::vector<std::pair<size_t, size_t>>& order);
  // The first place at or after `from` of a step with `hash`; kNone when none.
  static size_t NextWithHash(const std::vector<std::pair<size_t, size_t>>& order, size_t hash,
                             size_t from);

  std::vector<std::pair<size_t, size_t>> order_, shownOrder_;
  bool ordered_ = false, shownOrdered_ = false;
};

template <class Same, class Added, class Gone>
void StepMatcher::Match(const std::vector<size_t>& now, const std::vector<size_t>& shown,
                        Same same, std::vector<size_t>& matched, Added added, Gone gone) {
  const auto like = [&](size_t i, size_t j) { return now[i] == shown[j] && same(i, j); };
  const size_t n = now.size(), m = shown.size();
  matched.assign(n, kNone);
  size_t i = 0, j = 0;
  while (i < n && j < m) {
    if (like(i, j)) {
      matched[i++] = j++;
      continue;
    }
    // The nearest way back into step: steps added or steps gone; else this
    // step replaces the one shown. (Sorted only when a step differs: most
    // drawings match all along.)
    if (!ordered_) Sort(now, order_);
    if (!shownOrdered_) Sort(shown, shownOrder_);
    ordered_ = shownOrdered_ = true;
    const size_t next = NextWithHash(order_, shown[j], i + 1);
    const size_t nextShown = NextWithHash(shownOrder_, now[i], j + 1);
    size_t more = next != kNone && next - i <= kRealign && like(next, j) ? next - i : 0;
    size_t fewer = nextShown != kNone && nextShown - j <= kRealign && like(i, nextShown)
                       ? nextShown - j
                       : 0;
    if (more != 0 && fewer != 0) (more <= fewer ? fewer : more) = 0;
    if (more == 0 && fewer == 0) more = fewer = 1;
    for (; more > 0; --more) added(i++);
    for (; fewer > 0; --fewer) gone(j++);
  }
  for (; i < n; ++i) added(i);
  for (; j < m; ++j) gone(j);
}

}  // namespace korvane
