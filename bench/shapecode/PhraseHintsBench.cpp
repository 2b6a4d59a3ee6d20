// The phrase-hint lookup runs inside the handling of every grid stroke's
// release: reading the built-in table at first use, and one lookup of a
// key, of a miss and of a long code.
#include <benchmark/benchmark.h>

#include <string_view>

#include "shapecode/PhraseHints.h"

namespace korvane::shapecode {
namespace {

void BM_ReadTable(benchmark::State& state) {
  std::string_view text = BuiltInPhraseHintText();
  for (auto _ : state) {
    PhraseHintTable table = PhraseHintTable::Parse(text, [](const std::string&) {});
    benchmark::DoNotOptimize(table.Entries().data());
  }
}
BENCHMARK(BM_ReadTable)->Unit(benchmark::kMicrosecond);

void BM_Lookup(benchmark::State& state, std::string_view code) {
  const PhraseHintTable& table = BuiltInPhraseHints();
  HintTexts texts;
  PickSlots slots;
  for (auto _ : state) benchmark::DoNotOptimize(LookupPhraseHints(table, code, texts, slots));
}
BENCHMARK_CAPTURE(BM_Lookup, key_3i, std::string_view("3i"));
BENCHMARK_CAPTURE(BM_Lookup, key_1a1ahv5, std::string_view("1a1ahv5"));
BENCHMARK_CAPTURE(BM_Lookup, miss, std::string_view("1afv9sv9"));
BENCHMARK_CAPTURE(BM_Lookup, long_code, std::string_view("1a1a1a1a1a1a1a1a1a1a1a1a"));

}  // namespace
}  // namespace korvane::shapecode
