// The end of a pinyin stroke: the path analysis of a 300-sample stroke and
// the composition of a 12-syllable code. Both must stay well under 0.2 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "quenda3/stroke/CodeAlphabets.h"
#include "quenda3/stroke/KeyRuns.h"
#include "quenda3/stroke/StrokePath.h"
#include "quenda3/stroke/SyllableComposer.h"
#include "tests/stroke/StrokeRecording.h"

namespace korvane {
namespace {

using stroke_test::RecordStroke;
using Frame = stroke_test::TestFrame;

// A 300-sample stroke that wanders over the board: straight runs, pauses,
// reversals, corners and diagonal turns, with one code letter per sample.
void RecordWanderingStroke(CMainFrame& f, std::string& code) {
  static const char* kLegs[] = {"lllllll  ", "ddddd   ", "uuuuuuu ", "rrrrrr  ", "ehhh ",
                                "lllll   ",  "ddddddd",  "gggg  ",   "uuuuu  ",  "ffff   "};
  static const char kLetters[] = "bzhaaaaeeiioouunnNGx0";
  std::string moves;
  for (int leg = 0; moves.size() < 299; ++leg) moves += kLegs[leg % 10];
  moves.resize(299);
  RecordStroke(f, moves, 40, 30);
  code.assign(1, 's');  // the start key
  for (size_t i = 0; i < moves.size(); ++i)
    code.push_back(kLetters[(i / 6) % (sizeof kLetters - 1)]);
}

// Runs one analysis per iteration on a fresh copy of the recorded code.
template <typename Analyse>
void AnalyseLoop(benchmark::State& state, CMainFrame& f, const std::string& recorded,
                 Analyse analyse) {
  for (auto _ : state) {
    std::string code = recorded;
    analyse(f, code);
    benchmark::DoNotOptimize(code);
  }
  std::string marked = recorded;
  analyse(f, marked);
  state.counters["marks"] = static_cast<double>(std::count_if(
      marked.begin(), marked.end(), [](char c) { return c == '^' || c == '*' || c == '#'; }));
}

template <typename Analyse>
void AnalyseWanderingStroke(benchmark::State& state, int unit, Analyse analyse) {
  Frame fr;
  fr.frame.FineUnitX = unit;
  std::string recorded;
  RecordWanderingStroke(fr.frame, recorded);
  AnalyseLoop(state, fr.frame, recorded, analyse);
}

void Pinyin(CMainFrame& f, std::string& code) {
  pinyin::AnalyseStrokePath(f, f.FineUnitX, f.StrokeTraceX, f.StrokeTraceY, code);
}

void English(CMainFrame& f, std::string& code) {
  pinyin::AnalyseEnglishStrokePath(f, f.FineUnitX, f.StrokeTraceX, f.StrokeTraceY, code);
}

// The analysis followed by the key runs, as the candidate builder runs them.
void PinyinAndRuns(CMainFrame& f, std::string& code) {
  Pinyin(f, code);
  CStringArray runs;
  CUIntArray lengths;
  int average = 0;
  int longest = 0;
  pinyin::SplitKeyRuns(f.StartKey, f.PendingFinals, average, longest, code, runs, lengths);
  benchmark::DoNotOptimize(runs);
}

void BM_AnalyseStrokePath300(benchmark::State& state) {
  AnalyseWanderingStroke(state, static_cast<int>(state.range(0)), Pinyin);
}
BENCHMARK(BM_AnalyseStrokePath300)->Arg(1)->Arg(12)->Unit(benchmark::kMicrosecond);

void BM_AnalyseEnglishStrokePath300(benchmark::State& state) {
  AnalyseWanderingStroke(state, 12, English);
}
BENCHMARK(BM_AnalyseEnglishStrokePath300)->Unit(benchmark::kMicrosecond);

void BM_AnalyseAndSplit300(benchmark::State& state) {
  AnalyseWanderingStroke(state, 12, PinyinAndRuns);
}
BENCHMARK(BM_AnalyseAndSplit300)->Unit(benchmark::kMicrosecond);

// A 300-sample up-down scribble: every move reverses.
void BM_AnalyseAlternating300(benchmark::State& state) {
  Frame fr;
  CMainFrame& f = fr.frame;
  f.FineUnitX = 1;
  std::string moves;
  for (int i = 0; i < 299; ++i) moves.push_back(i % 2 == 0 ? 'u' : 'd');
  RecordStroke(f, moves, 50, 50);
  AnalyseLoop(state, f, std::string(300, 'a'), Pinyin);
}
BENCHMARK(BM_AnalyseAlternating300)->Unit(benchmark::kMicrosecond);

// Composing and compacting every syllable of a 12-syllable code.
void ComposeAll(const std::vector<std::string>& syllables) {
  std::string composition;
  for (std::string s : syllables) {
    pinyin::ComposeSyllables(s);
    pinyin::CompactSyllable(s);
    if (!composition.empty()) composition.push_back('-');
    composition += s;
  }
  benchmark::DoNotOptimize(composition);
}

void BM_ComposeTwelveSyllables(benchmark::State& state) {
  Frame fr;
  const std::vector<std::string> code = {"ZoG", "guo", "reN",  "miN", "jie",  "faG",
                                         "jvN", "Cuo", "xiaG", "Sui", "liaN", "huai"};
  for (auto _ : state) ComposeAll(code);
}
BENCHMARK(BM_ComposeTwelveSyllables)->Unit(benchmark::kMicrosecond);

// Twelve syllables that no group accepts, so every one runs the whole
// fallback.
void BM_ComposeTwelveFallbacks(benchmark::State& state) {
  Frame fr;
  const std::vector<std::string> code(12, "bxyzwqkN");
  for (auto _ : state) ComposeAll(code);
}
BENCHMARK(BM_ComposeTwelveFallbacks)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace korvane
