// Carets that stop blinking when nobody types, as desktops have them do.
//
// A blinking caret repaints its widget twice a second for as long as its
// window has the focus. In a window that also shows a web page (the
// browser) every repaint, however small, composes the whole window again
// through OpenGL, which on a machine without a graphics card is Mesa's
// software renderer: an idle, focused browser would cost a few percent of a
// core for nothing. So the carets blink for a while after the last input
// and then stay shown, steadily: after `quiet` without a key, a button, a
// wheel turn, a text from the input method or a window getting the focus,
// the application's cursor flash time is set to 0 (Qt's widgets then show
// their caret without blinking); the next input sets the desktop's flash
// time back and the carets blink again. A desktop that has its carets not
// blink is left so.
#pragma once

#include <QObject>
#include <QTimer>
#include <chrono>

namespace korvane::pelmora {

class CaretBlink : public QObject {
 public:
  // GTK's carets stop after 10 s as well (gtk-cursor-blink-timeout).
  static constexpr std::chrono::milliseconds kQuiet{10000};

  // Watches the application's input from now on (a QApplication must
  // exist); the quiet time starts now.
  explicit CaretBlink(std::chrono::milliseconds quiet = kQuiet);
  // Sets the desktop's flash time back.
  ~CaretBlink() override;

  CaretBlink(const CaretBlink&) = delete;
  CaretBlink& operator=(const CaretBlink&) = delete;

  // The carets blink now.
  bool Blinking() const { return !stopped_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Input();
  void Stop();

  // The desktop's flash time (ms); 0: its carets do not blink.
  const int flashTime_;
  QTimer quiet_;
  bool stopped_ = false;
};

}  // namespace korvane::pelmora
