// The spare keycodes (keycodes without any symbol) and the characters mapped
// on them for typing. Pure bookkeeping, no X: which keycode holds which
// keysym, in which typing round each keycode was last typed, and which rounds
// the receiving program has read. A keycode may be given a new keysym only
// once every round that typed it has been read, because a receiver translates
// a key event with the key map of the moment it reads the event.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace korvane {

class SparePool {
 public:
  using Round = uint64_t;  // typing rounds count from 1

  // One row of a key-map change: keysym 0 empties the keycode.
  struct Change {
    unsigned keycode = 0;
    unsigned long keysym = 0;
    friend bool operator==(const Change&, const Change&) = default;
  };
  // The changes for the next batch, and how many of the wanted keysyms (a
  // prefix) are held once they are made.
  struct Plan {
    std::vector<Change> changes;
    size_t covered = 0;
  };

  SparePool() = default;
  explicit SparePool(std::vector<unsigned> keycodes);

  size_t size() const { return slots_.size(); }
  std::vector<unsigned> Keycodes() const;
  bool Contains(unsigned keycode) const;
  // The keycode holding keysym, 0 when none does.
  unsigned KeycodeOf(unsigned long keysym) const;

  // Maps the longest prefix of wanted (distinct keysyms in typing order) that
  // fits: keysyms already held need no change and keep their keycodes; the
  // others take empty keycodes first, then released ones, least recently
  // typed first. A keycode not yet released is never taken.
  Plan PlanBatch(const std::vector<unsigned long>& wanted) const;
  // Records changes that the display has accepted.
  void Apply(const std::vector<Change>& changes);
  // A keycode the display refused leaves the pool.
  void Remove(unsigned keycode);

  void NoteUse(unsigned keycode, Round round);
  // Every round up to and including round has been read by the receiver.
  void Acknowledge(Round round);
  Round acknowledged() const { return acknowledged_; }

  bool Released(unsigned keycode) const;
  // The mapped keycodes, each with keysym 0: what restoring them all changes.
  std::vector<Change> MappedAsEmpty() const;
  bool AnyMapped() const;
  // Every mapped keycode is released.
  bool AllReleased() const;
  // Some keycode is mapped and not yet released.
  bool AnyHeld() const;

 private:
  struct Slot {
    unsigned keycode = 0;
    unsigned long keysym = 0;
    Round lastUse = 0;
  };
  int IndexOf(unsigned keycode) const;

  std::vector<Slot> slots_;
  Round acknowledged_ = 0;
};

}  // namespace korvane
