/*
 * Filters the edit widget's events so that text composed under a framework run that has gone is
 * not committed. The filter records each preedit with the run composing it; a later commit is
 * compared with that pair, or with text set aside when a composition was dropped or ended. A match
 * is swallowed, and a preedit that came with it is sent on alone. While clearing_ is set, events
 * pass unexamined.
 */
#include "pelmora/app/StrandedComposition.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QWidget>
#include <cstdio>

#include "platform/InputMethodSwitch.h"

namespace korvane::pelmora {

StrandedComposition::StrandedComposition(QWidget* edit, InputMethodSwitch& inputMethods)
    : QObject(edit),
      edit_(edit),
      inputMethods_(inputMethods),
      knownRun_(inputMethods.FrameworkRun()) {
  edit->installEventFilter(this);
}

void StrandedComposition::DropComposition() {
  // Copied first, because ClearShown empties pending_ below.
  const QString pending = pending_;
  const std::string run = inputMethods_.FrameworkRun();
  // Only a known run that changed starts the period for returning keys: "a" to "b" or to "" does,
  // "" to "a" does not.
  if (!knownRun_.empty() && knownRun_ != run) droppedSince_.start();
  knownRun_ = run;
  droppingAll_ = true;
  // A commit sent during reset() meets droppingAll_ in the filter, so Stranded holds for it
  // whatever its text.
  if (edit_->hasFocus()) QGuiApplication::inputMethod()->reset();
  droppingAll_ = false;
  ClearShown();
  // The module may still commit it as it cleans up.
  if (!pending.isEmpty()) {
    stranded_ = pending;
    strandedSince_.start();
  }
}

void StrandedComposition::ClearShown() {
  pending_.clear();
  run_.clear();
  clearing_ = true;
  // Carrying neither preedit nor commit, this event removes the shown composition.
  QInputMethodEvent none;
  QCoreApplication::sendEvent(edit_, &none);
  clearing_ = false;
}

bool StrandedComposition::Stranded(const QString& commit) {
  if (droppingAll_) return true;
  // The same text still matches at 9999 ms after stranding, but not at 10000.
  if (!stranded_.isEmpty() && commit == stranded_ && strandedSince_.elapsed() < kStrandedMs)
    return true;
  // Without a recorded run there is nothing to ask about, so the commit goes through.
  if (pending_.isEmpty() || commit != pending_ || run_.empty()) return false;
  return !inputMethods_.StillRuns(run_);
}

bool StrandedComposition::CameBack() {
  if (droppedSince_.isValid() && droppedSince_.elapsed() < kKeysBackMs) return true;
  const std::string run = inputMethods_.FrameworkRun();
  return !run.empty() && !inputMethods_.StillRuns(run);
}

void StrandedComposition::Dropped(const QString& commit) {
  std::fprintf(stderr,
               "pelmora: \"%s\", being composed in a pad's edit pad as the input-method "
               "framework went or was dropped, is not committed\n",
               commit.toStdString().c_str());
  stranded_ = commit;
  strandedSince_.start();
}

bool StrandedComposition::eventFilter(QObject* watched, QEvent* event) {
  if (watched != edit_ || clearing_) return false;
  if (event->type() == QEvent::FocusIn) knownRun_ = inputMethods_.FrameworkRun();
  if (event->type() == QEvent::KeyPress) {
    const QString text = static_cast<QKeyEvent*>(event)->text();
    // Keys without printable text, such as Backspace, pass before the framework is asked about.
    if (text.isEmpty() || !text[0].isPrint() || !CameBack()) return false;
    std::fprintf(stderr,
                 "pelmora: the key \"%s\", typed into the input-method framework as it went, "
                 "came back as it is; it is not typed\n",
                 text.toStdString().c_str());
    return true;
  }
  if (event->type() != QEvent::InputMethod) return false;
  const auto* input = static_cast<QInputMethodEvent*>(event);
  const QString& commit = input->commitString();
  const QString& preedit = input->preeditString();
  if (!commit.isEmpty() && Stranded(commit)) {
    Dropped(commit);
    // What the event would have done besides: the edit pad shows what it
    // composes now, or nothing.
    if (preedit.isEmpty()) {
      ClearShown();
    } else {
      // The new event has no commit string. The filter skips it, so pending_ and run_ are set by
      // hand here.
      QInputMethodEvent rest(preedit, input->attributes());
      pending_ = preedit;
      run_ = inputMethods_.FrameworkRun();
      clearing_ = true;
      QCoreApplication::sendEvent(edit_, &rest);
      clearing_ = false;
    }
    return true;
  }
  if (!preedit.isEmpty()) {
    // A composition (again): what was stranded before is no more.
    pending_ = preedit;
    run_ = inputMethods_.FrameworkRun();
    stranded_.clear();
    return false;
  }
  // The composition ended without a commit under a framework run known to
  // be replaced: its text may still come as the module's clean-up.
  if (!pending_.isEmpty() && commit.isEmpty() && inputMethods_.FrameworkRun() != run_) {
    stranded_ = pending_;
    strandedSince_.start();
  }
  pending_.clear();
  run_.clear();
  return false;
}

}  // namespace korvane::pelmora
