#include "dictionary/KeptLists.h"

#include <algorithm>
#include <cstdlib>
#include <new>

namespace korvane::dictionary {

KeptCandidateLists::KeptCandidateLists(std::size_t byteLimit) : byteLimit_(byteLimit) {
  // Room for what the limit allows, taken at the start: no lookup pays for
  // moving what is kept. Pages are only used as records fill them.
  bytes_.reserve(byteLimit_ + 8192);
  ends_.reserve(byteLimit_ / 16);
  codeEnds_.reserve(byteLimit_ / 16);
  // At most a slot for every 96 bytes the limit allows (a list takes more
  // than that). The table starts small and doubles as lists fill it: its
  // slots are spread over the whole table, so a table of the largest size
  // from the start would have most of its pages used by a few thousand
  // lists.
  while (maxSlots_ < byteLimit_ / 96) maxSlots_ *= 2;
  Resize(std::min(kFirstSlots, maxSlots_));
}

void KeptCandidateLists::Resize(std::size_t slots) {
  std::unique_ptr<Slot[], FreeSlots> old = std::move(slots_);
  const std::size_t oldSlots = old ? slotMask_ + 1 : 0;
  slots_.reset(static_cast<Slot*>(std::calloc(slots, sizeof(Slot))));
  if (!slots_) throw std::bad_alloc();
  slotMask_ = slots - 1;
  // The lists kept so far, in their places in the larger table.
  for (std::size_t i = 0; i < oldSlots; ++i) {
    if (old[i].generation == generation_) *SlotOf(old[i].list) = old[i];
  }
}

void KeptCandidateLists::FreeSlots::operator()(Slot* slots) const { std::free(slots); }

KeptCandidateLists::Slot* KeptCandidateLists::SlotOf(const char* list) const {
  // The list's slot, or the free slot where it would go.
  std::size_t i = (reinterpret_cast<std::uintptr_t>(list) * 0x9E3779B97F4A7C15ull) >> 20;
  for (;; ++i) {
    Slot& slot = slots_[i & slotMask_];
    if (slot.generation != generation_ || slot.list == list) return &slot;
  }
}

bool KeptCandidateLists::RefusedWhole(const CodeLetterTest& letters, std::string_view entryCode) {
  // The test of EntryCode "^": up to its first byte of 0x80 or more.
  for (std::size_t i = letters.from; i <= entryCode.size(); ++i) {
    const auto b = static_cast<unsigned char>(i < entryCode.size() ? entryCode[i] : '^');
    if (b >= 0x80) return false;
    if (!letters.allowed[b]) return true;
  }
  return false;
}

void KeptCandidateLists::StartOver() {
  ++generation_;
  lists_ = 0;
  bytes_.clear();
  ends_.clear();
  codeEnds_.clear();
}

std::size_t KeptCandidateLists::Lists() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return lists_;
}

std::size_t KeptCandidateLists::Records() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return ends_.size();
}

std::size_t KeptCandidateLists::Bytes() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return BytesLocked();
}

std::size_t KeptCandidateLists::BytesLocked() const {
  // The records, the two offsets of each, and a slot per list.
  return bytes_.size() + (ends_.size() + codeEnds_.size()) * sizeof(std::uint32_t) +
         lists_ * sizeof(Slot);
}

void KeptCandidateLists::Clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  StartOver();
}

const KeptCandidateLists::Kept* KeptCandidateLists::Find(const char* list) const {
  const Slot* slot = SlotOf(list);
  if (slot->generation != generation_) return nullptr;
  return &slot->kept;
}

void KeptCandidateLists::Copy(const Kept& kept, CandidateRecordBuffer* out) {
  // prefixed_ holds EntryCode "^".
  const std::size_t prefix = prefixed_.size();
  // The letter test over EntryCode "^" once; then over each code part.
  const CodeLetterTest* letters = out->refuseLetters;
  const bool prefixRefused = letters != nullptr && letters->Refuses(prefixed_);
  for (std::uint32_t i = kept.first; i < kept.first + kept.count; ++i) {
    const std::uint32_t begin = i == 0 ? 0 : ends_[i - 1];
    const std::string_view record = std::string_view(bytes_).substr(begin, ends_[i] - begin);
    // The first record is kept unless the buffer tests it too; a later one
    // when the buffer takes its code letters.
    if (i == kept.first) {
      // The test of EntryCode "^" followed by the whole record: the prefix
      // holds no byte of 0x80 or more (a kept list's EntryCode), so the
      // record's bytes are tested on from where the prefix ends.
      if (out->testFirstRecord && letters != nullptr) {
        if (prefixRefused || letters->RefusesAfter(record, prefix)) continue;
      }
    } else {
      if (prefixRefused) continue;
      if (letters != nullptr) {
        if (letters->RefusesAfter(record.substr(0, codeEnds_[i]), prefix)) continue;
      }
      if (out->refuseCode) {
        prefixed_.resize(prefix);
        prefixed_.append(record.substr(0, codeEnds_[i]));
        const bool refused = out->refuseCode(std::string_view(prefixed_));
        prefixed_.resize(prefix);
        if (refused) continue;
      }
    }
    out->push_back(std::string_view(prefixed_).substr(0, prefix), record);
  }
}

bool KeptCandidateLists::Keepable(std::string_view entryCode) {
  for (const char c : entryCode) {
    const auto b = static_cast<unsigned char>(c);
    if (b >= 0x80 || IsCapital(b)) return false;
  }
  return true;
}

bool KeptCandidateLists::Decode(const char* list, std::size_t available, std::string_view entryCode,
                                CandidateRecordBuffer* out) {
  // With the table half full it doubles, up to its largest size; past the
  // byte limit, or with the largest table half full, the cache starts over.
  if (BytesLocked() > byteLimit_) StartOver();
  if (2 * (lists_ + 1) > slotMask_ + 1) {
    if (slotMask_ + 1 < maxSlots_) {
      Resize(2 * (slotMask_ + 1));
    } else {
      StartOver();
    }
  }
  const std::size_t bytes = bytes_.size();
  const Kept kept{static_cast<std::uint32_t>(ends_.size()), 0};
  const bool ended = DecodeCandidateBodies(list, available, bytes_, ends_, codeEnds_);
  if (!ended || bytes_.size() >= UINT32_MAX) {
    // A list without its end record is read as before, every time.
    bytes_.resize(bytes);
    ends_.resize(kept.first);
    codeEnds_.resize(kept.first);
    return ReadCandidateList(list, available, entryCode, out);
  }
  Slot* slot = SlotOf(list);
  *slot = {list, {kept.first, static_cast<std::uint32_t>(ends_.size() - kept.first)}, generation_};
  ++lists_;
  Copy(slot->kept, out);
  return true;
}

}  // namespace korvane::dictionary
