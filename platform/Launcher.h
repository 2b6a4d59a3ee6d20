// Starting other programs: detached, with an argument list, never through a shell.
#pragma once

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
  std::vector<Call> calls;
  bool succeed = true;
  // Nonzero: only the latest logLimit calls are kept.
  std::size_t logLimit = 0;
};

}  // namespace korvane
