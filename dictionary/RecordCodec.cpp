#include "dictionary/RecordCodec.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

#include "common/ByteString.h"

namespace korvane::dictionary {
namespace {

struct WalkLimits {
  std::size_t record;
  std::size_t walk;
};

constexpr WalkLimits kCandidateLimits{kCandidateRecordLimit, kCandidateWalkLimit};

// Where the code part of a candidate record ends, after its first byte: at a
// capital or a byte of 0x80 or more, in the plain and the stored bytes alike.
constexpr bool EndsCode(unsigned char b) { return b >= 0x80 || (b >= 'A' && b <= 'Z'); }
constexpr WalkLimits kWordLimits{kWordRecordLimit, kWordWalkLimit};

// Walks one list record by record. Each record's stored bytes go through
// unscramble; the walk ends at the record that reads "FFFFF" and then gives
// the offset just past its NUL. It also ends, giving nothing, at a limit or
// where the data ends: a record cut by the end of the data has no NUL and is
// dropped; a record cut at the record limit is kept and the byte after it
// passed over. unscramble gives a string, or a view into a buffer of its
// own that stays until the next record.
template <class Unscramble, class OnRecord>
std::optional<std::size_t> Walk(const char* list, std::size_t available, WalkLimits limits,
                                Unscramble unscramble, OnRecord onRecord) {
  if (list == nullptr) return std::nullopt;
  std::size_t offset = 0;
  while (offset < limits.walk && offset < available) {
    const char* start = list + offset;
    const std::size_t room = std::min(limits.record, available - offset);
    const void* nul = std::memchr(start, 0, room);
    std::size_t length = room;
    if (nul != nullptr) {
      length = static_cast<std::size_t>(static_cast<const char*>(nul) - start);
    } else if (room < limits.record) {
      return std::nullopt;
    }
    auto record = unscramble(std::string_view(start, length));
    if (record == kEndRecord) return offset + length + 1;
    onRecord(std::move(record));
    offset += length + 1;
  }
  return std::nullopt;
}

// The scramble of a candidate record is the same walk both ways: the marker
// positions are capitals in the plain and in the stored record alike.
// SplitCandidateRecord with the search for the split starting at `from`.
RecordParts SplitFrom(std::string_view record, std::size_t from) {
  // EndsCode of every byte.
  static constexpr auto kEndsCode = [] {
    std::array<bool, 256> ends{};
    for (int b = 0; b < 256; ++b) {
      ends[static_cast<std::size_t>(b)] = EndsCode(static_cast<unsigned char>(b));
    }
    return ends;
  }();
  const auto cut = [&record](std::size_t j) -> RecordParts {
    return {record.substr(0, j), record[j] == 'A' ? record.substr(j + 1) : record.substr(j)};
  };
  std::size_t j = from;
  if (j == 0 && !record.empty()) {
    if (static_cast<unsigned char>(record[0]) >= 0x80) return cut(0);
    j = 1;
  }
  for (; j < record.size(); ++j) {
    if (kEndsCode[static_cast<unsigned char>(record[j])]) return cut(j);
  }
  return {record, {}};
}

// Rearrange and Mask of every byte, worked out once.
struct ByteMaps {
  unsigned char rearranged[256];
  unsigned char masked[256];
  // The same for the bytes of a code part, 0 for a byte that ends it
  // (EndsCode): no other byte maps to 0.
  unsigned char rearrangedCode[256];
  unsigned char maskedCode[256];
};

const ByteMaps& Maps() {
  static const ByteMaps maps = [] {
    ByteMaps m{};
    for (int b = 0; b < 256; ++b) {
      const auto byte = static_cast<unsigned char>(b);
      m.rearranged[b] = Rearrange(byte);
      m.masked[b] = Mask(byte);
      m.rearrangedCode[b] = EndsCode(byte) ? 0 : m.rearranged[b];
      m.maskedCode[b] = EndsCode(byte) ? 0 : m.masked[b];
    }
    return m;
  }();
  return maps;
}

void MapCandidateRecordInto(std::string_view in, bool scramble, std::string& out) {
  const ByteMaps& maps = Maps();
  const std::size_t n = in.size();
  out.resize(n);
  std::size_t i = 0;
  // Before the first marker every byte is rearranged; from it on every byte
  // is masked, which leaves capitals as they are.
  if (n > 0) {
    const auto b = static_cast<unsigned char>(in[0]);
    if (scramble ? b == 'A' : (b & 0x7F) == 'A') {
      out[0] = static_cast<char>(scramble ? 0xC1 : 'A');
      i = 1;
    } else {
      out[0] = static_cast<char>(maps.rearranged[b]);
      for (i = 1; i < n && !IsCapital(static_cast<unsigned char>(in[i])); ++i) {
        out[i] = static_cast<char>(maps.rearranged[static_cast<unsigned char>(in[i])]);
      }
    }
  }
  for (; i < n; ++i) out[i] = static_cast<char>(maps.masked[static_cast<unsigned char>(in[i])]);
}

std::string MapCandidateRecord(std::string_view in, bool scramble) {
  std::string out;
  MapCandidateRecordInto(in, scramble, out);
  return out;
}

// The candidate walk of Walk, unscrambling every record into one buffer;
// true when it reached the end record.
template <class OnRecord>
bool WalkCandidateRecords(const char* list, std::size_t available, std::string& plain,
                          OnRecord onRecord) {
  const auto unscramble = [&plain](std::string_view stored) {
    MapCandidateRecordInto(stored, false, plain);
    return std::string_view(plain);
  };
  return Walk(list, available, kCandidateLimits, unscramble, onRecord).has_value();
}

// The first record loses its first "A" (a byte of 0x80 or more starts a
// two-byte character and its second byte never counts).
std::size_t FirstMarker(std::string_view record) {
  for (std::size_t i = 0; i < record.size();) {
    const auto b = static_cast<unsigned char>(record[i]);
    if (b >= 0x80) {
      i += 2;
    } else if (b == 'A') {
      return i;
    } else {
      ++i;
    }
  }
  return std::string_view::npos;
}

void DropFirstMarker(std::string& first) {
  const std::size_t marker = FirstMarker(first);
  if (marker != std::string_view::npos) first.erase(marker, 1);
}

// A code part or rest: a leading sharing letter takes its bytes from source.
void AppendShared(std::string& out, std::string_view part, std::string_view source) {
  if (part.empty()) return;
  const std::size_t n = SharedCount(static_cast<unsigned char>(part[0]));
  if (n == 0) {
    out.append(part);
    return;
  }
  out.append(source.substr(0, std::min(n, source.size())));
  out.append(part.substr(1));
}

std::string RearrangeEach(std::string_view in) {
  std::string out(in.size(), '\0');
  std::transform(in.begin(), in.end(), out.begin(), [](char c) {
    return static_cast<char>(Rearrange(static_cast<unsigned char>(c)));
  });
  return out;
}

}  // namespace

unsigned char Rearrange(unsigned char b) {
  return static_cast<unsigned char>((b & ~0x18u) | ((b & 0x08u) << 1) | ((b & 0x10u) >> 1));
}

unsigned char Mask(unsigned char b) {
  if (b >= 0x80) return static_cast<unsigned char>(b ^ (kMask & 0x7F));
  if (b & 0x20) return static_cast<unsigned char>(b ^ (kMask & 0x1F));
  return b;
}

// ---------------------------------------------------------------------------
// Candidate lists.

std::string ScrambleCandidateRecord(std::string_view plain) {
  return MapCandidateRecord(plain, true);
}

std::string UnscrambleCandidateRecord(std::string_view stored) {
  return MapCandidateRecord(stored, false);
}

RecordParts SplitCandidateRecord(std::string_view record) { return SplitFrom(record, 0); }

CandidateListDecoder::CandidateListDecoder(std::string prefix) : prefix_(std::move(prefix)) {}

void CandidateListDecoder::Add(std::string_view record) {
  std::string decoded = prefix_;
  if (records_.empty()) {
    decoded.append(record);
  } else {
    const RecordParts parts = SplitCandidateRecord(record);
    std::string code(parts.code);
    std::erase(code, 'A');
    AppendShared(decoded, code, sharedCode_);
    AppendShared(decoded, parts.rest, sharedRest_);
  }
  records_.push_back(std::move(decoded));
  // The next record shares from this one as it now stands, the prefix
  // counted in its code part.
  const RecordParts now = SplitCandidateRecord(records_.back());
  sharedCode_ = Mid(now.code, Len(prefix_));
  sharedRest_ = std::string(now.rest);
}

std::vector<std::string> CandidateListDecoder::Finish() {
  if (!records_.empty()) DropFirstMarker(records_.front());
  sharedCode_.clear();
  sharedRest_.clear();
  return std::exchange(records_, {});
}

std::vector<std::string> WalkCandidateList(const char* list, std::size_t available) {
  std::vector<std::string> records;
  Walk(list, available, kCandidateLimits, UnscrambleCandidateRecord,
       [&](std::string record) { records.push_back(std::move(record)); });
  return records;
}

namespace {

// CandidateListDecoder's work, record by record, handed to `add` as views
// (the first record still with its first "A"): the scratch buffers keep
// their room from list to list. `wants` sees the EntryCode "^" and code part
// of every record after the first, before its rest is decoded; a record it
// refuses is decoded for the next one to share from, and not handed on.
// False when the walk ended without the end record.
template <class Wants, class Add>
bool DecodeCandidateList(const char* list, std::size_t available, std::string_view entryCode,
                         Wants wants, Add add) {
  thread_local std::string plain;
  thread_local std::string current;
  thread_local std::string previous;
  thread_local std::string code;
  std::string prefix(entryCode);
  prefix += '^';
  // Whether a decoded record splits inside the prefix; if not, the search
  // for the split starts after it.
  const bool cutInPrefix = SplitCandidateRecord(prefix).code.size() < prefix.size();
  bool first = true;
  std::string_view sharedCode;
  std::string_view sharedRest;
  return WalkCandidateRecords(list, available, plain, [&](std::string_view record) {
    current.assign(prefix);
    bool wanted = true;
    std::size_t codeEnd = std::string::npos;  // where the rest begins, when known
    if (first) {
      current.append(record);
      first = false;
    } else {
      const RecordParts parts = SplitCandidateRecord(record);
      if (parts.code.find('A') == std::string_view::npos) {
        AppendShared(current, parts.code, sharedCode);
      } else {
        code.assign(parts.code);
        std::erase(code, 'A');
        AppendShared(current, code, sharedCode);
      }
      codeEnd = current.size();
      wanted = wants(std::string_view(current));
      AppendShared(current, parts.rest, sharedRest);
    }
    if (wanted) add(std::string_view(current));
    // The next record shares from this one as it now stands, the prefix
    // counted in its code part.
    current.swap(previous);
    // A decoded code part holds no capital and no byte of 0x80 or more, so
    // when the rest starts with one (an "A" aside, which the split drops),
    // the split is where the rest begins.
    if (!cutInPrefix && codeEnd != std::string::npos && codeEnd < previous.size()) {
      const auto b = static_cast<unsigned char>(previous[codeEnd]);
      if (EndsCode(b) && b != 'A') {
        const std::string_view whole(previous);
        sharedCode = whole.substr(prefix.size(), codeEnd - prefix.size());
        sharedRest = whole.substr(codeEnd);
        return;
      }
    }
    const RecordParts now =
        cutInPrefix ? SplitCandidateRecord(previous) : SplitFrom(previous, prefix.size());
    sharedCode =
        now.code.size() > prefix.size() ? now.code.substr(prefix.size()) : std::string_view();
    sharedRest = now.rest;
  });
}

}  // namespace

bool ReadCandidateList(const char* list, std::size_t available, std::string_view entryCode,
                       std::vector<std::string>* out) {
  if (list == nullptr) return true;
  const std::size_t firstIndex = out->size();
  const bool ended = DecodeCandidateList(
      list, available, entryCode, [](std::string_view) { return true; },
      [&](std::string_view record) { out->emplace_back(record); });
  if (out->size() > firstIndex) DropFirstMarker((*out)[firstIndex]);
  return ended;
}

bool ReadCandidateList(const char* list, std::size_t available, std::string_view entryCode,
                       CandidateRecordBuffer* out) {
  if (list == nullptr) return true;
  thread_local std::string first;
  if (out->testFirstRecord && out->refuseLetters != nullptr) {
    first.assign(entryCode);
    first += '^';
    if (out->refuseLetters->Refuses(first)) return true;
  }
  const auto wants = [out](std::string_view codeLetters) { return !out->Refuses(codeLetters); };
  bool atFirst = true;
  return DecodeCandidateList(list, available, entryCode, wants, [&](std::string_view record) {
    if (!atFirst) {
      out->push_back(record);
      return;
    }
    // The first record loses its first "A" (the next one shares from the
    // decoder's own copy).
    atFirst = false;
    first.assign(record);
    DropFirstMarker(first);
    if (!out->RefusesFirst(first)) out->push_back(first);
  });
}

bool DecodeCandidateBodies(const char* list, std::size_t available, std::string& bodies,
                           std::vector<std::uint32_t>& ends,
                           std::vector<std::uint32_t>& codeLengths) {
  if (list == nullptr) return true;
  const ByteMaps& maps = Maps();
  const std::size_t firstRecord = ends.size();
  const std::size_t firstStart = bodies.size();
  // The list is decoded into a scratch buffer that keeps its room from list
  // to list (no record resizes anything), and appended to bodies at the end;
  // offsets below are into the scratch buffer.
  thread_local std::string scratch;
  std::size_t used = 0;
  // What the next record shares from, as offsets into bodies: the previous
  // record split at its first capital or high byte past its code part (an
  // "A" there dropped).
  std::size_t codeBegin = 0, codeEnd = 0, restBegin = 0, restEnd = 0;
  // The walk of Walk: a record ends at its NUL; without one inside the data
  // the walk ends, unless the record limit cut it (kept, the byte after it
  // passed over).
  bool ended = false;
  std::size_t offset = 0;
  while (offset < kCandidateWalkLimit && offset < available) {
    const auto* in = reinterpret_cast<const unsigned char*>(list) + offset;
    const std::size_t room = std::min(kCandidateRecordLimit, available - offset);
    const void* nul = std::memchr(in, 0, room);
    const std::size_t n =
        nul != nullptr ? static_cast<std::size_t>(static_cast<const unsigned char*>(nul) - in)
                       : room;
    if (nul == nullptr && room < kCandidateRecordLimit) break;
    // Only the stored "FFFFF" unscrambles to "FFFFF".
    if (n == kEndRecord.size() && std::memcmp(in, kEndRecord.data(), n) == 0) {
      ended = true;
      break;
    }
    offset += n + 1;

    // The unscramble of UnscrambleCandidateRecord, byte by byte: a leading
    // marker 'A'; bytes rearranged up to the first capital after position 0,
    // masked from it on (or from position 1 after the marker).
    const bool markerFirst = n > 0 && (in[0] & 0x7F) == 'A';
    bool masked = markerFirst;
    const auto plainAt = [&](std::size_t k) -> char {
      const unsigned char b = in[k];
      if (k == 0) return static_cast<char>(markerFirst ? 'A' : maps.rearranged[b]);
      if (!masked && IsCapital(b)) masked = true;
      return static_cast<char>(masked ? maps.masked[b] : maps.rearranged[b]);
    };
    const std::size_t start = used;
    // Room for the record and two shared runs.
    if (scratch.size() < start + n + 2 * kMaxShare)
      scratch.resize(std::max(start + n + 2 * kMaxShare, 2 * scratch.size()));
    char* const base = scratch.data();
    char* w = base + start;
    std::size_t code = 0;
    if (ends.size() == firstRecord) {
      // Position 0, then rearranged bytes up to the first capital and masked
      // ones from it on.
      std::size_t k = 0;
      if (n > 0) *w++ = plainAt(k++);
      for (; k < n && !masked; ++k) *w++ = plainAt(k);
      for (; k < n; ++k) *w++ = static_cast<char>(maps.masked[in[k]]);
    } else {
      // The split: the code part ends at the first capital after position 0
      // or the first high byte, in the stored bytes as in the plain ones.
      const bool hasCode = n > 0 && (markerFirst || in[0] < 0x80);
      // No capital lies before the split but at position 0, so the whole
      // code part goes through one map: masked after a marker, else
      // rearranged.
      const unsigned char* const codeMap = markerFirst ? maps.masked : maps.rearranged;
      const unsigned char* const codeStop = markerFirst ? maps.maskedCode : maps.rearrangedCode;
      // A part's first letter: a sharing letter stands for the start of the
      // previous record's same part (begin..end in the scratch buffer).
      const auto putFirst = [&](char first, std::size_t begin, std::size_t end) {
        const std::size_t share = SharedCount(static_cast<unsigned char>(first));
        if (share > 0) {
          const std::size_t shared = std::min(share, end - begin);
          std::memcpy(w, base + begin, shared);
          w += shared;
        } else {
          *w++ = first;
        }
      };
      // The code part without its leading "A"; a sharing letter first takes
      // the start of the previous code part. Its bytes are mapped as the
      // split is looked for.
      std::size_t k = markerFirst ? 1 : 0;
      std::size_t cut = 0;
      if (hasCode) {
        // Position 0 always belongs to the code part; any later one up to
        // the first capital or high byte.
        if (k == 0 || (k < n && !EndsCode(in[k]))) {
          putFirst(static_cast<char>(codeMap[in[k]]), codeBegin, codeEnd);
          for (++k; k < n; ++k) {
            const unsigned char c = codeStop[in[k]];
            if (c == 0) break;
            *w++ = static_cast<char>(c);
          }
        }
        cut = k;
      }
      code = static_cast<std::size_t>(w - (base + start));
      // The rest, after an "A" at the split; a sharing letter first takes the
      // start of the previous rest. Its bytes are rearranged up to the first
      // capital after position 0 and masked from there.
      k = cut;
      if (k < n && k > 0 && in[k] == 'A') {
        masked = true;
        ++k;
      }
      if (k < n) {
        putFirst(plainAt(k), restBegin, restEnd);
        for (++k; k < n && !masked; ++k) *w++ = plainAt(k);
        for (; k < n; ++k) *w++ = static_cast<char>(maps.masked[in[k]]);
      }
    }
    used = static_cast<std::size_t>(w - base);
    ends.push_back(static_cast<std::uint32_t>(firstStart + used));
    codeLengths.push_back(static_cast<std::uint32_t>(code));
    std::size_t cut = start + code;
    while (cut < used && !EndsCode(static_cast<unsigned char>(base[cut]))) ++cut;
    codeBegin = start;
    codeEnd = cut;
    restBegin = cut < used && base[cut] == 'A' ? cut + 1 : cut;
    restEnd = used;
  }
  bodies.append(scratch.data(), used);
  // The first record loses its first "A" once the next has shared from it.
  if (ends.size() > firstRecord) {
    const std::string_view first =
        std::string_view(bodies).substr(firstStart, ends[firstRecord] - firstStart);
    const std::size_t marker = FirstMarker(first);
    if (marker != std::string_view::npos) {
      bodies.erase(firstStart + marker, 1);
      for (std::size_t i = firstRecord; i < ends.size(); ++i) --ends[i];
    }
  }
  return ended;
}

// ---------------------------------------------------------------------------
// Word lists.

std::string ScrambleWordRecord(std::string_view plain) {
  std::string stored = RearrangeEach(plain);
  std::reverse(stored.begin(), stored.end());
  return stored;
}

std::string UnscrambleWordRecord(std::string_view stored) {
  std::string plain = RearrangeEach(stored);
  std::reverse(plain.begin(), plain.end());
  return plain;
}

std::string RebuildWord(std::string_view record, bool first, std::string_view previousWord,
                        std::string_view firstLetter, std::string_view lastLetter) {
  std::string word(firstLetter);
  const std::size_t n =
      (first || record.empty()) ? 0 : SharedCount(static_cast<unsigned char>(record[0]));
  if (n == 0) {
    word.append(record);
  } else {
    word.append(Mid(previousWord, 1, static_cast<int>(n)));
    word.append(record.substr(1));
  }
  word.append(lastLetter);
  return word;
}

std::vector<std::string> WalkWordList(const char* list, std::size_t available, bool* ended) {
  std::vector<std::string> records;
  // The end record is a palindrome, so it is recognised before the reversal.
  const bool end = Walk(list, available, kWordLimits, RearrangeEach, [&](std::string record) {
                     std::reverse(record.begin(), record.end());
                     records.push_back(std::move(record));
                   }).has_value();
  if (ended != nullptr) *ended = end;
  return records;
}

bool ReadWordList(const char* list, std::size_t available, std::string_view firstLetter,
                  std::string_view lastLetter, std::vector<std::string>* words) {
  if (list == nullptr) return true;
  std::string previous;
  bool first = true;
  bool ended = false;
  for (const std::string& record : WalkWordList(list, available, &ended)) {
    previous = RebuildWord(record, first, previous, firstLetter, lastLetter);
    words->push_back(previous);
    first = false;
  }
  return ended;
}

std::optional<std::size_t> ListLength(const char* list, std::size_t available, ListKind kind) {
  const auto ignore = [](const std::string&) {};
  if (kind == ListKind::Candidate)
    return Walk(list, available, kCandidateLimits, UnscrambleCandidateRecord, ignore);
  return Walk(list, available, kWordLimits, RearrangeEach, ignore);
}

}  // namespace korvane::dictionary
