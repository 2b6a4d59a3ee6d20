// Launcher that starts programs with posix_spawn: detached (a process group
// of their own in the caller's session, so that the caller's terminal does
// not end them; reaped in the background), with an argument list, never through
// a shell. A bare program name is looked up first in the directories given
// (for example the directory of the running program, so that the program
// installed with it wins) and then in the absolute directories of PATH. The
// started program's standard input is /dev/null; its standard output and
// error go to "<name>.log" in the log directory, or to /dev/null without one,
// never to this process's own streams. A program that cannot be started is
// reported on stderr, once per program name, with the reason.
#pragma once

#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/Launcher.h"

namespace korvane {

class SpawnLauncher : public Launcher {
 public:
  explicit SpawnLauncher(std::vector<std::string> firstDirs = {});
  bool Start(const std::string& program, const std::vector<std::string>& args) override;
  bool Installed(const std::string& program) override { return !Resolve(program).empty(); }

  // The directory for the started programs' logs ("" for none: /dev/null).
  // It is created when missing; each start replaces the program's last log.
  void SetLogDirectory(std::string dir) { logDir_ = std::move(dir); }

  // The file that Start would run for program, or "" when there is none.
  std::string Resolve(const std::string& program) const;
  // Why Start cannot run program: "" when Resolve finds it, else what is
  // wrong with the best match ("is not executable", "is a directory", ...).
  std::string WhyNot(const std::string& program) const;

  // The directory of the running program's executable, or "".
  static std::string ExecutableDir();
  // $XDG_STATE_HOME/korvane, else $HOME/.local/state/korvane, else "".
  static std::string StateDir();

 private:
  std::vector<std::string> SearchDirs() const;
  int OpenLog(const std::string& program) const;
  void ReportOnce(const std::string& program, const std::string& why);

  std::vector<std::string> firstDirs_;
  std::string logDir_;
  std::mutex mutex_;
  std::set<std::string> reported_;
};

}  // namespace korvane
