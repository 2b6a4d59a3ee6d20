// A receiving program for the end-to-end tests: one window with a line edit.
// Every key event that reaches the line edit and every change of its text is
// appended to the log file named by the first argument, one line each:
//   press <Qt key hex> <modifiers hex> <text as UTF-8 hex>
//   release <Qt key hex> <modifiers hex>
//   text <line edit text as UTF-8 hex>
// The window title is the second argument (default "korvane-receiver"); a
// third, N > 0, makes the program stop reading events for one second once the
// text first holds N characters. A fourth, "twins", makes it drop a key press
// of the key pressed just before it unless a _NET_WM_PING came between them,
// as firefox-esr does under fcitx5's and IBus's GTK modules.
#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPoint>
#include <QStringList>
#include <QTextStream>
#include <QThread>
#include <QVBoxLayout>
#include <QWidget>
#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

#include "platform/qt/InOrderPings.h"

namespace {

class LoggingEdit : public QLineEdit {
 public:
  LoggingEdit(QFile* log, int stallAfter) : log_(log) {
    connect(this, &QLineEdit::textChanged, this, [this, stallAfter](const QString& t) {
      Write(QStringLiteral("text %1").arg(QString::fromLatin1(t.toUtf8().toHex())));
      if (stallAfter > 0 && !stalled_ && t.toUcs4().size() >= stallAfter) {
        stalled_ = true;
        QThread::msleep(1000);
      }
    });
  }

 protected:
  void keyPressEvent(QKeyEvent* e) override {
    Write(QStringLiteral("press %1 %2 %3")
              .arg(e->key(), 0, 16)
              .arg(static_cast<int>(e->modifiers()), 0, 16)
              .arg(QString::fromLatin1(e->text().toUtf8().toHex())));
    QLineEdit::keyPressEvent(e);
  }
  void keyReleaseEvent(QKeyEvent* e) override {
    if (!e->isAutoRepeat()) {
      Write(QStringLiteral("release %1 %2")
                .arg(e->key(), 0, 16)
                .arg(static_cast<int>(e->modifiers()), 0, 16));
    }
    QLineEdit::keyReleaseEvent(e);
  }

 private:
  void Write(const QString& line) {
    QTextStream out(log_);
    out << line << '\n';
    out.flush();
    log_->flush();
  }
  QFile* log_;
  bool stalled_ = false;
};

// Drops the second of two presses of one key with no ping between them.
class TwinDropper : public QAbstractNativeEventFilter {
 public:
  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
    if (eventType != "xcb_generic_event_t") return false;
    auto* event = static_cast<xcb_generic_event_t*>(message);
    switch (event->response_type & 0x7F) {
      case XCB_KEY_PRESS: {
        const xcb_keycode_t key = reinterpret_cast<xcb_key_press_event_t*>(event)->detail;
        const bool drop = key == last_;
        last_ = key;
        return drop;
      }
      case XCB_CLIENT_MESSAGE:
        // Only pings come to the window as client messages here.
        last_ = 0;
        return false;
      default:
        return false;
    }
  }

 private:
  xcb_keycode_t last_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // A ping answered means the keys before it are handled.
  korvane::InOrderPings pings;
  TwinDropper twins;
  if (argc > 4 && std::strcmp(argv[4], "twins") == 0) app.installNativeEventFilter(&twins);
  if (argc < 2) {
    fprintf(stderr, "usage: korvane_receiver LOGFILE [TITLE]\n");
    return 2;
  }
  QFile log(QString::fromLocal8Bit(argv[1]));
  if (!log.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
    fprintf(stderr, "korvane_receiver: cannot write %s\n", argv[1]);
    return 2;
  }
  QWidget window;
  window.setWindowTitle(argc > 2 ? QString::fromLocal8Bit(argv[2])
                                 : QStringLiteral("korvane-receiver"));
  auto* layout = new QVBoxLayout(&window);
  auto* edit = new LoggingEdit(&log, argc > 3 ? std::atoi(argv[3]) : 0);
  layout->addWidget(edit);
  window.resize(500, 80);
  // KORVANE_RECEIVER_PLACE=X,Y asks for another place than the usual one.
  QPoint place(300, 700);
  const QStringList asked = qEnvironmentVariable("KORVANE_RECEIVER_PLACE").split(',');
  bool xOk = false, yOk = false;
  if (asked.size() == 2) place = QPoint(asked[0].toInt(&xOk), asked[1].toInt(&yOk));
  if (!(xOk && yOk)) {
    if (!qEnvironmentVariableIsEmpty("KORVANE_RECEIVER_PLACE"))
      fprintf(stderr, "korvane_receiver: KORVANE_RECEIVER_PLACE is not X,Y: %s\n",
              qPrintable(qEnvironmentVariable("KORVANE_RECEIVER_PLACE")));
    place = QPoint(300, 700);
  }
  window.move(place);
  window.show();
  window.activateWindow();
  edit->setFocus();
  return app.exec();
}
