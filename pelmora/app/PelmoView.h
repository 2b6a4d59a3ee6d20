// The Qt window of the pinyin pad: it paints the pad's labels from the model
// (15 twips to a pixel), routes the pointer to it in client twips computed
// from the pointer's screen position (the window slides under the pointer),
// and carries the edit pad, a line edit that the desktop's input method
// composes into.
#pragma once

#include <QLineEdit>
#include <QPointer>
#include <QWidget>
#include <deque>

#include "pelmora/app/EditPadText.h"
#include "pelmora/desktop/Keystrokes.h"
#include "pelmora/pinyin/Pelmo.h"
#include "platform/Settings.h"

namespace korvane::pelmora {

class InputMethodFocus;

class PelmoView : public QWidget, public PelmoWindow, public Form {
  Q_OBJECT
 public:
  PelmoView(KeystrokeSender& keystrokes, Clipboard& clipboard, InputMethodSwitch& inputMethods,
            ShapeCodePadOpener& shapeCodePad, Settings& settings, LoadedForms& forms);
  ~PelmoView() override;

  // Shows the pad and gives it the focus; with a text, sets the edit pad to
  // it afterwards (the hand-over from the shape-code pad).
  void ShowPad();
  void ShowPadWithText(const std::string& utf8);

  const Pelmo& Model() const { return pad_; }

  // PelmoWindow
  void SetCaption(const std::string& utf8) override;
  std::pair<double, double> Position() override;
  bool MoveTo(double left, double top) override;
  std::pair<double, double> ClientSize() override;
  std::pair<double, double> ScreenSize() override;
  std::string EditText() override;
  void SetEditText(const std::string& utf8) override;
  void PutCaretAtEnd() override;
  void Hide() override { hide(); }
  // Form
  void Unload() override { close(); }

 protected:
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override { mousePressEvent(e); }
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  enum class PointerKind { Press, Move, Release };
  struct PointerEvent {
    PointerKind kind;
    int buttons;
    QPointF global;
  };
  void Pointer(PointerEvent e);
  void Deliver(const PointerEvent& e);

  Pelmo pad_;
  KeystrokeSender& keystrokes_;
  LoadedForms& forms_;
  QLineEdit* text1_ = nullptr;
  EditPadText* text1Text_ = nullptr;
  InputMethodFocus* focus_ = nullptr;  // the edit pad's focus watch
  bool loaded_ = false;
  // The client area's screen position, kept from the moves this pad makes.
  QPoint clientOrigin_;
  QPoint frameToClient_;
  bool captured_ = false;
  int capturedButton_ = 0;
  // Pointer events that arrive while a handler waits for its keystrokes run
  // after it, in order.
  bool handling_ = false;
  std::deque<PointerEvent> pending_;
};

}  // namespace korvane::pelmora
