/*
 * Keeps hashes as sorted (hash, place) pairs, so that the next step with a given hash is found by
 * binary search.
 */
#include "platform/qt/StepMatcher.h"

namespace korvane {

void StepMatcher::Sort(const std::vector<size_t>& hashes,
                       std::vector<std::pair<size_t, size_t>>& order) {
  order.resize(hashes.size());
  for (size_t i = 0; i < hashes.size(); ++i) order[i] = {hashes[i], i};
  std::sort(order.begin(), order.end());
}

size_t StepMatcher::NextWithHash(const std::vector<std::pair<size_t, size_t>>& order, size_t hash,
                                 size_t from) {
  // Pairs compare by hash, then place; landing on another hash means none follows.
  const auto found = std::lower_bound(order.begin(), order.end(), std::make_pair(hash, from));
  return found != order.end() && found->first == hash ? found->second : kNone;
}

}  // namespace korvane
