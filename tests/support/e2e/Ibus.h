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
  // Starts ibus-daemon and waits until it answers; problem() says why it
  // could not. With tableStart, the table engine takes that long to start,
  // as on a busy machine (IBus names the engine before it until it runs).
  // Without start, only the directories and the programs' settings are
  // set up, and Start() starts the daemon. With freshHome the configuration
  // folder does not exist yet, as in a home where nothing ever ran.
  explicit Ibus(std::chrono::milliseconds tableStart = std::chrono::milliseconds(0),
                bool start = true, bool freshHome = false);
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
  // Stops ibus-daemon (SIGSTOP) or lets it go on (SIGCONT): a daemon that
  // does not answer for a while.
  void Pause(bool paused);
  // Makes the named engine the global one (every input context's); false
  // when IBus refuses.
  bool SetEngine(const std::string& name);
  // The global engine's name, "" when none is set or IBus does not answer.
  std::string Engine();

 private:
  // Runs the ibus command with the arguments: its output, and in status
  // its exit status.
  static std::string Command(const std::string& arguments, int* status = nullptr);
  void SetVariable(const std::string& name, const std::string& value);
  // IBus's components, with a table engine that starts only after the
  // delay: why not, "" when they are in place.
  std::string SlowTableComponents(std::chrono::milliseconds delay);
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
