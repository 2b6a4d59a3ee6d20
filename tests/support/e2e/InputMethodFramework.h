// The input-method framework a receiving program runs under in an
// end-to-end test: none, fcitx5 or IBus, each with its pinyin engine.
#pragma once

#include <memory>
#include <string>
#include <tuple>

#include "tests/support/e2e/Fcitx5.h"
#include "tests/support/e2e/Ibus.h"

namespace korvane::e2e {

enum class FrameworkKind { None, Fcitx5, Ibus };
const char* FrameworkKindName(FrameworkKind kind);

// A framework and the kind of receiving program under it, as tests are
// parameterized; its name as a test name ("Fcitx5Gtk").
using InputMethodSetting = std::tuple<FrameworkKind, ReceiverKind>;
std::string InputMethodSettingName(const InputMethodSetting& setting);

// The character of text at byte `at` is a Chinese one (UTF-8 of three
// bytes or more).
bool ChineseAt(const std::string& text, size_t at);

class InputMethodFramework {
 public:
  // Sets the framework up and, with start, starts it (before the receiving
  // program, which then uses it). freshHome: IBus's configuration folder
  // does not exist yet (fcitx5 is found on the session bus).
  explicit InputMethodFramework(FrameworkKind kind, bool start = true, bool freshHome = false);
  FrameworkKind kind() const { return kind_; }
  // Why the framework cannot run here, "" when it runs.
  const std::string& problem() const { return problem_; }
  // Starts the framework (again); false when it does not come up (problem()
  // says why). IBus without withEngine has no engine current, as a fresh
  // daemon starts.
  bool Start(bool withEngine = true);
  // Ends it.
  void Stop();
  // Kills it (SIGKILL: it cleans nothing up) and waits until it has ended.
  void Kill();
  // fcitx5: restarts it in place (`fcitx5 -r`); false when the new one does
  // not come up (problem() says why). IBus: not done (false).
  bool RestartInPlace();
  // Makes its pinyin engine current and composing in the focused window and
  // waits until it is; false when it does not become so.
  bool StartPinyin();
  // Makes its English keyboard current in the focused window (fcitx5
  // inactive, IBus's xkb:us::eng) and waits until it is.
  bool StartEnglish();
  // Its English keyboard is current (true without a framework).
  bool English();
  // The name of its pinyin engine ("" without a framework).
  std::string PinyinEngine() const;
  // Its pinyin engine is current and composing (true without a framework).
  bool Pinyin();
  // What it says of its state, for messages.
  std::string State();
  // With the receiver holding `text`: taps g, u, o and Space on the
  // keyboard and waits until they arrive as the framework makes them: as
  // "guo " without one, as a Chinese character from its pinyin engine.
  bool KeysArrive(X11Session& x, Receiver& receiver, const std::string& text);

 private:
  FrameworkKind kind_;
  std::string problem_;
  std::unique_ptr<Fcitx5> fcitx5_;
  std::unique_ptr<Ibus> ibus_;
};

}  // namespace korvane::e2e
