// The spare keycodes (keycodes without any symbol) and the characters mapped
// on them for typing. Pure bookkeeping, no X: which slot (a keycode and a
// shift level of it) holds which keysym, in which typing round each slot was
// last typed, and which rounds the receiving program has read. A slot may be
// given a new keysym only once every round that typed it has been read,
// because a receiver translates a key event with the key map of the moment it
// reads the event. Rewriting a keycode's row with the same keysym on a level
// still being read changes nothing for the receiver.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace korvane {

class SparePool {
 public:
  using Round = uint64_t;  // typing rounds count from 1

  // One slot of a key-map change: keysym 0 empties it.
  struct Change {
    unsigned keycode = 0;
    unsigned long keysym = 0;
    unsigned level = 0;  // 0: the key alone, 1: with Shift, 2 and 3: third level (and Shift)
    friend bool operator==(const Change&, const Change&) = default;
  };
  // Where a keysym is held: keycode 0 when it is not.
  struct Place {
    unsigned keycode = 0;
    unsigned level = 0;
  };
  static constexpr unsigned kAnyLevel = ~0u;
  // The changes for the next batch, and how many of the wanted keysyms (a
  // prefix) are held once they are made.
  struct Plan {
    std::vector<Change> changes;
    size_t covered = 0;
  };

  SparePool() = default;
  // levels: how many shift levels of each keycode hold characters (1 to 4).
  explicit SparePool(std::vector<unsigned> keycodes, unsigned levels = 1);

  // The number of slots.
  size_t size() const { return slots_.size(); }
  unsigned levels() const { return levels_; }
  std::vector<unsigned> Keycodes() const;
  bool Contains(unsigned keycode) const;
  // The keycode holding keysym, 0 when none does.
  unsigned KeycodeOf(unsigned long keysym) const { return Find(keysym).keycode; }
  // The slot holding keysym on one of the levels in levelMask (bit n: level n).
  Place Find(unsigned long keysym, unsigned levelMask = kAnyLevel) const;
  // The keysyms of a keycode's row, one per level (0: none).
  std::vector<unsigned long> Row(unsigned keycode) const;

  // Maps the longest prefix of wanted (distinct keysyms in typing order) that
  // fits: keysyms already held need no change and keep their slots; the
  // others take empty slots first, then released ones, least recently typed
  // first, and of those the lower levels first. A slot not yet released is
  // never taken, empty or not. The second form takes new slots only on the
  // keycodes named and the levels in levelMask, and counts a keysym as held
  // only on those levels.
  Plan PlanBatch(const std::vector<unsigned long>& wanted) const;
  Plan PlanBatch(const std::vector<unsigned long>& wanted, const std::vector<unsigned>& keycodes,
                 unsigned levelMask) const;
  // The same with a level mask for each wanted keysym.
  Plan PlanBatch(const std::vector<unsigned long>& wanted, const std::vector<unsigned>& keycodes,
                 const std::vector<unsigned>& levelMasks) const;
  // Records changes that the display has accepted.
  void Apply(const std::vector<Change>& changes);
  // A keycode the display refused leaves the pool.
  void Remove(unsigned keycode);
  // The pool over other keycodes (the keyboard's layout changed): the
  // keycodes of stillHeld keep what they hold, every other slot is empty.
  // What was typed and what the receiver has read are kept, so a slot typed
  // and not yet read is not given a new character before it is read.
  SparePool Rebuilt(std::vector<unsigned> keycodes, const std::vector<unsigned>& stillHeld,
                    unsigned levels) const;

  void NoteUse(unsigned keycode, Round round, unsigned level = 0);
  // Every round up to and including round has been read by the receiver.
  void Acknowledge(Round round);
  Round acknowledged() const { return acknowledged_; }
  // One round has been read ahead of rounds before it (typed into another
  // window, which has not read them yet): the slots typed in it alone are
  // released; a slot also typed in an unread round stays held.
  void AcknowledgeOne(Round round);
  bool IsRead(Round round) const;

  // Every slot of keycode is released.
  bool Released(unsigned keycode) const;
  // The mapped slots, each with keysym 0: what restoring them all changes.
  std::vector<Change> MappedAsEmpty() const;
  bool AnyMapped() const;
  // The keycodes with some slot mapped.
  std::vector<unsigned> MappedKeycodes() const;
  // The mapped keycodes whose every slot is released, least recently typed first.
  std::vector<unsigned> ReleasedOldestFirst() const;
  // Every mapped keycode is released.
  bool AllReleased() const;
  // Some keycode is mapped and not yet released.
  bool AnyHeld() const;

 private:
  struct Slot {
    unsigned keycode = 0;
    unsigned level = 0;
    unsigned long keysym = 0;
    Round lastUse = 0;
    std::vector<Round> unread;  // the rounds that typed it and are not read yet
  };
  int IndexOf(unsigned keycode, unsigned level) const;
  // Forgets the rounds read from every slot's unread ones.
  void Prune();

  std::vector<Slot> slots_;  // by keycode, then level
  unsigned levels_ = 1;
  Round acknowledged_ = 0;
  std::vector<Round> readAhead_;  // rounds read above acknowledged_
};

}  // namespace korvane
