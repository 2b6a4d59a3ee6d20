// What a pad's edit pad was composing when the input-method framework went
// (killed, ended, or started again in place) is never committed. The
// framework's input-method module commits its pending text as it stands
// when the framework leaves the bus, and when the input context is reset to
// drop the composition (fcitx5's Qt module does both): that text is the
// framework's raw composition, never what the user picked, and it would
// land in the edit pad (and from there on the clipboard). So:
// - DropComposition clears the composition in Qt's input context and in the
//   edit pad, and whatever the input context commits as it does so is
//   dropped;
// - a commit that is exactly the pending text of a framework run that runs
//   no more is dropped: while the edit pad shows it, asked of the bus at
//   once (the module may hear of the end before the program does), and
//   after the composition was dropped or ended without a commit under a run
//   since replaced, until another composition begins or a few seconds have
//   passed.
// The keys typed into a framework as it went come back from its module as
// they are, and would land as letters: a key with text that reaches the edit
// pad is dropped too while the bus says that the framework run known runs no
// more, and for a moment after the composition was dropped for a framework
// that went (not for one that came where none ran).
// Each drop says so on stderr. Any other commit or key goes through, and so
// does one of a framework that still runs.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <string>

class QWidget;

namespace korvane {
class InputMethodSwitch;
}

namespace korvane::pelmora {

class StrandedComposition : public QObject {
 public:
  // How long after the composition was dropped its text counts as
  // stranded, and the keys that come back count as the framework's.
  static constexpr int kStrandedMs = 10000;
  static constexpr int kKeysBackMs = 3000;
  // Watches the edit widget's input-method events; made after the other
  // filters of the edit widget, so that it sees them first.
  StrandedComposition(QWidget* edit, InputMethodSwitch& inputMethods);
  // The framework ended or another runs: what the edit pad shows of the
  // composition went with the framework before. It is cleared there and in
  // Qt's input context, never committed (the framework's first candidate
  // or its letters are not what the user picked).
  void DropComposition();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The commit is of a composition whose framework went.
  bool Stranded(const QString& commit);
  // The key, with text, came back from a framework that went.
  bool CameBack();
  // Says that `commit` is not committed; it stays stranded for a while.
  void Dropped(const QString& commit);
  // The edit pad shows nothing of a composition.
  void ClearShown();

  QWidget* edit_;
  InputMethodSwitch& inputMethods_;
  // The text being composed and the framework run that composes it.
  QString pending_;
  std::string run_;
  // The text being composed when its framework went, and since when.
  QString stranded_;
  QElapsedTimer strandedSince_;
  // Since the composition was dropped for a framework that went.
  QElapsedTimer droppedSince_;
  // The framework run when the edit pad last got the focus or the
  // composition was last dropped.
  std::string knownRun_;
  // Every commit is dropped (while the input context is reset).
  bool droppingAll_ = false;
  // The event that clears the edit pad's composition is on its way.
  bool clearing_ = false;
};

}  // namespace korvane::pelmora
