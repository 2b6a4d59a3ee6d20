// fcitx5 with its pinyin engine, run for an end-to-end test in the test's
// D-Bus session with a profile of its own (keyboard, then pinyin), and the
// input-method settings that make the receiving programs use it.
#pragma once

#include <memory>
#include <string>

#include "tests/support/e2e/X11Session.h"

namespace korvane::e2e {

class Fcitx5 {
 public:
  // Sets up the profile and the programs' settings and, with start, starts
  // fcitx5 and waits until it answers; problem() says why it could not.
  explicit Fcitx5(bool start = true);
  ~Fcitx5();
  Fcitx5(const Fcitx5&) = delete;
  Fcitx5& operator=(const Fcitx5&) = delete;

  const std::string& problem() const { return problem_; }
  // Starts fcitx5 (again) and waits until it answers: false, with
  // problem() saying why, when it does not.
  bool Start();
  // Ends fcitx5 and waits until its name is gone from the bus.
  void Stop();
  // Restarts it in place as its Restart menu entry does (`fcitx5 -r`: a new
  // fcitx5 takes its name on the bus over, and the old one ends) and waits
  // until the new one answers: false, with problem() saying why, when it
  // does not.
  bool Restart();
  // Kills it (SIGKILL: it cleans nothing up, its IBus front end's address
  // file stays) and waits likewise.
  void Kill();
  // The focused field's state: 0 closed, 1 inactive, 2 active (composing); -1 no answer.
  int State();
  // Makes the focused field's input method active (pinyin).
  void Activate();
  // Makes it inactive (the keyboard).
  void Deactivate();
  // The current input method's name.
  std::string Current();

 private:
  std::string Remote(const std::string& option);
  bool NameOwned();
  static std::string Command(const std::string& line);
  std::string config_;
  std::string problem_;
  std::string savedConfig_;
  bool hadConfig_ = false;
  std::unique_ptr<Process> fcitx_;
};

}  // namespace korvane::e2e
