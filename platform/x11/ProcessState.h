// The scheduling state of a process or thread, read from its stat file under
// /proc ("R" running, "S" asleep, "T" stopped, "t" stopped by a debugger).
// System calls only: usable in a process that has no heap of its own yet
// and from a program's helper that uses nothing else.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstring>

namespace korvane::keyout {

// The state letter in the stat file at path, '?' when it cannot be read.
inline char ProcessState(const char* path) {
  const int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return '?';
  char text[512];
  const ssize_t n = read(fd, text, sizeof text - 1);
  close(fd);
  if (n <= 0) return '?';
  text[n] = '\0';
  // "pid (name) state ...": the name may hold any character, the state
  // follows its last parenthesis.
  const char* paren = std::strrchr(text, ')');
  return paren != nullptr && paren[1] == ' ' && paren[2] != '\0' ? paren[2] : '?';
}

}  // namespace korvane::keyout
