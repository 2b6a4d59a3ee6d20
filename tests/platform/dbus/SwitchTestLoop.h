// What the input-method switch's tests share: the event loop run until a
// condition holds, and stderr caught in a file that can be read while the
// switch goes on writing to it.
#pragma once

#include <unistd.h>

#include <QCoreApplication>
#include <QObject>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>

namespace korvane {

// Runs the event loop until `done` holds, at most `limit`.
inline bool LoopUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  const auto until = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    QObject timers;
    QTimer::singleShot(20, &timers, [] { QCoreApplication::quit(); });
    QCoreApplication::exec();
  }
  return true;
}

// Where stderr goes while it lives: a file that can be read meanwhile.
class StderrToFile {
 public:
  StderrToFile() : file_(std::tmpfile()) {
    std::fflush(stderr);
    saved_ = dup(STDERR_FILENO);
    if (file_ != nullptr) dup2(fileno(file_), STDERR_FILENO);
  }
  ~StderrToFile() {
    std::fflush(stderr);
    dup2(saved_, STDERR_FILENO);
    close(saved_);
    if (file_ != nullptr) std::fclose(file_);
  }
  StderrToFile(const StderrToFile&) = delete;
  StderrToFile& operator=(const StderrToFile&) = delete;
  std::string Text() {
    std::fflush(stderr);
    std::string text;
    if (file_ == nullptr) return text;
    char buffer[4096];
    const int fd = fileno(file_);
    for (off_t at = 0;;) {
      const ssize_t n = pread(fd, buffer, sizeof buffer, at);
      if (n <= 0) break;
      text.append(buffer, static_cast<size_t>(n));
      at += n;
    }
    return text;
  }

 private:
  FILE* file_;
  int saved_ = -1;
};

}  // namespace korvane
