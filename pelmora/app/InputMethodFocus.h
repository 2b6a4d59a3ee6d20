// The focus of a pad's edit pad as the pads' input-method switching sees it.
// The desktop's input method learns of a newly focused edit widget on its
// own time (its input-method module makes the input context on first use and
// tells the framework later), so a switch made at the focus event itself may
// go to the window that had the focus before; and an answer to "which is
// current" may speak of the window that got the focus before Qt says the
// edit pad lost it (EditPadInputMethod checks whose input context the
// framework answered for). Both pads therefore make their input
// method current a moment after their edit pad got the focus (while it still
// has it), check twice more that the switch took, and from then on, while
// the edit pad keeps the focus, note every second which input method is
// current (the user may switch while typing): the one noted last is the one
// the pad brings back the next time.
#pragma once

#include <QObject>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace korvane::pelmora {

class InputMethodFocus : public QObject {
 public:
  struct Handlers {
    std::function<void()> gotFocus;  // the pad's switch
    std::function<void()> settle;    // the check that it took
    std::function<void()> remember;  // notes the input method now current
    std::function<void()> left;      // the focus left the edit pad
  };
  // After the focus came: the switch, then the two checks, then the notes
  // (ms).
  static constexpr int kSwitchDelay = 150;
  static constexpr int kSettleDelays[2] = {4 * kSwitchDelay, 10 * kSwitchDelay};
  static constexpr int kNoteEvery = 1000;

  InputMethodFocus(QWidget* edit, Handlers handlers);
  // While the edit pad has the focus: the steps of a focus that came now
  // (another input-method framework runs, and knows nothing of the switch).
  void Refocus();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Schedules the switch, the checks and the notes of a focus that came.
  void FocusCame();
  // Runs the step later, only while the focus that scheduled it lasts.
  void Later(int ms, const std::function<void()>& step);

  QWidget* edit_;
  QTimer* notes_;
  Handlers handlers_;
  // Counts the focus changes, so that a step of an earlier focus does not run.
  unsigned focusChanges_ = 0;
};

}  // namespace korvane::pelmora
