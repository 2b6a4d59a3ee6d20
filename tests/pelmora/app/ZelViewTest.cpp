// The shape-code pad's window under Qt's offscreen platform: the edit pad's
// change handling follows its committed text (the input method's pending
// input is no change), and the mouse reaches the form as the pad's labels
// and edit pad take it.
#include <gtest/gtest.h>

// clang-format off
// Before Qt's headers, whose "slots" is a macro.
#include "tests/pelmora/forms/ZelFrmFixture.h"
// clang-format on

#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <algorithm>
#include <cmath>
#include <memory>
#include <set>

#include "pelmora/app/PadPainting.h"
#include "pelmora/app/PelmoView.h"
#include "pelmora/app/ZelView.h"
#include "platform/FakeKeyOutput.h"
#include "platform/Launcher.h"
#include "platform/Settings.h"
#include "shapecode/PhraseHints.h"
#include "tests/pelmora/app/EventLoop.h"
#include "tests/pelmora/app/PinyinPadWindow.h"

namespace korvane::pelmora {
namespace {

void EnsureApplication() {
  static int argc = 1;
  static char name[] = "zel_view_tests";
  static char* argv[] = {name, nullptr};
  if (!qApp) new QApplication(argc, argv);
}

// The part of the pinyin pad's window that its labels show in: above the
// edit pad (none without one).
QRect PinyinLabelArea(PelmoView& view) {
  auto* edit = view.findChild<QLineEdit*>("Text1");
  return edit ? QRect(0, 0, view.width(), edit->geometry().top()) : QRect();
}

// The input method's pending input, or its commit.
void Preedit(QWidget* edit, const QString& pending) {
  QInputMethodEvent e(pending, {});
  QApplication::sendEvent(edit, &e);
}
void Commit(QWidget* edit, const QString& text) {
  QInputMethodEvent e;
  e.setCommitString(text);
  QApplication::sendEvent(edit, &e);
}

// Counts the questions the pad asks, and misses as many switches as told
// (an input method that says yes and stays as it was: it had not yet learnt
// which window has the focus).
class CountingInputMethodSwitch : public FakeInputMethodSwitch {
 public:
  void QueryCurrent(std::function<void(const std::string&)> answer) override {
    ++queries;
    answer(current);
  }
  bool Activate(const std::string& name) override {
    if (misses == 0) return FakeInputMethodSwitch::Activate(name);
    --misses;
    activated.push_back(name);
    return true;
  }
  int queries = 0;
  int misses = 0;
};

class ZelViewTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { EnsureApplication(); }
  ZelViewTest() {
    ZelFrmServices services{[this](const std::string& k) {
                              typed.push_back(k);
                              return true;
                            },
                            clipboard,
                            inputMethods,
                            launcher,
                            settings,
                            [] { return std::optional<std::string>(); },
                            {},
                            [this](const std::string& k) {
                              typed.push_back("wait:" + k);
                              return true;
                            },
                            [] { return std::string("/tmp/wordinput.txt"); },
                            {}};
    view = new ZelView(std::move(services), forms);
    view->ShowPad();
    edit = view->findChild<QPlainTextEdit*>("Text1");
  }
  ~ZelViewTest() override { delete view; }

  // A press and release of the button at a point of the client area, in
  // twips (15 to a pixel at the offscreen screen's 96 dots per inch).
  void Mouse(QEvent::Type type, Qt::MouseButton button, double xTwips, double yTwips) {
    QPointF local(xTwips / 15, yTwips / 15);
    QMouseEvent e(type, local, view->mapToGlobal(local), button,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : button, Qt::NoModifier);
    QApplication::sendEvent(view, &e);
  }
  // A tap on a grid key (column-first name, "o1").
  void Tap(const std::string& key, Qt::MouseButton button = Qt::LeftButton) {
    double x = 720 + 405.0 * std::string("eiovaj").find(key[0]) + 200;
    double y = 405.0 * (key[1] - '1') + 200;
    Mouse(QEvent::MouseButtonPress, button, x, y);
    Mouse(QEvent::MouseButtonRelease, button, x, y);
  }
  void EditPadMouse(QEvent::Type type) {
    QPointF at(20, 10);
    QMouseEvent e(type, at, edit->viewport()->mapToGlobal(at), Qt::LeftButton,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                  Qt::NoModifier);
    QApplication::sendEvent(edit->viewport(), &e);
  }
  int CyanKeys() {
    int n = 0;
    for (const char* name : {"Label1", "Label2", "Label3", "Label4", "Label5", "Label6"})
      for (int row = 0; row < 3; ++row) n += view->Model().Find(name, row)->back == 0xFFFF00;
    return n;
  }

  std::vector<std::string> typed;
  FakeClipboard clipboard;
  CountingInputMethodSwitch inputMethods;
  FakeLauncher launcher;
  FakeSettings settings;
  LoadedForms forms;
  ZelView* view = nullptr;
  QPlainTextEdit* edit = nullptr;
};

// The input method composes a tap, a second tap and a stroke: its pending
// input changes at each, and none of them ends the composition; its commit
// does.
TEST_F(ZelViewTest, PendingInputIsNoChangeOfTheEditPad) {
  ASSERT_NE(edit, nullptr);
  Tap("o1");
  Preedit(edit, "d");
  Tap("a2");
  Preedit(edit, "dx");
  EXPECT_EQ(view->Model().CompositionCode, "1o2a");
  EXPECT_EQ(view->windowTitle(), "中八");
  EXPECT_TRUE(clipboard.calls.empty());

  Commit(edit, "顷");
  EXPECT_EQ(view->Model().CompositionCode, "");
  EXPECT_EQ(clipboard.text, "顷");
  // The pending input cleared by Esc changes nothing either.
  clipboard.calls.clear();
  Tap("o1");
  Preedit(edit, "d");
  Preedit(edit, "");
  EXPECT_EQ(view->Model().CompositionCode, "1o");
  EXPECT_TRUE(clipboard.calls.empty());
  // Setting the text runs the change handling, also for the same text.
  view->SetEditText("顷");
  EXPECT_EQ(view->Model().CompositionCode, "");
  EXPECT_EQ(clipboard.calls, (std::vector<std::string>{"clear", "set:顷"}));
}

// A click on the edit pad replays the composition; a double click lights
// all 18 grid keys until the next reset and starts the help viewer. Qt ends
// a double click with a second release, which is no click: it neither
// replays again nor resets the keys. While the input method composes, the
// press does not reach the edit widget, which would commit the pending input
// as it stands.
TEST_F(ZelViewTest, ClicksAndDoubleClicksOnTheEditPad) {
  launcher.installed.insert("yelp");
  Tap("o1");
  Tap("v2");
  Preedit(edit, "dl");
  typed.clear();
  EditPadMouse(QEvent::MouseButtonPress);
  EditPadMouse(QEvent::MouseButtonRelease);
  // Two taps replay as the one stroke from o1 to v2, typed again after Esc.
  EXPECT_EQ(typed, (std::vector<std::string>{"{ESC}", "{ESC}", "dl,"}));
  EXPECT_EQ(view->windowTitle(), "(中亻)");
  EXPECT_TRUE(clipboard.calls.empty()) << "the press committed the pending input";

  typed.clear();
  EditPadMouse(QEvent::MouseButtonDblClick);
  EditPadMouse(QEvent::MouseButtonRelease);
  EXPECT_EQ(CyanKeys(), 18);
  EXPECT_TRUE(typed.empty());
  EXPECT_EQ(launcher.calls.size(), 1u);
  EXPECT_EQ(view->Model().TypedImeKeys, "dl");
}

// The pad makes its input method current a moment after its edit pad got
// the focus, and again when the input method did not take that switch (it
// learns of the focused edit pad on its own time); an input method the user
// picks while typing is noted and comes back with the focus.
TEST_F(ZelViewTest, TheEditPadMakesItsInputMethodCurrentOnceItHasTheFocus) {
  // The switch at loading went to the window that had the focus then, and
  // the input method misses the switch made once the edit pad has the focus
  // (the window gets it as the events are handled, below).
  ASSERT_EQ(inputMethods.activated, std::vector<std::string>{"zhengma"});
  inputMethods.current = "keyboard-us";
  inputMethods.misses = 1;
  ASSERT_TRUE(WaitFor([&] { return edit->hasFocus(); }, 5000)) << "no focus offscreen";
  // A later look finds it missed, and switches again.
  EXPECT_TRUE(WaitFor([&] { return inputMethods.current == "zhengma"; }, 5000))
      << testing::PrintToString(inputMethods.activated);
  EXPECT_EQ(inputMethods.activated, (std::vector<std::string>{"zhengma", "zhengma", "zhengma"}));

  // The two checks, then the first note: the user's choice from now on.
  ASSERT_TRUE(WaitFor([&] { return inputMethods.queries >= 3; }, 5000));
  inputMethods.current = "pinyin";
  EXPECT_TRUE(WaitFor([&] { return view->Model().ImeInputMethod == "pinyin"; }, 5000));
  edit->clearFocus();
  inputMethods.current = "keyboard-us";
  edit->setFocus();
  EXPECT_TRUE(WaitFor([&] { return inputMethods.current == "pinyin"; }, 5000));
}

// The pinyin pad's line edit follows the same rule.
TEST(PelmoViewEditPad, PendingInputIsNoChangeOfTheEditPad) {
  EnsureApplication();
  PinyinPadWindow pad;
  PelmoView* view = pad.view;
  FakeClipboard& clipboard = pad.clipboard;
  auto* edit = view->findChild<QLineEdit*>("Text1");
  ASSERT_NE(edit, nullptr);
  edit->setText("你");
  clipboard.calls.clear();
  view->setWindowTitle("hao");
  Preedit(edit, "hao");
  Preedit(edit, "");
  EXPECT_TRUE(clipboard.calls.empty());
  EXPECT_EQ(view->windowTitle(), "hao");
  Commit(edit, "好");
  EXPECT_EQ(clipboard.text, "你好");
  view->ShowPadWithText("你好");
  EXPECT_EQ(clipboard.calls, (std::vector<std::string>{"clear", "set:你好", "clear", "set:你好"}));
}

// Every caption of both pads lies whole inside its label with the fonts
// installed here: the shape-code pad's labels as loaded, with the number-pad
// legends, with both radical panels and with the hints of every hint-table
// entry that has any; the pinyin pad's labels at rest and during a stroke.
// Each caption is drawn alone, as the pad paints it but unclipped, and every
// pixel it draws must lie inside its label and inside the part of the window
// the labels show in (above the edit pad), on no pixel of a caption painted
// before it that still shows, and, the radical panels aside, under no
// picture or opaque label in front that leaves the rest of it showing (a
// caption shows whole or not at all); a caption with room for legible text
// draws. The shape-code pad is checked at each of its sizes.
class LabelFitTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { EnsureApplication(); }
  void ExpectCaptionsInside(const std::string& state, const std::vector<PadLabel>& labels,
                            const TwipsScale& scale, const QRect& area) {
    const int width = area.right() + 1, height = area.bottom() + 1;
    // Per pixel of the area: the caption whose pixel shows there, or -1;
    // and where two captions' pixels meet, the one drawn over, until a label
    // in front hides the place.
    std::vector<int> owner(static_cast<size_t>(width * height), -1);
    std::vector<int> overdrawn(owner.size(), -1), over(owner.size(), -1);
    // Per caption: its pixels in the area, how many of them a label in front
    // hides, and the last label that does.
    std::vector<int> drawn(labels.size(), 0), hidden(labels.size(), 0), hider(labels.size(), -1);
    auto cover = [&](const QRect& r, int by) {
      const QRect in = r & area;
      for (int y = in.top(); y <= in.bottom(); ++y) {
        for (int x = in.left(); x <= in.right(); ++x) {
          const size_t at = static_cast<size_t>(y * width + x);
          if (owner[at] >= 0) {
            ++hidden[static_cast<size_t>(owner[at])];
            hider[static_cast<size_t>(owner[at])] = by;
          }
          owner[at] = overdrawn[at] = over[at] = -1;
        }
      }
    };
    std::vector<bool> inFront;
    const std::vector<QRect> rooms =
        CaptionRooms(labels, scale, area, device.font(), &device, &inFront);
    constexpr int kMargin = 64;
    // Drawn as on the screen: on a scaled one in its own pixels, each of
    // them counted in the pad's pixel it lies in.
    const qreal ratio = device.devicePixelRatioF();
    auto check = [&](size_t i) {
      const PadLabel& l = labels[i];
      const QRect box = PixelBox(l.rect, scale);
      const std::string what = state + ": " + l.FullName() + " \"" + l.caption + "\"";
      // Its label, and the face it is written on, which a caption too low
      // for its label may use.
      const QRect inside = (box | FaceBehind(labels, i, scale)) & area;
      QRect inked;
      if (!rooms[i].isEmpty()) {
        LabelDrawing d = Drawing(l, rooms[i], device.font(), scale, &device);
        QImage alone(static_cast<int>(std::ceil((width + 2 * kMargin) * ratio)),
                     static_cast<int>(std::ceil((height + 2 * kMargin) * ratio)),
                     QImage::Format_ARGB32);
        alone.setDevicePixelRatio(ratio);
        alone.fill(Qt::transparent);
        {
          QPainter p(&alone);
          p.translate(kMargin, kMargin);
          p.setPen(Qt::black);
          DrawCaption(p, d);
        }
        int outside = 0;
        for (int y = 0; y < alone.height(); ++y) {
          const QRgb* line = reinterpret_cast<const QRgb*>(alone.constScanLine(y));
          for (int x = 0; x < alone.width(); ++x) {
            if (qAlpha(line[x]) == 0) continue;
            const QPoint at(static_cast<int>(std::floor(x / ratio)) - kMargin,
                            static_cast<int>(std::floor(y / ratio)) - kMargin);
            inked |= QRect(at, QSize(1, 1));
            if (!inside.contains(at)) {
              ++outside;
              continue;
            }
            const size_t p = static_cast<size_t>(at.y() * width + at.x());
            if (owner[p] >= 0 && owner[p] != static_cast<int>(i)) {
              overdrawn[p] = owner[p];
              over[p] = static_cast<int>(i);
            }
            owner[p] = static_cast<int>(i);
            ++drawn[i];
          }
        }
        EXPECT_EQ(outside, 0) << what << " draws x " << inked.left() << "-" << inked.right()
                              << ", y " << inked.top() << "-" << inked.bottom() << " in x "
                              << inside.left() << "-" << inside.right() << ", y " << inside.top()
                              << "-" << inside.bottom();
      }
      // A label lower than any legible text (Label6(73), 15 twips high, is a
      // sliver by design) may show nothing, and so may one of which labels in
      // front leave no such square showing; any other caption draws.
      if ((box & area).height() >= kLegible && ShowsASquare(labels, i, box & area, scale)) {
        EXPECT_FALSE(inked.isEmpty())
            << what << " draws nothing in " << inside.width() << " x " << inside.height()
            << " (its room " << rooms[i].width() << " x " << rooms[i].height() << ")";
      }
      ++checked;
    };
    for (size_t i = labels.size(); i-- > 0;) {
      const PadLabel& l = labels[i];
      // A picture or an opaque label hides the captions under it.
      if (l.picture || l.opaque) cover(PixelBox(l.rect, scale), static_cast<int>(i));
      if (!l.picture && !l.caption.empty() && !inFront[i]) check(i);
    }
    // Last the captions drawn in front of the labels that cover their own.
    for (size_t i = labels.size(); i-- > 0;)
      if (inFront[i]) check(i);
    for (size_t i = 0; i < labels.size() && !panelShown; ++i) {
      if (hidden[i] == 0 || hidden[i] >= drawn[i]) continue;
      ADD_FAILURE() << state << ": " << labels[static_cast<size_t>(hider[i])].FullName()
                    << " hides " << hidden[i] << " of the " << drawn[i] << " pixels of "
                    << labels[i].FullName() << " \"" << labels[i].caption << "\"";
    }
    // What shows at the end: no caption over another.
    std::set<std::pair<int, int>> pairs;
    for (size_t p = 0; p < over.size(); ++p)
      if (over[p] >= 0) pairs.insert({over[p], overdrawn[p]});
    for (const auto& [front, back] : pairs) {
      const PadLabel& f = labels[static_cast<size_t>(front)];
      const PadLabel& b = labels[static_cast<size_t>(back)];
      ADD_FAILURE() << state << ": " << f.FullName() << " \"" << f.caption << "\" draws over "
                    << b.FullName() << " \"" << b.caption << "\"";
    }
  }
  // The box of the face label i is written on: the foremost opaque label
  // behind it that meets its box; or, when it is opaque, its own box and
  // those of the opaque labels behind it that it lies on, across its width;
  // none when it lies on the form.
  static QRect FaceBehind(const std::vector<PadLabel>& labels, size_t i, const TwipsScale& scale) {
    const QRect box = PixelBox(labels[i].rect, scale);
    if (labels[i].opaque) {
      QRect faces = box;
      for (size_t k = i + 1; k < labels.size(); ++k) {
        const QRect face = PixelBox(labels[k].rect, scale);
        if (labels[k].opaque && !labels[k].picture && face.intersects(box))
          faces |= face & QRect(box.left(), face.top(), box.width(), face.height());
      }
      return faces;
    }
    for (size_t k = i + 1; k < labels.size(); ++k) {
      const QRect face = PixelBox(labels[k].rect, scale);
      if (labels[k].opaque && !labels[k].picture && face.intersects(box)) return face;
    }
    return {};
  }
  // Whether a square of the smallest caption's size within `inside` shows:
  // no picture or opaque label in front of label i covers any of it.
  static bool ShowsASquare(const std::vector<PadLabel>& labels, size_t i, const QRect& inside,
                           const TwipsScale& scale) {
    const int w = inside.width(), h = inside.height(), n = kLegible;
    // Covered pixels summed over the rectangle from the corner to each point.
    std::vector<int> sum(static_cast<size_t>((w + 1) * (h + 1)), 0);
    auto at = [&](int x, int y) -> int& { return sum[static_cast<size_t>(y * (w + 1) + x)]; };
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const QPoint p = inside.topLeft() + QPoint(x, y);
        bool covered = false;
        for (size_t k = 0; k < i && !covered; ++k)
          covered = (labels[k].picture || labels[k].opaque) &&
                    PixelBox(labels[k].rect, scale).contains(p);
        at(x + 1, y + 1) = (covered ? 1 : 0) + at(x, y + 1) + at(x + 1, y) - at(x, y);
      }
    }
    for (int y = n; y <= h; ++y)
      for (int x = n; x <= w; ++x)
        if (at(x, y) - at(x - n, y) - at(x, y - n) + at(x - n, y - n) == 0) return true;
    return false;
  }
  void ExpectZelCaptionsInside(const Pad& pad, const std::string& state, double dpi) {
    const TwipsScale scale(dpi, dpi);
    const QRect area(0, 0, scale.XToPixels(pad.window.clientWidth),
                     scale.YToPixels(pad.window.editPad.top));
    ExpectCaptionsInside(state + " at " + std::to_string(static_cast<int>(dpi)) + " dpi",
                         pad.form.Controls(), scale, area);
  }
  void ExpectZelCaptionsInside(const Pad& pad, const std::string& state) {
    for (double dpi : {96.0, 144.0, 192.0}) ExpectZelCaptionsInside(pad, state, dpi);
  }
  // The smallest text that is still legible, in pixels.
  static constexpr int kLegible = 7;
  QWidget device;
  int checked = 0;
  // While a radical panel shows over the keys, a caption of it may still
  // be partly hidden by the picture or a key in front.
  bool panelShown = false;
};

TEST_F(LabelFitTest, ShapeCodePadCaptionsLieWholeInsideTheirLabels) {
  Pad pad(std::nullopt, shapecode::ApplyBuiltInPhraseHints);
  pad.Load();
  pad.form.FormResize();
  ASSERT_GT(pad.window.editPad.top, 0);
  ExpectZelCaptionsInside(pad, "loaded");
  pad.form.Text1Change();
  ExpectZelCaptionsInside(pad, "legends");
  // A press on a key of the first column shows the left radical panel, on
  // one of the fifth the right one (and either empties the legends).
  for (const auto& [key, state] :
       {std::pair{"e1", "left radical panel"}, std::pair{"a1", "right radical panel"}}) {
    pad.form.Text1Change();
    const auto [x, y] = Pad::Middle(key);
    pad.form.Label11MouseDown(1, x, y);
    panelShown = true;
    ExpectZelCaptionsInside(pad, state);
    panelShown = false;
    pad.form.Label11MouseUp(1, x, y);
  }
  // The hints after a stroke.
  int entries = 0;
  for (const shapecode::PhraseHintEntry& e : shapecode::BuiltInPhraseHints().Entries()) {
    if (std::all_of(e.texts.begin(), e.texts.end(), [](const auto& t) { return t.empty(); }))
      continue;
    pad.form.LookupHints(e.key);
    ExpectZelCaptionsInside(pad, "hints of " + e.key);
    ++entries;
  }
  EXPECT_GT(entries, 30);
  EXPECT_GT(checked, 100);
}

TEST_F(LabelFitTest, PinyinPadCaptionsLieWholeInsideTheirLabels) {
  PinyinPadWindow pad;
  PelmoView* view = pad.view;
  const QRect area = PinyinLabelArea(*view);
  ASSERT_GT(area.height(), 0);
  auto check = [&](const std::string& state) {
    ExpectCaptionsInside(state, view->Model().Labels(), kPadScale, area);
  };
  check("at rest");
  // A press on the initial t: the vowel block shows its captions.
  pad.Mouse(QEvent::MouseButtonPress, Qt::LeftButton, 80, 100);
  check("during a stroke");
  pad.Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, 80, 100);
  EXPECT_GT(checked, 30);
}

// Every caption that draws is at least the pad's least caption size (7.5
// points on the pad's scale: 10 pixels at 96 dpi, 15 at 144 and 20 at 192),
// or its designed size where that is smaller, on screens of 96, 144 and 192
// dpi: a caption too low for its label (the
// pinyin pad's 清除, 回车 and Zelta) grows over the face it is written on
// rather than shrinking to a few pixels, and one that the labels in front
// leave too narrow a strip (the shape-code pad's 帮助 and 写法) is drawn in
// front of them rather than squeezed. ctest runs these cases on unscaled
// screens and on screens scaled as desktops scale them (Xft.dpi 144 and 192
// on the offscreen platform, QT_SCALE_FACTOR 1.5), where the pad's pixels
// are larger than the device's.
class LeastCaptionSizeTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { EnsureApplication(); }
  static int Pixels(const QFont& font, const QPaintDevice& device) {
    return font.pixelSize() > 0
               ? font.pixelSize()
               : static_cast<int>(std::lround(font.pointSizeF() * device.logicalDpiY() / 72.0));
  }
  // A font's width in percent of its own.
  static int Width(const QFont& font) {
    return font.stretch() == QFont::AnyStretch ? 100 : font.stretch();
  }
  // Narrower than this a caption reads no longer.
  static constexpr int kLegibleWidth = 80;
  static std::string On(const QPaintDevice& device) {
    return " on a screen of " + std::to_string(device.logicalDpiY()) + " dpi at scale " +
           std::to_string(device.devicePixelRatioF());
  }
  void ExpectLeastSize(const std::string& state, const std::vector<PadLabel>& labels,
                       const TwipsScale& scale, const QRect& area, const QPaintDevice& on) {
    const int least = LeastCaptionPixels(scale);
    const std::vector<QRect> rooms = CaptionRooms(labels, scale, area, base, &on);
    for (size_t i = 0; i < labels.size(); ++i) {
      const PadLabel& l = labels[i];
      if (l.picture || l.caption.empty() || rooms[i].isEmpty()) continue;
      const LabelDrawing d = Drawing(l, rooms[i], base, scale, &on);
      // A caption designed smaller keeps its size.
      const int designed = Pixels(PadFont(l.font, base, scale, &on), on);
      const std::string what = state + On(on) + ": " + l.FullName() + " \"" + l.caption + "\" in " +
                               std::to_string(rooms[i].width()) + " x " +
                               std::to_string(rooms[i].height());
      EXPECT_GE(Pixels(d.fit.font, on), std::min(least, designed)) << what;
      // The captions that the labels in front of them (the special key's
      // face) or the edit pad leave the least room are not squeezed either.
      const bool cramped =
          l.FullName() == "Label16(0)" || l.FullName() == "Label16(1)" || l.FullName() == "Labelvq";
      if (cramped) {
        EXPECT_GE(Width(d.fit.font), kLegibleWidth)
            << what << " is condensed to " << Width(d.fit.font) << " %";
        ++cramps;
      }
      ++checked;
    }
  }
  // The shape-code pad loaded with the built-in hints and laid out, and
  // the part of its window that its labels show in (above the edit pad).
  static std::unique_ptr<Pad> LoadedShapeCodePad() {
    auto pad = std::make_unique<Pad>(std::nullopt, shapecode::ApplyBuiltInPhraseHints);
    pad->Load();
    pad->form.FormResize();
    return pad;
  }
  static QRect ShapeCodeLabelArea(const Pad& pad, const TwipsScale& scale) {
    return QRect(0, 0, scale.XToPixels(pad.window.clientWidth),
                 scale.YToPixels(pad.window.editPad.top));
  }
  QFont base;
  int checked = 0;
  int cramps = 0;
};

TEST_F(LeastCaptionSizeTest, ShapeCodePad) {
  QWidget device;
  for (double dpi : {96.0, 144.0, 192.0}) {
    const std::unique_ptr<Pad> loaded = LoadedShapeCodePad();
    Pad& pad = *loaded;
    const TwipsScale scale(dpi, dpi);
    const QRect area = ShapeCodeLabelArea(pad, scale);
    const std::string at = " at " + std::to_string(static_cast<int>(dpi)) + " dpi";
    ExpectLeastSize("loaded" + at, pad.form.Controls(), scale, area, device);
    pad.form.Text1Change();
    ExpectLeastSize("legends" + at, pad.form.Controls(), scale, area, device);
    pad.form.LookupHints("1a1ahv5");
    ExpectLeastSize("hints of 1a1ahv5" + at, pad.form.Controls(), scale, area, device);
  }
  EXPECT_GT(checked, 60);
  EXPECT_EQ(cramps, 3 * 3 * 2);
}

// The help key's legends (帮助, 写法), drawn in front of the special key's
// face, and the special key's captions (井, 开, and 拷贝 or 编辑) read as
// words of their own: at 96, 144 and 192 dpi a pixel at least lies between
// the ink of the two keys' texts, in every direction, the diagonals
// included, and the legends still draw at the least caption size (or their
// own, where that is smaller) and whole, as the pad paints them (each
// clipped to its room).
TEST_F(LeastCaptionSizeTest, TheHelpKeysLegendsStandApartFromTheSpecialKeysCaptions) {
  QWidget device;
  const qreal ratio = device.devicePixelRatioF();
  const std::set<std::string> help{"Label16(0)", "Label16(1)"};
  const std::set<std::string> special{"Label6(70)", "Label6(71)", "Label6(72)"};
  int compared = 0;
  for (double dpi : {96.0, 144.0, 192.0}) {
    const std::unique_ptr<Pad> loaded = LoadedShapeCodePad();
    Pad& pad = *loaded;
    const TwipsScale scale(dpi, dpi);
    const QRect area = ShapeCodeLabelArea(pad, scale);
    const int least = LeastCaptionPixels(scale);
    // As loaded (拷贝), and with copying switched off (编辑).
    for (const char* copy : {"拷贝", "编辑"}) {
      if (std::string(copy) == "编辑") {
        pad.form.MouseDown("Label7", 1, 1, 100, 100);
        pad.form.MouseUp("Label7", 1, 1, 2000, 100);
      }
      const std::vector<PadLabel>& labels = pad.form.Controls();
      const std::vector<QRect> rooms = CaptionRooms(labels, scale, area, base, &device);
      const std::string at = std::string(copy) + " at " + std::to_string(static_cast<int>(dpi)) +
                             " dpi" + On(device);
      // Each key's ink, in the device's pixels.
      const int width = static_cast<int>(std::ceil(area.width() * ratio));
      const int height = static_cast<int>(std::ceil(area.height() * ratio));
      auto ink = [&](const std::set<std::string>& names) {
        QImage image(width, height, QImage::Format_ARGB32);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setPen(Qt::black);
        for (size_t i = 0; i < labels.size(); ++i) {
          const PadLabel& l = labels[i];
          if (!names.count(l.FullName())) continue;
          const std::string what = at + ": " + l.FullName() + " \"" + l.caption + "\"";
          EXPECT_FALSE(rooms[i].isEmpty()) << what << " draws nothing";
          if (rooms[i].isEmpty()) continue;
          const LabelDrawing d = Drawing(l, rooms[i], base, scale, &device);
          const int designed = Pixels(PadFont(l.font, base, scale, &device), device);
          EXPECT_GE(Pixels(d.fit.font, device), std::min(least, designed)) << what;
          if (help.count(l.FullName())) {
            EXPECT_GE(Width(d.fit.font), kLegibleWidth) << what;
            // Whole: the room holds the caption's ink as fitted.
            EXPECT_GE(rooms[i].height(),
                      InkHeight(PadText(l.caption), d.fit.font, FontPixels(d.fit.font, &device),
                                &device))
                << what;
          }
          p.save();
          p.setClipRect(d.box);
          DrawCaption(p, d);
          p.restore();
        }
        p.end();
        return image;
      };
      const QImage helpInk = ink(help), specialInk = ink(special);
      auto inked = [](const QImage& image, int x, int y) {
        return x >= 0 && y >= 0 && x < image.width() && y < image.height() &&
               qAlpha(image.pixel(x, y)) != 0;
      };
      int helpPixels = 0, touching = 0;
      QRect where;
      for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
          if (!inked(helpInk, x, y)) continue;
          ++helpPixels;
          for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
              if (inked(specialInk, x + dx, y + dy)) {
                ++touching;
                where |= QRect(x, y, 1, 1);
              }
        }
      }
      EXPECT_GT(helpPixels, 0) << at;
      EXPECT_EQ(touching, 0) << at << ": the help key's legends meet the special key's captions at x "
                             << where.left() << "-" << where.right() << ", y " << where.top()
                             << "-" << where.bottom() << " (device pixels)";
      ++compared;
    }
  }
  EXPECT_EQ(compared, 3 * 2);
}

TEST_F(LeastCaptionSizeTest, PinyinPad) {
  PinyinPadWindow pad;
  PelmoView* view = pad.view;
  const QRect area = PinyinLabelArea(*view);
  ASSERT_GT(area.height(), 0);
  // The pad's own window on the screen the test runs on (scaled as ctest
  // says); then screens of more dots per inch that Qt does not scale: the
  // pad keeps its size in pixels, and its fonts with it.
  std::vector<std::unique_ptr<QImage>> screens;
  for (double dpi : {144.0, 192.0}) {
    screens.push_back(std::make_unique<QImage>(8, 8, QImage::Format_ARGB32));
    screens.back()->setDotsPerMeterX(static_cast<int>(std::lround(dpi / 0.0254)));
    screens.back()->setDotsPerMeterY(static_cast<int>(std::lround(dpi / 0.0254)));
  }
  std::vector<const QPaintDevice*> devices{view};
  for (const auto& screen : screens) devices.push_back(screen.get());
  for (const QPaintDevice* on : devices) {
    ExpectLeastSize("at rest", view->Model().Labels(), kPadScale, area, *on);
    pad.Mouse(QEvent::MouseButtonPress, Qt::LeftButton, 80, 100);
    ExpectLeastSize("during a stroke", view->Model().Labels(), kPadScale, area, *on);
    pad.Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, 80, 100);
  }
  EXPECT_GT(checked, 90);
  EXPECT_EQ(cramps, 3 * 2);
}

}  // namespace
}  // namespace korvane::pelmora
