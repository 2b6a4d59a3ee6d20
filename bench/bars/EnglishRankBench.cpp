// The English ranking of one stroke for codes whose first and last letters
// are S, one of the largest word lists of liblorvexen: the ranking alone over
// the list already read, and the whole lookup (library call, list walk,
// ranking, pages of the word bar). Budget: 5 ms per ranking.
#include <benchmark/benchmark.h>

#include <string>

#include "dictionary/LibraryExports.h"
#include "platform/FakeKeyOutput.h"
#include "platform/FakeWindowHost.h"
#include "platform/Launcher.h"
#include "quenda3/frame/MainFrame.h"
#include "tests/support/ComposerAccess.h"
#include "tests/support/TestFrame.h"

namespace {

using namespace korvane;

struct Frame : test::TestFrame<> {
  Frame() {
    frame.PreCreateWindow();
    frame.ShowPage(PageId::English1);
    frame.Composing().UseEnglishLibraries(&get_EnglishData_p_EN, &get_EnglishData_p_EN2);
  }
};

// Codes of the key SS: a few crossed letters; every vowel with two sure
// letters; every letter crossed, so that every word of the list survives
// and goes into the bar.
const char* const kCodes[] = {"SeS", "SaEiOuS", "SabcdefghijklmnopqrstuvwxyzS"};

void BM_RankEnglishSS(benchmark::State& state) {
  Frame f;
  CString code = kCodes[state.range(0)];
  CStringArray words;
  LookupsOf(f.frame).QueryEnglishLibrary(2, &code, &words);
  for (auto _ : state) {
    CStringArray list = words;
    StepsOf(f.frame).RankEnglish(&code, &list);
    benchmark::DoNotOptimize(Composed(f.frame).WordBar.data());
  }
  state.counters["words"] = static_cast<double>(words.size());
  state.counters["lines"] = static_cast<double>(Composed(f.frame).WordBar.size());
  state.SetLabel(code);
}
BENCHMARK(BM_RankEnglishSS)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

void BM_LookupEnglishSS(benchmark::State& state) {
  Frame f;
  const CString code = kCodes[state.range(0)];
  for (auto _ : state) {
    Composed(f.frame).Composition = code;
    f.frame.StrokeCode.clear();
    f.frame.StartKey.clear();
    Composed(f.frame).LookupBuffer.clear();
    f.frame.LookupEnglish();
    benchmark::DoNotOptimize(Composed(f.frame).WordBar.data());
  }
  state.counters["words"] = static_cast<double>(Composed(f.frame).LookupBuffer.size());
  state.SetLabel(code);
}
BENCHMARK(BM_LookupEnglishSS)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

}  // namespace
