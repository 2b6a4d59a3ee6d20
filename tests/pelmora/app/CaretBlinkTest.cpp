// The carets' blink under Qt's offscreen platform: a focused edit widget
// stops repainting once nobody has typed for the quiet time, its caret
// still shown, and every kind of input brings the blink back.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QStyleHints>
#include <QVBoxLayout>
#include <QWindow>
#include <functional>
#include <memory>
#include <optional>

#include "pelmora/app/CaretBlink.h"
#include "tests/pelmora/app/EventLoop.h"

namespace korvane::pelmora {
namespace {

using std::chrono::milliseconds;

void EnsureApplication() {
  static int argc = 1;
  static char name[] = "caret_blink_tests";
  static char* argv[] = {name, nullptr};
  if (!qApp) new QApplication(argc, argv);
}

// Counts the paints a widget gets.
class PaintCount : public QObject {
 public:
  explicit PaintCount(QWidget* widget) { widget->installEventFilter(this); }
  int paints = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
};

// A window with one focused edit widget of the kind the test names: the
// browser's address box, the pinyin pad's and the shape-code pad's edit pads.
struct EditWindow {
  explicit EditWindow(const std::string& kind) {
    auto* layout = new QVBoxLayout(&window);
    if (kind == "combo box") {
      auto* box = new QComboBox;
      box->setEditable(true);
      box->setEditText("qrc:/pelmora/start.html");
      layout->addWidget(box);
      edit = box->lineEdit();
    } else if (kind == "line edit") {
      edit = new QLineEdit("nihao");
      layout->addWidget(edit);
    } else {
      edit = new QPlainTextEdit("你好");
      layout->addWidget(edit);
    }
    auto* plain = qobject_cast<QPlainTextEdit*>(edit);
    painted = plain ? plain->viewport() : edit;
    window.resize(300, 120);
    window.show();
    window.activateWindow();
    edit->setFocus();
    if (plain) plain->moveCursor(QTextCursor::End);
  }
  // The edit widget's caret shows in its image: a dark line as tall as the
  // caret, in the middle of its rectangle (the text ends left of it).
  bool CaretShows() {
    QRect caret = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    caret.moveTopLeft(painted->mapFrom(&window, edit->mapTo(&window, caret.topLeft())));
    const QImage image = painted->grab().toImage();
    for (int x = caret.center().x() - 2; x <= caret.center().x() + 2; ++x) {
      bool line = true;
      for (int y = caret.top() + 2; y <= caret.bottom() - 2 && line; ++y)
        line = image.valid(x, y) && qGray(image.pixel(x, y)) < 128;
      if (line) return true;
    }
    return false;
  }

  QWidget window;
  QWidget* edit = nullptr;
  QWidget* painted = nullptr;
};

class CaretBlinkTest : public ::testing::TestWithParam<std::string> {
 protected:
  static void SetUpTestSuite() { EnsureApplication(); }
};

TEST_P(CaretBlinkTest, StopsWhenNobodyTypesAndStaysShown) {
  const int flashTime = QGuiApplication::styleHints()->cursorFlashTime();
  ASSERT_GT(flashTime, 0) << "the platform's carets do not blink";
  std::optional<CaretBlink> blink(std::in_place, milliseconds(3 * flashTime));
  EditWindow w(GetParam());
  ASSERT_TRUE(WaitFor([&] { return w.edit->hasFocus(); }, 10000));
  PaintCount count(w.painted);

  // Blinking: the caret goes and comes back, each time a paint.
  ASSERT_TRUE(WaitFor([&] { return count.paints >= 2; }, 10 * flashTime));
  EXPECT_TRUE(blink->Blinking());

  // Quiet for the quiet time: the blink ends with the caret shown, and no
  // paint follows.
  ASSERT_TRUE(WaitFor([&] { return !blink->Blinking(); }, 20 * flashTime));
  EXPECT_EQ(QGuiApplication::styleHints()->cursorFlashTime(), 0);
  Spin(flashTime / 2);
  // (The images taken here are paints too, counted apart.)
  EXPECT_TRUE(w.CaretShows());
  count.paints = 0;
  Spin(2 * flashTime);
  EXPECT_EQ(count.paints, 0);
  EXPECT_TRUE(w.CaretShows());

  // Without the focus there is no caret to see.
  w.edit->clearFocus();
  EXPECT_FALSE(w.CaretShows());

  // Gone with the watch, the desktop's flash time is back.
  blink.reset();
  EXPECT_EQ(QGuiApplication::styleHints()->cursorFlashTime(), flashTime);
}

INSTANTIATE_TEST_SUITE_P(EditWidgets, CaretBlinkTest,
                         ::testing::Values("combo box", "line edit", "plain text edit"),
                         [](const auto& info) {
                           std::string name = info.param;
                           for (char& c : name)
                             if (c == ' ') c = '_';
                           return name;
                         });

// Each kind of input brings the blink back, and the quiet time starts again.
struct Input {
  const char* name;
  std::function<void(EditWindow&)> give;
};

class CaretBlinkInputTest : public ::testing::TestWithParam<Input> {
 protected:
  static void SetUpTestSuite() { EnsureApplication(); }
};

TEST_P(CaretBlinkInputTest, BringsTheBlinkBack) {
  const int flashTime = QGuiApplication::styleHints()->cursorFlashTime();
  ASSERT_GT(flashTime, 0) << "the platform's carets do not blink";
  CaretBlink blink(milliseconds(2 * flashTime));
  EditWindow w("line edit");
  ASSERT_TRUE(WaitFor([&] { return w.edit->hasFocus(); }, 10000));
  ASSERT_TRUE(WaitFor([&] { return !blink.Blinking(); }, 20 * flashTime));

  PaintCount count(w.painted);
  GetParam().give(w);
  EXPECT_TRUE(blink.Blinking());
  EXPECT_EQ(QGuiApplication::styleHints()->cursorFlashTime(), flashTime);
  EXPECT_TRUE(WaitFor([&] { return count.paints >= 2; }, 10 * flashTime));
  // And it ends again.
  EXPECT_TRUE(WaitFor([&] { return !blink.Blinking(); }, 20 * flashTime));
}

void SendToWindow(EditWindow& w, QEvent& event) {
  QCoreApplication::sendEvent(w.window.windowHandle(), &event);
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, CaretBlinkInputTest,
    ::testing::Values(
        Input{"key",
              [](EditWindow& w) {
                QKeyEvent e(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
                SendToWindow(w, e);
              }},
        Input{"button",
              [](EditWindow& w) {
                const QPointF at(w.edit->mapTo(&w.window, QPoint(2, 2)));
                QMouseEvent e(QEvent::MouseButtonPress, at, w.window.mapToGlobal(at),
                              Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
                SendToWindow(w, e);
              }},
        Input{"input_method_text",
              [](EditWindow& w) {
                QInputMethodEvent e;
                e.setCommitString("你");
                QCoreApplication::sendEvent(w.edit, &e);
              }},
        Input{"window_focus",
              [](EditWindow& w) {
                QFocusEvent e(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
                SendToWindow(w, e);
              }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace korvane::pelmora
