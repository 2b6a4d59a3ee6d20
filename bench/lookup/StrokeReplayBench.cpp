// Compositions replayed stroke by stroke as a user writes them, one clean
// stroke per syllable, through the real libraries: the time of every stroke
// of a composition typed from its start, each iteration on a fresh frame.
// The instruction counts per stroke come from stroke_instructions under
// callgrind (scripts/stroke-instructions.sh).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/lookup/ReplayFrame.h"
#include "tests/support/ComposerAccess.h"

namespace korvane {
namespace {

void ReplayComposition(benchmark::State& state, const std::string& composition) {
  const std::vector<std::string> syllables = lookup_test::SyllablesOf(composition);
  for (auto _ : state) {
    state.PauseTiming();
    auto parts = lookup_test::NewReplayFrame();
    CMainFrame& f = parts->frame;
    state.ResumeTiming();
    for (const std::string& syllable : syllables) lookup_test::StrokeSyllable(f, syllable);
    benchmark::DoNotOptimize(Composed(f).CandidateBar);
    state.PauseTiming();
    parts.reset();
    state.ResumeTiming();
  }
  state.counters["strokes"] = static_cast<double>(syllables.size());
  state.counters["per_stroke_us"] = benchmark::Counter(
      static_cast<double>(syllables.size()),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Only the last stroke: the composition before it is typed untimed.
void LastStroke(benchmark::State& state, const std::string& composition) {
  const std::vector<std::string> syllables = lookup_test::SyllablesOf(composition);
  for (auto _ : state) {
    state.PauseTiming();
    auto parts = lookup_test::NewReplayFrame();
    CMainFrame& f = parts->frame;
    for (size_t k = 0; k + 1 < syllables.size(); ++k) lookup_test::StrokeSyllable(f, syllables[k]);
    state.ResumeTiming();
    lookup_test::StrokeSyllable(f, syllables.back());
    benchmark::DoNotOptimize(Composed(f).CandidateBar);
    state.PauseTiming();
    parts.reset();
    state.ResumeTiming();
  }
}

int Register() {
  for (const char* composition : lookup_test::kBenchCompositions) {
    benchmark::RegisterBenchmark((std::string("BM_Replay/") + composition).c_str(),
                                 ReplayComposition, std::string(composition))
        ->Unit(benchmark::kMicrosecond);
  }
  for (const char* composition :
       {lookup_test::kBenchCompositions[0], lookup_test::kBenchCompositions[1]}) {
    benchmark::RegisterBenchmark((std::string("BM_LastStroke/") + composition).c_str(), LastStroke,
                                 std::string(composition))
        ->Unit(benchmark::kMicrosecond);
  }
  return 0;
}
const int kRegistered = Register();

}  // namespace
}  // namespace korvane
