// posix_spawn attributes for a program started beside this one: the default
// handling of every signal and none blocked, whatever this process has set
// up, in a process group of its own (the hangup, interrupt or stop that a
// terminal or shell sends to this process's group does not reach it), and
// in this process's session.
#pragma once

#include <signal.h>
#include <spawn.h>

namespace korvane {

class OwnGroupSpawnAttributes {
 public:
  OwnGroupSpawnAttributes() {
    posix_spawnattr_init(&attr_);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attr_, &none);
    posix_spawnattr_setsigdefault(&attr_, &all);
    posix_spawnattr_setpgroup(&attr_, 0);
    posix_spawnattr_setflags(
        &attr_, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  }
  ~OwnGroupSpawnAttributes() { posix_spawnattr_destroy(&attr_); }
  OwnGroupSpawnAttributes(const OwnGroupSpawnAttributes&) = delete;
  OwnGroupSpawnAttributes& operator=(const OwnGroupSpawnAttributes&) = delete;
  const posix_spawnattr_t* get() const { return &attr_; }

 private:
  posix_spawnattr_t attr_;
};

}  // namespace korvane
