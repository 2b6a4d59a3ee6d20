// Server grabs of the key output, and the terminal's stop held back while
// one is held.
//
// A program stopped while it holds the server holds every other client of
// the display with it until it goes on: no window repaints, no key or
// pointer event reaches anyone. A stop from the terminal (Ctrl+Z, SIGTSTP)
// is therefore caught while it has its default action: it is taken at once
// when no grab is held, and otherwise as soon as the last one has been
// written out, with its default action again (so the shell sees the same
// stop, and a process group without a shell is not stopped, as before).
// A stop no program can catch (SIGSTOP, a debugger, a frozen cgroup) is not
// held back.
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

// Catches SIGTSTP when it has its default action (once per process).
void HoldStopsWhileGrabbed();

}  // namespace korvane::keyout
