// Starting other programs: detached, with an argument list, never through a shell.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "platform/RecordLog.h"

namespace korvane {

class Launcher {
 public:
  virtual ~Launcher() = default;
  // Starts program (a file name looked up in PATH, or a path) with args, not
  // awaited. Returns false when it could not be started.
  virtual bool Start(const std::string& program, const std::vector<std::string>& args) = 0;
  // Start would find program (without starting it or reporting anything).
  virtual bool Installed(const std::string& program) = 0;
};

class FakeLauncher : public Launcher {
 public:
  struct Call {
    std::string program;
    std::vector<std::string> args;
  };
  bool Start(const std::string& program, const std::vector<std::string>& args) override {
    RecordInLog(calls, Call{program, args}, logLimit);
    return succeed;
  }
  bool Installed(const std::string& program) override { return installed.count(program) != 0; }
  std::vector<Call> calls;
  bool succeed = true;
  // Nonzero: only the latest logLimit calls are kept.
  std::size_t logLimit = 0;
  std::set<std::string> installed;  // what Installed finds
};

}  // namespace korvane
