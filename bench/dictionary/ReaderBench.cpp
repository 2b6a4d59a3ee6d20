// The readers on lists of the largest sizes the libraries hold: every English
// stroke reads a whole word list (up to about 8,400 words), every word length
// of a pinyin stroke reads all lists its 26 lookups return.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "dictionary/FamilyQuery.h"
#include "dictionary/ListWriter.h"
#include "dictionary/RecordCodec.h"

namespace {

using namespace korvane::dictionary;

std::vector<std::string> SortedWords(std::size_t count) {
  std::mt19937 rng(5);
  std::set<std::string> words;
  while (words.size() < count) {
    std::string word = "s";
    for (std::size_t n = 1 + rng() % 12; n > 0; --n) word += static_cast<char>('a' + rng() % 26);
    words.insert(word + "s");
  }
  return {words.begin(), words.end()};
}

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
    std::vector<std::string> words;
    ReadWordList(data.bytes.data(), data.bytes.size(), "s", "s", &words);
    benchmark::DoNotOptimize(words.data());
  }
  state.SetItemsProcessed(state.iterations() * 8400);
}
BENCHMARK(BM_ReadLargestWordList);

// A key group's worth of lists: 51 entries of two records and one of 523.
struct CandidateData {
  std::string bytes;
  std::vector<std::size_t> offsets;
  CandidateData() {
    std::mt19937 rng(9);
    const auto record = [&] {
      std::string r = "la";
      for (int c = 0; c < 4; ++c) {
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
const CandidateData& Candidates() {
  static const CandidateData data;
  return data;
}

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
  family[11] = &AppendsGroup;
  for (auto _ : state) {
    std::vector<std::string> out;
    QueryWordLibraries(family, "la", "do2", &out);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * (523 + 102));
}
BENCHMARK(BM_QueryFamilyWithALargeGroup);

}  // namespace
