// The readers on lists of the largest sizes the libraries hold: every English
// stroke reads a whole word list (up to about 8,400 words), every word length
// of a pinyin stroke reads all lists its 26 lookups return.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "dictionary/FamilyQuery.h"
#include "dictionary/KeptLists.h"
#include "dictionary/ListWriter.h"
#include "dictionary/RecordCodec.h"

namespace {

using namespace korvane::dictionary;

// Draws random words until count distinct ones are held; the set drops duplicates and gives the
// ascending order of the result. The seed is fixed, so every run measures the same list.
std::vector<std::string> SortedWords(std::size_t count) {
  std::mt19937 rng(5);
  std::set<std::string> words;
  while (words.size() < count) {
    std::string word = "s";
    // One to 12 random letters go between the leading and the closing s, so a word has 3 to 14
    // letters.
    for (std::size_t n = 1 + rng() % 12; n > 0; --n) word += static_cast<char>('a' + rng() % 26);
    words.insert(word + "s");
  }
  return {words.begin(), words.end()};
}

// The constructor encodes the list once, so that drawing and writing the words stays out of the
// timed loop.
struct WordData {
  std::string bytes;
  WordData() {
    ListWriter writer;
    writer.AddWordList('s', 's', SortedWords(8400));
    bytes = writer.Bytes();
  }
};

void BM_ReadLargestWordList(benchmark::State& state) {
  static const WordData data;
  for (auto _ : state) {
    // A new vector in every iteration, so its growth is part of the measured time.
    std::vector<std::string> words;
    ReadWordList(data.bytes.data(), data.bytes.size(), "s", "s", &words);
    benchmark::DoNotOptimize(words.data());
  }
  // Must equal the count given to SortedWords in WordData, or the words per second come out wrong.
  state.SetItemsProcessed(state.iterations() * 8400);
}
BENCHMARK(BM_ReadLargestWordList);

// A key group's worth of lists: 51 entries of two records and one of 523.
struct CandidateData {
  std::string bytes;
  // Where each list starts in bytes. Offsets are kept, not pointers, because bytes is filled only
  // after the last list is added.
  std::vector<std::size_t> offsets;
  CandidateData() {
    std::mt19937 rng(9);
    const auto record = [&] {
      std::string r = "la";
      for (int c = 0; c < 4; ++c) {
        // Four byte pairs, the first byte 0xB0 to 0xEF and the second 0xA1 to 0xFD. With "la"
        // before them and the tab and b after, a record has 12 bytes.
        r += static_cast<char>(0xB0 + rng() % 0x40);
        r += static_cast<char>(0xA1 + rng() % 0x5D);
      }
      return r + "\tb";
    };
    ListWriter writer;
    writer.AlignBlock();
    std::vector<std::string> big;
    for (int i = 0; i < 523; ++i) big.push_back(record());
    offsets.push_back(writer.AddCandidateList(big));
    for (int i = 0; i < 51; ++i)
      offsets.push_back(writer.AddCandidateList(std::vector<std::string>{record(), record()}));
    bytes = writer.Bytes();
  }
};
// Built at the first call and shared by the benchmarks below. It lives until the program ends, so
// pointers into its bytes stay valid.
const CandidateData& Candidates() {
  static const CandidateData data;
  return data;
}

// Adds one code for each list, so the entries added to codes and lists pair up by position: 52 of
// each per call. The lists point into the shared data and are not copied.
void AppendsGroup(const std::string*, const std::string*, std::vector<std::string>* codes,
                  std::vector<const char*>* lists) {
  for (std::size_t offset : Candidates().offsets) {
    codes->push_back("l/2^a/do");
    lists->push_back(Candidates().bytes.data() + offset);
  }
}

void AppendsNothing(const std::string*, const std::string*, std::vector<std::string>*,
                    std::vector<const char*>*) {}

void BM_QueryFamilyWithALargeGroup(benchmark::State& state) {
  std::vector<ChineseDataLookup*> family(26, &AppendsNothing);
  // Only this one of the 26 lookups returns lists.
  family[11] = &AppendsGroup;
  for (auto _ : state) {
    std::vector<std::string> out;
    QueryWordLibraries(family, "la", "do2", &out);
    benchmark::DoNotOptimize(out.data());
  }
  // Records in the lists, 523 + 51 * 2 = 625 per iteration, whatever number of them reaches out.
  state.SetItemsProcessed(state.iterations() * (523 + 102));
}
BENCHMARK(BM_QueryFamilyWithALargeGroup);

}  // namespace

// The same group read list by list: in order at every lookup; decoded for
// keeping (what the first lookup of a list pays); and from what is kept
// (every later lookup), with a letter test that refuses about half.
korvane::dictionary::CodeLetterTest HalfTest() {
  korvane::dictionary::CodeLetterTest test;
  test.from = 4;
  // Sets all 256 entries: even codes below 0x80 are allowed, so b (98) passes and c (99) does not.
  // The loop after it must come second, as it lets in odd ones such as a (97).
  for (int b = 0; b < 256; ++b) test.allowed[b] = b < 0x80 && b % 2 == 0;
  for (const char c : std::string_view("la/^do"))
    test.allowed[static_cast<unsigned char>(c)] = true;
  return test;
}

void BM_ReadGroupInOrder(benchmark::State& state) {
  const CandidateData& data = Candidates();
  const auto test = HalfTest();
  CandidateRecordBuffer out;
  // The buffer holds only a pointer, so test has to outlive it.
  out.refuseLetters = &test;
  for (auto _ : state) {
    out.clear();
    for (std::size_t offset : data.offsets)
      ReadCandidateList(data.bytes.data() + offset, data.bytes.size() - offset, "l/2^a/do", &out);
    benchmark::DoNotOptimize(out.size());
  }
  state.SetItemsProcessed(state.iterations() * (523 + 102));
}
BENCHMARK(BM_ReadGroupInOrder);

void BM_DecodeGroupForKeeping(benchmark::State& state) {
  const CandidateData& data = Candidates();
  std::string bodies;
  std::vector<std::uint32_t> ends;
  std::vector<std::uint32_t> codeLengths;
  for (auto _ : state) {
    // Emptied once per pass over the group, not per list; declared outside the loop, the buffers
    // can reuse their room.
    bodies.clear();
    ends.clear();
    codeLengths.clear();
    for (std::size_t offset : data.offsets)
      DecodeCandidateBodies(data.bytes.data() + offset, data.bytes.size() - offset, bodies, ends,
                            codeLengths);
    benchmark::DoNotOptimize(bodies.data());
  }
  state.SetItemsProcessed(state.iterations() * (523 + 102));
}
BENCHMARK(BM_DecodeGroupForKeeping);

void BM_ReadGroupFromKept(benchmark::State& state) {
  const CandidateData& data = Candidates();
  const auto test = HalfTest();
  // Outlives the iterations, so what the first pass keeps can serve the later ones; the data's
  // addresses stay the same throughout.
  KeptCandidateLists kept;
  CandidateRecordBuffer out;
  out.refuseLetters = &test;
  for (auto _ : state) {
    out.clear();
    for (std::size_t offset : data.offsets) {
      // Bytes from this list to the end of the whole buffer, an upper bound and not the list's own
      // length.
      const std::size_t available = data.bytes.size() - offset;
      kept.Read(
          data.bytes.data() + offset, "l/2^a/do", [&] { return available; }, &out);
    }
    benchmark::DoNotOptimize(out.size());
  }
  state.SetItemsProcessed(state.iterations() * (523 + 102));
}
BENCHMARK(BM_ReadGroupFromKept);

// What the kept lists cost at start: their room taken once.
void BM_StartKeptLists(benchmark::State& state) {
  for (auto _ : state) {
    // Made and destroyed in every iteration, so the time covers both.
    KeptCandidateLists kept;
    benchmark::DoNotOptimize(&kept);
  }
}
BENCHMARK(BM_StartKeptLists)->Unit(benchmark::kMicrosecond);
