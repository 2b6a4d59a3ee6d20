// Switching the desktop's input method by name (in place of activating a
// keyboard-layout handle): the pads make their own input method current while
// their edit pad has the focus and give the previous one back afterwards.
#pragma once

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace korvane {

class InputMethodSwitch {
 public:
  virtual ~InputMethodSwitch() = default;
  // The name of the current input method, "" when there is no input-method
  // framework to ask. A switch that talks to the framework over a bus
  // answers at once with what it knew last and asks again in the
  // background.
  virtual std::string Current() = 0;
  // Makes the named input method current; false when it could not (the
  // reason goes to stderr once). An empty name does nothing. A switch that
  // talks over a bus only sends the request: true means it went out, and a
  // refusal is reported on stderr when it comes.
  virtual bool Activate(const std::string& name) = 0;
  // Asks which input method is current and calls `answer` with its name
  // once it is known ("" when there is no framework to ask or it gives no
  // answer), later on the caller's thread for a switch that talks over a
  // bus; the caller never waits for it.
  virtual void QueryCurrent(std::function<void(const std::string&)> answer) { answer(Current()); }
  // Where the framework's focus is, for whose input method QueryCurrent
  // names. fcitx5 keeps an input method for each input context (each window
  // or field of each program, by default) and names the one of the input
  // context its focus is in, which the window system may have given another
  // program's window a moment before this program hears of it; IBus keeps
  // one engine for all.
  struct FocusedContext {
    // The framework keeps an input method for each input context; false
    // when one holds for all (or no framework runs).
    bool perContext = false;
    // The input context its focus is in, "" when none has it or the
    // framework does not say which.
    std::string id;
    // That input context is one of this program's.
    bool ours = false;
  };
  // Asks where the framework's focus is and calls `answer` with it, later
  // on the caller's thread for a switch that talks over a bus. The
  // framework takes this question and QueryCurrent's in the order they
  // were asked.
  virtual void QueryFocusedContext(std::function<void(const FocusedContext&)> answer) {
    answer({});
  }
  // Calls `settled` once no switch asked for through Activate is on its
  // way any more: with false when the last one failed (the reason is on
  // stderr), else true. At once when none is on its way; later, on the
  // caller's thread, for a switch that talks over a bus and is waiting for
  // its answer. Keys typed meanwhile would reach the input method before it.
  virtual void WhenSwitched(std::function<void(bool made)> settled) { settled(true); }
  // Makes the input method of the focused field pass keys on as they are
  // (for finished text): true when it was composing and now is not, and
  // then Resume gives it its state back. False when it already passed keys
  // on or cannot be asked.
  virtual bool Suspend() { return false; }
  virtual void Resume() {}
  // Which of `names` the framework can make current (fcitx5: the input
  // methods of its current group, those of the user's profile; IBus: its
  // engines), in the order of `names`: `answer` gets them, or nullopt when
  // it cannot tell (no framework runs, or it gives no answer). Later, on
  // the caller's thread, for a switch that talks over a bus; the caller
  // never waits for it.
  using Switchable = std::optional<std::vector<std::string>>;
  virtual void QuerySwitchable(const std::vector<std::string>& names,
                               std::function<void(const Switchable&)> answer) {
    (void)names;
    answer(std::nullopt);
  }
  // Calls `changed` each time another framework runs from then on (one
  // started after the program, one that ended, or another in its place),
  // on the caller's thread, for as long as the switch lives: the names the
  // framework knows and which of them is current have changed with it.
  virtual void WhenFrameworkChanges(std::function<void()> changed) { (void)changed; }
  // Whether the framework that ran has ended and no other runs: no input
  // method can be made current until one comes (WhenFrameworkChanges tells
  // when). False while one runs, and while none has run since the program
  // started.
  virtual bool FrameworkGone() { return false; }
  // Names the run of the framework known now ("" when none runs): the same
  // framework started again, or another, is another run. Asks nothing.
  virtual std::string FrameworkRun() { return {}; }
  // Whether the run named (from FrameworkRun) is still the one that runs,
  // asked at once where it can be (of the bus, never of the framework): an
  // input-method module may hear that the framework went before the switch
  // does. True when it cannot tell.
  virtual bool StillRuns(const std::string& run) {
    (void)run;
    return true;
  }
};

// Recording switch for tests.
class FakeInputMethodSwitch : public InputMethodSwitch {
 public:
  std::string Current() override { return current; }
  bool Activate(const std::string& name) override {
    activated.push_back(name);
    if (!succeed || name.empty()) return false;
    current = name;
    return true;
  }
  void QuerySwitchable(const std::vector<std::string>& names,
                       std::function<void(const Switchable&)> answer) override {
    Switchable found;
    if (switchable) {
      found.emplace();
      for (const std::string& name : names)
        if (std::find(switchable->begin(), switchable->end(), name) != switchable->end())
          found->push_back(name);
    }
    if (!holdAnswers) {
      answer(found);
      return;
    }
    held.push_back([answer = std::move(answer), found] { answer(found); });
  }
  // Gives the answers to QuerySwitchable held so far.
  void AnswerSwitchable() {
    std::vector<std::function<void()>> answers;
    answers.swap(held);
    for (auto& give : answers) give();
  }
  void WhenFrameworkChanges(std::function<void()> changed) override {
    frameworkWatchers.push_back(std::move(changed));
  }
  // Another framework runs (or, with `gone`, the one that ran has ended and
  // none runs): tells those that watch.
  void ChangeFramework(bool gone = false) {
    this->gone = gone;
    for (auto& changed : frameworkWatchers) changed();
  }
  bool FrameworkGone() override { return gone; }
  std::string FrameworkRun() override { return run; }
  bool StillRuns(const std::string& asked) override { return asked == runsNow; }
  bool gone = false;
  // The run known (FrameworkRun) and the one that runs now (StillRuns).
  std::string run;
  std::string runsNow;
  std::vector<std::function<void()>> frameworkWatchers;
  std::string current;
  std::vector<std::string> activated;
  bool succeed = true;
  // What the framework can switch to; nullopt: it cannot tell.
  Switchable switchable;
  // Answers to QuerySwitchable wait for AnswerSwitchable().
  bool holdAnswers = false;
  std::vector<std::function<void()>> held;
};

}  // namespace korvane
