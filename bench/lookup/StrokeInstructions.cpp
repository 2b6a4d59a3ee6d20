// Instruction counts per stroke: replays each benchmark composition stroke by
// stroke on a fresh frame and, under callgrind, collects every stroke alone
// and dumps its counts under the label "composition#stroke". Outside
// valgrind it only replays. Run through scripts/stroke-instructions.sh:
//
//   valgrind --tool=callgrind --collect-atstart=no stroke_instructions [composition ...]
#include <valgrind/callgrind.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/lookup/ReplayFrame.h"

namespace korvane {
namespace {

void Replay(const std::string& composition) {
  auto parts = lookup_test::NewReplayFrame();
  const std::vector<std::string> syllables = lookup_test::SyllablesOf(composition);
  for (size_t k = 0; k < syllables.size(); ++k) {
    CMainFrame& f = parts->frame;
    lookup_test::PrepareCleanStroke(f, syllables[k]);
    CALLGRIND_ZERO_STATS;
    CALLGRIND_TOGGLE_COLLECT;
    f.BuildPinyinCandidates(f.StrokeCode, f.KeyRuns, f.KeyRunLengths);
    CALLGRIND_TOGGLE_COLLECT;
    const std::string label = composition + "#" + std::to_string(k + 1);
    CALLGRIND_DUMP_STATS_AT(label.c_str());
  }
}

int Main(int argc, char** argv) {
  // Once through an unrelated composition: what the first lookup of a run
  // pays once (tables, the libraries' own start) is no stroke's cost.
  {
    auto warm = lookup_test::NewReplayFrame();
    lookup_test::StrokeSyllable(warm->frame, "a");
  }
  std::vector<std::string> compositions(argv + 1, argv + argc);
  if (compositions.empty())
    compositions.assign(std::begin(lookup_test::kBenchCompositions),
                        std::end(lookup_test::kBenchCompositions));
  for (const std::string& c : compositions) Replay(c);
  std::printf("%zu compositions replayed\n", compositions.size());
  return 0;
}

}  // namespace
}  // namespace korvane

int main(int argc, char** argv) { return korvane::Main(argc, argv); }
