// Candidate lists kept decoded across lookups. A list is decoded in order
// once, the first time a lookup reaches it; its records are kept with the
// length of their code part, and every later lookup of it only tests and
// copies them, whichever composition or frame asks.
//
// The records of a list do not depend on the EntryCode it is read under, as
// long as that holds no byte that ends a code part (a capital or a byte of
// 0x80 or more): a list read under such an EntryCode, and a list whose walk
// ends without its end record (damaged data, reported by the caller every
// time as before), are read in order and not kept. The kept records belong
// to the data of one set of libraries and one extent: a set of libraries
// owns its cache. Past `byteLimit` bytes the cache starts over.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "dictionary/RecordCodec.h"

namespace korvane::dictionary {

class KeptCandidateLists {
 public:
  static constexpr std::size_t kDefaultByteLimit = std::size_t{24} << 20;

  explicit KeptCandidateLists(std::size_t byteLimit = kDefaultByteLimit);
  KeptCandidateLists(const KeptCandidateLists&) = delete;
  KeptCandidateLists& operator=(const KeptCandidateLists&) = delete;

  // Appends the records of `list` to out exactly as
  // ReadCandidateList(list, available(), entryCode, out) does, refusals of
  // out->refuseCode included, and gives what it gives. `available` is asked
  // only when the list is read from its bytes; a list that out's letter test
  // refuses whole is neither read nor looked for.
  template <class Available>
  bool Read(const char* list, std::string_view entryCode, Available&& available,
            CandidateRecordBuffer* out) {
    if (list == nullptr) return true;
    // A list of which the buffer's letter test could keep nothing, told
    // without the lock.
    if (out->testFirstRecord && out->refuseLetters != nullptr &&
        RefusedWhole(*out->refuseLetters, entryCode))
      return true;
    // A list read under an EntryCode that is not keepable is read in order.
    if (!Keepable(entryCode)) return ReadCandidateList(list, available(), entryCode, out);
    std::lock_guard<std::mutex> lock(mutex_);
    prefixed_.assign(entryCode);
    prefixed_ += '^';
    if (const Kept* kept = Find(list)) {
      Copy(*kept, out);
      return true;
    }
    return Decode(list, available(), entryCode, out);
  }

  // What is kept: lists, records, and the bytes they take.
  std::size_t Lists() const;
  std::size_t Records() const;
  std::size_t Bytes() const;
  void Clear();

 private:
  struct Kept {
    std::uint32_t first;  // index of its first record
    std::uint32_t count;
  };
  // The table of kept lists: open addressing by the list's address,
  // doubled as lists fill it; a slot is in use when it holds the table's
  // generation, so starting over empties it at once.
  struct Slot {
    const char* list;
    Kept kept;
    std::uint32_t generation;
  };
  struct FreeSlots {
    void operator()(Slot* slots) const;
  };
  Slot* SlotOf(const char* list) const;
  // A table of `slots` (a power of two) slots, with the lists kept so far.
  void Resize(std::size_t slots);
  static constexpr std::size_t kFirstSlots = 1024;
  // Whether the test refuses EntryCode "^", and so every record under it.
  static bool RefusedWhole(const CodeLetterTest& letters, std::string_view entryCode);
  void StartOver();

  // Whether the records of a list read under this EntryCode are its records
  // under any other such EntryCode: the prefix EntryCode "^" holds no byte
  // where a code part could end and no marker "A" for the first record to
  // lose.
  static bool Keepable(std::string_view entryCode);
  // The kept list, or null when it is not kept.
  const Kept* Find(const char* list) const;
  void Copy(const Kept& kept, CandidateRecordBuffer* out);
  bool Decode(const char* list, std::size_t available, std::string_view entryCode,
              CandidateRecordBuffer* out);
  std::size_t BytesLocked() const;

  const std::size_t byteLimit_;
  mutable std::mutex mutex_;
  std::unique_ptr<Slot[], FreeSlots> slots_;
  std::size_t slotMask_ = 0;
  std::size_t maxSlots_ = 64;
  std::uint32_t generation_ = 1;
  std::size_t lists_ = 0;
  // Every kept record without its EntryCode "^", back to back; where each
  // ends, and where its code part ends (from the record's start).
  std::string bytes_;
  std::vector<std::uint32_t> ends_;
  std::vector<std::uint32_t> codeEnds_;
  // EntryCode "^" of the list being read, and after it the code letters of
  // a record for the buffer's test.
  std::string prefixed_;
};

}  // namespace korvane::dictionary
