/*
 * Turns one edit widget's focus events into delayed handler calls. Each focus change raises a
 * counter, and a delayed step is dropped when the counter has moved on since.
 */
#include "pelmora/app/InputMethodFocus.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>

namespace korvane::pelmora {

InputMethodFocus::InputMethodFocus(QWidget* edit, Handlers handlers)
    : QObject(edit), edit_(edit), notes_(new QTimer(this)), handlers_(std::move(handlers)) {
  edit->installEventFilter(this);
  notes_->setInterval(kNoteEvery);
  connect(notes_, &QTimer::timeout, this, [this] {
    if (edit_->hasFocus() && handlers_.remember) handlers_.remember();
  });
}

void InputMethodFocus::Later(int ms, const std::function<void()>& step) {
  unsigned focus = focusChanges_;
  QTimer::singleShot(ms, this, [this, focus, step] {
    if (focus == focusChanges_ && edit_->hasFocus() && step) step();
  });
}

void InputMethodFocus::Refocus() {
  if (!edit_->hasFocus()) return;
  // A timer still running from before could note the current input method ahead of the repeated
  // switch.
  notes_->stop();
  FocusCame();
}

void InputMethodFocus::FocusCame() {
  ++focusChanges_;
  Later(kSwitchDelay, handlers_.gotFocus);
  for (int later : kSettleDelays) Later(later, handlers_.settle);
  // From the focus on: switch at 150 ms, checks at 600 and 1500, timer start at 2500, first note
  // at 3500.
  Later(kSettleDelays[1] + kNoteEvery, [this] { notes_->start(); });
}

bool InputMethodFocus::eventFilter(QObject* watched, QEvent* event) {
  if (watched != edit_) return false;
  if (event->type() == QEvent::FocusIn) {
    FocusCame();
  } else if (event->type() == QEvent::FocusOut) {
    ++focusChanges_;
    notes_->stop();
    if (handlers_.left) handlers_.left();
  }
  return false;
}

}  // namespace korvane::pelmora
