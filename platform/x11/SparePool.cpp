#include "platform/x11/SparePool.h"

#include <algorithm>

namespace korvane {

SparePool::SparePool(std::vector<unsigned> keycodes) {
  std::sort(keycodes.begin(), keycodes.end());
  keycodes.erase(std::unique(keycodes.begin(), keycodes.end()), keycodes.end());
  for (unsigned kc : keycodes) slots_.push_back({kc, 0, 0});
}

std::vector<unsigned> SparePool::Keycodes() const {
  std::vector<unsigned> out;
  for (const Slot& s : slots_) out.push_back(s.keycode);
  return out;
}

int SparePool::IndexOf(unsigned keycode) const {
  for (size_t i = 0; i < slots_.size(); ++i) {
    if (slots_[i].keycode == keycode) return static_cast<int>(i);
  }
  return -1;
}

bool SparePool::Contains(unsigned keycode) const { return IndexOf(keycode) >= 0; }

unsigned SparePool::KeycodeOf(unsigned long keysym) const {
  if (keysym == 0) return 0;
  for (const Slot& s : slots_) {
    if (s.keysym == keysym) return s.keycode;
  }
  return 0;
}

SparePool::Plan SparePool::PlanBatch(const std::vector<unsigned long>& wanted) const {
  Plan plan;
  std::vector<bool> taken(slots_.size(), false);
  // Keysyms of the batch that are already held keep their keycodes.
  for (unsigned long w : wanted) {
    for (size_t i = 0; i < slots_.size(); ++i) {
      if (slots_[i].keysym == w && w != 0) taken[i] = true;
    }
  }
  for (unsigned long w : wanted) {
    if (w == 0) break;
    if (KeycodeOf(w) != 0) {
      ++plan.covered;
      continue;
    }
    int best = -1;
    for (size_t i = 0; i < slots_.size(); ++i) {
      if (taken[i]) continue;
      const Slot& s = slots_[i];
      if (s.keysym == 0) {
        if (best < 0 || slots_[static_cast<size_t>(best)].keysym != 0) best = static_cast<int>(i);
        continue;
      }
      if (s.lastUse > acknowledged_) continue;  // the receiver may still read it
      if (best < 0) {
        best = static_cast<int>(i);
      } else {
        const Slot& b = slots_[static_cast<size_t>(best)];
        if (b.keysym != 0 && s.lastUse < b.lastUse) best = static_cast<int>(i);
      }
    }
    if (best < 0) break;
    taken[static_cast<size_t>(best)] = true;
    plan.changes.push_back({slots_[static_cast<size_t>(best)].keycode, w});
    ++plan.covered;
  }
  return plan;
}

void SparePool::Apply(const std::vector<Change>& changes) {
  for (const Change& c : changes) {
    int i = IndexOf(c.keycode);
    if (i >= 0) slots_[static_cast<size_t>(i)].keysym = c.keysym;
  }
}

void SparePool::Remove(unsigned keycode) {
  int i = IndexOf(keycode);
  if (i >= 0) slots_.erase(slots_.begin() + i);
}

void SparePool::NoteUse(unsigned keycode, Round round) {
  int i = IndexOf(keycode);
  if (i >= 0)
    slots_[static_cast<size_t>(i)].lastUse =
        std::max(slots_[static_cast<size_t>(i)].lastUse, round);
}

void SparePool::Acknowledge(Round round) { acknowledged_ = std::max(acknowledged_, round); }

bool SparePool::Released(unsigned keycode) const {
  int i = IndexOf(keycode);
  return i < 0 || slots_[static_cast<size_t>(i)].lastUse <= acknowledged_;
}

std::vector<SparePool::Change> SparePool::MappedAsEmpty() const {
  std::vector<Change> out;
  for (const Slot& s : slots_) {
    if (s.keysym != 0) out.push_back({s.keycode, 0});
  }
  return out;
}

bool SparePool::AnyMapped() const {
  return std::any_of(slots_.begin(), slots_.end(), [](const Slot& s) { return s.keysym != 0; });
}

bool SparePool::AllReleased() const {
  return std::all_of(slots_.begin(), slots_.end(),
                     [this](const Slot& s) { return s.lastUse <= acknowledged_; });
}

bool SparePool::AnyHeld() const {
  return std::any_of(slots_.begin(), slots_.end(),
                     [this](const Slot& s) { return s.keysym != 0 && s.lastUse > acknowledged_; });
}

}  // namespace korvane
