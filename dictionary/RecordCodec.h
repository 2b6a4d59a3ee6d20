// Record lists of the dictionary libraries: byte format, scramble, front
// coding and the readers. The list writer (ListWriter.h) builds on the same
// functions, so what it writes is what these readers read.
//
// ---------------------------------------------------------------------------
// Byte format
//
// A list is a run of records, each a run of non-zero bytes ended by one NUL,
// closed by the end record: the plain bytes "FFFFF" and a NUL. A reader stops
// at the first record that unscrambles to "FFFFF". The candidate lists of one
// key group lie back to back in one block, every block starts on a 4-byte
// boundary; every word list starts on a 4-byte boundary; 0 to 3 NUL bytes pad
// up to a boundary.
//
// Two byte transforms, each its own inverse:
//   Rearrange: swaps bits 3 and 4 (0x08 <-> 0x10). It keeps 'F', 'A' and NUL,
//     turns capital letters into capital letters and other bytes into other
//     bytes (so 'h' <-> 'p', 'i' <-> 'q', ..., 'H' <-> 'P').
//   Mask: XORs the mask 0x35 into the bits that keep a byte in its block:
//     0x20-0x3F and 0x60-0x7F: b ^ 0x15; 0x80-0xFF: b ^ 0x35; 0x00-0x1F and
//     0x40-0x5F (the capitals among them): unchanged. It never turns a byte
//     into NUL or into a capital, or a capital into anything else.
//
// Candidate lists (Chinese). The generator gives each record as a text T:
// code letters, the word (GBK), TAB, the weight. quenda3 reads it back as
// EntryCode "^" T. Storing a record takes two steps.
//  1. Front coding. C is the longest start of T made of bytes 0x01-0x7F that
//     are not capitals; R is the rest (it starts with a capital or a byte of
//     0x80 or more). Each part may begin with a sharing letter 'B'..'Z': the
//     first 2..26 bytes of the same part of the previous record as the reader
//     sees it, followed by the part's remaining bytes. F and G are C and R so
//     coded (the first record shares nothing). The plain record is
//       first record:   C    | C "A" R   ("A" R when C is empty; never empty)
//       later records:  ""   | F    | F "A" G   ("A" "A" G when F is empty)
//     The reader splits a record at its first capital after position 0 or its
//     first byte of 0x80 or more, drops an "A" there, and removes every "A"
//     from the code part; the first record loses its first "A".
//  2. Scramble, by position in the plain record. The first marker is an 'A'
//     at position 0, else the first capital at a later position. A leading
//     'A' is stored as 0xC1; capitals at later positions are stored as they
//     are; every other byte before the first marker goes through Rearrange,
//     every other byte after it through Mask. The reader takes a position-0
//     byte whose low seven bits are 'A' as the marker 'A'.
//  So a stored record holds no NUL, holds a capital after its first byte
//  exactly where the plain record does, and starts with 'A' in its low seven
//  bits exactly when the plain record starts with the marker 'A'.
//
// Word lists (English). The words of one list share their first and last
// letter (the key letters); a record holds the middle M of a word. Later
// records may start with a share marker 'B'..'Z': the first 2..26 characters
// of the previous word after its first letter (its last letter included),
// followed by the rest of the record. The first record is taken whole; a
// later record that starts with 'B'..'Z' is always a share. Stored: the coded
// middle through Rearrange, its bytes in reverse order.
//
// Limits of the walks (a second guard; every list ends with its end record):
// a candidate record is at most 900,000 bytes and a candidate list's end
// record starts less than 9,000,000 bytes after the list; a word record is at
// most 10,000 bytes and a word list's end record starts less than 500,000
// bytes after the list. A record at the limit is cut there and the byte after
// it is passed over. The readers also never read at or past `available` bytes
// from the list's start.
// ---------------------------------------------------------------------------
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korvane::dictionary {

inline constexpr std::string_view kEndRecord = "FFFFF";
inline constexpr std::string_view kSharingAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
inline constexpr std::size_t kMinShare = 2;   // 'B'
inline constexpr std::size_t kMaxShare = 26;  // 'Z'

inline constexpr std::size_t kCandidateRecordLimit = 900'000;
inline constexpr std::size_t kCandidateWalkLimit = 9'000'000;
inline constexpr std::size_t kWordRecordLimit = 10'000;
inline constexpr std::size_t kWordWalkLimit = 500'000;

// `available` when the caller knows no end of the data: only the limits bound
// the walk.
inline constexpr std::size_t kNoBound = std::numeric_limits<std::size_t>::max();

inline constexpr unsigned char kMask = 0x35;

inline bool IsCapital(unsigned char b) { return b >= 'A' && b <= 'Z'; }

// The letter that shares n bytes (2..26), and the count a letter shares
// ('B' 2 ... 'Z' 26; 0 for anything else, 'A' included).
inline char SharingLetter(std::size_t n) { return kSharingAlphabet[n - 1]; }
inline std::size_t SharedCount(unsigned char letter) {
  return (letter >= 'B' && letter <= 'Z') ? static_cast<std::size_t>(letter - 'A' + 1) : 0;
}

unsigned char Rearrange(unsigned char b);
unsigned char Mask(unsigned char b);

enum class ListKind { Candidate, Word };

// ---------------------------------------------------------------------------
// Candidate lists.

// Plain record (front-coded, with markers) to stored bytes and back.
std::string ScrambleCandidateRecord(std::string_view plain);
std::string UnscrambleCandidateRecord(std::string_view stored);

// The reader's split of a record: the code part, and the rest after the
// marker "A" (or from the capital or high byte that ends the code part).
struct RecordParts {
  std::string_view code;
  std::string_view rest;
};
RecordParts SplitCandidateRecord(std::string_view record);

// Undoes the front coding of one list, record by record, in list order.
class CandidateListDecoder {
 public:
  // prefix: the entry's EntryCode followed by "^".
  explicit CandidateListDecoder(std::string prefix);

  // Decodes the next unscrambled record against the one before.
  void Add(std::string_view record);

  // What a sharing letter of the next record reaches: the previous record's
  // code part after the prefix, and its rest. Both empty before the first.
  std::string_view SharedCode() const { return sharedCode_; }
  std::string_view SharedRest() const { return sharedRest_; }

  // The records, each prefix + code part + rest; the first loses its first
  // "A" (a byte of 0x80 or more starts a two-byte character and its second
  // byte never counts). The decoder is empty afterwards.
  std::vector<std::string> Finish();

 private:
  std::string prefix_;
  std::vector<std::string> records_;
  std::string sharedCode_;
  std::string sharedRest_;
};

// The unscrambled records of one list, up to its end record.
std::vector<std::string> WalkCandidateList(const char* list, std::size_t available = kNoBound);

// A test of code letters by the bytes allowed in them from one position on,
// up to the first byte of 0x80 or more: it refuses letters that hold another
// byte there.
struct CodeLetterTest {
  std::size_t from = 0;
  bool allowed[256] = {};

  bool Refuses(std::string_view letters) const { return RefusesAfter(letters, 0); }
  // The same test of letters that follow `before` bytes which hold no byte of
  // 0x80 or more (tested on their own).
  bool RefusesAfter(std::string_view letters, std::size_t before) const {
    for (std::size_t i = from > before ? from - before : 0; i < letters.size(); ++i) {
      const auto b = static_cast<unsigned char>(letters[i]);
      if (b >= 0x80) return false;
      if (!allowed[b]) return true;
    }
    return false;
  }
};

// Decoded candidate records kept back to back in one buffer: a list of views
// that costs no allocation per record once the buffer has grown.
class CandidateRecordBuffer {
 public:
  // Tests of a record's code letters (its EntryCode, "^" and code part, as
  // decoded): a list reader keeps no record whose letters either refuses. The
  // first record of a list is always kept. None: every record is kept.
  std::function<bool(std::string_view codeLetters)> refuseCode;
  const CodeLetterTest* refuseLetters = nullptr;
  // With it, refuseLetters tests the first record of a list as well (the
  // whole record, as it is kept), and a list whose EntryCode "^" alone it
  // refuses is not read at all: none of its records could be kept.
  bool testFirstRecord = false;

  bool Refuses(std::string_view codeLetters) const {
    return (refuseLetters != nullptr && refuseLetters->Refuses(codeLetters)) ||
           (refuseCode && refuseCode(codeLetters));
  }
  // Whether the letter test refuses the first record of a list.
  bool RefusesFirst(std::string_view record) const {
    return testFirstRecord && refuseLetters != nullptr && refuseLetters->Refuses(record);
  }

  std::size_t size() const { return ends_.size(); }
  bool empty() const { return ends_.empty(); }
  std::string_view operator[](std::size_t i) const {
    const std::size_t begin = i == 0 ? 0 : ends_[i - 1];
    return std::string_view(bytes_.data() + begin, ends_[i] - begin);
  }
  void clear() {
    used_ = 0;
    ends_.clear();
  }
  void push_back(std::string_view record) { push_back(record, {}); }
  // One record made of two pieces, the second right after the first.
  void push_back(std::string_view head, std::string_view tail) {
    char* w = Room(head.size() + tail.size());
    if (!head.empty()) std::memcpy(w, head.data(), head.size());
    if (!tail.empty()) std::memcpy(w + head.size(), tail.data(), tail.size());
    ends_.push_back(used_);
  }

 private:
  // Room for n more bytes at the end, counted as used.
  char* Room(std::size_t n) {
    if (bytes_.size() - used_ < n) bytes_.resize(std::max(2 * bytes_.size(), used_ + n + 256));
    char* w = bytes_.data() + used_;
    used_ += n;
    return w;
  }

  // The records back to back in the first used_ bytes; the rest is room.
  std::vector<char> bytes_;
  std::size_t used_ = 0;
  std::vector<std::size_t> ends_;
};

// Appends the decoded records of one list to out, each EntryCode "^" record.
// A null list adds nothing, and so does a list that the buffer's letter test
// refuses whole (testFirstRecord), which is not walked. False when the walk
// ended without the end record (the data or a limit ran out): the records
// before are kept.
bool ReadCandidateList(const char* list, std::size_t available, std::string_view entryCode,
                       std::vector<std::string>* out);
bool ReadCandidateList(const char* list, std::size_t available, std::string_view entryCode,
                       CandidateRecordBuffer* out);

// The records of one list decoded at once, for a reader that keeps them: each
// record without its EntryCode "^" (as read under an EntryCode that holds no
// capital and no byte of 0x80 or more: the same under any such EntryCode) is
// appended to `bodies`; where it ends in `bodies` goes to `ends`, and the
// length of its code part to `codeLengths` (0 for the first record, which no
// test refuses). The records are the ones ReadCandidateList gives, the first
// without its first "A". False when the walk ended without the end record;
// what was appended stays.
bool DecodeCandidateBodies(const char* list, std::size_t available, std::string& bodies,
                           std::vector<std::uint32_t>& ends,
                           std::vector<std::uint32_t>& codeLengths);

// ---------------------------------------------------------------------------
// Word lists.

std::string ScrambleWordRecord(std::string_view plain);
std::string UnscrambleWordRecord(std::string_view stored);

// One rebuilt word: first + middle + last, where a later record that starts
// with a share marker takes its start from previousWord after its first
// character. `first` tells whether this is the list's first record.
std::string RebuildWord(std::string_view record, bool first, std::string_view previousWord,
                        std::string_view firstLetter, std::string_view lastLetter);

// The unscrambled, reversed records of one list, up to its end record;
// *ended tells whether the walk found it.
std::vector<std::string> WalkWordList(const char* list, std::size_t available = kNoBound,
                                      bool* ended = nullptr);

// Appends the rebuilt words of one list to words. A null list adds nothing.
// False when the walk ended without the end record.
bool ReadWordList(const char* list, std::size_t available, std::string_view firstLetter,
                  std::string_view lastLetter, std::vector<std::string>* words);

// ---------------------------------------------------------------------------

// The bytes of a list up to and including its end record's NUL, walked as
// the reader of that kind walks it; nothing when the walk ends without the
// end record (data exhausted or a limit reached).
std::optional<std::size_t> ListLength(const char* list, std::size_t available, ListKind kind);

}  // namespace korvane::dictionary
