// A shown pinyin pad window over a recording keystroke output, clipboard,
// input-method switch and settings (a QApplication must exist).
#pragma once

#include <QApplication>
#include <QMouseEvent>

#include "pelmora/app/PelmoView.h"
#include "platform/FakeKeyOutput.h"

namespace korvane::pelmora {

struct PinyinPadWindow {
  PinyinPadWindow()
      : view(new PelmoView(sender, clipboard, inputMethods, shapeCodePad, settings, forms)) {
    view->ShowPad();
  }
  ~PinyinPadWindow() { delete view; }
  PinyinPadWindow(const PinyinPadWindow&) = delete;
  PinyinPadWindow& operator=(const PinyinPadWindow&) = delete;

  // A mouse event at a point of the client area, in pixels.
  void Mouse(QEvent::Type type, Qt::MouseButton button, int x, int y) {
    QPoint local(x, y);
    QMouseEvent e(type, local, view->mapToGlobal(local), button,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : button, Qt::NoModifier);
    QApplication::sendEvent(view, &e);
  }

  FakeKeyOutput keys;
  KeystrokeSender sender{keys, [](size_t) {}};
  FakeClipboard clipboard;
  FakeInputMethodSwitch inputMethods;
  AbsentShapeCodePad shapeCodePad;
  FakeSettings settings;
  LoadedForms forms;
  PelmoView* view;
};

}  // namespace korvane::pelmora
