// Instruction counts of painting page 拼1 with the candidate bar of ZoG-guo
// shown, as the main window paints it: a full repaint of a window that has
// been painting for a while (the first of a new state), and a repaint when
// nothing changed. Then every stroke of the benchmark compositions and of
// the common words (bench/lookup/common_words.tsv, or the file given), one
// clean stroke per syllable, each followed by the paints the window makes:
// the page with the stroke's new bar ("new bar#composition#stroke"), then,
// the pointer on another key, the page with that bar unchanged ("unchanged
// bar#..."). A paint is what the window does: the drawing recorded when the
// frame asks for a repaint, recorded again when the paint comes, and drawn.
// Before the strokes, as the window does once it is up and idle, the bar's
// characters are readied step by step (GlyphWarming): each step is counted
// apart ("idle step#n"), and one stroke is painted halfway through them
// ("during idle#...") to show a stroke that comes then. With --cold first
// the characters are not readied (the strokes as they cost without it).
// Under callgrind each paint is collected alone and dumped under its label;
// outside valgrind it only paints. Run through scripts/paint-instructions.sh.
#include <malloc.h>
#include <valgrind/callgrind.h>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "bench/lookup/WordCompositions.h"
#include "platform/qt/FrameImage.h"
#include "platform/qt/GlyphWarming.h"
#include "platform/qt/QImageCanvas.h"
#include "quenda3/lookup/BarLines.h"
#include "quenda3/lookup/bindings/LinkedLibrarySet.h"
#include "tests/lookup/CleanStrokes.h"
#include "tests/pages/TenColumnFixture.h"
#include "tests/support/ComposerAccess.h"

namespace korvane {
namespace {

using namespace pages_test;

// The resident memory of the process, in kB.
long ResidentKb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  }
  return 0;
}

// The bytes of the heap in use.
long HeapBytes() { return static_cast<long>(mallinfo2().uordblks); }

int Main(int argc, char** argv) {
  bool cold = false;
  int screenWidth = 1280, screenHeight = 1024;
  while (argc > 1 && std::strncmp(argv[1], "--", 2) == 0) {
    if (std::strcmp(argv[1], "--cold") == 0) {
      cold = true;
    } else if (std::strncmp(argv[1], "--screen=", 9) != 0 ||
               std::sscanf(argv[1] + 9, "%dx%d", &screenWidth, &screenHeight) != 2 ||
               screenWidth <= 0 || screenHeight <= 0) {
      std::fprintf(stderr, "paint-instructions: unknown option %s (--cold, --screen=WxH)\n",
                   argv[1]);
      return 1;
    }
    --argc;
    ++argv;
  }
  KeepGlyphImagesWithinFontEngine();
  QGuiApplication application(argc, argv);
  // The window at its default size on that screen.
  TenColumnFixture f(PageId::Pinyin1, screenWidth, screenHeight);
  {
    const ShapedTexts::Shaped& bar =
        ShapedTexts::OfThisThread().Get(f.frame.BarFont(2 * f.frame.FineUnitX), "\xD6\xD0");
    std::printf("screen %dx%d: window %dx%d, bar font %d px (%s)\n", screenWidth, screenHeight,
                f.frame.WindowWidth, f.frame.WindowHeight, bar.font.pixelSize(),
                bar.glyphImages ? "glyph images" : "outlines filled");
  }
  f.frame.Composing().UseChineseLibraries(&LinkedChineseLibraries());
  FrameImage window;
  const auto paint = [&](const char* label) {
    CALLGRIND_ZERO_STATS;
    CALLGRIND_TOGGLE_COLLECT;
    const QImage& image = window.Paint(f.frame.WindowWidth, f.frame.WindowHeight,
                                       [&](Canvas& dc) { f.frame.OnEraseBkgnd(dc); });
    CALLGRIND_TOGGLE_COLLECT;
    CALLGRIND_DUMP_STATS_AT(label);
    return image.constBits() != nullptr;
  };

  // A window that has painted the page, a composition and its bar before:
  // fonts resolved, the faces' glyphs rendered once.
  f.Stroke(kZhong);
  f.Stroke(kGuo);
  paint("warm-up");
  f.frame.ResetComposition();
  paint("warm-up");

  // The stroke for zhong, painted; then the one for guo: the page with the
  // new bar is painted anew, then once more with nothing changed.
  f.Stroke(kZhong);
  paint("after zhong");
  f.Stroke(kGuo);
  if (Composed(f.frame).Composition != "ZoG-guo" || Composed(f.frame).CandidateBar.empty()) {
    std::fprintf(stderr, "paint-instructions: the strokes no longer compose ZoG-guo\n");
    return 1;
  }
  paint("full repaint (ZoG-guo, bar shown)");
  paint("no-change repaint");
  // Everything drawn again, nothing kept from the paint before.
  window.Forget();
  paint("full repaint, nothing kept");

  // The compositions: the benchmark's, then those of the word file.
  std::vector<std::string> compositions(std::begin(lookup_test::kBenchCompositions),
                                        std::end(lookup_test::kBenchCompositions));
  if (argc > 1) {
    const std::vector<std::string> words =
        lookup_test::WordCompositions(argv[1], "paint-instructions");
    if (words.empty()) return 1;
    compositions.insert(compositions.end(), words.begin(), words.end());
  }
  // As the window paints: a record when the frame asks for a repaint, one
  // more when the paint comes, then the drawing.
  const auto windowPaint = [&](const std::string& label) {
    const auto painter = [&](Canvas& dc) { f.frame.OnEraseBkgnd(dc); };
    CALLGRIND_ZERO_STATS;
    CALLGRIND_TOGGLE_COLLECT;
    window.Record(f.frame.WindowWidth, f.frame.WindowHeight, painter);
    window.Record(f.frame.WindowWidth, f.frame.WindowHeight, painter);
    const QImage& image = window.Draw();
    CALLGRIND_TOGGLE_COLLECT;
    CALLGRIND_DUMP_STATS_AT(label.c_str());
    return image.constBits() != nullptr;
  };
  f.frame.ResetComposition();
  window.Forget();
  paint("warm-up");

  // The window's idle time: the bar's characters readied step by step, each
  // step counted alone; halfway through, the first stroke of the first
  // composition comes and is painted.
  GlyphWarming warming;
  const auto stroke = [&](const std::string& syllable) {
    lookup_test::PrepareCleanStroke(f.frame, syllable);
    f.frame.BuildPinyinCandidates();
  };
  long warmedHeap = 0;
  if (!cold) {
    const long residentBefore = ResidentKb();
    const long heapBefore = HeapBytes();
    warming.Start(f.frame.BarFont(2 * f.frame.FineUnitX));
    warming.KeepImagesIn(&window, bars::kCandidateBarColours.text,
                         bars::kCandidateBarColours.background);
    const size_t half = GlyphWarming::Characters().size() / 2;
    bool strokeDone = false;
    long steps = 0;
    qint64 slowestNs = 0, totalNs = 0;
    QElapsedTimer clock;
    for (bool more = true; more;) {
      if (!strokeDone && warming.Readied() >= half) {
        lookup_test::StartComposition(f.frame);
        stroke(lookup_test::SyllablesOf(compositions.front()).front());
        windowPaint("during idle#" + compositions.front() + "#1");
        f.frame.ResetComposition();
        windowPaint("warm-up");
        strokeDone = true;
      }
      clock.start();
      CALLGRIND_ZERO_STATS;
      CALLGRIND_TOGGLE_COLLECT;
      more = warming.Step();
      CALLGRIND_TOGGLE_COLLECT;
      const qint64 ns = clock.nsecsElapsed();
      CALLGRIND_DUMP_STATS_AT(("idle step#" + std::to_string(++steps)).c_str());
      slowestNs = std::max(slowestNs, ns);
      totalNs += ns;
    }
    warmedHeap = HeapBytes() - heapBefore;
    std::printf("idle: %zu characters readied in %ld steps, %.1f ms in all, slowest step %.3f ms; "
                "heap %+.1f MB, resident memory %+.1f MB, %zu laid-out texts\n",
                warming.Readied(), steps, totalNs / 1e6, slowestNs / 1e6, warmedHeap / 1e6,
                (ResidentKb() - residentBefore) / 1e3, ShapedTexts::OfThisThread().size());
  }

  long strokes = 0;
  for (const std::string& composition : compositions) {
    lookup_test::StartComposition(f.frame);
    const std::vector<std::string> syllables = lookup_test::SyllablesOf(composition);
    for (size_t k = 0; k < syllables.size(); ++k) {
      stroke(syllables[k]);
      const std::string where = composition + "#" + std::to_string(k + 1);
      windowPaint("new bar#" + where);
      // The pointer on a key of the letter rows, by turns two of them: the
      // key lights, the bar stays.
      f.Hover(static_cast<int>(k % 2) + 2, 2);
      windowPaint("unchanged bar#" + where);
      ++strokes;
    }
  }
  std::printf("painted, %ld strokes\n", strokes);
  if (!cold) {
    // What of the heap the laid-out texts hold; the rest is the rendered glyphs.
    const long heap = HeapBytes();
    const size_t texts = ShapedTexts::OfThisThread().size();
    ShapedTexts::OfThisThread().Clear();
    std::printf("idle: of the heap, %zu laid-out texts hold %.1f MB; kept: %zu character masks "
                "%.1f MB, text images %.1f MB\n",
                texts, (heap - HeapBytes()) / 1e6, window.KeptMasks(),
                window.KeptMaskBytes() / 1e6, window.KeptTextBytes() / 1e6);
  }
  return 0;
}

}  // namespace
}  // namespace korvane

int main(int argc, char** argv) { return korvane::Main(argc, argv); }
