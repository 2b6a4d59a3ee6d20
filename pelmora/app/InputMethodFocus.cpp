#include "pelmora/app/InputMethodFocus.h"

#include <QEvent>
#include <QTimer>

namespace korvane::pelmora {

InputMethodFocus::InputMethodFocus(QWidget* edit, Handlers handlers)
    : QObject(edit), edit_(edit), handlers_(std::move(handlers)) {
  edit->installEventFilter(this);
}

void InputMethodFocus::Later(int ms, const std::function<void()>& step) {
  unsigned focus = focusChanges_;
  QTimer::singleShot(ms, this, [this, focus, step] {
    if (focus == focusChanges_ && edit_->hasFocus() && step) step();
  });
}

bool InputMethodFocus::eventFilter(QObject* watched, QEvent* event) {
  if (watched != edit_) return false;
  if (event->type() == QEvent::FocusIn) {
    ++focusChanges_;
    Later(kSwitchDelay, handlers_.gotFocus);
    for (int later : kSettleDelays) Later(later, handlers_.settle);
  } else if (event->type() == QEvent::FocusOut) {
    ++focusChanges_;
    if (handlers_.lostFocus) handlers_.lostFocus();
  }
  return false;
}

}  // namespace korvane::pelmora
