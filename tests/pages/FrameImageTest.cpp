// The main window's kept client image: what it shows after every paint is
// what painting a fresh image shows, on the pages and in small scenes of
// fills and texts; it is drawn only when the painters draw something else;
// texts are measured in the font they are drawn in; a record of the drawing
// tells which part of the image it changes.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QtMath>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/qt/ClientCanvas.h"
#include "platform/qt/FrameImage.h"
#include "platform/qt/GlyphWarming.h"
#include "platform/qt/QImageCanvas.h"
#include "quenda3/bars/BarColours.h"
#include "tests/pages/TenColumnFixture.h"
#include "tests/support/ComposerAccess.h"

namespace korvane::pages_test {
namespace {

// As quenda3 does, before any text of the program is drawn.
const bool kGlyphImages = (KeepGlyphImagesWithinFontEngine(), true);

class FrameImagePaint : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (QGuiApplication::instance() == nullptr) {
      static int argc = 1;
      static char name[] = "frame_image_tests";
      static char* argv[] = {name, nullptr};
      static QGuiApplication* application = new QGuiApplication(argc, argv);
      (void)application;
    }
  }

  // A new image, black, painted straight through a QImageCanvas (at `ratio`
  // device pixels to the painters' pixel).
  static QImage Fresh(int width, int height, const FrameImage::Painter& paint, qreal ratio = 1) {
    QImage image(qCeil(width * ratio), qCeil(height * ratio), QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::black);
    QImageCanvas dc(image);
    paint(dc);
    return image;
  }

  // Draws the last record into `kept` and checks it: it is what a drawing
  // of the whole image shows, and each pixel that changed lies in `changed`
  // (in the painters' pixels, at `ratio` device pixels to one).
  static void ExpectDrawnAsRecorded(FrameImage& kept, const QRegion& changed, int width, int height,
                                    const FrameImage::Painter& paint, qreal ratio) {
    const QImage before = kept.Image();
    const QImage& after = kept.Draw();
    FrameImage whole;
    EXPECT_EQ(DifferingPixels(after, whole.Paint(width, height, paint, ratio)), 0);
    int outside = 0;
    for (int y = 0; y < after.height(); ++y) {
      for (int x = 0; x < after.width(); ++x) {
        if (before.pixel(x, y) == after.pixel(x, y)) continue;
        const QRect logical(QPoint(qFloor(x / ratio), qFloor(y / ratio)),
                            QPoint(qCeil((x + 1) / ratio) - 1, qCeil((y + 1) / ratio) - 1));
        outside += !changed.intersects(logical);
      }
    }
    EXPECT_EQ(outside, 0) << "changed pixels outside the recorded change";
  }

  static int DifferingPixels(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return -1;
    int n = 0;
    for (int y = 0; y < a.height(); ++y) {
      for (int x = 0; x < a.width(); ++x) n += a.pixel(x, y) != b.pixel(x, y);
    }
    return n;
  }
};

TEST_F(FrameImagePaint, PagesShowWhatAFreshPaintShows) {
  struct Case {
    const char* name;
    PageId page;
    std::function<void(CMainFrame&)> state;
  } cases[] = {
      {"拼1", PageId::Pinyin1, [](CMainFrame&) {}},
      {"拼1 with its bar", PageId::Pinyin1,
       [](CMainFrame& m) {
         Composed(m).CandidateBar = {G("中国 中 种 重 钟 终 众 肿 仲 "), G("冢 盅 忠 ")};
         Composed(m).CandidateBarShown = 1;
         Composed(m).PickedParts = {G("中")};
       }},
      {"拼1, the pointer on a key", PageId::Pinyin1,
       [](CMainFrame& m) {
         m.HitColumn = 4;
         m.HitRow = 3;
       }},
      {"拼1, the symbol face", PageId::Pinyin1, [](CMainFrame& m) { m.SymbolFace = 1; }},
      {"英1 with a word bar", PageId::English1,
       [](CMainFrame& m) {
         Composed(m).WordBar = {"hello help helmet "};
         Composed(m).WordBarShown = 1;
       }},
      {"PY3", PageId::PinyinPY3, [](CMainFrame&) {}},
      {"the keyboard", PageId::StandardKeyboard, [](CMainFrame&) {}},
      {"the keypad", PageId::Keypad, [](CMainFrame&) {}},
      {"the radical page", PageId::Radical, [](CMainFrame&) {}},
  };
  // One kept image through all the cases, as the window keeps it.
  FrameImage kept;
  for (const Case& c : cases) {
    TenColumnFixture f(c.page);
    c.state(f.frame);
    const auto paint = [&](Canvas& dc) { f.frame.OnEraseBkgnd(dc); };
    const QImage& shown = kept.Paint(f.frame.WindowWidth, f.frame.WindowHeight, paint);
    EXPECT_EQ(DifferingPixels(shown, Fresh(f.frame.WindowWidth, f.frame.WindowHeight, paint)), 0)
        << c.name;
  }
}

// Texts over one fill, across two fills, over each other, opaque and not,
// in two fonts: the copied texts and the drawn ones give the same pixels.
TEST_F(FrameImagePaint, ScenesShowWhatAFreshPaintShows) {
  const Font small{"Arial", 16, 0, 400};
  const Font large{"", -40, 0, 700};
  struct Case {
    const char* name;
    FrameImage::Painter paint;
  } cases[] = {
      {"a label in its cell",
       [&](Canvas& dc) {
         dc.FillSolidRect(0, 0, 200, 100, RGB(0, 128, 128));
         dc.SelectFont(large);
         dc.SetBkOpaque(false);
         dc.SetTextColor(RGB(255, 255, 0));
         dc.TextOut(10, 10, G("拼音"));
       }},
      {"across two cells",
       [&](Canvas& dc) {
         dc.FillSolidRect(0, 0, 100, 100, RGB(0, 128, 128));
         dc.FillSolidRect(100, 0, 100, 100, RGB(64, 128, 64));
         dc.SelectFont(large);
         dc.SetBkOpaque(false);
         dc.TextOut(80, 20, G("中国"));
       }},
      {"over another text",
       [&](Canvas& dc) {
         dc.FillSolidRect(0, 0, 200, 100, RGB(255, 255, 255));
         dc.SelectFont(large);
         dc.SetBkOpaque(false);
         dc.TextOut(10, 10, G("国"));
         dc.SetTextColor(RGB(200, 0, 0));
         dc.TextOut(30, 30, G("国"));
       }},
      {"opaque on the image's edge",
       [&](Canvas& dc) {
         dc.SelectFont(small);
         dc.SetBkColor(RGB(188, 188, 188));
         dc.SetTextColor(RGB(0, 0, 128));
         dc.TextOut(-5, 90, "Shift");
         dc.TextOut(170, -4, "Enter");
       }},
      {"no fill under it",
       [&](Canvas& dc) {
         dc.SelectFont(small);
         dc.SetBkOpaque(false);
         dc.SetTextColor(RGB(255, 255, 255));
         dc.TextOut(20, 20, "abc");
       }},
  };
  FrameImage kept;
  for (const Case& c : cases) {
    // Twice: the second time the texts come from the kept images.
    for (int round = 0; round < 2; ++round) {
      kept.Forget();
      const QImage& shown = kept.Paint(200, 100, c.paint);
      EXPECT_EQ(DifferingPixels(shown, Fresh(200, 100, c.paint)), 0) << c.name << " " << round;
    }
  }
}

TEST_F(FrameImagePaint, DrawsOnlyWhenThePaintersDrawSomethingElse) {
  TenColumnFixture f(PageId::Pinyin1);
  CMainFrame& m = f.frame;
  const auto paint = [&](Canvas& dc) { m.OnEraseBkgnd(dc); };
  FrameImage kept;
  kept.Paint(m.WindowWidth, m.WindowHeight, paint);
  const QImage first = kept.Image();
  for (int i = 0; i < 3; ++i) kept.Paint(m.WindowWidth, m.WindowHeight, paint);
  EXPECT_EQ(kept.Drawn(), 1);
  EXPECT_EQ(kept.Image(), first);

  m.HitColumn = 2;
  m.HitRow = 3;
  const QImage& lit = kept.Paint(m.WindowWidth, m.WindowHeight, paint);
  EXPECT_EQ(kept.Drawn(), 2);
  EXPECT_EQ(DifferingPixels(lit, Fresh(m.WindowWidth, m.WindowHeight, paint)), 0);

  // Another size is drawn anew, whatever the painters draw.
  kept.Paint(m.WindowWidth / 2, m.WindowHeight, paint);
  EXPECT_EQ(kept.Drawn(), 3);
  EXPECT_EQ(kept.Image().width(), m.WindowWidth / 2);
  kept.Forget();
  kept.Paint(m.WindowWidth / 2, m.WindowHeight, paint);
  EXPECT_EQ(kept.Drawn(), 4);
}

// The pointer on page 拼1, on keys and within one, a stroke and its bar: a
// record tells which part of the image the drawing changes (nothing when the
// page shows the same), and the image drawn only there is the image drawn
// whole, at the screen's ratios too.
TEST_F(FrameImagePaint, ARecordTellsWhatTheDrawingChanges) {
  struct Step {
    const char* name;
    std::function<void(TenColumnFixture&)> act;
    bool changes;
  } steps[] = {
      {"onto a key", [](TenColumnFixture& f) { f.Hover(4, 2); }, true},
      {"within that key", [](TenColumnFixture& f) { f.frame.OnMouseMove(0, f.At(4, 2, 9, 5)); },
       false},
      {"onto the next key", [](TenColumnFixture& f) { f.Hover(5, 2); }, true},
      {"onto a key of another row", [](TenColumnFixture& f) { f.Hover(3, 3); }, true},
      {"a press", [](TenColumnFixture& f) { f.Press(3, 3); }, true},
      {"the stroke goes on",
       [](TenColumnFixture& f) {
         f.Move(4, 3);
         f.Move(5, 3);
       },
       true},
      {"the release", [](TenColumnFixture& f) { f.Release(5, 3); }, true},
      {"over the bar", [](TenColumnFixture& f) { f.Hover(2, 0); }, true},
      {"nothing", [](TenColumnFixture&) {}, false},
  };
  struct Screen {
    int width, height;
    qreal ratio;
  } screens[] = {{1280, 1024, 1}, {1280, 1024, 1.5}, {1280, 1024, 2},
                 {1280, 720, 2}};  // the last: 2560x1440 scaled 2
  for (const Screen& screen : screens) {
    const qreal ratio = screen.ratio;
    TenColumnFixture f(PageId::Pinyin1, screen.width, screen.height);
    CMainFrame& m = f.frame;
    const auto paint = [&](Canvas& dc) { m.OnEraseBkgnd(dc); };
    FrameImage kept;
    kept.Paint(m.WindowWidth, m.WindowHeight, paint, ratio);
    for (const Step& step : steps) {
      SCOPED_TRACE(testing::Message() << step.name << " on " << screen.width << "x" << screen.height
                                      << " at ratio " << ratio);
      step.act(f);
      const long drawn = kept.Drawn();
      const QRegion changed = kept.Record(m.WindowWidth, m.WindowHeight, paint, ratio);
      EXPECT_EQ(!changed.isEmpty(), step.changes);
      ExpectDrawnAsRecorded(kept, changed, m.WindowWidth, m.WindowHeight, paint, ratio);
      EXPECT_EQ(kept.Drawn(), drawn + (step.changes ? 1 : 0));
    }
  }
}

// Steps that move, grow, shrink or change their text between two drawings:
// the pixels they leave belong to the change as much as those they reach.
TEST_F(FrameImagePaint, ARecordCoversWhatAStepLeaves) {
  struct Scene {
    int squareX = 20, squareSize = 30, textX = 120;
    const char* text = "中";
    COLORREF under = RGB(0, 128, 128);
  };
  const Font large{"", -40, 0, 700};
  Scene scene;
  const auto paint = [&](Canvas& dc) {
    dc.FillSolidRect(0, 0, 300, 100, RGB(255, 255, 255));
    dc.FillSolidRect(scene.squareX, 10, scene.squareSize, scene.squareSize, RGB(200, 0, 0));
    dc.FillSolidRect(100, 0, 200, 100, scene.under);
    dc.SelectFont(large);
    dc.SetBkOpaque(false);
    dc.TextOut(scene.textX, 20, G(scene.text));
  };
  struct Change {
    const char* name;
    std::function<void(Scene&)> change;
  } changes[] = {
      {"the square moves", [](Scene& s) { s.squareX = 60; }},
      {"the square shrinks", [](Scene& s) { s.squareSize = 8; }},
      {"the text moves", [](Scene& s) { s.textX = 220; }},
      {"a shorter text", [](Scene& s) { s.text = "一"; }},
      {"a longer text", [](Scene& s) { s.text = "中国"; }},
      {"the colour under the text", [](Scene& s) { s.under = RGB(64, 128, 64); }},
  };
  for (const qreal ratio : {1.0, 1.5, 2.0}) {
    scene = Scene();
    FrameImage kept;
    kept.Paint(300, 100, paint, ratio);
    for (const Change& c : changes) {
      SCOPED_TRACE(std::string(c.name) + " at ratio " + std::to_string(ratio));
      c.change(scene);
      const QRegion changed = kept.Record(300, 100, paint, ratio);
      EXPECT_FALSE(changed.isEmpty());
      EXPECT_NE(changed, QRegion(0, 0, 300, 100)) << "only what changed";
      ExpectDrawnAsRecorded(kept, changed, 300, 100, paint, ratio);
    }
  }
}

// The candidate bar of 拼1 on the screens people have, at the desktop's
// scale: every character of the bar has ink of the bar's text colour in its
// place, in the kept image and in a fresh one. (Its font grows with the
// screen, past the size up to which glyphs are drawn from glyph images.)
TEST_F(FrameImagePaint, TheBarShowsEveryCharacterOnEveryScreen) {
  struct Screen {
    int width, height;
    qreal ratio;
  } screens[] = {{1280, 1024, 1}, {1920, 1080, 1}, {2560, 1440, 1}, {3200, 1800, 1},
                 {3840, 2160, 1}, {1280, 720, 2},  {1920, 1080, 1.5}};
  const std::vector<std::string> characters = {"啊", "阿", "吖", "腌", "嗄", "锕"};
  std::string line;
  for (const std::string& c : characters) line += c + " ";
  // The bar's text colour, 0x808000 as a COLORREF.
  const QRgb ink = qRgb(0x00, 0x80, 0x80);
  for (const Screen& screen : screens) {
    TenColumnFixture f(PageId::Pinyin1, screen.width, screen.height);
    CMainFrame& m = f.frame;
    Composed(m).CandidateBar = {G(line)};
    Composed(m).CandidateBarShown = 1;
    const auto paint = [&](Canvas& dc) { m.OnEraseBkgnd(dc); };
    FrameImage kept;
    // Twice: drawn anew, then drawn again from the kept images.
    for (int round = 0; round < 2; ++round) {
      kept.Forget();
      const QImage& image = kept.Paint(m.WindowWidth, m.WindowHeight, paint, screen.ratio);
      FrameImage fresh;
      const QImage& whole = fresh.Paint(m.WindowWidth, m.WindowHeight, paint, screen.ratio);
      for (size_t i = 0; i < characters.size(); ++i) {
        // Each character stands at its byte index in fine units of two.
        const QRect cell(static_cast<int>(i) * 3 * 2 * m.FineUnitX, 0, 4 * m.FineUnitX,
                         m.CellHeight);
        int inked = 0;
        for (int y = qFloor(cell.top() * screen.ratio); y < qFloor(cell.bottom() * screen.ratio);
             ++y) {
          for (int x = qFloor(cell.left() * screen.ratio);
               x < qFloor(cell.right() * screen.ratio); ++x)
            inked += image.pixel(x, y) == ink;
        }
        EXPECT_GT(inked, m.CellHeight * screen.ratio)
            << characters[i] << " on " << screen.width << "x" << screen.height << " at scale "
            << screen.ratio << ", round " << round;
      }
      EXPECT_EQ(DifferingPixels(image, whole), 0)
          << screen.width << "x" << screen.height << " at scale " << screen.ratio;
    }
  }
}

// The candidate bar of 拼1 on the screens people have, its characters blended
// from their coverage (in the bar's colours, and under the press highlight),
// against the raster engine drawing them in place. Where glyphs come from
// glyph images the pixels are the same. Where their outlines are filled, the
// raster engine's own pixels of a glyph change with the place it is drawn
// at, by a few levels on a few edge pixels (its outline is scaled to the
// font's stretch, then rounded where it lands); the coverage is read at one
// place, so there the pixels agree within those few levels.
TEST_F(FrameImagePaint, BarCharactersFromTheirCoverageAreTheRasterEnginesPixels) {
  struct Screen {
    int width, height;
    qreal ratio;
    int levels;  // the largest difference of a channel
  } screens[] = {{1280, 1024, 1, 0}, {1280, 720, 1, 0}, {1920, 1080, 1, 6}, {3840, 2160, 1, 6},
                 {1280, 720, 2, 6}};  // the last: 2560x1440 scaled 2
  const std::string line = G("鼯 W 中国 龠 ao 丌 >");
  for (const Screen& screen : screens) {
    SCOPED_TRACE(testing::Message() << screen.width << "x" << screen.height << " at "
                                    << screen.ratio);
    TenColumnFixture f(PageId::Pinyin1, screen.width, screen.height);
    CMainFrame& m = f.frame;
    Composed(m).CandidateBar = {line};
    Composed(m).CandidateBarShown = 1;
    const auto paint = [&](Canvas& dc) { m.OnEraseBkgnd(dc); };
    for (const bool pressed : {false, true}) {
      // Then a press on the bar: the highlight under the characters there.
      if (pressed) f.Press(2, 0);
      FrameImage kept;
      const QImage& image = kept.Paint(m.WindowWidth, m.WindowHeight, paint, screen.ratio);
      QImage fresh(image.size(), QImage::Format_RGB32);
      fresh.setDevicePixelRatio(screen.ratio);
      fresh.fill(Qt::black);
      {
        QImageCanvas dc(fresh);
        paint(dc);
      }
      int differing = 0, most = 0, barInk = 0;
      const QRgb background = qRgb(0xFF, 0xFF, 0xFF);
      for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
          const QRgb a = image.pixel(x, y), b = fresh.pixel(x, y);
          barInk += y < m.CellHeight * screen.ratio && b != background;
          if (a == b) continue;
          ++differing;
          most = std::max({most, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                           std::abs(qBlue(a) - qBlue(b))});
        }
      }
      EXPECT_LE(most, screen.levels) << (pressed ? "pressed" : "");
      // A few edge pixels at most: a blend off by one level shows on many.
      EXPECT_LE(differing * 200, barInk) << (pressed ? "pressed" : "");
      // 鼯 中 国 龠 a o 丌 >, and W where its ink stays within its cell (at
      // 1920x1080 it reaches into the next and is drawn as its glyphs).
      EXPECT_GE(kept.KeptMasks(), 8u);
    }
  }
}

// What the window readies when idle, in the font of the bar on that screen
// and the bar's colours: the Latin letters, digits and signs, and no more.
// A bar of them painted afterwards lays out no text anew and makes no mask,
// and shows what a paint without them ready shows; a Chinese character is
// made when a bar first shows it.
TEST_F(FrameImagePaint, ReadiedCharactersLeaveABarNothingToLayOut) {
  struct Case {
    int width, height;
    qreal ratio;
  } cases[] = {{1280, 1024, 1}, {1280, 720, 1}, {1920, 1080, 1}, {1280, 720, 2},
               {2560, 1440, 2}, {1920, 1080, 1.5}};
  const std::string line = "ao da li ya W >";
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " at " << c.ratio);
    TenColumnFixture f(PageId::Pinyin1, c.width, c.height);
    CMainFrame& m = f.frame;
    const auto paint = [&](Canvas& dc) { m.OnEraseBkgnd(dc); };
    // The page without a bar: its own labels laid out.
    FrameImage window;
    window.Paint(m.WindowWidth, m.WindowHeight, paint, c.ratio);
    ShapedTexts::OfThisThread().Clear();
    window.Forget();
    window.Paint(m.WindowWidth, m.WindowHeight, paint, c.ratio);
    const size_t pageTexts = ShapedTexts::OfThisThread().size();

    GlyphWarming warming;
    warming.Start(m.BarFont(2 * m.FineUnitX), c.ratio);
    warming.ReadyIn(&window, bars::kCandidateBarColours.text,
                    bars::kCandidateBarColours.background);
    while (warming.Step()) {
    }
    EXPECT_EQ(warming.Readied(), GlyphWarming::kReadied);
    const size_t readied = ShapedTexts::OfThisThread().size();
    // (and 中, a sample of the blend's check)
    EXPECT_GE(readied, pageTexts + GlyphWarming::kReadied);
    EXPECT_LE(readied, pageTexts + GlyphWarming::kReadied + 1);
    const size_t masks = window.KeptMasks();
    // At a whole ratio most of them have their coverage made.
    EXPECT_EQ(masks > GlyphWarming::kReadied / 2, c.ratio == qRound(c.ratio)) << masks;

    Composed(m).CandidateBar = {line};
    Composed(m).CandidateBarShown = 1;
    const QImage bar = window.Paint(m.WindowWidth, m.WindowHeight, paint, c.ratio);
    EXPECT_EQ(ShapedTexts::OfThisThread().size(), readied);
    EXPECT_EQ(window.KeptMasks(), masks);
    // A Chinese character is laid out and made when shown.
    Composed(m).CandidateBar = {G("国 鼠")};
    window.Paint(m.WindowWidth, m.WindowHeight, paint, c.ratio);
    EXPECT_EQ(ShapedTexts::OfThisThread().size(), readied + 2);
    Composed(m).CandidateBar = {line};
    ShapedTexts::OfThisThread().Clear();
    FrameImage cold;
    EXPECT_EQ(DifferingPixels(bar, cold.Paint(m.WindowWidth, m.WindowHeight, paint, c.ratio)), 0);
  }
}

// Chinese characters handed to the warming ahead are readied after the Latin
// ones, as many as the bar's font allows: a bar of them lays out nothing
// anew and makes no mask, and one beyond them is made when shown.
TEST_F(FrameImagePaint, CharactersReadiedAheadLeaveTheirBarNothingToLayOut) {
  TenColumnFixture f(PageId::Pinyin1, 1920, 1080);
  CMainFrame& m = f.frame;
  const auto paint = [&](Canvas& dc) { m.OnEraseBkgnd(dc); };
  FrameImage window;
  window.Paint(m.WindowWidth, m.WindowHeight, paint);

  const Font font = m.BarFont(2 * m.FineUnitX);
  std::vector<std::string> ahead = {G("中"), G("国")};
  // More than the font allows: the rest are left to their first showing.
  for (size_t k = 0; ahead.size() <= GlyphWarming::AheadFor(std::abs(font.height)); ++k)
    ahead.push_back(GlyphWarming::Characters()[GlyphWarming::kReadied + 500 + k]);
  GlyphWarming warming;
  warming.ReadyAhead(ahead);
  warming.Start(font);
  warming.ReadyIn(&window, bars::kCandidateBarColours.text, bars::kCandidateBarColours.background);
  while (warming.Step()) {
  }
  EXPECT_EQ(warming.Readied(), GlyphWarming::kReadied + GlyphWarming::AheadFor(std::abs(font.height)));

  const size_t readied = ShapedTexts::OfThisThread().size();
  const size_t masks = window.KeptMasks();
  Composed(m).CandidateBar = {G("中 国")};
  Composed(m).CandidateBarShown = 1;
  window.Paint(m.WindowWidth, m.WindowHeight, paint);
  EXPECT_EQ(ShapedTexts::OfThisThread().size(), readied);
  EXPECT_EQ(window.KeptMasks(), masks);
  Composed(m).CandidateBar = {G("中 鼠")};
  window.Paint(m.WindowWidth, m.WindowHeight, paint);
  EXPECT_EQ(ShapedTexts::OfThisThread().size(), readied + 1);
}

// A text is laid out once per font: measured in one font and then in
// another, each measure is that font's own.
TEST_F(FrameImagePaint, TextsAreMeasuredInTheirOwnFont) {
  QImage image(100, 100, QImage::Format_RGB32);
  QImageCanvas dc(image);
  const std::string text = G("中国ab");
  for (const Font& font : {Font{"", 16, 0, 400}, Font{"", -40, 0, 700}, Font{"Arial", 16, 0, 400},
                           Font{"", 16, 0, 400}}) {
    dc.SelectFont(font);
    const QFontMetrics metrics(ToQFont(font));
    const TextSize size = dc.GetTextExtent(text);
    EXPECT_EQ(size.cx, metrics.horizontalAdvance(QString::fromUtf8("中国ab"))) << font.height;
    EXPECT_EQ(size.cy, metrics.height()) << font.height;
  }
}

// On a 3840x2160 screen the keys' labels lie past the glyph image size. The
// pointer going from one key to the next and back lights and unlights the
// same two keys: once a label was drawn at its place over both colours, it
// is copied back from there, and each image is what a fresh paint shows.
TEST_F(FrameImagePaint, KeyLabelsPastTheGlyphImageSizeAreCopiedBack) {
  TenColumnFixture f(PageId::Pinyin1, 3840, 2160);
  CMainFrame& m = f.frame;
  const auto paint = [&](Canvas& dc) { m.OnEraseBkgnd(dc); };
  FrameImage kept;
  kept.Paint(m.WindowWidth, m.WindowHeight, paint);
  // The first move lights a key, its label new over the light; the second
  // puts the first key's label back unlit; from then on both are copied.
  const int copied[] = {0, 1, 2, 2, 2};
  for (int k = 0; k < 5; ++k) {
    SCOPED_TRACE(testing::Message() << "move " << k);
    f.Hover(2 + k % 2, 2);
    const QImage& shown = kept.Paint(m.WindowWidth, m.WindowHeight, paint);
    EXPECT_EQ(kept.CopiedTexts(), copied[k]);
    EXPECT_EQ(DifferingPixels(shown, Fresh(m.WindowWidth, m.WindowHeight, paint)), 0);
  }
}

// A label fitted narrower than its text, past the glyph image size, on its
// key: moved a pixel, put over another colour or drawn in another, it is
// drawn anew; put back as it was somewhere before, it is copied from there
// (only on an unscaled screen: scaled, a label's glyphs reach a device
// pixel beyond the ink measured in the painters' pixels). Every image is
// what a fresh paint shows.
TEST_F(FrameImagePaint, ALabelIsCopiedBackOnlyWhereAndAsItWasDrawn) {
  struct Label {
    int x = 40, y = 20;
    COLORREF under = RGB(0, 128, 128), colour = RGB(255, 255, 0);
  };
  const Font large{"", -100, 0, 700};
  Label label;
  const auto paint = [&](Canvas& dc) {
    dc.FillSolidRect(0, 0, 400, 200, RGB(255, 255, 255));
    dc.FillSolidRect(label.x - 4, label.y - 4, 200, 170, label.under);  // its key
    dc.SelectFont(large);
    dc.SetTextColor(label.colour);
    dc.SetBkColor(label.under);
    dc.SetBkOpaque(false);
    dc.TextOutFit(label.x, label.y, G("拼音"), label.x + 150, label.y + 166);
  };
  struct Change {
    const char* name;
    std::function<void(Label&)> change;
    int copied;  // unscaled
  } changes[] = {
      {"a pixel right", [](Label& l) { l.x = 41; }, 0},
      {"a pixel down", [](Label& l) { l.y = 21; }, 0},
      {"back where it was", [](Label& l) { l = Label(); }, 1},
      {"over another colour", [](Label& l) { l.under = RGB(64, 128, 64); }, 0},
      {"in another colour", [](Label& l) { l = Label(), l.colour = RGB(255, 0, 0); }, 0},
      {"as it was first", [](Label& l) { l = Label(); }, 1},
      {"a pixel right again", [](Label& l) { l.x = 41; }, 1},
  };
  for (const qreal ratio : {1.0, 1.5, 2.0}) {
    label = Label();
    FrameImage kept;
    kept.Paint(400, 200, paint, ratio);
    EXPECT_EQ(kept.CopiedTexts(), 0);
    for (const Change& c : changes) {
      SCOPED_TRACE(std::string(c.name) + " at ratio " + std::to_string(ratio));
      c.change(label);
      const QImage& shown = kept.Paint(400, 200, paint, ratio);
      EXPECT_EQ(kept.CopiedTexts(), ratio == 1 ? c.copied : 0);
      EXPECT_EQ(DifferingPixels(shown, Fresh(400, 200, paint, ratio)), 0);
    }
  }
}

// A label whose kept pixels were dropped (another label, moved again and
// again, took their room), drawn again where only part of it is to be
// drawn (a text over it changes): around that part the image shows later
// steps too, so it is drawn without being kept, and a later drawing of
// another part of it does not bring those steps back.
TEST_F(FrameImagePaint, ALabelDrawnInPartIsNotKept) {
  const Font huge{"", -300, 0, 700};
  const Font small{"Arial", 16, 0, 400};
  int other = 0;
  COLORREF note = RGB(255, 0, 0);
  bool mark = true;
  const auto paint = [&](Canvas& dc) {
    dc.FillSolidRect(0, 0, 1600, 800, RGB(255, 255, 255));
    dc.FillSolidRect(0, 0, 400, 400, RGB(0, 128, 128));
    dc.SelectFont(huge);
    dc.SetBkOpaque(false);
    dc.SetTextColor(RGB(255, 255, 0));
    dc.TextOutFit(10, 10, G("拼音"), 10 + 300, 400);
    dc.FillSolidRect(0, 400, 1600, 400, RGB(0, 128, 128));
    dc.TextOutFit(other, 410, G("拼音输入法"), other + 1400, 800);
    dc.SelectFont(small);
    dc.SetTextColor(note);
    dc.TextOut(30, 50, "x");
    if (mark) dc.TextOut(220, 180, "y");
  };
  FrameImage kept;
  kept.Paint(1600, 800, paint);
  for (other = 1; other <= 20; ++other) kept.Paint(1600, 800, paint);
  // The other label back at the first place it moved to is drawn anew: the
  // pixels kept there are dropped, and so are the label's, kept before them.
  other = 1;
  kept.Paint(1600, 800, paint);
  ASSERT_EQ(kept.CopiedTexts(), 0) << "the pixels kept first are dropped";
  const struct {
    const char* name;
    std::function<void()> change;
  } changes[] = {
      {"the text over its top left", [&] { note = RGB(0, 0, 255); }},
      {"the text over its bottom right gone", [&] { mark = false; }},
  };
  for (const auto& c : changes) {
    c.change();
    const QImage& shown = kept.Paint(1600, 800, paint);
    EXPECT_EQ(DifferingPixels(shown, Fresh(1600, 800, paint)), 0) << c.name;
  }
}

// A fill and a text that a later fill covers wholly are not drawn (no text
// is copied for them), in a drawing of the whole and of a part; a text and
// a fill that a later fill covers in part are drawn and show where it does
// not. Every image is what a fresh paint shows, at whole and fractional
// ratios.
TEST_F(FrameImagePaint, StepsUnderALaterFill) {
  struct Scene {
    COLORREF under = RGB(200, 0, 0), cover = RGB(0, 0, 200), text = RGB(0, 0, 0),
             part = RGB(0, 160, 0);
  };
  const Font small{"Arial", 16, 0, 400};
  Scene scene;
  const auto paint = [&](Canvas& dc) {
    dc.FillSolidRect(0, 0, 300, 200, RGB(255, 255, 255));
    // Covered wholly.
    dc.FillSolidRect(20, 20, 60, 40, scene.under);
    dc.SelectFont(small);
    dc.SetBkOpaque(false);
    dc.SetTextColor(RGB(255, 255, 255));
    dc.TextOut(30, 30, "W");
    dc.FillSolidRect(10, 10, 100, 80, scene.cover);
    // Covered in part: the text's first letter and the fill's lower half
    // show.
    dc.SetTextColor(scene.text);
    dc.TextOut(140, 30, "ab");
    dc.FillSolidRect(180, 120, 80, 40, RGB(200, 200, 0));
    dc.FillSolidRect(149, 0, 151, 140, scene.part);
  };
  struct Change {
    const char* name;
    std::function<void(Scene&)> change;
    int copied;
  } changes[] = {
      {"the cover's colour", [](Scene& s) { s.cover = RGB(0, 0, 120); }, 0},
      {"the colour under the cover", [](Scene& s) { s.under = RGB(120, 0, 0); }, 0},
      {"the colour of the text covered in part", [](Scene& s) { s.text = RGB(128, 0, 128); }, 1},
      // Within that fill the text is covered.
      {"the colour of the fill over part", [](Scene& s) { s.part = RGB(0, 100, 0); }, 0},
  };
  for (const qreal ratio : {1.0, 1.5}) {
    SCOPED_TRACE(testing::Message() << "ratio " << ratio);
    scene = Scene();
    FrameImage kept;
    kept.Paint(300, 200, paint, ratio);
    EXPECT_EQ(kept.CopiedTexts(), 1);
    EXPECT_EQ(DifferingPixels(kept.Image(), Fresh(300, 200, paint, ratio)), 0);
    for (const Change& c : changes) {
      SCOPED_TRACE(c.name);
      c.change(scene);
      const QRegion changed = kept.Record(300, 200, paint, ratio);
      EXPECT_NE(changed, QRegion(0, 0, 300, 200)) << "only a part";
      ExpectDrawnAsRecorded(kept, changed, 300, 200, paint, ratio);
      EXPECT_EQ(kept.CopiedTexts(), c.copied);
      EXPECT_EQ(DifferingPixels(kept.Image(), Fresh(300, 200, paint, ratio)), 0);
    }
    kept.Forget();
    kept.Paint(300, 200, paint, ratio);
    EXPECT_EQ(kept.CopiedTexts(), 1);
    EXPECT_EQ(DifferingPixels(kept.Image(), Fresh(300, 200, paint, ratio)), 0);
  }
}

// Two fills that change at once, far apart, overlapping or crossing, with a
// text across them: the record covers both, but not what lies between
// them when they are apart; the image drawn there is what a fresh paint
// shows (a square between them, under no change, stays as it was although
// a fill under all of it is drawn).
TEST_F(FrameImagePaint, TwoChangesApartOrOverlapping) {
  struct Case {
    const char* name;
    QRect a, b;
    QPoint text;
    QRect between;  // drawn, never changed, outside the change
  } cases[] = {
      {"far apart", {10, 10, 30, 30}, {350, 250, 30, 30}, {12, 8}, {180, 130, 40, 40}},
      {"overlapping", {100, 80, 80, 80}, {140, 120, 80, 80}, {140, 110}, {}},
      {"crossing", {0, 140, 400, 12}, {194, 0, 12, 300}, {185, 120}, {20, 20, 40, 40}},
  };
  const Font large{"", -40, 0, 700};
  for (const Case& c : cases) {
    bool lit = false;
    const auto paint = [&](Canvas& dc) {
      dc.FillSolidRect(0, 0, 400, 300, RGB(255, 255, 255));
      if (!c.between.isEmpty())
        dc.FillSolidRect(c.between.x(), c.between.y(), c.between.width(), c.between.height(),
                         RGB(128, 128, 128));
      dc.FillSolidRect(c.a.x(), c.a.y(), c.a.width(), c.a.height(),
                       lit ? RGB(255, 0, 0) : RGB(0, 128, 0));
      dc.FillSolidRect(c.b.x(), c.b.y(), c.b.width(), c.b.height(),
                       lit ? RGB(0, 0, 255) : RGB(0, 128, 128));
      dc.SelectFont(large);
      dc.SetBkOpaque(false);
      dc.TextOut(c.text.x(), c.text.y(), G("中"));
    };
    for (const qreal ratio : {1.0, 1.5}) {
      FrameImage kept;
      kept.Paint(400, 300, paint, ratio);
      for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(testing::Message() << c.name << " at ratio " << ratio << ", round " << round);
        lit = !lit;
        const QRegion changed = kept.Record(400, 300, paint, ratio);
        EXPECT_TRUE(changed.contains(c.a) && changed.contains(c.b));
        if (!c.between.isEmpty()) {
          EXPECT_FALSE(changed.intersects(c.between));
        }
        ExpectDrawnAsRecorded(kept, changed, 400, 300, paint, ratio);
        EXPECT_EQ(DifferingPixels(kept.Image(), Fresh(400, 300, paint, ratio)), 0);
      }
    }
  }
}

// The masks of characters in the bar's font of a 3840x2160 screen, past a
// budget of 8 MB.
class MasksAtTheirBudget : public FrameImagePaint {
 protected:
  static constexpr size_t kBudget = size_t{8} << 20;

  static Font BarFont() {
    const TenColumnFixture f(PageId::Pinyin1, 3840, 2160);
    return f.frame.BarFont(2 * f.frame.FineUnitX);
  }
  // The Chinese characters of GB2312, from the first.
  static const std::string& Chinese(size_t k) {
    return GlyphWarming::Characters()[GlyphWarming::kReadied + k];
  }

  const Font font = BarFont();
  GlyphMasks masks{kBudget};
};

// Past their budget the masks drawn least recently make room, one by one:
// every character gets its mask, the masks keep within the budget, those
// dropped are the ones drawn longest ago, and a character drawn again and
// again keeps its own.
TEST_F(MasksAtTheirBudget, TheLeastRecentlyDrawnMakeRoom) {
  const std::string& often = Chinese(0);
  size_t last = 1;
  for (; GlyphWarming::kReadied + last < GlyphWarming::Characters().size(); ++last) {
    ASSERT_TRUE(masks.Ready(font, Chinese(last), 1)) << U(Chinese(last));
    ASSERT_TRUE(masks.Ready(font, often, 1));
    ASSERT_LE(masks.Bytes(), kBudget);
    // Some dozens past the first dropped.
    if (!masks.Has(font, Chinese(1), 1) && !masks.Has(font, Chinese(40), 1)) break;
  }
  ASSERT_LT(GlyphWarming::kReadied + last, GlyphWarming::Characters().size())
      << "the budget is reached";
  EXPECT_TRUE(masks.Has(font, often, 1));
  // Dropped in the order they were drawn: those kept come after those dropped.
  size_t kept = 0;
  for (size_t k = 1; k <= last; ++k) {
    if (masks.Has(font, Chinese(k), 1)) {
      ++kept;
    } else {
      EXPECT_EQ(kept, 0u) << U(Chinese(k)) << " dropped after a later one was kept";
    }
  }
  EXPECT_GT(kept, 100u);
  EXPECT_EQ(masks.size(), kept + 1);
}

// Through a window's image with room for a few masks: a character whose
// mask was dropped is drawn from one made again, pixel for pixel as it was
// drawn first, paint after paint, and the masks keep within their budget.
TEST_F(MasksAtTheirBudget, ACharacterWhoseMaskWasDroppedIsDrawnAsBefore) {
  const COLORREF ink = RGB(0, 0, 128), paper = RGB(255, 255, 255);
  constexpr size_t kFew = 24 << 10;
  size_t first = 0;  // the first of the characters shown
  const auto paint = [&](Canvas& dc) {
    dc.FillSolidRect(0, 0, 1200, 200, paper);
    dc.SetBkOpaque(true);
    dc.SetBkColor(paper);
    dc.SetTextColor(ink);
    dc.SelectFont(font);
    for (size_t k = 0; k < 6; ++k) dc.TextOut(static_cast<int>(k) * 200, 0, Chinese(first + k));
  };
  FrameImage window(kFew);
  const QImage shown = window.Paint(1200, 200, paint);
  EXPECT_GT(window.CopiedTexts(), 0) << "drawn from masks";
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(testing::Message() << "round " << round);
    // Others drawn in between, then the first again.
    first = 6 + 6 * static_cast<size_t>(round);
    window.Paint(1200, 200, paint);
    EXPECT_LE(window.KeptMaskBytes(), kFew);
    first = 0;
    EXPECT_EQ(DifferingPixels(window.Paint(1200, 200, paint), shown), 0);
    EXPECT_LE(window.KeptMaskBytes(), kFew);
  }
}

}  // namespace

// A character drawn from its mask across an image's edges leaves inside
// the image the pixels it leaves there drawn whole into a larger one: each
// row's strokes cut where the image ends, at every edge and at all four.
TEST_F(FrameImagePaint, AMaskCutByTheImagesEdgesDrawsWhatLiesWithin) {
  const Font font{"", -150, 0, 400};
  const COLORREF ink = RGB(0, 0, 128), paper = RGB(250, 250, 240);
  GlyphMasks masks;
  const QPoint at(100, 100);
  for (const char* text : {"\xD6\xD0", "\xB9\xFA", "W", "\xE9\xBE"}) {
    QImage whole(400, 400, QImage::Format_RGB32);
    whole.fill(ToQColor(paper));
    ASSERT_TRUE(masks.Draw(whole, at, font, text, ink, paper)) << text;
    QRect inked;
    for (int y = 0; y < whole.height(); ++y) {
      for (int x = 0; x < whole.width(); ++x) {
        if (whole.pixel(x, y) != ToQColor(paper).rgb()) inked |= QRect(x, y, 1, 1);
      }
    }
    ASSERT_GT(inked.width(), 40) << text;
    struct Cut {
      const char* name;
      QRect within;  // of `whole`, the image drawn into
    } cuts[] = {
        {"left", QRect(inked.center().x(), 0, 400 - inked.center().x(), 400)},
        {"right", QRect(0, 0, inked.center().x(), 400)},
        {"top", QRect(0, inked.center().y(), 400, 400 - inked.center().y())},
        {"bottom", QRect(0, 0, 400, inked.center().y())},
        {"all four", inked.adjusted(inked.width() / 4, inked.height() / 4, -inked.width() / 4,
                                    -inked.height() / 4)},
    };
    for (const Cut& cut : cuts) {
      QImage part(cut.within.size(), QImage::Format_RGB32);
      part.fill(ToQColor(paper));
      ASSERT_TRUE(masks.Draw(part, at - cut.within.topLeft(), font, text, ink, paper));
      EXPECT_EQ(DifferingPixels(part, whole.copy(cut.within)), 0) << text << " cut " << cut.name;
    }
  }
}

// Readied in another font (the bar's after a Zoom step), the masks of the
// font readied before make room; a mask made in drawing stays until then.
TEST_F(FrameImagePaint, MasksOfTheFontReadiedBeforeMakeRoom) {
  const Font before{"Courier New", 72, 36, 400}, after{"Courier New", 90, 45, 400};
  GlyphMasks masks;
  for (const char* c : {"\xD6\xD0", "\xB9\xFA", "a"}) ASSERT_TRUE(masks.Ready(before, c, 1));
  EXPECT_EQ(masks.size(), 3u);
  QImage image(200, 200, QImage::Format_RGB32);
  image.fill(Qt::white);
  EXPECT_TRUE(masks.Draw(image, QPoint(10, 10), after, "W", RGB(0, 0, 0), RGB(255, 255, 255)));
  EXPECT_EQ(masks.size(), 4u);
  ASSERT_TRUE(masks.Ready(after, "b", 1));
  EXPECT_EQ(masks.size(), 2u) << "W and b in the font readied now";
  ASSERT_TRUE(masks.Ready(before, "a", 1));
  EXPECT_EQ(masks.size(), 1u);
}

// The window's backing store holds the client image itself (FrameImage
// drawing on its client area, ClientCanvas): through a stroke, and after
// the decor was painted over part of the client area, every pixel of the
// store is the one the window showed when it drew an image of its own into
// the store, cut to the client area, on every screen and scale, in the
// store's formats.
TEST_F(FrameImagePaint, OnTheBackingStoreTheWindowShowsWhatItsOwnImageShowed) {
  struct Step {
    const char* name;
    std::function<void(TenColumnFixture&)> act;
    bool decor;  // the decor is painted over the caption and part of the client area
  } steps[] = {
      {"onto a key", [](TenColumnFixture& f) { f.Hover(4, 2); }, false},
      {"the decor, nothing else", [](TenColumnFixture&) {}, true},
      {"a press", [](TenColumnFixture& f) { f.Press(3, 3); }, false},
      {"the stroke goes on, the decor with it",
       [](TenColumnFixture& f) {
         f.Move(4, 3);
         f.Move(5, 3);
       },
       true},
      {"the release", [](TenColumnFixture& f) { f.Release(5, 3); }, false},
      {"over the bar", [](TenColumnFixture& f) { f.Hover(2, 0); }, false},
  };
  struct Screen {
    int width, height;
    qreal ratio;
    bool oneToOne;  // whether the raster engine copied the window's own image one to one
  } screens[] = {{1280, 1024, 1, true},   {1920, 1080, 1, true},   {3840, 2160, 1, true},
                 {1280, 720, 2, true},    {1920, 1080, 1.5, true}, {1283, 1021, 1.25, true},
                 {1283, 1021, 1.5, false}};
  const QColor decor(212, 208, 200);
  const QPoint origin(4, 35);  // the client area's, in the window
  const int border = origin.x();
  for (const QImage::Format format : {QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB32}) {
    for (const Screen& screen : screens) {
      const qreal ratio = screen.ratio;
      TenColumnFixture f(PageId::Pinyin1, screen.width, screen.height);
      CMainFrame& m = f.frame;
      const auto paint = [&](Canvas& dc) { m.OnEraseBkgnd(dc); };
      const QRect clientArea(origin, QSize(m.WindowWidth, m.WindowHeight));
      const QSize window(clientArea.right() + 1 + border, clientArea.bottom() + 1 + border);
      // Both stores start as the decor leaves them.
      const auto store = [&] {
        QImage image(qCeil(window.width() * ratio), qCeil(window.height() * ratio), format);
        image.setDevicePixelRatio(ratio);
        image.fill(decor);
        return image;
      };
      QImage before = store(), after = store();
      FrameImage own, kept;
      // The decor's fill over the caption and, at odd places, within the
      // client area and across its right edge.
      const QRegion decorRegion = QRegion(0, 0, window.width(), origin.y()) |
                                  QRect(origin.x() + 101, origin.y() + 37, 333, 51) |
                                  QRect(clientArea.right() - 7, origin.y() + 201, 30, 77);
      const auto paintDecor = [&](QImage& image) {
        QPainter painter(&image);
        painter.setClipRegion(decorRegion);
        painter.fillRect(QRect(QPoint(0, 0), window), Qt::darkBlue);
      };
      for (int k = -1; k < static_cast<int>(std::size(steps)); ++k) {
        const bool decorToo = k >= 0 && steps[k].decor;
        SCOPED_TRACE(testing::Message()
                     << (k < 0 ? "the first paint" : steps[k].name) << " on " << screen.width << "x"
                     << screen.height << " at ratio " << ratio << " in format " << format);
        if (k >= 0) steps[k].act(f);
        // As the window drew before: its own image copied in over the
        // decor, when that was painted, cut to the client area.
        {
          const QImage& image = own.Paint(m.WindowWidth, m.WindowHeight, paint, ratio);
          if (decorToo) paintDecor(before);
          QPainter painter(&before);
          painter.setClipRect(clientArea);
          painter.drawImage(clientArea.topLeft(), image);
        }
        // On the store's own pixels.
        QImage canvas = ClientCanvas(after, clientArea, clientArea.size(), ratio);
        ASSERT_FALSE(canvas.isNull());
        kept.DrawOn(&canvas);
        if (decorToo) {
          paintDecor(after);
          kept.Lose(ClientPart(decorRegion, clientArea, ratio));
        }
        const long drawn = kept.Drawn();
        const QRegion changed = kept.Record(m.WindowWidth, m.WindowHeight, paint, ratio);
        kept.Draw();
        EXPECT_EQ(kept.Drawn(), drawn + (changed.isEmpty() ? 0 : 1));
        // The old copy was one to one but where the raster engine, at
        // a fraction, rounded the copy's height a row short: the image was
        // squeezed by a row then. The store shows the image one to one.
        const QRect device(QPoint(qRound(origin.x() * ratio), qRound(origin.y() * ratio)),
                           canvas.size());
        const QImage& image = own.Image();
        EXPECT_EQ(
            DifferingPixels(before.copy(device), image.copy(QRect(QPoint(), device.size()))) == 0,
            screen.oneToOne);
        QImage expected = before;
        expected.setDevicePixelRatio(1);
        {
          QImage part = image.copy(QRect(QPoint(), device.size()));
          part.setDevicePixelRatio(1);
          QPainter painter(&expected);
          painter.setCompositionMode(QPainter::CompositionMode_Source);
          painter.drawImage(device.topLeft(), part);
        }
        EXPECT_EQ(DifferingPixels(after, expected), 0);
        EXPECT_EQ(kept.Image().constBits(), canvas.constBits()) << "drawn on the canvas";
      }
    }
  }
}

// A canvas that is not the last one (other pixels, another size) is drawn
// whole; an image of its own after a canvas is made and drawn whole too.
TEST_F(FrameImagePaint, AnotherCanvasIsDrawnWhole) {
  TenColumnFixture f(PageId::Pinyin1);
  CMainFrame& m = f.frame;
  const auto paint = [&](Canvas& dc) { m.OnEraseBkgnd(dc); };
  const QImage fresh = Fresh(m.WindowWidth, m.WindowHeight, paint);
  FrameImage kept;
  QImage first(fresh.size(), QImage::Format_ARGB32_Premultiplied);
  first.fill(Qt::red);
  kept.DrawOn(&first);
  kept.Paint(m.WindowWidth, m.WindowHeight, paint);
  EXPECT_EQ(DifferingPixels(first.convertToFormat(QImage::Format_RGB32), fresh), 0);
  // The same canvas again: nothing to draw.
  kept.DrawOn(&first);
  EXPECT_TRUE(kept.Record(m.WindowWidth, m.WindowHeight, paint).isEmpty());
  kept.Draw();
  struct Case {
    const char* name;
    QSize size;
  } cases[] = {{"other pixels", fresh.size()}, {"another size", fresh.size() - QSize(8, 3)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QImage other(c.size, QImage::Format_ARGB32_Premultiplied);
    other.fill(Qt::red);
    kept.DrawOn(&other);
    EXPECT_EQ(kept.Record(m.WindowWidth, m.WindowHeight, paint),
              QRegion(0, 0, m.WindowWidth, m.WindowHeight));
    kept.Draw();
    EXPECT_EQ(DifferingPixels(other.convertToFormat(QImage::Format_RGB32),
                              fresh.copy(QRect(QPoint(0, 0), c.size))),
              0);
  }
  kept.DrawOn(nullptr);
  EXPECT_EQ(DifferingPixels(kept.Paint(m.WindowWidth, m.WindowHeight, paint), fresh), 0);
  // Neither a store's pixels shared with another image nor those of
  // another format make a canvas.
  QImage store(100, 100, QImage::Format_ARGB32_Premultiplied);
  const QImage shared = store;
  EXPECT_TRUE(ClientCanvas(store, QRect(4, 35, 50, 50), QSize(50, 50), 1).isNull());
  QImage rgb16(100, 100, QImage::Format_RGB16);
  EXPECT_TRUE(ClientCanvas(rgb16, QRect(4, 35, 50, 50), QSize(50, 50), 1).isNull());
  EXPECT_FALSE(FrameImage::IsCanvas(rgb16));
}

}  // namespace korvane::pages_test
