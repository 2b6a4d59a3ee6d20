// Instruction counts of painting page 拼1 as the main window paints it,
// from its start: the first paint of the page; the window's idle work, its
// steps counted apart ("idle step#n"); the first bar after start (the
// stroke for zhong); the bar of ZoG-guo (a repaint with the new bar, one
// with nothing changed, one with nothing kept). Then every stroke of the
// benchmark compositions and of the common words
// (bench/lookup/common_words.tsv, or the file given), one clean stroke per
// syllable, each followed by the paints the window makes: the page with the
// stroke's new bar ("new bar#composition#stroke"), then, the pointer on
// another key, the page with that bar unchanged ("unchanged bar#..."). A
// paint is what the window does: the drawing recorded when the frame asks
// for a repaint, recorded again when the paint comes, and drawn. With
// --cold the idle work is left out. --scale=N paints at N device pixels to
// the painters' pixel, the screen's size given in device pixels (as a
// desktop scaled by Xft.dpi 96 N has it).
// Under callgrind each paint is collected alone and dumped under its label;
// outside valgrind it prints, as the kernel counts them (/proc/self), the
// process's proportional set size (PSS) at the first paint and after 500
// strokes (and of it, the pages of the dictionary libraries' data that the
// lookups have read), and the CPU time of the idle work. Run through
// scripts/paint-instructions.sh.
#include <unistd.h>
#include <valgrind/callgrind.h>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "bench/lookup/WordCompositions.h"
#include "platform/qt/FrameImage.h"
#include "platform/qt/GlyphWarming.h"
#include "quenda3/frame/Page.h"
#include "quenda3/lookup/HanziTables.h"
#include "platform/qt/QImageCanvas.h"
#include "quenda3/bars/BarColours.h"
#include "quenda3/lookup/bindings/LinkedLibrarySet.h"
#include "tests/lookup/CleanStrokes.h"
#include "tests/pages/TenColumnFixture.h"
#include "tests/support/ComposerAccess.h"

namespace korvane {
namespace {

using namespace pages_test;

// A field of the process's memory as the kernel counts it (Pss, Pss_Anon,
// Pss_File), in MiB.
double PssMiB(const std::string& field = "Pss") {
  std::ifstream rollup("/proc/self/smaps_rollup");
  std::string line;
  while (std::getline(rollup, line)) {
    if (line.rfind(field + ":", 0) == 0) return std::atol(line.c_str() + field.size() + 1) / 1024.0;
  }
  return 0;
}

// The proportional set size of the mappings of the dictionary libraries'
// files (the pages of their data the lookups have read), in MiB.
double LibraryPssMiB() {
  std::ifstream smaps("/proc/self/smaps");
  std::string line;
  bool library = false;
  long kb = 0;
  while (std::getline(smaps, line)) {
    if (!line.empty() && std::isxdigit(static_cast<unsigned char>(line[0])) &&
        line.find('-') != std::string::npos && line.find(' ') > line.find('-')) {
      library = line.find("/liblorvex") != std::string::npos;
    } else if (library && line.rfind("Pss:", 0) == 0) {
      kb += std::atol(line.c_str() + 4);
    }
  }
  return kb / 1024.0;
}

// The CPU time the process has taken, user and system, in seconds.
double CpuSeconds() {
  std::ifstream stat("/proc/self/stat");
  std::string all((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  // The fields after the command's name (in parentheses, which may hold
  // spaces): utime and stime are the 12th and 13th of them.
  std::istringstream fields(all.substr(all.rfind(')') + 2));
  std::string field;
  long ticks = 0;
  for (int k = 1; k <= 13 && fields >> field; ++k) {
    if (k >= 12) ticks += std::atol(field.c_str());
  }
  return static_cast<double>(ticks) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// The strokes after which the memory is measured again.
constexpr long kMemoryStrokes = 500;

int Main(int argc, char** argv) {
  bool cold = false;
  int screenWidth = 1280, screenHeight = 1024, scale = 1;
  while (argc > 1 && std::strncmp(argv[1], "--", 2) == 0) {
    if (std::strcmp(argv[1], "--cold") == 0) {
      cold = true;
    } else if (std::strncmp(argv[1], "--scale=", 8) == 0) {
      scale = std::atoi(argv[1] + 8);
      if (scale < 1 || scale > 4) {
        std::fprintf(stderr, "paint-instructions: --scale takes 1 to 4, not %s\n", argv[1] + 8);
        return 1;
      }
    } else if (std::strncmp(argv[1], "--screen=", 9) != 0 ||
               std::sscanf(argv[1] + 9, "%dx%d", &screenWidth, &screenHeight) != 2 ||
               screenWidth <= 0 || screenHeight <= 0) {
      std::fprintf(stderr,
                   "paint-instructions: unknown option %s (--cold, --screen=WxH, --scale=N)\n",
                   argv[1]);
      return 1;
    }
    --argc;
    ++argv;
  }
  KeepGlyphImagesWithinFontEngine();
  QGuiApplication application(argc, argv);
  // The window at its default size on that screen, in the painters' pixels.
  const qreal ratio = scale;
  TenColumnFixture f(PageId::Pinyin1, screenWidth / scale, screenHeight / scale);
  f.frame.Composing().UseChineseLibraries(&LinkedChineseLibraries());
  FrameImage window;
  const auto painter = [&](Canvas& dc) { f.frame.OnEraseBkgnd(dc); };
  const auto paint = [&](const char* label) {
    CALLGRIND_ZERO_STATS;
    CALLGRIND_TOGGLE_COLLECT;
    const QImage& image = window.Paint(f.frame.WindowWidth, f.frame.WindowHeight, painter, ratio);
    CALLGRIND_TOGGLE_COLLECT;
    CALLGRIND_DUMP_STATS_AT(label);
    return image.constBits() != nullptr;
  };
  // As the window paints: a record when the frame asks for a repaint, one
  // more when the paint comes, then the drawing.
  const auto windowPaint = [&](const std::string& label) {
    CALLGRIND_ZERO_STATS;
    CALLGRIND_TOGGLE_COLLECT;
    window.Record(f.frame.WindowWidth, f.frame.WindowHeight, painter, ratio);
    window.Record(f.frame.WindowWidth, f.frame.WindowHeight, painter, ratio);
    const QImage& image = window.Draw();
    CALLGRIND_TOGGLE_COLLECT;
    CALLGRIND_DUMP_STATS_AT(label.c_str());
    return image.constBits() != nullptr;
  };

  // The start: the page painted first.
  paint("first paint");
  const double pssFirst = PssMiB(), anonFirst = PssMiB("Pss_Anon");
  const double librariesFirst = LibraryPssMiB();
  const double cpuFirst = CpuSeconds();
  {
    const ShapedTexts::Shaped& bar =
        ShapedTexts::OfThisThread().Get(f.frame.BarFont(2 * f.frame.FineUnitX), "\xD6\xD0");
    std::printf("screen %dx%d at scale %d: window %dx%d, bar font %d px (%s)\n", screenWidth,
                screenHeight, scale, f.frame.WindowWidth, f.frame.WindowHeight,
                bar.font.pixelSize(), scale * bar.font.pixelSize() <= GlyphImageLimit()
                                          ? "glyph images"
                                          : "outlines filled");
  }

  // The window's idle time, each step counted alone.
  if (!cold) {
    GlyphWarming warming;
    warming.ReadyAhead(
        LikelyBarCharacters(GlyphWarming::AheadFor(1), kCandidateBarLineCharacters));
    warming.Start(f.frame.BarFont(2 * f.frame.FineUnitX), ratio);
    warming.ReadyIn(&window, bars::kCandidateBarColours.text,
                    bars::kCandidateBarColours.background);
    long steps = 0;
    qint64 slowestNs = 0;
    QElapsedTimer clock;
    for (bool more = true; more;) {
      clock.start();
      CALLGRIND_ZERO_STATS;
      CALLGRIND_TOGGLE_COLLECT;
      more = warming.Step();
      CALLGRIND_TOGGLE_COLLECT;
      slowestNs = std::max(slowestNs, clock.nsecsElapsed());
      CALLGRIND_DUMP_STATS_AT(("idle step#" + std::to_string(++steps)).c_str());
    }
    std::printf("idle: %zu characters readied in %ld steps, CPU %.3f s, slowest step %.3f ms\n",
                warming.Readied(), steps, CpuSeconds() - cpuFirst, slowestNs / 1e6);
  }

  // The stroke for zhong, the first bar after start; then the one for guo:
  // the page with the new bar, then once more with nothing changed.
  f.Stroke(kZhong);
  windowPaint("first bar after start");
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
  const auto stroke = [&](const std::string& syllable) {
    lookup_test::PrepareCleanStroke(f.frame, syllable);
    f.frame.BuildPinyinCandidates();
  };
  long strokes = 0;
  double pssAfter = 0, anonAfter = 0, librariesAfter = 0;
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
      if (++strokes == kMemoryStrokes) {
        pssAfter = PssMiB();
        anonAfter = PssMiB("Pss_Anon");
        librariesAfter = LibraryPssMiB();
      }
    }
  }
  std::printf("painted, %ld strokes\n", strokes);
  if (strokes < kMemoryStrokes) {
    pssAfter = PssMiB();
    anonAfter = PssMiB("Pss_Anon");
    librariesAfter = LibraryPssMiB();
  }
  std::printf("memory: PSS at the first paint %.1f MiB, after %ld strokes %.1f MiB (%+.1f MiB), "
              "of it anonymous %.1f and %.1f MiB; kept: %zu character masks %.2f MB, text images "
              "%.2f MB, key labels %.2f MB, %zu laid-out texts, candidate lists %.2f MB; the dictionary "
              "libraries' pages read %.1f and %.1f MiB\n",
              pssFirst, std::min(strokes, kMemoryStrokes), pssAfter, pssAfter - pssFirst, anonFirst,
              anonAfter,
              window.KeptMasks(), window.KeptMaskBytes() / 1e6, window.KeptTextBytes() / 1e6,
              window.KeptLabelBytes() / 1e6, ShapedTexts::OfThisThread().size(),
              LinkedChineseLibraries().kept->Bytes() / 1e6, librariesFirst,
              librariesAfter);
  return 0;
}

}  // namespace
}  // namespace korvane

int main(int argc, char** argv) { return korvane::Main(argc, argv); }
