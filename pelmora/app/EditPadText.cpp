/*
 * Tells committed text from pending input by comparing the widget's text, which leaves the preedit
 * out, with the last one seen. Check and Set both store the new text before they run the handler.
 */
#include "pelmora/app/EditPadText.h"

#include <QInputMethodEvent>

namespace korvane::pelmora {

EditPadText::EditPadText(QLineEdit* edit, std::function<void()> changed)
    : QObject(edit),
      read_([edit] { return edit->text(); }),
      write_([edit](const QString& t) { edit->setText(t); }),
      changed_(std::move(changed)),
      last_(edit->text()) {
  edit->installEventFilter(this);
  QObject::connect(edit, &QLineEdit::textChanged, this, [this] { Check(); });
}

EditPadText::EditPadText(QPlainTextEdit* edit, std::function<void()> changed)
    : QObject(edit),
      read_([edit] { return edit->toPlainText(); }),
      write_([edit](const QString& t) { edit->setPlainText(t); }),
      changed_(std::move(changed)),
      last_(edit->toPlainText()) {
  edit->installEventFilter(this);
  QObject::connect(edit, &QPlainTextEdit::textChanged, this, [this] { Check(); });
}

QString EditPadText::Text() const { return read_(); }

bool EditPadText::eventFilter(QObject*, QEvent* event) {
  if (event->type() == QEvent::InputMethod)
    composing_ = !static_cast<QInputMethodEvent*>(event)->preeditString().isEmpty();
  else if (event->type() == QEvent::FocusOut)
    composing_ = false;
  return false;
}

void EditPadText::Set(const QString& text) {
  // The widget signals during the write; Check then returns at once, so the handler runs only
  // once, below.
  setting_ = true;
  write_(text);
  setting_ = false;
  // Read back, not copied from `text`, as the widget may alter it: a QLineEdit cuts it at its
  // maximum length.
  last_ = read_();
  changed_();
}

void EditPadText::Check() {
  if (setting_) return;
  QString now = read_();
  if (now == last_) return;  // only the input method's pending input changed
  last_ = now;
  changed_();
}

}  // namespace korvane::pelmora
