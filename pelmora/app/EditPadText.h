// The committed text of a pad's edit pad. The desktop's input method shows
// its pending input (the preedit) inside the edit widget, and the widget
// reports every change of that preedit as a change of its text; the pads'
// change handling belongs to the committed text alone: the text the input
// method committed, typed keys that no input method took, deletions and
// texts the program sets.
#pragma once

#include <QLineEdit>
#include <QObject>
#include <QPlainTextEdit>
#include <QString>
#include <functional>

namespace korvane::pelmora {

class EditPadText : public QObject {
 public:
  // Runs `changed` after every change of the edit widget's committed text.
  EditPadText(QLineEdit* edit, std::function<void()> changed);
  EditPadText(QPlainTextEdit* edit, std::function<void()> changed);

  // The committed text (without the input method's pending input).
  QString Text() const;
  // Sets the committed text; the change handling runs once, also when the
  // text stays the same (as when a form sets a text box's text).
  void Set(const QString& text);
  // Whether the input method holds pending input in the edit widget.
  bool Composing() const { return composing_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Check();

  std::function<QString()> read_;
  std::function<void(const QString&)> write_;
  std::function<void()> changed_;
  QString last_;
  bool setting_ = false;
  bool composing_ = false;
};

}  // namespace korvane::pelmora
