// The key map given back when a signal ends the program.
//
// Every signal whose default action ends the program is caught while it has
// that action (one the program handles itself is left alone):
// - QUIT, TERM, INT, HUP, USR1, USR2, ALRM, XCPU, XFSZ, and PIPE sent by
//   another process (a write of the program's own to a closed connection
//   raises PIPE too, and is left to fail: the lost X connection restores
//   the map its own way): the handler only writes the signal to a pipe; a
//   thread of its own runs the orderly restore (each typing thread empties
//   its keycodes and releases its keys over its own connection), then the
//   signal is raised again with its default action.
// - SEGV, BUS, FPE, ILL, TRAP, SYS and ABRT: the program's memory may be
//   damaged and its locks held, so the handler only starts a restorer, the
//   program itself run afresh (fork and exec, nothing else), which grabs
//   the server (so that the program holds no grab of its own) and stops the
//   program (its other threads would go on typing), reads from its
//   environment the display and the owner of each live key output,
//   releases every key the fake keyboard holds (the server ignores the
//   release of a key that is not down) and clears that owner's claims,
//   emptying the keycodes that still hold what it mapped, then sends the
//   program the signal again, now with its default action, and lets it go
//   on to that end (also when the restorer fails or runs out of time,
//   kRestorerWait): the exit status (and a core file) is the signal's. A
//   handler that sees no restorer start raises the signal itself.
#pragma once

#include <chrono>
#include <string>

namespace korvane::keyout {

constexpr std::chrono::milliseconds kRestorerWait{3000};
// The environment variable that makes a program a restorer.
constexpr const char* kRestorerVariable = "KORVANE_KEYMAP_RESTORE";

// Installs the handlers once; orderly runs on the watching thread.
void InstallSignalRestore(void (*orderly)());

// A live key output, for the restorer: its display and its owner window.
void PublishOwner(const std::string& display, unsigned long owner);
void WithdrawOwner(unsigned long owner);

}  // namespace korvane::keyout
