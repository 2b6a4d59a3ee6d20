#include "pelmora/forms/EditPadInputMethod.h"

#include "pelmora/forms/Forms.h"

namespace korvane::pelmora {

void EditPadInputMethod::Activate() {
  Guarded(what_, [&] { inputMethods_.Activate(name_); });
}

void EditPadInputMethod::Settle() {
  std::weak_ptr<int> alive = alive_;
  Guarded(what_, [&] {
    inputMethods_.QueryCurrent([this, alive](const std::string& current) {
      if (alive.expired()) return;
      Guarded(what_, [&] {
        if (!current.empty() && current != name_) inputMethods_.Activate(name_);
      });
    });
  });
}

void EditPadInputMethod::NoteCurrent() {
  std::weak_ptr<int> alive = alive_;
  Guarded(what_, [&] {
    inputMethods_.QueryCurrent([this, alive](const std::string& current) {
      if (!alive.expired() && !current.empty()) name_ = current;
    });
  });
}

}  // namespace korvane::pelmora
