// Fuzz target for the list readers: arbitrary bytes as stored lists, as plain
// records put through the scramble, and as the answers of fake library
// exports whose list addresses point anywhere into the data. The readers
// are given the extent of the data and must stay inside it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "dictionary/FamilyQuery.h"
#include "dictionary/KeptLists.h"
#include "dictionary/RecordCodec.h"

namespace {

using namespace korvane::dictionary;

const char* g_data = nullptr;
std::size_t g_size = 0;

std::size_t ByteAt(std::size_t i) {
  return g_size == 0 ? 0 : static_cast<unsigned char>(g_data[i % g_size]);
}

// Appends up to four entries whose EntryCodes and list addresses come from
// the data (EntryCodes may hold capitals and high bytes, which no library
// gives, and an entry may lack its pointer).
void FakeChinese(const std::string*, const std::string*, std::vector<std::string>* codes,
                 std::vector<const char*>* lists) {
  const std::size_t entries = ByteAt(0) % 5;
  for (std::size_t e = 0; e < entries; ++e) {
    const std::size_t offset = g_size == 0 ? 0 : (ByteAt(1 + e) * 131 + ByteAt(5 + e)) % g_size;
    codes->push_back(std::string(g_data + offset, g_size - offset).substr(0, ByteAt(9 + e) % 12));
    if (ByteAt(13 + e) % 7 != 0) lists->push_back(g_size == 0 ? nullptr : g_data + offset);
  }
}

void FakeEnglish(const std::string*, std::vector<const char*>* lists) {
  lists->push_back(g_size == 0 ? nullptr : g_data + ByteAt(2) * 17 % g_size);
}

std::size_t Extent(const char* list) { return g_size - static_cast<std::size_t>(list - g_data); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  g_data = reinterpret_cast<const char*>(data);
  g_size = size;
  std::vector<std::string> out;

  ReadCandidateList(g_data, size, "l/2^a/do", &out);
  ReadWordList(g_data, size, "h", "o", &out);
  (void)ListLength(g_data, size, ListKind::Candidate);
  (void)ListLength(g_data, size, ListKind::Word);

  // The bytes as plain records between NULs, scrambled and closed: this
  // reaches the front decoding with sharing letters and markers in place.
  std::string stored;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= size; ++i) {
    if (i == size || data[i] == 0) {
      stored += ScrambleCandidateRecord(std::string_view(g_data + start, i - start));
      stored += '\0';
      start = i + 1;
    }
  }
  stored += "FFFFF";
  stored += '\0';
  ReadCandidateList(stored.data(), stored.size(), "", &out);
  // The buffer reader reads what the string reader reads.
  std::vector<std::string> strings;
  ReadCandidateList(stored.data(), stored.size(), "l/G", &strings);
  CandidateRecordBuffer buffer;
  ReadCandidateList(stored.data(), stored.size(), "l/G", &buffer);
  if (buffer.size() != strings.size()) __builtin_trap();
  for (std::size_t i = 0; i < strings.size(); ++i) {
    if (buffer[i] != strings[i]) __builtin_trap();
  }
  // ... and what the record-by-record decoder makes of the walked records.
  // Entry codes with and without a capital, which the split of a decoded
  // record meets or not.
  for (const char* entry : {"l/G", "la/do"}) {
    std::vector<std::string> read;
    ReadCandidateList(stored.data(), stored.size(), entry, &read);
    CandidateListDecoder decoder(std::string(entry) + "^");
    for (const std::string& record : WalkCandidateList(stored.data(), stored.size()))
      decoder.Add(record);
    if (decoder.Finish() != read) __builtin_trap();
  }
  // A buffer that refuses some records keeps the others, each as it is read
  // without refusals; it is asked about every record after the first, with
  // the start of that record.
  {
    CandidateRecordBuffer refusing;
    std::vector<bool> refusedAt;
    refusing.refuseCode = [&](std::string_view letters) {
      const std::size_t at = refusedAt.size() + 1;
      if (at >= strings.size() || strings[at].compare(0, letters.size(), letters) != 0)
        __builtin_trap();
      refusedAt.push_back(letters.size() % 2 == 1);
      return refusedAt.back();
    };
    ReadCandidateList(stored.data(), stored.size(), "l/G", &refusing);
    if (!strings.empty() && refusedAt.size() != strings.size() - 1) __builtin_trap();
    std::size_t k = 0;
    for (std::size_t i = 0; i < strings.size(); ++i) {
      if (i > 0 && refusedAt[i - 1]) continue;
      if (k >= refusing.size() || refusing[k] != strings[i]) __builtin_trap();
      ++k;
    }
    if (k != refusing.size()) __builtin_trap();
  }
  // Kept decoded, a list reads as it reads in order, the first time and from
  // what is kept, under a letter test and under EntryCodes that may not
  // share what is kept; the raw bytes too, which may lack the end record.
  {
    // A small cache, so that it also starts over.
    KeptCandidateLists kept(512);
    CodeLetterTest letters;
    letters.from = 3;
    for (std::size_t b = 0; b < 256; b += 1 + ByteAt(b) % 3) letters.allowed[b] = true;
    for (const std::string* bytes :
         {static_cast<const std::string*>(&stored), static_cast<const std::string*>(nullptr)}) {
      const char* list = bytes != nullptr ? bytes->data() : g_data;
      const std::size_t available = bytes != nullptr ? bytes->size() : size;
      if (list == nullptr) continue;
      for (const char* entry : {"l/2^a/do", "l/2^a/do", "l/G", "ya/x"}) {
        CandidateRecordBuffer inOrder;
        CandidateRecordBuffer fromKept;
        inOrder.refuseLetters = &letters;
        fromKept.refuseLetters = &letters;
        // The first record tested as well, or not.
        inOrder.testFirstRecord = fromKept.testFirstRecord = (ByteAt(7) & 1) != 0;
        const bool ended = ReadCandidateList(list, available, entry, &inOrder);
        if (kept.Read(
                list, entry, [&] { return available; }, &fromKept) != ended)
          __builtin_trap();
        if (fromKept.size() != inOrder.size()) __builtin_trap();
        for (std::size_t i = 0; i < inOrder.size(); ++i) {
          if (fromKept[i] != inOrder[i]) __builtin_trap();
        }
      }
    }
  }
  ReadWordList(stored.data(), stored.size(), "", "x", &out);

  const std::vector<ChineseDataLookup*> family(3, &FakeChinese);
  QueryWordLibraries(family, "la", "do2", &out, Extent);
  QueryEnglishLibrary(&FakeEnglish, "HelO", &out, Extent);
  return 0;
}
