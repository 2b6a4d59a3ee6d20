// The input method a pad's edit pad makes current while it has the focus:
// the pad's own at first, afterwards the one the user picked while typing
// in it. Both stroke pads keep theirs so, and type their keys through it:
// keys typed while the switch to it is on its way wait for the switch.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/InputMethodSwitch.h"

namespace korvane::pelmora {

class EditPadInputMethod {
 public:
  // What a pad shows while it has no input method to type into.
  static constexpr char kNoInputMethod[] = "No input method";
  // name: the pad's field that holds the input method's name; what: the
  // pad's words for it in messages; dropped: what the pad does when keys
  // held for a switch that failed were not typed.
  EditPadInputMethod(InputMethodSwitch& inputMethods, std::string& name, std::string what,
                     std::function<void()> dropped = {})
      : inputMethods_(inputMethods),
        name_(name),
        what_(std::move(what)),
        dropped_(std::move(dropped)) {}
  // It names a field of its pad: a copy would name the pad it came from.
  EditPadInputMethod(const EditPadInputMethod&) = delete;
  EditPadInputMethod& operator=(const EditPadInputMethod&) = delete;

  // Before the first switch: asks the framework which of the pad's input
  // method and `fallbacks` it can make current, and takes the pad's own if
  // it can, else the first fallback it can (stderr says which, and why).
  // When it can switch to none of them, stderr and `unavailable` say so,
  // and keys typed from then on are dropped rather than typed as letters
  // (`unavailable` is told again each time). Keys typed while the question
  // is on its way wait for the answer. A framework that cannot tell (none
  // runs) leaves the pad's own input method as it is; one that ran and has
  // ended, with none in its place, leaves the pad with no input method
  // (`unavailable` says so) until another runs. `unavailable` gets "" once
  // the pad has an input method again.
  void Choose(const std::vector<std::string>& fallbacks,
              std::function<void(const std::string& message)> unavailable);
  // Another framework runs, or the one that ran has ended: what was
  // composed went with it (`dropped` runs), and the pad chooses again from
  // its own input method (not the one picked under the framework before)
  // and its stand-ins, as Choose does. The next Activate waits for the
  // answer. Nothing before the first Choose.
  void FrameworkChanged();
  // What the pad says while the framework can switch to none of its input
  // methods, "" otherwise.
  const std::string& Unavailable() const { return unavailable_; }
  // The edit pad got the focus: makes the input method current (once it is
  // chosen, while Choose's question is on its way).
  void Activate();
  // Shortly after: makes it current again when the framework did not take
  // the first switch (it learns of a newly focused edit pad on its own
  // time). Not when there is no framework to ask.
  void Settle();
  // While the edit pad has the focus: the input method current then is the
  // pad's from now on. With no framework to ask, the pad keeps its own. A
  // switch on its way is waited for (until then the framework names the
  // input method before it); after one that failed nothing is noted. Under
  // a framework that keeps an input method for each input context, only one
  // named while its focus is in this program's input context is noted.
  void NoteCurrent();
  // The edit pad lost the focus: the answer to a NoteCurrent asked before
  // may speak of the window that got it, and counts for nothing.
  void FocusLeft() { ++focusLeft_; }
  // Types the keys with `type`: at once when no switch is on its way, else
  // once it has been answered, after the keys held before them. Keys held
  // for a switch that failed are not typed, since the input method current
  // then would take them as they are: stderr names them, and `dropped` runs.
  // So are keys typed once the framework has ended (the pad finds it out
  // here before it types, and says so as Choose does).
  void Type(const std::string& keys, std::function<void(const std::string&)> type);

 private:
  InputMethodSwitch& inputMethods_;
  std::string& name_;
  // The pad's own input method and its stand-ins, as Choose got them.
  std::string own_;
  std::vector<std::string> fallbacks_;
  bool chosen_ = false;
  // Counts the times the edit pad lost the focus.
  unsigned focusLeft_ = 0;
  // Counts Choose's questions: the answer to one asked before another
  // counts for nothing.
  unsigned questions_ = 0;
  std::string what_;
  std::function<void()> dropped_;
  // Keys waiting for the switch, in order, and whether they are being typed.
  struct HeldKeys {
    std::string keys;
    std::function<void(const std::string&)> type;
  };
  std::vector<HeldKeys> held_;
  bool typing_ = false;
  // Choose's question is on its way; its answer found no input method the
  // framework can switch to (the message says so).
  bool choosing_ = false;
  bool activateAsked_ = false;  // while choosing
  std::string unavailable_;
  std::function<void(const std::string&)> sayUnavailable_;
  // The framework ended and none runs: keys are dropped from now on.
  void Gone();
  // The pad has an input method again: `unavailable` is told so.
  void ShowAvailable();
  // NoteCurrent's question, asked while the focus has left the edit pad
  // `left` times.
  void AskCurrent(unsigned left);
  void Chosen(const std::vector<std::string>& asked,
              const InputMethodSwitch::Switchable& switchable);
  // Waits for the switch, then types the keys held.
  void TypeWhenSwitched();
  void TypeHeld(bool made);
  // Answers of the framework that come after the pad is gone find this
  // expired.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace korvane::pelmora
