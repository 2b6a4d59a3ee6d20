/*
 * Splits the spare keycodes by one running count, keep: it starts at what we hold, falls with each
 * keycode given back and rises with each free one added, and is held against the quota in both
 * loops.
 */
#include "platform/x11/KeycodeShare.h"

#include <algorithm>
#include <set>

namespace korvane {

KeycodeShare ShareKeycodes(const std::vector<unsigned>& spare,
                           const std::vector<KeycodeClaim>& claims, unsigned long self,
                           const std::vector<unsigned>& mine,
                           const std::vector<unsigned>& releasable) {
  KeycodeShare share;
  std::set<unsigned long> owners{self};
  std::set<unsigned> taken;
  for (const KeycodeClaim& c : claims) {
    if (c.owner == self) continue;
    // A claim on keycode 0 still counts as an owner and so lowers the quota, but takes no keycode.
    owners.insert(c.owner);
    if (c.keycode != 0) taken.insert(c.keycode);
  }
  const std::set<unsigned> held(mine.begin(), mine.end());
  // Rounds up: 10 spares among 3 owners give (10 + 2) / 3 = 4. self is in owners from the start,
  // so the divisor is at least 1.
  share.quota = (spare.size() + owners.size() - 1) / owners.size();
  if (share.quota == 0 && !spare.empty()) share.quota = 1;
  // Beyond the share: give back what the receiver has read.
  size_t keep = held.size();
  for (unsigned kc : releasable) {
    if (keep <= share.quota) break;
    if (held.count(kc) == 0 ||
        std::find(share.giveBack.begin(), share.giveBack.end(), kc) != share.giveBack.end())
      continue;
    share.giveBack.push_back(kc);
    --keep;
  }
  for (unsigned kc : spare) {
    // Held keycodes that could not be released yet stay usable, even beyond the quota.
    if (held.count(kc) != 0 &&
        std::find(share.giveBack.begin(), share.giveBack.end(), kc) == share.giveBack.end())
      share.usable.push_back(kc);
  }
  for (unsigned kc : spare) {
    if (keep >= share.quota) break;
    if (held.count(kc) != 0 || taken.count(kc) != 0) continue;
    share.usable.push_back(kc);
    ++keep;
  }
  std::sort(share.usable.begin(), share.usable.end());
  return share;
}

}  // namespace korvane
