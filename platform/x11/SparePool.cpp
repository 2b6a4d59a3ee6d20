/*
 * Keeps the books on which keysym sits on which level of each spare keycode, and picks slots for
 * new text without overwriting one a receiver may still have to read. Nothing here talks to the
 * display. PlanBatch proposes changes against the present slots and leaves the pool as it was;
 * Apply records them. NoteUse then ties a slot to the round it was typed in, and Acknowledge or
 * AcknowledgeOne frees it for another keysym. Each query scans one slot vector, ordered by keycode
 * and then level.
 */
#include "platform/x11/SparePool.h"

#include <algorithm>
#include <utility>

namespace korvane {

// Sorting and dropping duplicates puts all levels of a keycode side by side, once each. Keycodes
// and MappedKeycodes compare just with the last entry they wrote and rely on that order.
SparePool::SparePool(std::vector<unsigned> keycodes, unsigned levels)
    : levels_(std::clamp(levels, 1u, 4u)) {
  std::sort(keycodes.begin(), keycodes.end());
  keycodes.erase(std::unique(keycodes.begin(), keycodes.end()), keycodes.end());
  for (unsigned kc : keycodes) {
    for (unsigned level = 0; level < levels_; ++level) slots_.push_back({kc, level, 0, 0, {}});
  }
}

std::vector<unsigned> SparePool::Keycodes() const {
  std::vector<unsigned> out;
  for (const Slot& s : slots_) {
    if (out.empty() || out.back() != s.keycode) out.push_back(s.keycode);
  }
  return out;
}

int SparePool::IndexOf(unsigned keycode, unsigned level) const {
  for (size_t i = 0; i < slots_.size(); ++i) {
    if (slots_[i].keycode == keycode && slots_[i].level == level) return static_cast<int>(i);
  }
  return -1;
}

bool SparePool::Contains(unsigned keycode) const {
  return std::any_of(slots_.begin(), slots_.end(),
                     [keycode](const Slot& s) { return s.keycode == keycode; });
}

// Keysym 0 marks an empty slot, so asking for it must find nothing rather than the first free
// slot.
SparePool::Place SparePool::Find(unsigned long keysym, unsigned levelMask) const {
  if (keysym == 0) return {};
  for (const Slot& s : slots_) {
    if (s.keysym == keysym && (levelMask >> s.level & 1u) != 0) return {s.keycode, s.level};
  }
  return {};
}

std::vector<unsigned long> SparePool::Row(unsigned keycode) const {
  std::vector<unsigned long> row(levels_, 0);
  for (const Slot& s : slots_) {
    if (s.keycode == keycode) row[s.level] = s.keysym;
  }
  return row;
}

SparePool::Plan SparePool::PlanBatch(const std::vector<unsigned long>& wanted) const {
  return PlanBatch(wanted, Keycodes(), kAnyLevel);
}

SparePool::Plan SparePool::PlanBatch(const std::vector<unsigned long>& wanted,
                                     const std::vector<unsigned>& keycodes,
                                     unsigned levelMask) const {
  return PlanBatch(wanted, keycodes, std::vector<unsigned>(wanted.size(), levelMask));
}

SparePool::Plan SparePool::PlanBatch(const std::vector<unsigned long>& wanted,
                                     const std::vector<unsigned>& keycodes,
                                     const std::vector<unsigned>& levelMasks) const {
  Plan plan;
  auto usable = [](const Slot& s, unsigned mask) { return (mask >> s.level & 1u) != 0; };
  // The slots on the keycodes named, looked up once for every keysym.
  std::vector<bool> named(slots_.size());
  for (size_t i = 0; i < slots_.size(); ++i)
    named[i] = std::find(keycodes.begin(), keycodes.end(), slots_[i].keycode) != keycodes.end();
  auto free = [&](size_t i, unsigned mask) {
    return named[i] && usable(slots_[i], mask) &&
           slots_[i].unread.empty();  // else the receiver may still read it
  };
  std::vector<bool> taken(slots_.size(), false);
  // Keysyms of the batch that are already held keep their slots.
  for (size_t w = 0; w < wanted.size(); ++w) {
    // This looks at every slot, not just those on the keycodes named: a keysym already mapped
    // elsewhere in the pool needs no change. Wanted 0 is left out, or it would reserve the empty
    // slots.
    for (size_t i = 0; i < slots_.size(); ++i) {
      if (slots_[i].keysym == wanted[w] && wanted[w] != 0 && usable(slots_[i], levelMasks[w]))
        taken[i] = true;
    }
  }
  // Slots kept for a keysym later in the batch and given to an earlier one.
  std::vector<bool> given(slots_.size(), false);
  for (size_t w = 0; w < wanted.size(); ++w) {
    if (wanted[w] == 0) break;
    bool held = false;
    for (size_t i = 0; i < slots_.size() && !held; ++i) {
      // A slot given away earlier in this plan still shows its old keysym here, since the plan is
      // not applied yet; given keeps it from counting as held.
      held = !given[i] && slots_[i].keysym == wanted[w] && usable(slots_[i], levelMasks[w]);
    }
    if (held) {
      ++plan.covered;
      continue;
    }
    int best = -1;
    for (size_t i = 0; i < slots_.size(); ++i) {
      const Slot& s = slots_[i];
      if (taken[i] || !free(i, levelMasks[w])) continue;
      // Lower levels first: a character on the key alone is typed without
      // modifier keys, one behind Shift or the third-level key with them.
      if (s.keysym == 0) {
        const Slot* b = best < 0 ? nullptr : &slots_[static_cast<size_t>(best)];
        // An empty slot beats a mapped one, then the lower level wins. With keycodes 200 and 201
        // empty on two levels, three new keysyms go to 200 level 0, 201 level 0, then 200 level 1.
        if (b == nullptr || b->keysym != 0 || s.level < b->level) best = static_cast<int>(i);
        continue;
      }
      if (best < 0) {
        best = static_cast<int>(i);
      } else {
        const Slot& b = slots_[static_cast<size_t>(best)];
        // An empty best is kept; among mapped slots the one used longest ago is overwritten.
        if (b.keysym != 0 &&
            (s.lastUse < b.lastUse || (s.lastUse == b.lastUse && s.level < b.level)))
          best = static_cast<int>(i);
      }
    }
    if (best < 0) {
      // Every slot this keysym may take is kept for one later in the batch
      // (fewer keycodes than the batch has keysyms): the keysym typed first
      // takes the one kept for the keysym needed last, which waits for a slot
      // of its own. Else the batch would stop here for good.
      size_t latest = 0;
      for (size_t i = 0; i < slots_.size(); ++i) {
        if (!taken[i] || given[i] || !free(i, levelMasks[w])) continue;
        // With two slots holding B and C and wanted A, B, C: A finds no slot free, B is next
        // needed at 1 and C at 2, so A takes C's slot. B is still held, C finds nothing, and the
        // plan ends with covered 2.
        const auto at =
            static_cast<size_t>(std::find(wanted.begin() + static_cast<std::ptrdiff_t>(w) + 1,
                                          wanted.end(), slots_[i].keysym) -
                                wanted.begin());
        if (at == wanted.size()) continue;  // kept for one before: typed in this batch
        if (best < 0 || at > latest) best = static_cast<int>(i), latest = at;
      }
      if (best < 0) break;
      given[static_cast<size_t>(best)] = true;
    }
    taken[static_cast<size_t>(best)] = true;
    const Slot& s = slots_[static_cast<size_t>(best)];
    plan.changes.push_back({s.keycode, wanted[w], s.level});
    ++plan.covered;
  }
  return plan;
}

// Leaves lastUse and unread alone: a slot that changes its keysym keeps the rounds still waiting
// on it.
void SparePool::Apply(const std::vector<Change>& changes) {
  for (const Change& c : changes) {
    int i = IndexOf(c.keycode, c.level);
    if (i >= 0) slots_[static_cast<size_t>(i)].keysym = c.keysym;
  }
}

void SparePool::Remove(unsigned keycode) {
  std::erase_if(slots_, [keycode](const Slot& s) { return s.keycode == keycode; });
}

// Use and unread rounds carry over for every slot that exists in both pools, even where the keysym
// is dropped, so a keycode still awaited by a receiver isn't planned too early.
SparePool SparePool::Rebuilt(std::vector<unsigned> keycodes, const std::vector<unsigned>& stillHeld,
                             unsigned levels) const {
  SparePool pool(std::move(keycodes), levels);
  pool.acknowledged_ = acknowledged_;
  pool.readAhead_ = readAhead_;
  for (Slot& s : pool.slots_) {
    const int old = IndexOf(s.keycode, s.level);
    if (old < 0) continue;
    const Slot& was = slots_[static_cast<size_t>(old)];
    s.lastUse = was.lastUse;
    s.unread = was.unread;
    if (std::find(stillHeld.begin(), stillHeld.end(), s.keycode) != stillHeld.end())
      s.keysym = was.keysym;
  }
  return pool;
}

void SparePool::NoteUse(unsigned keycode, Round round, unsigned level) {
  int i = IndexOf(keycode, level);
  if (i < 0) return;
  Slot& s = slots_[static_cast<size_t>(i)];
  s.lastUse = std::max(s.lastUse, round);
  // A round already read is not added: Prune runs just when a new round is acknowledged, so it
  // would block the slot until then.
  if (!IsRead(round) && std::find(s.unread.begin(), s.unread.end(), round) == s.unread.end())
    s.unread.push_back(round);
}

// Acknowledges every round up to this one; an older round arriving late changes nothing.
void SparePool::Acknowledge(Round round) {
  if (round <= acknowledged_) return;
  acknowledged_ = round;
  std::erase_if(readAhead_, [this](Round r) { return r <= acknowledged_; });
  Prune();
}

// Marks a single round read out of order. With acknowledged_ at 3, passing 5 frees slots waiting
// on 5 while 4 still blocks; Acknowledge(5) later drops 5 from readAhead_.
void SparePool::AcknowledgeOne(Round round) {
  if (IsRead(round)) return;
  readAhead_.push_back(round);
  Prune();
}

bool SparePool::IsRead(Round round) const {
  return round <= acknowledged_ ||
         std::find(readAhead_.begin(), readAhead_.end(), round) != readAhead_.end();
}

void SparePool::Prune() {
  for (Slot& s : slots_) std::erase_if(s.unread, [this](Round r) { return IsRead(r); });
}

// True as well for a keycode that isn't in the pool.
bool SparePool::Released(unsigned keycode) const {
  return std::all_of(slots_.begin(), slots_.end(), [&](const Slot& s) {
    return s.keycode != keycode || s.unread.empty();
  });
}

// Lists the changes that would empty the pool, unread slots included; the slots keep their keysyms
// until Apply.
std::vector<SparePool::Change> SparePool::MappedAsEmpty() const {
  std::vector<Change> out;
  for (const Slot& s : slots_) {
    if (s.keysym != 0) out.push_back({s.keycode, 0, s.level});
  }
  return out;
}

bool SparePool::AnyMapped() const {
  return std::any_of(slots_.begin(), slots_.end(), [](const Slot& s) { return s.keysym != 0; });
}

std::vector<unsigned> SparePool::MappedKeycodes() const {
  std::vector<unsigned> out;
  for (const Slot& s : slots_) {
    if (s.keysym != 0 && (out.empty() || out.back() != s.keycode)) out.push_back(s.keycode);
  }
  return out;
}

std::vector<unsigned> SparePool::ReleasedOldestFirst() const {
  std::vector<std::pair<Round, unsigned>> aged;
  for (unsigned kc : MappedKeycodes()) {
    if (!Released(kc)) continue;
    Round last = 0;
    // A keycode is as old as its latest use on any level, emptied levels included. Equal ages sort
    // by keycode.
    for (const Slot& s : slots_) {
      if (s.keycode == kc) last = std::max(last, s.lastUse);
    }
    aged.push_back({last, kc});
  }
  std::sort(aged.begin(), aged.end());
  std::vector<unsigned> out;
  for (const auto& [last, kc] : aged) out.push_back(kc);
  return out;
}

bool SparePool::AllReleased() const {
  return std::all_of(slots_.begin(), slots_.end(),
                     [](const Slot& s) { return s.unread.empty(); });
}

// Differs from the negation of AllReleased: an emptied slot with unread rounds counts there but
// not here.
bool SparePool::AnyHeld() const {
  return std::any_of(slots_.begin(), slots_.end(),
                     [](const Slot& s) { return s.keysym != 0 && !s.unread.empty(); });
}

}  // namespace korvane
