// Instruction counts per stroke: replays each benchmark composition stroke by
// stroke and, under callgrind, collects every stroke alone and dumps its
// counts under the label "composition#stroke". Outside valgrind it only
// replays. The compositions follow one another on one frame, as they do in
// the program, whose frame keeps its candidate cache from one composition to
// the next; --fresh replays each on a frame of its own (nothing looked up
// before it but what the libraries keep). Run through
// scripts/stroke-instructions.sh:
//
//   valgrind --tool=callgrind --collect-atstart=no stroke_instructions [--fresh] [composition ...]
//   ... stroke_instructions [--fresh] --words FILE   (lines "word TAB pinyin", '#' comments)
//   ... stroke_instructions --idle N       (a stroke past the twelfth syllable,
//       the first and the one after N more such strokes: "idle#1", "idle#N+2")
#include <valgrind/callgrind.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "bench/lookup/ReplayFrame.h"
#include "bench/lookup/WordCompositions.h"
#include "quenda3/stroke/CodeAlphabets.h"

namespace korvane {
namespace {

// Replays a composition from its start on `f`.
void Replay(CMainFrame& f, const std::string& composition) {
  lookup_test::StartComposition(f);
  const std::vector<std::string> syllables = lookup_test::SyllablesOf(composition);
  for (size_t k = 0; k < syllables.size(); ++k) {
    lookup_test::PrepareCleanStroke(f, syllables[k]);
    CALLGRIND_ZERO_STATS;
    CALLGRIND_TOGGLE_COLLECT;
    f.BuildPinyinCandidates();
    CALLGRIND_TOGGLE_COLLECT;
    const std::string label = composition + "#" + std::to_string(k + 1);
    CALLGRIND_DUMP_STATS_AT(label.c_str());
  }
}

// The first stroke past the twelfth syllable of the 12-syllable benchmark
// composition, and the stroke after `more` further ones: strokes that change
// nothing, which must not cost more the more of them there have been.
void Idle(long more) {
  auto parts = lookup_test::NewReplayFrame();
  CMainFrame& f = parts->frame;
  for (const std::string& s : lookup_test::SyllablesOf(lookup_test::kBenchCompositions[0]))
    lookup_test::StrokeSyllable(f, s);
  const auto measured = [&](long n) {
    lookup_test::PrepareCleanStroke(f, "jiN");
    CALLGRIND_ZERO_STATS;
    CALLGRIND_TOGGLE_COLLECT;
    f.BuildPinyinCandidates();
    CALLGRIND_TOGGLE_COLLECT;
    const std::string label = "idle#" + std::to_string(n);
    CALLGRIND_DUMP_STATS_AT(label.c_str());
  };
  measured(1);
  for (long i = 0; i < more; ++i) lookup_test::StrokeSyllable(f, "jiN");
  measured(more + 2);
}

int Main(int argc, char** argv) {
  // Once through an unrelated composition: what the first lookup of a run
  // pays once (tables, the libraries' own start) is no stroke's cost.
  {
    auto warm = lookup_test::NewReplayFrame();
    lookup_test::StrokeSyllable(warm->frame, "a");
  }
  // The benchmark compositions, then those of a word file; or the
  // compositions given.
  std::vector<std::string> compositions;
  std::vector<std::string> words;
  bool fresh = false;
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == "--fresh") {
      fresh = true;
      continue;
    }
    if (std::string(argv[i]) == "--idle" && i + 1 < argc) {
      Idle(std::atol(argv[++i]));
      return 0;
    }
    if (std::string(argv[i]) == "--words" && i + 1 < argc) {
      for (const std::string& c : lookup_test::WordCompositions(argv[++i], "stroke_instructions"))
        words.push_back(c);
    } else {
      compositions.push_back(argv[i]);
    }
  }
  if (compositions.empty()) {
    compositions.assign(std::begin(lookup_test::kBenchCompositions),
                        std::end(lookup_test::kBenchCompositions));
  }
  compositions.insert(compositions.end(), words.begin(), words.end());
  auto session = lookup_test::NewReplayFrame();
  for (const std::string& c : compositions) {
    if (fresh) session = lookup_test::NewReplayFrame();
    Replay(session->frame, c);
  }
  std::printf("%zu compositions replayed\n", compositions.size());
  // What the libraries keep decoded after them (shared by every frame).
  if (const auto& kept = LinkedChineseLibraries().kept) {
    std::printf("kept lists: %zu lists, %zu records, %zu bytes\n", kept->Lists(), kept->Records(),
                kept->Bytes());
  }
  return 0;
}

}  // namespace
}  // namespace korvane

int main(int argc, char** argv) { return korvane::Main(argc, argv); }
