#include "pelmora/forms/EditPadInputMethod.h"

#include <cstdio>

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
    inputMethods_.WhenSwitched([this, alive](bool made) {
      if (alive.expired() || !made) return;
      Guarded(what_, [&] {
        inputMethods_.QueryCurrent([this, alive](const std::string& current) {
          if (!alive.expired() && !current.empty()) name_ = current;
        });
      });
    });
  });
}

void EditPadInputMethod::Type(const std::string& keys,
                              std::function<void(const std::string&)> type) {
  held_.push_back({keys, std::move(type)});
  // Those held before wait already, or are being typed and these follow.
  if (held_.size() > 1 || typing_) return;
  std::weak_ptr<int> alive = alive_;
  Guarded(what_, [&] {
    inputMethods_.WhenSwitched([this, alive](bool made) {
      if (!alive.expired()) TypeHeld(made);
    });
  });
}

void EditPadInputMethod::TypeHeld(bool made) {
  typing_ = true;
  std::string dropped;
  // Typing can run the event loop, and keys that come meanwhile are added
  // at the end.
  for (size_t i = 0; i < held_.size(); ++i) {
    HeldKeys next = held_[i];
    if (!made)
      dropped += next.keys;
    else if (next.type)
      next.type(next.keys);
  }
  held_.clear();
  typing_ = false;
  if (made) return;
  std::fprintf(stderr, "pelmora: %s %s is not current; the keys typed meanwhile are dropped: %s\n",
               what_.c_str(), name_.c_str(), dropped.c_str());
  if (dropped_) Guarded(what_, dropped_);
}

}  // namespace korvane::pelmora
