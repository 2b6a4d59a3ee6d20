// The X requests the parts of the key output share: properties and windows
// of the server, and the rows of the key map, changed through the keyboard
// extension or the core request.
#pragma once

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "platform/x11/XErrorTrap.h"

namespace korvane::keyout {

inline bool IsShiftKeysym(unsigned long keysym) {
  return keysym == XK_Shift_L || keysym == XK_Shift_R;
}

std::vector<unsigned long> ReadLongs(Display* display, Window window, Atom property, Atom type);
// The window that has the focus: the window manager's active window, else
// the input focus; 0 when none.
unsigned long ActiveWindowOf(Display* display, unsigned long activeAtom);
// The keyboard extension, set up for this connection; false when the server lacks it.
bool UseXkb(Display* display);
// Where the keyboard's input focus really is, as XGetInputFocus has it:
// window itself when the focus is on it or inside it (a toolkit's focus
// window within its top-level), else the focus window; 0 when the focus is
// on none, on the root or follows the pointer. *focusWindow, when given, is
// the focus window itself (0 as above). A focus window known to be inside
// window (knownInside) is taken as it without a look at its ancestors.
unsigned long FocusHolder(Display* display, unsigned long window,
                          unsigned long* focusWindow = nullptr, unsigned long knownInside = 0);
// The focus window alone (one round trip): 0 when the focus is on none, on
// the root or follows the pointer.
unsigned long FocusWindow(Display* display);
// Whether a window manager runs: the root names a check window that still
// exists and names itself (_NET_SUPPORTING_WM_CHECK). *checkWindow is that
// window, 0 when none runs.
bool WindowManagerAlive(Display* display, unsigned long checkAtom, unsigned long* checkWindow);
// The client window that holds the input focus: the focus window or the
// ancestor that carries WM_STATE (stateAtom), else its ancestor just below
// the root; 0 when the focus is on no window.
unsigned long ClientWindowOfFocus(Display* display, unsigned long stateAtom);
bool WindowExists(Display* display, unsigned long window);
// The keysyms of a key's levels in its first group, without the NoSymbol
// levels at the end; nullopt when the key has more than one group.
std::optional<std::vector<unsigned long>> KeyRow(XkbDescPtr xkb, unsigned keycode);

using KeyRows = std::vector<std::pair<unsigned, std::vector<unsigned long>>>;

// Sets the rows named (a keysym per level: one level, the key alone; two,
// the second behind Shift; four, the third and fourth behind the
// third-level key, of key type fourLevelType; none at all empties the
// keycode; with twoLevelType, rows of one and two levels are of that type,
// with two levels) in one key-map change over the range lo..hi, widened to cover
// them; the rows between are sent back as xkb has them, with their key
// types and groups. xkb is read afresh first, and the change waited for;
// underGrab: neither (no reply awaited): the caller read xkb before its
// grab, and catches the errors with a trap it opened before the grab and
// looks at after it.
bool ChangeRows(Display* display, XkbDescPtr xkb, const KeyRows& rows, unsigned lo, unsigned hi,
                int fourLevelType = -1, bool underGrab = false, int twoLevelType = -1);

// Sets the rows named (as ChangeRows) through the core request, one change
// for each run of adjacent keycodes among them: a core change writes every
// row of its range whole, and the rows of other keys between would lose
// their key types and groups. Calls noteRun with each run's first keycode
// and count before its change is sent. underGrab as for ChangeRows.
template <class NoteRun>
bool CoreChangeRows(Display* display, KeyRows rows, NoteRun noteRun, bool underGrab = false) {
  std::sort(rows.begin(), rows.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  std::optional<XErrorTrap> trap;
  if (!underGrab) trap.emplace(display);
  for (size_t i = 0; i < rows.size();) {
    size_t j = i + 1;
    while (j < rows.size() && rows[j].first == rows[j - 1].first + 1) ++j;
    std::vector<KeySym> syms;
    for (size_t k = i; k < j; ++k) {
      const std::vector<unsigned long>& row = rows[k].second;
      syms.push_back(row.empty() ? NoSymbol : row[0]);
      syms.push_back(row.size() > 1 ? row[1] : NoSymbol);
    }
    noteRun(rows[i].first, static_cast<unsigned>(j - i));
    XChangeKeyboardMapping(display, static_cast<int>(rows[i].first), 2, syms.data(),
                           static_cast<int>(j - i));
    i = j;
  }
  return !trap || !trap->Failed();
}

// Whether a key-map change (MappingNotify, or the keyboard extension's
// map or new-keyboard event, xkbEvent its event code, -1 when none) made
// after request serial is among the events already read; they stay queued.
bool KeyMapChangedSince(Display* display, int xkbEvent, unsigned long serial);

// Reads without a grab what must be read as one: read() again while
// something it reads changed meanwhile (a few times at most). changed(true)
// takes in and forgets the changes so far; changed(false) takes in those
// since, and says whether any came (both after a round trip, ahead of whose
// reply every such change has come as an event).
template <class Changed, class Read>
void ReadUnchanged(Changed changed, Read read) {
  for (int attempt = 0; attempt < 3; ++attempt) {
    changed(true);
    read();
    if (!changed(false)) return;
  }
}

// The rows that the server does not hold as written (one read of the
// keycodes that span them).
KeyRows RowsNotHeld(Display* display, const KeyRows& rows);
// Where the keyboard extension refuses a change of spare keycodes (XWayland
// does), the core request makes it: said once.
void TellCorePath();

}  // namespace korvane::keyout
