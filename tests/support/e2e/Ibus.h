// IBus with its pinyin engine (ibus-libpinyin), run for an end-to-end test:
// ibus-daemon on the test's display, with configuration and cache
// directories of its own, and the input-method settings that make the
// receiving programs use it.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/e2e/X11Session.h"

namespace korvane::e2e {

class Ibus {
 public:
  // When the table engine starts once IBus is asked for it: at once, or
  // only once the test lets it (LetTableEngineStart), as on a busy machine,
  // where it takes seconds (IBus names the engine before it until it runs).
  enum class TableStart { AtOnce, Held };
  // Starts ibus-daemon and waits until it answers; problem() says why it
  // could not. Without start, only the directories and the programs'
  // settings are set up, and Start() starts the daemon. With freshHome the
  // configuration folder does not exist yet, as in a home where nothing
  // ever ran.
  explicit Ibus(TableStart tableStart = TableStart::AtOnce, bool start = true,
                bool freshHome = false);
  ~Ibus();
  Ibus(const Ibus&) = delete;
  Ibus& operator=(const Ibus&) = delete;

  const std::string& problem() const { return problem_; }
  // Starts ibus-daemon (again) and waits until it answers: false, with
  // problem() saying why, when it does not. With withEngine false no
  // engine is made current, as a fresh daemon starts.
  bool Start(bool withEngine = true);
  // Ends ibus-daemon.
  void Stop();
  // Kills it (SIGKILL: it cleans nothing up, its address file stays) and
  // waits until it has ended.
  void Kill();
  // Stops ibus-daemon (SIGSTOP) or lets it go on (SIGCONT): a daemon that
  // does not answer for a while.
  void Pause(bool paused);
  // Makes the named engine the global one (every input context's); false
  // when IBus refuses.
  bool SetEngine(const std::string& name);
  // The global engine's name, "" when none is set or IBus does not answer.
  std::string Engine();
  // With TableStart::Held: IBus has started the table engine's program,
  // which waits; and lets it go on.
  bool TableEngineAsked();
  void LetTableEngineStart();

 private:
  // Runs the ibus command with the arguments: its output, and in status
  // its exit status.
  static std::string Command(const std::string& arguments, int* status = nullptr);
  void SetVariable(const std::string& name, const std::string& value);
  // IBus's components, with a table engine that starts only once the test
  // lets it: why not, "" when they are in place.
  std::string HeldTableComponents();
  std::string config_;
  std::string problem_;
  // The variables set for the programs started while it runs, with their
  // values before ("" with had false: unset).
  struct Saved {
    std::string name, value;
    bool had = false;
  };
  std::vector<Saved> saved_;
  std::unique_ptr<Process> daemon_;
};

}  // namespace korvane::e2e
