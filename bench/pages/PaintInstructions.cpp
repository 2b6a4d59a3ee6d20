// Instruction counts of painting page 拼1 with the candidate bar of ZoG-guo
// shown, as the main window paints it: a full repaint of a window that has
// been painting for a while (the first of a new state), and a repaint when
// nothing changed. Under callgrind each paint is collected alone and dumped
// under its label; outside valgrind it only paints. Run through
// scripts/paint-instructions.sh.
#include <valgrind/callgrind.h>

#include <QGuiApplication>
#include <QImage>
#include <cstdio>
#include <string>

#include "platform/qt/FrameImage.h"
#include "platform/qt/QImageCanvas.h"
#include "quenda3/lookup/bindings/LinkedLibrarySet.h"
#include "tests/pages/TenColumnFixture.h"

namespace korvane {
namespace {

using namespace pages_test;

int Main(int argc, char** argv) {
  KeepGlyphImagesWithinFontEngine();
  QGuiApplication application(argc, argv);
  TenColumnFixture f;
  f.frame.ChineseLibraries = &LinkedChineseLibraries();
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
  if (f.frame.Composition != "ZoG-guo" || f.frame.CandidateBar.empty()) {
    std::fprintf(stderr, "paint-instructions: the strokes no longer compose ZoG-guo\n");
    return 1;
  }
  paint("full repaint (ZoG-guo, bar shown)");
  paint("no-change repaint");
  // Everything drawn again, nothing kept from the paint before.
  window.Forget();
  paint("full repaint, nothing kept");
  std::printf("painted\n");
  return 0;
}

}  // namespace
}  // namespace korvane

int main(int argc, char** argv) { return korvane::Main(argc, argv); }
