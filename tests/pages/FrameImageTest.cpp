// The main window's kept client image: what it shows after every paint is
// what painting a fresh image shows, on the pages and in small scenes of
// fills and texts; it is drawn only when the painters draw something else;
// texts are measured in the font they are drawn in.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <functional>

#include "platform/qt/FrameImage.h"
#include "platform/qt/QImageCanvas.h"
#include "tests/pages/TenColumnFixture.h"

namespace korvane::pages_test {
namespace {

// As quenda3 does, before any text of the program is drawn.
const bool kLargeGlyphImages = (KeepLargeGlyphImages(), true);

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

  // A new image, black, painted straight through a QImageCanvas.
  static QImage Fresh(int width, int height, const FrameImage::Painter& paint) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::black);
    QImageCanvas dc(image);
    paint(dc);
    return image;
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
         m.CandidateBar = {G("中国 中 种 重 钟 终 众 肿 仲 "), G("冢 盅 忠 ")};
         m.CandidateBarShown = 1;
         m.PickedParts = {G("中")};
       }},
      {"拼1, the pointer on a key", PageId::Pinyin1,
       [](CMainFrame& m) {
         m.HitColumn = 4;
         m.HitRow = 3;
       }},
      {"拼1, the symbol face", PageId::Pinyin1, [](CMainFrame& m) { m.SymbolFace = 1; }},
      {"英1 with a word bar", PageId::English1,
       [](CMainFrame& m) {
         m.WordBar = {"hello help helmet "};
         m.WordBarShown = 1;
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

}  // namespace
}  // namespace korvane::pages_test
