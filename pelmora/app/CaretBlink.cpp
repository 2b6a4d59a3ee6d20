#include "pelmora/app/CaretBlink.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QStyleHints>

namespace korvane::pelmora {

CaretBlink::CaretBlink(std::chrono::milliseconds quiet)
    : flashTime_(QGuiApplication::styleHints()->cursorFlashTime()) {
  if (flashTime_ <= 0) return;
  quiet_.setSingleShot(true);
  quiet_.setInterval(quiet);
  connect(&quiet_, &QTimer::timeout, this, [this] { Stop(); });
  quiet_.start();
  QCoreApplication::instance()->installEventFilter(this);
}

CaretBlink::~CaretBlink() {
  if (stopped_) QGuiApplication::styleHints()->setCursorFlashTime(flashTime_);
}

bool CaretBlink::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    // The input method's text goes straight to the focused widget.
    case QEvent::InputMethod:
      Input();
      break;
    // The window system's input reaches a top-level window first, and only
    // then the widget in it: counted once, at the window.
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TabletPress:
    case QEvent::FocusIn:
      if (watched->isWindowType()) Input();
      break;
    default:
      break;
  }
  return false;
}

void CaretBlink::Input() {
  quiet_.start();
  if (!stopped_) return;
  stopped_ = false;
  QGuiApplication::styleHints()->setCursorFlashTime(flashTime_);
}

void CaretBlink::Stop() {
  stopped_ = true;
  QGuiApplication::styleHints()->setCursorFlashTime(0);
}

}  // namespace korvane::pelmora
