// Every key label of every page of quenda3, painted with the installed fonts
// at each of the six window sizes, fits inside its key: measured in the font
// it is drawn with, no label runs past the right edge of the key it lies in.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/qt/QImageCanvas.h"
#include "tests/pages/TenColumnFixture.h"

namespace korvane::pages_test {
namespace {

// The real canvas, noting every fill and every text with the width it has
// in the font it is drawn with.
class MeasuringCanvas : public QImageCanvas {
 public:
  using QImageCanvas::QImageCanvas;
  struct Fill {
    int x, y, cx, cy;
  };
  struct Text {
    int x, y, width, height;
    std::string gbk;
    size_t fillsBefore;
  };
  void FillSolidRect(int x, int y, int cx, int cy, COLORREF colour) override {
    if (cx > 0 && cy > 0) fills.push_back({x, y, cx, cy});
    QImageCanvas::FillSolidRect(x, y, cx, cy, colour);
  }
  void TextOut(int x, int y, const std::string& gbk) override {
    if (!gbk.empty()) {
      const TextSize size = GetTextExtent(gbk);
      texts.push_back({x, y, size.cx, size.cy, gbk, fills.size()});
    }
    QImageCanvas::TextOut(x, y, gbk);
  }
  // A label fitted to its key: measured as it is laid out to be drawn.
  void TextOutFit(int x, int y, const std::string& gbk, int right) override {
    if (!gbk.empty()) {
      const ShapedTexts::Shaped& shaped =
          ShapedTexts::OfThisThread().Get(SelectedFont(), gbk, std::max(1, right - x));
      texts.push_back({x, y, shaped.width, shaped.height, gbk, fills.size()});
    }
    QImageCanvas::TextOutFit(x, y, gbk, right);
  }
  std::vector<Fill> fills;
  std::vector<Text> texts;
};

// A page in one of its states.
struct PageState {
  const char* name;
  PageId page;
  std::function<void(TenColumnFixture&)> set;
};

void Nothing(TenColumnFixture&) {}

const std::vector<PageState>& States() {
  static const std::vector<PageState> states = {
      {"拼1", PageId::Pinyin1, Nothing},
      {"拼1 symbols", PageId::Pinyin1, [](TenColumnFixture& f) { f.frame.SymbolFace = 1; }},
      {"拼1 Space held", PageId::Pinyin1,
       [](TenColumnFixture& f) {
         f.Press(8, 4);
         f.Move(7, 4);
       }},
      {"拼1 Backspace held", PageId::Pinyin1, [](TenColumnFixture& f) { f.Press(9, 3); }},
      {"拼1 Ctrl held", PageId::Pinyin1,
       [](TenColumnFixture& f) {
         f.frame.SymbolFace = 1;
         f.Press(1, 4);
       }},
      {"PY3", PageId::PinyinPY3, Nothing},
      {"英1", PageId::English1, Nothing},
      {"英1 symbols", PageId::English1, [](TenColumnFixture& f) { f.frame.SymbolFace = 1; }},
      {"拼2", PageId::Pinyin2, Nothing},
      {"拼2 symbols", PageId::Pinyin2, [](TenColumnFixture& f) { f.frame.SymbolFace = 1; }},
      {"拼2 Space held", PageId::Pinyin2,
       [](TenColumnFixture& f) {
         f.Press(3, 4);
         f.Move(3, 3);
       }},
      {"拼2 Backspace held", PageId::Pinyin2, [](TenColumnFixture& f) { f.Press(10, 4); }},
      {"拼2 Ctrl held", PageId::Pinyin2,
       [](TenColumnFixture& f) {
         f.frame.SymbolFace = 1;
         f.Press(1, 4);
       }},
      {"英2", PageId::English2, Nothing},
      {"英2 symbols", PageId::English2, [](TenColumnFixture& f) { f.frame.SymbolFace = 1; }},
      {"standard keyboard", PageId::StandardKeyboard, Nothing},
      {"standard keyboard composing", PageId::StandardKeyboard,
       [](TenColumnFixture& f) {
         f.frame.StandardComposeChinese = 1;
         f.frame.ComputeKeyCells();
       }},
      {"keypad", PageId::Keypad, Nothing},
      {"keypad digits", PageId::Keypad, [](TenColumnFixture& f) { f.frame.KeypadNumFace = 1; }},
      {"stock keypad", PageId::StockKeypad, Nothing},
      {"radical page", PageId::Radical, Nothing},
  };
  return states;
}

TEST(LabelFit, EveryLabelFitsItsKeyAtEverySize) {
  if (QGuiApplication::instance() == nullptr) {
    static int argc = 1;
    static char name[] = "pages_paint_tests";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* application = new QGuiApplication(argc, argv);
    (void)application;
  }
  for (const PageState& state : States()) {
    for (int size = 0; size < 6; ++size) {
      SCOPED_TRACE(testing::Message() << state.name << ", size " << size);
      TenColumnFixture f(state.page);
      for (int k = 0; k < size; ++k) f.frame.CycleWindowSize();
      state.set(f);
      QImage image(f.frame.WindowWidth, f.frame.WindowHeight, QImage::Format_RGB32);
      image.fill(Qt::black);
      MeasuringCanvas dc(image);
      f.frame.OnEraseBkgnd(dc);
      // With KORVANE_PAINT_SHOTS set to a folder, each painting is kept there.
      if (const char* folder = std::getenv("KORVANE_PAINT_SHOTS"))
        image.save(QString::fromUtf8(folder) + "/" + QString::fromUtf8(state.name) + "-" +
                   QString::number(size) + ".png");
      int checked = 0;
      const int clientHeight = f.host.ClientRect().Height();
      for (const MeasuringCanvas::Text& t : dc.texts) {
        // Keys and bars alike stand inside the client area (a bar of a row
        // below it, as the standard keyboard's unused row 5, is not shown).
        if (t.y < clientHeight) {
          EXPECT_LE(t.y + t.height, clientHeight)
              << "\"" << U(t.gbk) << "\" runs below the window from y " << t.y;
        }
        // The key a label lies in: the last fill before it that holds its
        // first point; a band across the window is no key (bars draw there).
        const MeasuringCanvas::Fill* key = nullptr;
        for (size_t i = t.fillsBefore; i-- > 0;) {
          const MeasuringCanvas::Fill& r = dc.fills[i];
          if (t.x >= r.x && t.x < r.x + r.cx && t.y >= r.y && t.y < r.y + r.cy) {
            key = &r;
            break;
          }
        }
        if (key == nullptr || key->cx * 2 > f.frame.WindowWidth) continue;
        ++checked;
        EXPECT_LE(t.x + t.width, key->x + key->cx)
            << "\"" << U(t.gbk) << "\" is " << t.width << " pixels wide from x " << t.x
            << " in a key " << key->cx << " wide from x " << key->x;
      }
      EXPECT_GT(checked, 10);
    }
  }
}

}  // namespace
}  // namespace korvane::pages_test
