// The end of a pinyin stroke: the path analysis of a 300-sample stroke and
// the composition of a 12-syllable code. Both must stay well under 0.2 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/FakeKeyOutput.h"
#include "platform/FakeWindowHost.h"
#include "platform/Launcher.h"
#include "quenda3/frame/MainFrame.h"

namespace korvane {
namespace {

struct Frame {
  FakeKeyOutput keys;
  FakeWindowHost host;
  FakeLauncher launcher;
  CMainFrame frame{keys, host, launcher};
};

// A 300-sample stroke that wanders over the board: straight runs, pauses,
// reversals, corners and diagonal turns, with one code letter per sample.
void RecordWanderingStroke(CMainFrame& f, std::string& code) {
  static const char* kLegs[] = {"lllllll  ", "ddddd   ", "uuuuuuu ", "rrrrrr  ", "ehhh ",
                                "lllll   ", "ddddddd", "gggg  ", "uuuuu  ", "ffff   "};
  static const char kLetters[] = "bzhaaaaeeiioouunnNGx0";
  f.StrokeTraceX.clear();
  f.StrokeTraceY.clear();
  code.clear();
  int x = 40, y = 30, sample = 0;
  f.AppendTraceSample(x, y);
  code.push_back('s');
  for (int leg = 0; sample < 299; ++leg) {
    for (const char* m = kLegs[leg % 10]; *m != 0 && sample < 299; ++m, ++sample) {
      switch (*m) {
        case 'l': ++x; break;
        case 'r': --x; break;
        case 'd': ++y; break;
        case 'u': --y; break;
        case 'e': ++x; ++y; break;
        case 'f': ++x; --y; break;
        case 'g': --x; ++y; break;
        case 'h': --x; --y; break;
        default: break;
      }
      f.AppendTraceSample(x, y);
      code.push_back(kLetters[(sample / 6) % (sizeof kLetters - 1)]);
    }
  }
}

void BM_AnalyseStrokePath300(benchmark::State& state) {
  Frame fr;
  CMainFrame& f = fr.frame;
  f.FineUnitX = static_cast<int>(state.range(0));
  std::string recorded;
  RecordWanderingStroke(f, recorded);
  for (auto _ : state) {
    std::string code = recorded;
    f.AnalyseStrokePath(f.StrokeTraceX, f.StrokeTraceY, code);
    benchmark::DoNotOptimize(code);
  }
  std::string marked = recorded;
  f.AnalyseStrokePath(f.StrokeTraceX, f.StrokeTraceY, marked);
  state.counters["samples"] = static_cast<double>(f.StrokeTraceY.size() / 2);
  state.counters["marks"] = static_cast<double>(std::count_if(
      marked.begin(), marked.end(), [](char c) { return c == '^' || c == '*' || c == '#'; }));
}
BENCHMARK(BM_AnalyseStrokePath300)->Arg(1)->Arg(12)->Unit(benchmark::kMicrosecond);

void BM_AnalyseEnglishStrokePath300(benchmark::State& state) {
  Frame fr;
  CMainFrame& f = fr.frame;
  f.FineUnitX = 12;
  std::string recorded;
  RecordWanderingStroke(f, recorded);
  for (auto _ : state) {
    std::string code = recorded;
    f.AnalyseEnglishStrokePath(f.StrokeTraceX, f.StrokeTraceY, code);
    benchmark::DoNotOptimize(code);
  }
}
BENCHMARK(BM_AnalyseEnglishStrokePath300)->Unit(benchmark::kMicrosecond);

// The analysis followed by the key runs, as the candidate builder runs them.
void BM_AnalyseAndSplit300(benchmark::State& state) {
  Frame fr;
  CMainFrame& f = fr.frame;
  f.FineUnitX = 12;
  std::string recorded;
  RecordWanderingStroke(f, recorded);
  for (auto _ : state) {
    std::string code = recorded;
    f.AnalyseStrokePath(f.StrokeTraceX, f.StrokeTraceY, code);
    CStringArray runs;
    CUIntArray lengths;
    int average = 0;
    f.SplitKeyRuns(average, code, runs, lengths);
    benchmark::DoNotOptimize(runs);
  }
}
BENCHMARK(BM_AnalyseAndSplit300)->Unit(benchmark::kMicrosecond);

// A 300-sample up-down scribble: every move reverses.
void BM_AnalyseAlternating300(benchmark::State& state) {
  Frame fr;
  CMainFrame& f = fr.frame;
  f.FineUnitX = 1;
  f.AppendTraceSample(50, 50);
  for (int i = 0; i < 299; ++i) f.AppendTraceSample(50, i % 2 == 0 ? 49 : 50);
  const std::string recorded(300, 'a');
  for (auto _ : state) {
    std::string code = recorded;
    f.AnalyseStrokePath(f.StrokeTraceX, f.StrokeTraceY, code);
    benchmark::DoNotOptimize(code);
  }
}
BENCHMARK(BM_AnalyseAlternating300)->Unit(benchmark::kMicrosecond);

// Composing and compacting every syllable of a 12-syllable code.
void ComposeAll(CMainFrame& f, const std::vector<std::string>& syllables) {
  std::string composition;
  for (std::string s : syllables) {
    f.ComposeSyllables(s);
    f.CompactSyllable(s);
    if (!composition.empty()) composition.push_back('-');
    composition += s;
  }
  benchmark::DoNotOptimize(composition);
}

void BM_ComposeTwelveSyllables(benchmark::State& state) {
  Frame fr;
  const std::vector<std::string> code = {"ZoG", "guo",  "reN", "miN",  "jie", "faG",
                                         "jvN", "Cuo",  "xiaG", "Sui", "liaN", "huai"};
  for (auto _ : state) ComposeAll(fr.frame, code);
}
BENCHMARK(BM_ComposeTwelveSyllables)->Unit(benchmark::kMicrosecond);

// Twelve syllables that no group accepts, so every one runs the whole
// fallback.
void BM_ComposeTwelveFallbacks(benchmark::State& state) {
  Frame fr;
  const std::vector<std::string> code(12, "bxyzwqkN");
  for (auto _ : state) ComposeAll(fr.frame, code);
}
BENCHMARK(BM_ComposeTwelveFallbacks)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace korvane
