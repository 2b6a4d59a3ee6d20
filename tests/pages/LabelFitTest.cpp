// Every key label of every page of quenda3, painted with the installed fonts
// at each of the six window sizes of two screens, lies whole inside its key:
// measured in the font it is drawn with, no label runs past the right edge
// of the key it lies in, and drawn alone, every pixel of it lies within that
// key and on no pixel of another label that still shows, and every pixel of
// it shows in the painted window as it does drawn alone over its key. A
// label that fits its key across in the font asked for is drawn in that
// font, as that font draws it unclipped. No label is drawn wider than its
// face's own proportions at the size it is drawn in. No pixel of the client
// area is left unpainted.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QStaticText>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/qt/QImageCanvas.h"
#include "tests/pages/TenColumnFixture.h"

namespace korvane::pages_test {
namespace {

// The real canvas, noting every fill, every text with the width it has in
// the font it is drawn with, and the pixels each text draws: each is drawn
// once more alone, through the same canvas code, onto an empty image.
class MeasuringCanvas : public QImageCanvas {
 public:
  explicit MeasuringCanvas(QImage& image)
      : QImageCanvas(image),
        width_(image.width()),
        height_(image.height()),
        owner_(static_cast<size_t>(width_ * height_), -1) {}
  struct Fill {
    int x, y, cx, cy;
    QRgb rgb;  // its colour as the image holds it, without alpha
  };
  struct Text {
    int x, y, width, height;
    std::string gbk;
    int key = -1;  // index of the fill of its key; -1 for none
    size_t fillsBefore = 0;  // the fills drawn before it
    Font font{};  // the font asked for
    // The room of a fitted label (TextOutFit), from its point; 0 for others.
    int room = 0, roomHeight = 0;
    // A fitted label's advance at the size it is drawn in, unstretched.
    int unstretched = 0;
    // The label's advance in the proportions of the font asked for (no wider
    // than its face's own) at the size it is drawn in, and whether in the
    // font asked for it is narrow enough for its room (advance and ink).
    int asked = 0;
    bool narrowEnough = false;
    // The pixels it draws (from its first, exclusive last).
    int left = 0, top = 0, right = 0, bottom = 0;
    bool inked = false;
    // The text of another label whose pixels it draws over, if any.
    std::string overdraws{};
    // A label of a key drawn alone over its key's colour, from (ox, oy) of
    // the window, as it is drawn; and the same label drawn there in the font
    // asked for (no narrower than its face, at the size asked for).
    QImage overKey{}, askedOverKey{};
    int ox = 0, oy = 0;
  };
  void SetBkOpaque(bool opaque) override {
    opaque_ = opaque;
    QImageCanvas::SetBkOpaque(opaque);
  }
  void FillSolidRect(int x, int y, int cx, int cy, COLORREF colour) override {
    if (cx > 0 && cy > 0) fills.push_back({x, y, cx, cy, ToQColor(colour).rgb() & 0xFFFFFFu});
    Cover(x, y, cx, cy);
    QImageCanvas::FillSolidRect(x, y, cx, cy, colour);
  }
  void TextOut(int x, int y, const std::string& gbk) override {
    if (!gbk.empty()) {
      const TextSize size = GetTextExtent(gbk);
      Note({x, y, size.cx, size.cy, gbk});
    }
    QImageCanvas::TextOut(x, y, gbk);
  }
  // A label fitted to its key: measured as it is laid out to be drawn.
  void TextOutFit(int x, int y, const std::string& gbk, int right, int bottom) override {
    if (!gbk.empty()) {
      const ShapedTexts::Shaped& shaped =
          ShapedTexts::OfThisThread().Get(SelectedFont(), gbk, std::max(1, right - x), bottom - y);
      QFont own = shaped.font;
      own.setStretch(QFont::Unstretched);
      Text t{x, y, shaped.width, shaped.height, gbk};
      t.room = std::max(1, right - x);
      t.font = SelectedFont();
      t.roomHeight = bottom - y;
      t.unstretched = QFontMetrics(own).horizontalAdvance(QString::fromStdString(U(gbk)));
      QFont asked = ToQFont(SelectedFont());
      if (asked.stretch() > kNaturalStretch) asked.setStretch(kNaturalStretch);
      const QString text = QString::fromStdString(U(gbk));
      const QRect ink = TextInk(asked, text);
      t.narrowEnough = QFontMetrics(asked).horizontalAdvance(text) <= right - x &&
                       (ink.isEmpty() || ink.right() < right - x);
      asked.setPixelSize(shaped.font.pixelSize());
      t.asked = QFontMetrics(asked).horizontalAdvance(text);
      Note(std::move(t));
    }
    QImageCanvas::TextOutFit(x, y, gbk, right, bottom);
  }
  void SetTextColor(COLORREF colour) override {
    colour_ = colour;
    QImageCanvas::SetTextColor(colour);
  }
  std::vector<Fill> fills;
  std::vector<Text> texts;

 private:
  // What a fill or a text's background covers shows no label any more.
  void Cover(int x, int y, int cx, int cy) {
    for (int py = std::max(0, y); py < std::min(height_, y + cy); ++py)
      for (int px = std::max(0, x); px < std::min(width_, x + cx); ++px)
        owner_[static_cast<size_t>(py * width_ + px)] = -1;
  }
  // Draws the text alone, in the canvas's state, on an empty image reaching
  // well beyond where it should stay, and notes the pixels it draws.
  void Note(Text t) {
    const int fit = t.room;
    t.fillsBefore = fills.size();
    const int index = static_cast<int>(texts.size());
    const int margin = 4 * std::max(t.height, 16);
    const int ox = t.x - margin, oy = t.y - margin;
    QImage alone(t.width + 2 * margin + 64, t.height + 2 * margin, QImage::Format_ARGB32);
    alone.fill(Qt::transparent);
    {
      QImageCanvas canvas(alone);
      canvas.SelectFont(SelectedFont());
      canvas.SetTextColor(RGB(0, 0, 0));
      canvas.SetBkOpaque(false);
      if (fit > 0)
        canvas.TextOutFit(t.x - ox, t.y - oy, t.gbk, t.x - ox + fit, t.y - oy + t.roomHeight);
      else
        canvas.TextOut(t.x - ox, t.y - oy, t.gbk);
    }
    // An opaque text's background, drawn first, hides the labels under it.
    if (opaque_) {
      for (int py = std::max(0, t.y); py < std::min(height_, t.y + t.height); ++py) {
        for (int px = std::max(0, t.x); px < std::min(width_, t.x + t.width); ++px) {
          const int under = owner_[static_cast<size_t>(py * width_ + px)];
          if (under >= 0 && t.overdraws.empty())
            t.overdraws = texts[static_cast<size_t>(under)].gbk;
        }
      }
      Cover(t.x, t.y, t.width, t.height);
    }
    // The key it lies in: the last fill that holds its first point; a band
    // across the window is no key (bars draw there, one character at a
    // time, each touching its neighbours at the smallest sizes).
    for (size_t i = fills.size(); i-- > 0;) {
      const Fill& r = fills[i];
      if (t.x >= r.x && t.x < r.x + r.cx && t.y >= r.y && t.y < r.y + r.cy) {
        if (r.cx * 2 <= width_) t.key = static_cast<int>(i);
        break;
      }
    }
    if (t.key >= 0 && fit > 0) DrawOverKey(t, fills[static_cast<size_t>(t.key)], ox, oy, alone.size());
    std::vector<size_t> mine;
    for (int y = 0; y < alone.height(); ++y) {
      const QRgb* line = reinterpret_cast<const QRgb*>(alone.constScanLine(y));
      for (int x = 0; x < alone.width(); ++x) {
        if (qAlpha(line[x]) == 0) continue;
        const int px = ox + x, py = oy + y;
        if (!t.inked) {
          t.left = t.right = px;
          t.top = t.bottom = py;
          t.inked = true;
        }
        t.left = std::min(t.left, px);
        t.right = std::max(t.right, px + 1);
        t.top = std::min(t.top, py);
        t.bottom = std::max(t.bottom, py + 1);
        if (px < 0 || py < 0 || px >= width_ || py >= height_) continue;
        const size_t at = static_cast<size_t>(py * width_ + px);
        if (owner_[at] >= 0 && t.overdraws.empty())
          t.overdraws = texts[static_cast<size_t>(owner_[at])].gbk;
        mine.push_back(at);
      }
    }
    // A key's label is what other texts must not draw over.
    if (t.key >= 0)
      for (size_t at : mine) owner_[at] = index;
    texts.push_back(std::move(t));
  }

  // The label over its key's colour as it is drawn, and in the font asked
  // for, laid out and drawn as the canvas draws a text in its own font.
  void DrawOverKey(Text& t, const Fill& key, int ox, int oy, QSize size) {
    t.ox = ox;
    t.oy = oy;
    t.overKey = QImage(size, QImage::Format_RGB32);
    t.overKey.fill(key.rgb);
    {
      QImageCanvas canvas(t.overKey);
      canvas.SelectFont(SelectedFont());
      canvas.SetTextColor(colour_);
      canvas.SetBkColor(FromQColor(QColor(key.rgb)));
      canvas.SetBkOpaque(opaque_);
      canvas.TextOutFit(t.x - ox, t.y - oy, t.gbk, t.x - ox + t.room, t.y - oy + t.roomHeight);
    }
    QFont asked = ToQFont(SelectedFont());
    if (asked.stretch() > kNaturalStretch) asked.setStretch(kNaturalStretch);
    t.askedOverKey = QImage(size, QImage::Format_RGB32);
    t.askedOverKey.fill(key.rgb);
    QPainter painter(&t.askedOverKey);
    painter.setFont(asked);
    painter.setPen(ToQColor(colour_));
    QStaticText glyphs;
    glyphs.setTextFormat(Qt::PlainText);
    glyphs.setText(QString::fromStdString(U(t.gbk)));
    glyphs.prepare(QTransform(), asked);
    painter.drawStaticText(t.x - ox, t.y - oy, glyphs);
  }

  int width_, height_;
  bool opaque_ = true;
  COLORREF colour_ = 0;
  std::vector<int> owner_;  // per pixel: the text whose pixel shows there, or -1
};

// Whether two colours differ by no more than the edges of glyphs filled
// as outlines do from one drawing to another (a few steps of a channel).
bool Near(QRgb a, QRgb b) {
  return std::abs(qRed(a) - qRed(b)) <= 8 && std::abs(qGreen(a) - qGreen(b)) <= 8 &&
         std::abs(qBlue(a) - qBlue(b)) <= 8;
}

// The first row of the image with a pixel of another colour than `rgb`.
int FirstInkedRow(const QImage& image, QRgb rgb) {
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if ((image.pixel(x, y) & 0xFFFFFFu) != rgb) return y;
  return 0;
}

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

struct Screen {
  int width, height;
};

// Every state of every page at the six window sizes of each screen: the
// frame on the screen, at the size, in the state.
void ForEveryStateAndSize(
    std::initializer_list<Screen> screens,
    const std::function<void(const Screen&, const PageState&, int, TenColumnFixture&)>& check) {
  if (QGuiApplication::instance() == nullptr) {
    static int argc = 1;
    static char name[] = "pages_paint_tests";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* application = new QGuiApplication(argc, argv);
    (void)application;
  }
  for (const Screen screen : screens) {
    for (const PageState& state : States()) {
      for (int size = 0; size < 6; ++size) {
        TenColumnFixture f(state.page, screen.width, screen.height);
        for (int k = 0; k < size; ++k) f.frame.CycleWindowSize();
        state.set(f);
        SCOPED_TRACE(testing::Message()
                     << screen.width << "x" << screen.height << ", " << state.name << ", size "
                     << size << " (" << f.frame.WindowWidth << "x" << f.frame.WindowHeight << ")");
        check(screen, state, size, f);
      }
    }
  }
}

TEST(LabelFit, EveryLabelLiesWholeInsideItsKeyAtEverySize) {
  ForEveryStateAndSize({Screen{1280, 1024}, Screen{1920, 1080}}, [](const Screen& screen,
                                                                    const PageState& state,
                                                                    int size, TenColumnFixture& f) {
    QImage image(f.frame.WindowWidth, f.frame.WindowHeight, QImage::Format_RGB32);
    image.fill(Qt::black);
    MeasuringCanvas dc(image);
    f.frame.OnEraseBkgnd(dc);
    // With KORVANE_PAINT_SHOTS set to a folder, each painting is kept there.
    if (const char* folder = std::getenv("KORVANE_PAINT_SHOTS"))
      image.save(QString::fromUtf8(folder) + "/" + QString::number(screen.width) + "-" +
                 QString::fromUtf8(state.name) + "-" + QString::number(size) + ".png");
    int checked = 0;
    const int clientHeight = f.host.ClientRect().Height();
    for (const MeasuringCanvas::Text& t : dc.texts) {
      const std::string label = "\"" + U(t.gbk) + "\"";
      // Keys and bars alike stand inside the client area (a bar of a row
      // below it, as the standard keyboard's unused row 5, is not shown).
      if (t.y < clientHeight) {
        EXPECT_LE(t.y + t.height, clientHeight) << label << " runs below the window from y " << t.y;
        EXPECT_EQ(t.overdraws, "") << label << " draws over \"" << U(t.overdraws) << "\"";
      }
      if (t.key < 0) continue;
      const MeasuringCanvas::Fill* key = &dc.fills[static_cast<size_t>(t.key)];
      ++checked;
      EXPECT_LE(t.x + t.width, key->x + key->cx)
          << label << " is " << t.width << " pixels wide from x " << t.x << " in a key " << key->cx
          << " wide from x " << key->x;
      // Only a label too wide for its room is drawn condensed (a q in
      // a small cell, whose tail reached below its font's cell, was
      // drawn at 60 % of its width and read as an iota).
      if (t.narrowEnough) {
        EXPECT_EQ(t.width, t.asked)
            << label << " is drawn condensed, " << t.width << " pixels wide, not " << t.asked
            << ", though in its font it fits the " << key->x + key->cx - t.x
            << " pixels of its key";
      }
      if (t.unstretched > 0) {
        EXPECT_LE(t.width, t.unstretched)
            << label << " is stretched: " << t.width << " pixels wide where its face draws it "
            << t.unstretched;
      }
      EXPECT_TRUE(t.inked) << label << " draws nothing";
      if (!t.inked) continue;
      EXPECT_TRUE(t.left >= key->x && t.right <= key->x + key->cx && t.top >= key->y &&
                  t.bottom <= key->y + key->cy)
          << label << " draws x " << t.left << "-" << t.right << ", y " << t.top << "-" << t.bottom
          << " in a key at x " << key->x << "-" << key->x + key->cx << ", y " << key->y << "-"
          << key->y + key->cy;
      if (t.overKey.isNull()) continue;
      // A key that a later one covers whole (a pop-up's) does not show.
      const auto coversKey = [key](const MeasuringCanvas::Fill& r) {
        return r.x <= key->x && r.y <= key->y && r.x + r.cx >= key->x + key->cx &&
               r.y + r.cy >= key->y + key->cy;
      };
      if (std::any_of(dc.fills.begin() + static_cast<std::ptrdiff_t>(t.fillsBefore), dc.fills.end(),
                      coversKey))
        continue;
      // Whole: every pixel of its ink shows in the window as drawn alone.
      int ink = 0, cut = 0;
      std::string firstCut;
      for (int y = 0; y < t.overKey.height(); ++y) {
        for (int x = 0; x < t.overKey.width(); ++x) {
          const QRgb own = t.overKey.pixel(x, y) & 0xFFFFFFu;
          if (own == key->rgb) continue;
          ++ink;
          const int px = t.ox + x, py = t.oy + y;
          if (px < 0 || py < 0 || px >= image.width() || py >= image.height()) continue;
          if (Near(image.pixel(px, py), own)) continue;
          if (cut++ == 0) firstCut = "x " + std::to_string(px) + ", y " + std::to_string(py);
        }
      }
      EXPECT_EQ(cut, 0) << label << " is cut: " << cut << " of its " << ink
                        << " pixels show otherwise in the window than drawn alone over its key, "
                        << "the first at " << firstCut;
      // In the font asked for, where that fits across: the same pixels, a
      // row or two lower where it keeps off the top of its key.
      if (!t.narrowEnough) continue;
      const int lower = FirstInkedRow(t.overKey, key->rgb) - FirstInkedRow(t.askedOverKey, key->rgb);
      EXPECT_TRUE(lower >= 0 && lower <= 2) << label << " is drawn " << lower << " rows lower";
      int differ = 0;
      for (int y = 0; y < t.overKey.height(); ++y) {
        for (int x = 0; x < t.overKey.width(); ++x) {
          const int from = y - lower;
          const QRgb want = from >= 0 && from < t.askedOverKey.height()
                                ? t.askedOverKey.pixel(x, from)
                                : (0xFF000000u | key->rgb);
          differ += t.overKey.pixel(x, y) != want;
        }
      }
      EXPECT_EQ(differ, 0) << label << " fits its key across in the font asked for ("
                           << ToQFont(t.font).pixelSize() << " pixels), but " << differ
                           << " of its pixels differ from that font's, drawn unclipped";
    }
    EXPECT_GT(checked, 10);
  });
}

// Two-line keys: the first label over the second, on the pages that show them.
struct TwoLineKey {
  const char* state;
  const char* first;
  const char* second;
};
const TwoLineKey kTwoLineKeys[] = {
    {"拼1", "中>", "EN<auto"},    {"拼1", "标c>", "中<auto"},   {"拼1", "!@#", "123"},
    {"拼1", "<", ","},            {"拼1", ">", "."},            {"英1", "EN>", "中<auto"},
    {"英1", "标e>", "EN<auto"},   {"拼1 symbols", "!", "1"},    {"拼1 symbols", "^", "6"},
    {"拼1 symbols", "{", "["},    {"拼2", "!@#", "123"},        {"拼2 symbols", "(", "9"},
    {"standard keyboard", "{", "["}, {"standard keyboard", "?", "/"},
    {"radical page", "又夕", "饣礻"},
};

// A two-line key shows both its labels, each within its half of the key,
// at every size where both fit there in their font; where one does not (a
// small key), the first shows alone, and then the second, in its font, is
// indeed wider than its room or taller than its half.
TEST(LabelFit, ATwoLineKeyShowsBothLinesWhereTheyFitTheirHalves) {
  ForEveryStateAndSize({Screen{1280, 1024}, Screen{1920, 1080}}, [](const Screen&,
                                                                    const PageState& state,
                                                                    int size, TenColumnFixture& f) {
    const std::string name = state.name;
    if (std::none_of(std::begin(kTwoLineKeys), std::end(kTwoLineKeys),
                     [&name](const TwoLineKey& k) { return name == k.state; }))
      return;
    QImage image(f.frame.WindowWidth, f.frame.WindowHeight, QImage::Format_RGB32);
    MeasuringCanvas dc(image);
    f.frame.OnEraseBkgnd(dc);
    for (const TwoLineKey& k : kTwoLineKeys) {
      if (name != k.state) continue;
      const std::string label = std::string("\"") + k.first + "\" over \"" + k.second + "\"";
      const MeasuringCanvas::Text* first = nullptr;
      for (const MeasuringCanvas::Text& t : dc.texts)
        if (t.key >= 0 && U(t.gbk) == k.first) first = &t;
      ASSERT_NE(first, nullptr) << label << " is not drawn";
      const MeasuringCanvas::Fill& key = dc.fills[static_cast<size_t>(first->key)];
      const bool both = std::any_of(dc.texts.begin(), dc.texts.end(), [&](const auto& t) {
        return t.key == first->key && U(t.gbk) == k.second && t.y > first->y;
      });
      if (both) continue;
      // Each line's room: to the key's right edge, half the key high.
      const int width = key.x + key.cx - first->x, half = key.cy / 2;
      QFont font = ToQFont(first->font);
      if (font.stretch() > kNaturalStretch) font.setStretch(kNaturalStretch);
      const auto fits = [&](const char* text) {
        const QString q = QString::fromUtf8(text);
        const QRect ink = TextInk(font, q);
        return QFontMetrics(font).horizontalAdvance(q) <= width && ink.right() < width &&
               ink.height() < half;
      };
      EXPECT_FALSE(fits(k.first) && fits(k.second))
          << label << " shows one line in a key " << key.cx << "x" << key.cy
          << ", though both fit their halves in their font";
      EXPECT_GE(size, 3) << label << " shows one line at a size with room for two";
    }
  });
}

// The columns of each page's board and its rows of keys (the stock keypad's
// last row is its bar); none for the standard keyboard, whose last key of
// each row carries its colour on to the window's edge.
struct Board {
  int columns, rows;
};
Board KeysOf(PageId page) {
  switch (page) {
    case PageId::Pinyin2:
    case PageId::English2:
      return {11, 5};
    case PageId::Keypad:
      return {5, 4};
    case PageId::StockKeypad:
      return {8, 2};
    case PageId::Radical:
      return {10, 3};
    case PageId::StandardKeyboard:
      return {0, 0};
    default:
      return {10, 6};
  }
}

// Where the client area is wider than the columns (a width the cell width
// does not divide), the strip right of the last column shows the bands and
// grid lines across the window, and nothing of a key that lies beyond it.
TEST(BoardEdge, NoPartOfAKeyShowsPastTheLastColumn) {
  ForEveryStateAndSize(
      {Screen{1366, 768}, Screen{1920, 1080}},
      [](const Screen&, const PageState& state, int, TenColumnFixture& f) {
        const Board board = KeysOf(state.page);
        if (board.columns == 0) return;
        // A colour no painter uses marks what none painted.
        const QRgb unpainted = 0x123456;
        QImage image(f.frame.WindowWidth, f.frame.WindowHeight, QImage::Format_RGB32);
        image.fill(unpainted);
        MeasuringCanvas dc(image);
        f.frame.OnEraseBkgnd(dc);
        // The colours of what runs across the whole window.
        std::vector<QRgb> across{unpainted};
        for (const MeasuringCanvas::Fill& r : dc.fills)
          if (r.x <= 0 && r.x + r.cx >= f.frame.WindowWidth) across.push_back(r.rgb);
        const Rect client = f.host.ClientRect();
        const int right = board.columns * f.frame.CellWidth;
        const int bottom = std::min(client.Height(), board.rows * f.frame.CellHeight);
        int shown = 0;
        std::string first;
        for (int y = 0; y < bottom; ++y) {
          for (int x = right; x < client.Width(); ++x) {
            const QRgb pixel = image.pixel(x, y) & 0xFFFFFF;
            if (std::find(across.begin(), across.end(), pixel) != across.end()) continue;
            if (shown++ == 0)
              first = "x " + std::to_string(x) + ", y " + std::to_string(y) + " colour " +
                      QString::number(pixel, 16).toStdString();
          }
        }
        EXPECT_EQ(shown, 0) << shown << " pixels of keys right of column " << board.columns - 1
                            << " (which ends at x " << right << ", the client area at "
                            << client.Width() << "), the first at " << first;
      });
}

// Every pixel of the client area is painted: below the last row of keys
// (a client height the rows do not divide) too, as it would show black.
TEST(WindowPaint, NoPixelOfTheClientAreaIsLeftUnpainted) {
  ForEveryStateAndSize(
      {Screen{1280, 1024}, Screen{1920, 1080}, Screen{1366, 768}},
      [](const Screen&, const PageState&, int, TenColumnFixture& f) {
        // A colour no painter uses marks what none painted.
        const QRgb unpainted = 0x123456;
        const Rect client = f.host.ClientRect();
        QImage image(client.Width(), client.Height(), QImage::Format_RGB32);
        image.fill(unpainted);
        QImageCanvas dc(image);
        f.frame.OnEraseBkgnd(dc);
        int left = 0;
        std::string first;
        for (int y = 0; y < image.height(); ++y) {
          for (int x = 0; x < image.width(); ++x) {
            if ((image.pixel(x, y) & 0xFFFFFFu) != unpainted) continue;
            if (left++ == 0) first = "x " + std::to_string(x) + ", y " + std::to_string(y);
          }
        }
        EXPECT_EQ(left, 0) << left << " pixels of the client area " << client.Width() << "x"
                           << client.Height() << " (cells " << f.frame.CellWidth << "x"
                           << f.frame.CellHeight << ") are left unpainted, the first at " << first;
      });
}

}  // namespace
}  // namespace korvane::pages_test
