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

  // The edit pad got the focus: makes the input method current.
  void Activate();
  // Shortly after: makes it current again when the framework did not take
  // the first switch (it learns of a newly focused edit pad on its own
  // time). Not when there is no framework to ask.
  void Settle();
  // While the edit pad has the focus: the input method current then is the
  // pad's from now on. With no framework to ask, the pad keeps its own. A
  // switch on its way is waited for (until then the framework names the
  // input method before it); after one that failed nothing is noted.
  void NoteCurrent();
  // Types the keys with `type`: at once when no switch is on its way, else
  // once it has been answered, after the keys held before them. Keys held
  // for a switch that failed are not typed, since the input method current
  // then would take them as they are: stderr names them, and `dropped` runs.
  void Type(const std::string& keys, std::function<void(const std::string&)> type);

 private:
  InputMethodSwitch& inputMethods_;
  std::string& name_;
  std::string what_;
  std::function<void()> dropped_;
  // Keys waiting for the switch, in order, and whether they are being typed.
  struct HeldKeys {
    std::string keys;
    std::function<void(const std::string&)> type;
  };
  std::vector<HeldKeys> held_;
  bool typing_ = false;
  void TypeHeld(bool made);
  // Answers of the framework that come after the pad is gone find this
  // expired.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace korvane::pelmora
