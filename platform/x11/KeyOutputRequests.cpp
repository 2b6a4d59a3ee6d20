#include "platform/x11/KeyOutputRequests.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <cstdio>
#include <mutex>

#include "platform/x11/ShiftLevels.h"

namespace korvane::keyout {

std::vector<unsigned long> ReadLongs(Display* display, Window window, Atom property, Atom type) {
  std::vector<unsigned long> out;
  Atom actual = None;
  int format = 0;
  unsigned long n = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, window, property, 0, 4096, False, type, &actual, &format, &n,
                         &after, &data) == Success &&
      data != nullptr) {
    if (format == 32) {
      auto* values = reinterpret_cast<unsigned long*>(data);
      out.assign(values, values + n);
    }
    XFree(data);
  }
  return out;
}

// The window that has the focus: the window manager's active window, else
// the input focus; 0 when none.
unsigned long ActiveWindowOf(Display* display, unsigned long activeAtom) {
  Window root = DefaultRootWindow(display);
  std::vector<unsigned long> active = ReadLongs(display, root, activeAtom, XA_WINDOW);
  if (!active.empty() && active[0] != 0) return active[0];
  Window focus = None;
  int revert = 0;
  XGetInputFocus(display, &focus, &revert);
  return focus == PointerRoot ? 0 : focus;
}

// The keyboard extension, set up for this connection; false when the server lacks it.
bool UseXkb(Display* display) {
  int opcode = 0, event = 0, error = 0, major = XkbMajorVersion, minor = XkbMinorVersion;
  return XkbQueryExtension(display, &opcode, &event, &error, &major, &minor);
}

namespace {

// The parent of window, 0 when it has none or is gone.
Window ParentOf(Display* display, Window window) {
  XErrorTrap trap(display);
  Window root = None, parent = None;
  Window* children = nullptr;
  unsigned n = 0;
  const Status ok = XQueryTree(display, window, &root, &parent, &children, &n);
  if (children != nullptr) XFree(children);
  return ok != 0 && !trap.Failed() ? parent : None;
}

// The window that holds the input focus; None when the focus is on none, on
// the root or follows the pointer.
Window FocusWindowOf(Display* display) {
  Window focus = None;
  int revert = 0;
  XGetInputFocus(display, &focus, &revert);
  return focus == PointerRoot || focus == DefaultRootWindow(display) ? None : focus;
}

}  // namespace

unsigned long FocusWindow(Display* display) { return FocusWindowOf(display); }

unsigned long FocusHolder(Display* display, unsigned long window, unsigned long* focusWindow,
                          unsigned long knownInside) {
  const Window focus = FocusWindowOf(display);
  const Window root = DefaultRootWindow(display);
  if (focusWindow != nullptr) *focusWindow = focus;
  if (focus == None) return 0;
  if (window == 0 || focus == window) return focus;
  if (focus == knownInside) return window;
  // A toolkit may keep the focus on a window of its own inside the top-level
  // (GTK's focus window): the focus is in window when window is an ancestor.
  for (Window w = focus; w != None && w != root;) {
    w = ParentOf(display, w);
    if (w == window) return window;
  }
  return focus;
}

bool WindowManagerAlive(Display* display, unsigned long checkAtom, unsigned long* checkWindow) {
  *checkWindow = 0;
  const std::vector<unsigned long> named =
      ReadLongs(display, DefaultRootWindow(display), checkAtom, XA_WINDOW);
  if (named.empty() || named[0] == 0) return false;
  // The check window names itself while its window manager runs; a window
  // manager that died took it with it.
  XErrorTrap trap(display);
  const std::vector<unsigned long> self = ReadLongs(display, named[0], checkAtom, XA_WINDOW);
  if (trap.Failed() || self.empty() || self[0] != named[0]) return false;
  *checkWindow = named[0];
  return true;
}

unsigned long ClientWindowOfFocus(Display* display, unsigned long stateAtom) {
  const Window focus = FocusWindowOf(display);
  const Window root = DefaultRootWindow(display);
  if (focus == None) return 0;
  // The window that carries WM_STATE (a client's top-level), else the
  // focus's ancestor just below the root.
  Window top = focus;
  for (Window w = focus; w != None && w != root; w = ParentOf(display, w)) {
    XErrorTrap trap(display);
    if (!ReadLongs(display, w, stateAtom, stateAtom).empty() && !trap.Failed()) return w;
    top = w;
  }
  return top;
}

bool WindowExists(Display* display, unsigned long window) {
  XErrorTrap trap(display);
  XWindowAttributes attributes;
  Status status = XGetWindowAttributes(display, static_cast<Window>(window), &attributes);
  return !trap.Failed() && status != 0;
}

std::optional<std::vector<unsigned long>> KeyRow(XkbDescPtr xkb, unsigned keycode) {
  if (keycode < xkb->min_key_code || keycode > xkb->max_key_code) return std::nullopt;
  const auto kc = static_cast<KeyCode>(keycode);
  std::vector<unsigned long> row;
  const int groups = XkbKeyNumGroups(xkb, kc);
  if (groups > 1) return std::nullopt;
  if (groups == 1) {
    for (int level = 0; level < XkbKeyGroupWidth(xkb, kc, 0); ++level)
      row.push_back(XkbKeySymEntry(xkb, kc, level, 0));
  }
  while (!row.empty() && row.back() == NoSymbol) row.pop_back();
  return row;
}

bool ChangeRows(Display* display, XkbDescPtr xkb, const KeyRows& rows, unsigned lo, unsigned hi,
                int fourLevelType, bool underGrab, int twoLevelType) {
  if (rows.empty()) return true;
  if (!underGrab) XkbGetUpdatedMap(display, XkbKeySymsMask | XkbKeyTypesMask, xkb);
  // Widening a key asks after its actions: an empty table says it has none
  // (only the symbols are sent).
  if (xkb->server == nullptr) XkbAllocServerMap(xkb, XkbKeyActionsMask, 0);
  XkbMapChangesRec record{};
  for (const auto& [keycode, row] : rows) {
    const auto kc = static_cast<KeyCode>(keycode);
    // The levels the row needs: up to the last that holds a keysym.
    size_t width = row.size();
    while (width > 0 && row[width - 1] == 0) --width;
    if (width > 2 && fourLevelType < 0) width = 2;
    if (width > 0) {
      if (width > 2) width = 4;
      if (width < 4 && twoLevelType >= 0) width = 2;
      int type = width == 4          ? fourLevelType
                 : width == 1        ? XkbOneLevelIndex
                 : twoLevelType >= 0 ? twoLevelType
                                     : XkbTwoLevelIndex;
      XkbChangeTypesOfKey(xkb, kc, 1, XkbGroup1Mask, &type, &record);
      KeySym* syms = XkbResizeKeySyms(xkb, kc, static_cast<int>(width));
      if (syms != nullptr) {
        for (size_t l = 0; l < width; ++l) syms[l] = l < row.size() ? row[l] : NoSymbol;
      }
    } else {
      XkbChangeTypesOfKey(xkb, kc, 0, XkbGroup1Mask, nullptr, &record);
    }
    lo = std::min(lo, keycode);
    hi = std::max(hi, keycode);
  }
  record.changed = XkbKeySymsMask;
  record.first_key_sym = static_cast<KeyCode>(lo);
  record.num_key_syms = static_cast<unsigned char>(hi - lo + 1);
  // The change names the core keyboard, not its device number (which the
  // map read from the server carries): the server applies a change named by
  // number to that device twice (once for it, once more with the devices it
  // leads), so every client of the display hears of it twice and reads the
  // whole key map again twice.
  xkb->device_spec = XkbUseCoreKbd;
  if (underGrab) return XkbChangeMap(display, xkb, &record);
  XErrorTrap trap(display);
  Bool sent = XkbChangeMap(display, xkb, &record);
  return sent && !trap.Failed();
}

bool KeyMapChangedSince(Display* display, int xkbEvent, unsigned long serial) {
  struct Seen {
    int event;
    unsigned long after;
    bool changed = false;
  } seen{xkbEvent, serial};
  XEvent unused;
  // The predicate looks at every queued event and takes none out.
  XCheckIfEvent(
      display, &unused,
      [](Display*, XEvent* e, XPointer arg) -> Bool {
        auto* s = reinterpret_cast<Seen*>(arg);
        if (e->xany.serial >= s->after &&
            (e->type == MappingNotify ||
             (s->event >= 0 && e->type == s->event &&
              (reinterpret_cast<XkbAnyEvent*>(e)->xkb_type == XkbMapNotify ||
               reinterpret_cast<XkbAnyEvent*>(e)->xkb_type == XkbNewKeyboardNotify))))
          s->changed = true;
        return False;
      },
      reinterpret_cast<XPointer>(&seen));
  return seen.changed;
}

// The rows that the server does not hold as written.
KeyRows RowsNotHeld(Display* display, const KeyRows& rows) {
  KeyRows out;
  if (rows.empty()) return out;
  unsigned lo = 255, hi = 0;
  for (const auto& r : rows) {
    lo = std::min(lo, r.first);
    hi = std::max(hi, r.first);
  }
  int per = 0;
  KeySym* all = XGetKeyboardMapping(display, static_cast<KeyCode>(lo), static_cast<int>(hi - lo + 1),
                                    &per);
  for (const auto& r : rows) {
    KeySym* got = all != nullptr ? all + static_cast<size_t>(r.first - lo) * static_cast<size_t>(per)
                                 : nullptr;
    const bool empty =
        std::all_of(r.second.begin(), r.second.end(), [](unsigned long k) { return k == 0; });
    bool ok = got != nullptr && per > 0 && got[0] == (r.second.empty() ? 0 : r.second[0]);
    for (size_t l = 1; ok && l < r.second.size(); ++l) {
      const auto column = static_cast<int>(CoreColumn(static_cast<unsigned>(l)));
      if (r.second[l] != 0) ok = per > column && got[column] == r.second[l];
    }
    for (int l = 1; ok && empty && l < per; ++l) ok = got[l] == NoSymbol;
    if (!ok) out.push_back(r);
  }
  if (all != nullptr) XFree(all);
  return out;
}

// Where the keyboard extension refuses a change of spare keycodes (XWayland
// does), the core request makes it: said once.
void TellCorePath() {
  static std::once_flag once;
  std::call_once(once, [] {
    std::fprintf(stderr,
                 "korvane: the X server refuses key-map changes through the keyboard extension; "
                 "spare keycodes are mapped through the core request instead\n");
  });
}

}  // namespace korvane::keyout
