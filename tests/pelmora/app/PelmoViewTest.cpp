// The pinyin pad's window under Qt's offscreen platform: the labels painted
// in their colours (&HBBGGRR turned round), a press routed in client twips
// lighting its key and moving the vowel block, the release typing through
// the keystroke sender, and the edit pad below the strip.
#include <gtest/gtest.h>

#include <cmath>

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QMouseEvent>

#include "pelmora/app/PadPainting.h"
#include "pelmora/app/PelmoView.h"
#include "tests/pelmora/app/PinyinPadWindow.h"

// fontconfig keeps a few allocations of its own for the life of the process.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace korvane::pelmora {
namespace {

void EnsureApplication() {
  static int argc = 1;
  static char name[] = "pelmo_view_tests";
  static char* argv[] = {name, nullptr};
  if (!qApp) new QApplication(argc, argv);
}

class PelmoViewTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { EnsureApplication(); }
  QRgb Pixel(int x, int y) { return view->grab().toImage().pixel(x, y) & 0xFFFFFF; }
  void Mouse(QEvent::Type type, Qt::MouseButton button, int x, int y) {
    window.Mouse(type, button, x, y);
  }

  PinyinPadWindow window;
  PelmoView* view = window.view;
  FakeKeyOutput& keys = window.keys;
  FakeClipboard& clipboard = window.clipboard;
  LoadedForms& forms = window.forms;
};

TEST_F(PelmoViewTest, PaintsTheStripAndRoutesAStroke) {
  EXPECT_EQ(view->size(), QSize(438, 186));
  EXPECT_EQ(forms.List().size(), 1u);
  EXPECT_EQ(Pixel(430, 60), 0x008080u);  // the window's &H808000
  EXPECT_EQ(Pixel(114, 27), 0xFF8080u);  // ü/r: &H8080FF
  EXPECT_EQ(Pixel(101, 90), 0xC0C0C0u);  // t at rest
  EXPECT_EQ(Pixel(85, 55), 0xC0FFC0u);   // i with the block at its load place

  Mouse(QEvent::MouseButtonPress, Qt::LeftButton, 80, 100);  // t
  EXPECT_EQ(Pixel(101, 90), 0x00FFFFu);                      // lit: &HFFFF00
  EXPECT_EQ(Pixel(85, 55), 0x00C000u);                       // a, now above the t column
  EXPECT_TRUE(keys.sends.empty());
  Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, 80, 100);
  EXPECT_EQ(keys.sends.size(), 1u);
  EXPECT_EQ(view->Model().TypedHistory, "t");
  EXPECT_EQ(view->windowTitle(), "t");
  EXPECT_EQ(Pixel(101, 90), 0xC0C0C0u);

  auto* edit = view->findChild<QLineEdit*>("Text1");
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->geometry(), QRect(0, 120, 438, 66));
  edit->setText("你好");
  EXPECT_EQ(clipboard.text, "你好");
  // A change of the edit pad ends the syllables, and empties the title.
  EXPECT_EQ(view->windowTitle(), "");
}

// The window's title: the pad's name when it is loaded, the syllables
// typed, and empty after Esc tapped inside (its key at the left edge, pixels
// 0-32 x 88-112).
TEST_F(PelmoViewTest, EscInsideEmptiesTheTitle) {
  EXPECT_EQ(view->windowTitle().toStdString(), kPelmoTitle);
  Mouse(QEvent::MouseButtonPress, Qt::LeftButton, 80, 100);  // t
  Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, 80, 100);
  EXPECT_EQ(view->windowTitle(), "t");
  Mouse(QEvent::MouseButtonPress, Qt::LeftButton, 10, 100);
  Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, 10, 100);
  EXPECT_EQ(view->windowTitle(), "");
}

}  // namespace
}  // namespace korvane::pelmora

namespace korvane::pelmora {
namespace {

// Both pads' colours: &HBBGGRR turned round, the system colours either pad
// names, and the default colour and unknown system colours as the role the
// painter falls back on.
TEST(PadColourTest, ValuesAndSystemColours) {
  QPalette palette;
  palette.setColor(QPalette::Button, QColor(1, 2, 3));
  palette.setColor(QPalette::Highlight, QColor(4, 5, 6));
  palette.setColor(QPalette::HighlightedText, QColor(7, 8, 9));
  palette.setColor(QPalette::ButtonText, QColor(10, 11, 12));
  const std::pair<uint32_t, QColor> cases[] = {
      {0x808000, QColor(0, 0x80, 0x80)},
      {0x8080FF, QColor(0xFF, 0x80, 0x80)},
      {0, Qt::black},
      {kSysWindowBackground, Qt::white},
      {kSysMenuText, Qt::black},
      {kSysWindowText, Qt::black},
      {kSysButtonFace, QColor(1, 2, 3)},
      {kSysHighlight, QColor(4, 5, 6)},
      {kSysHighlightText, QColor(7, 8, 9)},
      {kDefaultColour, QColor(10, 11, 12)},
      {0x80000001, QColor(10, 11, 12)},
  };
  for (const auto& [value, colour] : cases)
    EXPECT_EQ(PadColour(value, palette, QPalette::ButtonText), colour) << std::hex << value;
}

// A caption stands out from the face it is written on (a contrast of 4.5
// to 1 at least, as the common measure of relative luminance has it): one
// that does keeps its colour; a grey on green (the shape-code pad's 回车) or
// a green on the highlight blue (the pinyin pad's 清除) turns darker or
// lighter in its own hue.
TEST(PadColourTest, CaptionsStandOutFromTheirFace) {
  auto luminance = [](const QColor& c) {
    auto channel = [](int v) {
      const double s = v / 255.0;
      return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
  };
  auto contrast = [&](const QColor& a, const QColor& b) {
    const double x = luminance(a) + 0.05, y = luminance(b) + 0.05;
    return std::max(x, y) / std::min(x, y);
  };
  struct Case {
    const char* what;
    QColor fore, back;
    bool kept;
  } cases[] = {
      {"black on white", Qt::black, Qt::white, true},
      {"white on dark red", Qt::white, QColor(0x80, 0x40, 0x40), true},
      {"grey on green", QColor(0x80, 0x80, 0x80), QColor(0, 0xFF, 0), false},
      {"green on blue", QColor(0, 0xC0, 0), QColor(0x30, 0x8C, 0xC6), false},
      {"yellow on white", QColor(0xFF, 0xFF, 0), Qt::white, false},
  };
  for (const Case& c : cases) {
    const QColor drawn = LegibleOn(c.fore, c.back);
    EXPECT_GE(contrast(drawn, c.back), 4.5) << c.what;
    if (c.kept) {
      EXPECT_EQ(drawn, c.fore) << c.what;
      continue;
    }
    EXPECT_NE(drawn, c.fore) << c.what;
    // Its own hue: the channels keep their order.
    EXPECT_EQ(drawn.red() >= drawn.green(), c.fore.red() >= c.fore.green()) << c.what;
    EXPECT_EQ(drawn.green() >= drawn.blue(), c.fore.green() >= c.fore.blue()) << c.what;
  }
}

}  // namespace
}  // namespace korvane::pelmora
