// Server grabs of the key output, and the terminal's stop held back while
// one is held.
//
// A program stopped while it holds the server holds every other client of
// the display with it until it goes on: no window repaints, no key or
// pointer event reaches anyone. The key output's grabs await one reply
// at most (what they need besides is read before them, or from the events
// ahead of that reply) and write the rest out with their release: the
// server is held from that reply's request to the release. A stop from the terminal (Ctrl+Z, SIGTSTP)
// is therefore caught while it has its default action: it is taken at once
// when no grab is held, and otherwise as soon as the last one has been
// written out, with its default action again (so the shell sees the same
// stop, and a process group without a shell is not stopped, as before).
// A stop no program can catch (SIGSTOP, or a stop signal from the terminal
// the program does not catch) that lands inside a grab is undone by the
// grab watcher, a small process of its own (GrabWatchShared.h): the program
// goes on and stops again once the grab is released. A debugger's stop and
// a frozen cgroup (which freezes the watcher too) are not held back.
#pragma once

#include <X11/Xlib.h>

namespace korvane::keyout {

// Counts a grab before it is sent, and after its end was written out (then
// takes a stop that came meanwhile). Called by GrabServer/UngrabServer.
void NoteGrabTaken();
void NoteGrabReleased();

// Grabs the server. Inline, so that each place that takes the server stays
// a call of its own to XGrabServer.
[[gnu::always_inline]] inline void GrabServer(Display* display) {
  NoteGrabTaken();
  XGrabServer(display);
}

// Releases the grab and writes the release out at once.
[[gnu::always_inline]] inline void UngrabServer(Display* display) {
  XUngrabServer(display);
  XFlush(display);
  NoteGrabReleased();
}

// Catches SIGTSTP when it has its default action, and starts the grab
// watcher (once per process).
void HoldStopsWhileGrabbed();

// The program is ending by a fatal signal and will be stopped on purpose:
// the watcher leaves it stopped. Async-signal-safe.
void NoteProgramEnding();

}  // namespace korvane::keyout
