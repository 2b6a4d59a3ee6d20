// The last stroke of a 2-syllable and of a 4-syllable composition on 拼1,
// from its press to the page painted with the candidate bar: recording the
// moves through the mouse handlers, the key actions, the stroke analysis,
// the candidates from the linked libraries, and the paint into an off-screen
// image. The strokes before it are replayed outside the timing.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>

#include "platform/qt/QImageCanvas.h"
#include "quenda3/lookup/bindings/LinkedLibrarySet.h"
#include "tests/pages/TenColumnFixture.h"
#include "tests/support/ComposerAccess.h"

namespace korvane {
namespace {

using namespace pages_test;

void EnsureApplication() {
  if (QGuiApplication::instance() != nullptr) return;
  static int argc = 1;
  static char name[] = "pages_release_bench";
  static char* argv[] = {name, nullptr};
  static QGuiApplication* application = new QGuiApplication(argc, argv);
  (void)application;
}

void ReleaseLastStroke(benchmark::State& state, const std::vector<Cells>& strokes,
                       const char* composition) {
  EnsureApplication();
  TenColumnFixture f;
  f.frame.Composing().UseChineseLibraries(&LinkedChineseLibraries());
  QImage image(f.frame.WindowWidth, f.frame.WindowHeight, QImage::Format_RGB32);
  for (auto _ : state) {
    state.PauseTiming();
    f.frame.ResetComposition();
    for (size_t i = 0; i + 1 < strokes.size(); ++i) f.Stroke(strokes[i]);
    state.ResumeTiming();
    f.Stroke(strokes.back());
    QImageCanvas dc(image);
    f.frame.OnEraseBkgnd(dc);
    benchmark::DoNotOptimize(image.bits());
  }
  if (Composed(f.frame).Composition != composition || Composed(f.frame).CandidateBar.empty()) {
    state.SkipWithError("the strokes no longer compose what they did");
  }
}

void BM_ReleaseTwoSyllables(benchmark::State& state) {
  ReleaseLastStroke(state, {kZhong, kGuo}, "ZoG-guo");
}
void BM_ReleaseFourSyllables(benchmark::State& state) {
  ReleaseLastStroke(state, {kLai, kLong, kQu, kMai}, "lai-loG-qu-mai");
}

BENCHMARK(BM_ReleaseTwoSyllables)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReleaseFourSyllables)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace korvane
