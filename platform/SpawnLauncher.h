// Launcher that starts programs with posix_spawn: detached (a session of
// their own, reaped in the background), with an argument list, never through
// a shell. A bare program name is looked up in the absolute directories of
// PATH and then in the extra directories given (for example the directory of
// the running program). A program that cannot be started is reported on
// stderr, once per program name.
#pragma once

#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/Launcher.h"

namespace korvane {

class SpawnLauncher : public Launcher {
 public:
  explicit SpawnLauncher(std::vector<std::string> extraDirs = {});
  bool Start(const std::string& program, const std::vector<std::string>& args) override;
  bool Installed(const std::string& program) override { return !Resolve(program).empty(); }

  // The file that Start would run for program, or "" when there is none.
  std::string Resolve(const std::string& program) const;

  // The directory of the running program's executable, or "".
  static std::string ExecutableDir();

 private:
  void ReportOnce(const std::string& program, const std::string& why);

  std::vector<std::string> extraDirs_;
  std::mutex mutex_;
  std::set<std::string> reported_;
};

}  // namespace korvane
