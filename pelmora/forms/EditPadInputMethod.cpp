#include "pelmora/forms/EditPadInputMethod.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "pelmora/forms/Forms.h"

namespace korvane::pelmora {

namespace {

std::string Joined(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
  return text;
}

}  // namespace

void EditPadInputMethod::Choose(const std::vector<std::string>& fallbacks,
                                std::function<void(const std::string& message)> unavailable) {
  sayUnavailable_ = std::move(unavailable);
  fallbacks_ = fallbacks;
  if (!chosen_) own_ = name_;
  chosen_ = true;
  // The framework that ran has ended and none runs: nothing to ask.
  if (inputMethods_.FrameworkGone()) {
    choosing_ = false;
    ++questions_;
    Gone();
    if (!held_.empty()) TypeWhenSwitched();
    return;
  }
  // No input method named: there is nothing to stand in for.
  if (name_.empty()) {
    ShowAvailable();
    return;
  }
  std::vector<std::string> asked{name_};
  for (const std::string& name : fallbacks)
    if (std::find(asked.begin(), asked.end(), name) == asked.end()) asked.push_back(name);
  choosing_ = true;
  const unsigned question = ++questions_;
  std::weak_ptr<int> alive = alive_;
  Guarded(what_, [&] {
    inputMethods_.QuerySwitchable(
        asked, [this, alive, asked, question](const InputMethodSwitch::Switchable& switchable) {
          if (!alive.expired() && question == questions_)
            Guarded(what_, [&] { Chosen(asked, switchable); });
        });
  });
}

void EditPadInputMethod::FrameworkChanged() {
  if (!chosen_) return;
  // What was composed went with the framework before.
  if (dropped_) Guarded(what_, dropped_);
  name_ = own_;
  const std::vector<std::string> fallbacks = fallbacks_;
  Choose(fallbacks, sayUnavailable_);
}

void EditPadInputMethod::Chosen(const std::vector<std::string>& asked,
                                const InputMethodSwitch::Switchable& switchable) {
  choosing_ = false;
  if (switchable && switchable->empty()) {
    // Short enough for the pad's caption; stderr names them.
    unavailable_ = kNoInputMethod;
    std::fprintf(stderr,
                 "pelmora: %s %s cannot be made current, nor can any of its stand-ins (the "
                 "input-method framework can switch to none of %s); the pad's keys are not "
                 "typed\n",
                 what_.c_str(), name_.c_str(), Joined(asked).c_str());
    if (sayUnavailable_) Guarded(what_, [&] { sayUnavailable_(unavailable_); });
  } else if (switchable &&
             std::find(switchable->begin(), switchable->end(), name_) == switchable->end()) {
    std::fprintf(stderr,
                 "pelmora: %s %s cannot be made current (not among those the input-method "
                 "framework can switch to); it uses %s instead\n",
                 what_.c_str(), name_.c_str(), switchable->front().c_str());
    name_ = switchable->front();
  }
  if (!switchable || !switchable->empty()) ShowAvailable();
  if (activateAsked_) Activate();
  if (!held_.empty()) TypeWhenSwitched();
}

void EditPadInputMethod::Gone() {
  if (unavailable_ == kNoInputMethod) return;
  unavailable_ = kNoInputMethod;
  std::fprintf(stderr,
               "pelmora: %s: the input-method framework has ended and none runs; the pad's "
               "keys are not typed until one does\n",
               what_.c_str());
  if (sayUnavailable_) Guarded(what_, [&] { sayUnavailable_(unavailable_); });
}

void EditPadInputMethod::ShowAvailable() {
  if (unavailable_.empty()) return;
  unavailable_.clear();
  if (sayUnavailable_) Guarded(what_, [&] { sayUnavailable_(unavailable_); });
}

void EditPadInputMethod::Activate() {
  if (!choosing_ && inputMethods_.FrameworkGone()) Gone();
  // Made once the input method is chosen.
  activateAsked_ = choosing_;
  if (choosing_ || !unavailable_.empty()) return;
  Guarded(what_, [&] { inputMethods_.Activate(name_); });
}

void EditPadInputMethod::Settle() {
  if (choosing_ || !unavailable_.empty()) return;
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
  if (choosing_ || !unavailable_.empty()) return;
  std::weak_ptr<int> alive = alive_;
  const unsigned left = focusLeft_;
  Guarded(what_, [&] {
    inputMethods_.WhenSwitched([this, alive, left](bool made) {
      if (alive.expired() || !made || left != focusLeft_) return;
      Guarded(what_, [&] { AskCurrent(left); });
    });
  });
}

void EditPadInputMethod::AskCurrent(unsigned left) {
  // The framework may name the input method of the window the window
  // system gave the focus to before Qt tells the edit pad it lost it (Qt
  // waits whether another of its windows gets it), and more so while the
  // event loop is busy. So the question goes out between two about the
  // framework's own focus, which it takes in that order: an answer counts
  // only when the focus was in the same input context of this program
  // before and after it.
  struct Answers {
    std::optional<InputMethodSwitch::FocusedContext> before, after;
    std::optional<std::string> current;
  };
  auto answers = std::make_shared<Answers>();
  std::weak_ptr<int> alive = alive_;
  auto note = [this, alive, left, answers] {
    if (alive.expired() || !answers->before || !answers->current || !answers->after) return;
    const InputMethodSwitch::FocusedContext& before = *answers->before;
    const InputMethodSwitch::FocusedContext& after = *answers->after;
    const bool ours = (!before.perContext && !after.perContext) ||
                      (before.ours && after.ours && !before.id.empty() && before.id == after.id);
    if (ours && !answers->current->empty() && left == focusLeft_) name_ = *answers->current;
  };
  inputMethods_.QueryFocusedContext(
      [answers, note](const InputMethodSwitch::FocusedContext& focused) {
        answers->before = focused;
        note();
      });
  inputMethods_.QueryCurrent([answers, note](const std::string& current) {
    answers->current = current;
    note();
  });
  inputMethods_.QueryFocusedContext(
      [answers, note](const InputMethodSwitch::FocusedContext& focused) {
        answers->after = focused;
        note();
      });
}

void EditPadInputMethod::Type(const std::string& keys,
                              std::function<void(const std::string&)> type) {
  // A framework that ended since the last look: the keys would be typed
  // as they are.
  if (!choosing_ && inputMethods_.FrameworkGone()) Gone();
  held_.push_back({keys, std::move(type)});
  // Those held before wait already, or are being typed and these follow;
  // all wait for the input method to be chosen.
  if (held_.size() > 1 || typing_ || choosing_) return;
  TypeWhenSwitched();
}

void EditPadInputMethod::TypeWhenSwitched() {
  if (!unavailable_.empty()) {
    TypeHeld(false);
    return;
  }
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
  if (unavailable_.empty())
    std::fprintf(stderr,
                 "pelmora: %s %s is not current; the keys typed meanwhile are dropped: %s\n",
                 what_.c_str(), name_.c_str(), dropped.c_str());
  else
    std::fprintf(stderr, "pelmora: %s: no input method to switch to; the keys are dropped: %s\n",
                 what_.c_str(), dropped.c_str());
  if (dropped_) Guarded(what_, dropped_);
  if (!unavailable_.empty() && sayUnavailable_)
    Guarded(what_, [&] { sayUnavailable_(unavailable_); });
}

}  // namespace korvane::pelmora
