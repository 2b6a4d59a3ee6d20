// The input method a pad's edit pad makes current while it has the focus:
// the pad's own at first, afterwards the one the user picked while typing
// in it. Both stroke pads keep theirs so.
#pragma once

#include <memory>
#include <string>

#include "platform/InputMethodSwitch.h"

namespace korvane::pelmora {

class EditPadInputMethod {
 public:
  // name: the pad's field that holds the input method's name; what: the
  // pad's words for it in messages.
  EditPadInputMethod(InputMethodSwitch& inputMethods, std::string& name, std::string what)
      : inputMethods_(inputMethods), name_(name), what_(std::move(what)) {}
  // It names a field of its pad: a copy would name the pad it came from.
  EditPadInputMethod(const EditPadInputMethod&) = delete;
  EditPadInputMethod& operator=(const EditPadInputMethod&) = delete;

  // The edit pad got the focus: makes the input method current.
  void Activate();
  // Shortly after: makes it current again when the framework did not take
  // the first switch (it learns of a newly focused edit pad on its own
  // time). Not when there is no framework to ask.
  void Settle();
  // The edit pad lost the focus: the input method current then is the
  // pad's from now on. With no framework to ask, the pad keeps its own.
  void NoteCurrent();

 private:
  InputMethodSwitch& inputMethods_;
  std::string& name_;
  std::string what_;
  // Answers of the framework that come after the pad is gone find this
  // expired.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace korvane::pelmora
