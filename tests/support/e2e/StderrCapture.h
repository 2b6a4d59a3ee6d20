// What the test process writes to stderr while it lives (the key output
// reports there from its own thread): the lines that hold a text.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <sstream>
#include <string>

#include "tests/support/e2e/X11Session.h"

namespace korvane::e2e {

class StderrCapture {
 public:
  StderrCapture() {
    char path[] = "/tmp/korvane-stderr-XXXXXX";
    fd_ = mkstemp(path);
    path_ = path;
    std::fflush(stderr);
    saved_ = dup(2);
    dup2(fd_, 2);
  }
  ~StderrCapture() {
    Restore();
    close(fd_);
    unlink(path_.c_str());
  }
  StderrCapture(const StderrCapture&) = delete;
  StderrCapture& operator=(const StderrCapture&) = delete;
  // Lines written so far that hold what.
  int Lines(const std::string& what) {
    std::fflush(stderr);
    int n = 0;
    std::istringstream in(ReadFile(path_));
    std::string line;
    while (std::getline(in, line)) n += line.find(what) != std::string::npos;
    return n;
  }
  // Everything written so far.
  std::string All() {
    std::fflush(stderr);
    return ReadFile(path_);
  }
  void Restore() {
    if (saved_ < 0) return;
    std::fflush(stderr);
    dup2(saved_, 2);
    close(saved_);
    saved_ = -1;
  }

 private:
  int fd_ = -1, saved_ = -1;
  std::string path_;
};

}  // namespace korvane::e2e
