#include "platform/x11/XTestKeyOutput.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>

#include "platform/UsLayout.h"
#include "platform/x11/XErrorTrap.h"

namespace korvane {

namespace {

// The user may switch layouts while the program runs: the keymap is read
// again when it is older than this and no spare keycode is in use.
constexpr auto kKeymapMaxAge = std::chrono::seconds(2);
// How long a round typed into a window that gives no answer is held; how
// long a receiver that answers may read nothing before it is reported (it is
// waited for while its window exists), and how long it is waited for when
// the key output is destroyed.
constexpr auto kUnpingedHold = std::chrono::seconds(1);
constexpr auto kStallReport = std::chrono::seconds(3);
constexpr auto kStopPatience = std::chrono::seconds(5);
// How long the active window read for a send is taken as known, when no
// change of it was seen (a change's announcement may still be on its way).
constexpr auto kActiveMaxAge = std::chrono::milliseconds(200);
// How long after a window fetched the rows of a change the keys typed before
// the change are held: it has them in its queue and translates them next.
constexpr auto kFetchGrace = std::chrono::milliseconds(200);
// How long after the receiver read the last of a stretch of finished text
// its input method is given its state back.
constexpr auto kInputMethodSettle = std::chrono::milliseconds(100);
// How long the typing thread, woken from idle, lets a burst of sends arrive.
constexpr auto kBurstGather = std::chrono::milliseconds(2);
// How often a window that keeps a ping waiting is checked for being gone.
constexpr auto kGoneCheck = std::chrono::milliseconds(250);
// How often the share of the spare keycodes is worked out again while the
// claims stay as they are.
constexpr auto kShareRecheck = std::chrono::seconds(1);
// Mappings outlive the typing by this much, so that characters picked one
// after another reuse them without a key-map change.
constexpr auto kIdleRestore = std::chrono::seconds(1);

bool IsShiftKeysym(unsigned long keysym) { return keysym == XK_Shift_L || keysym == XK_Shift_R; }

// Keysym of a virtual key (the base, unshifted symbol of its key).
unsigned long KeysymOfVk(uint16_t vk) {
  if (vk >= 'A' && vk <= 'Z') return XK_a + (vk - 'A');
  if (vk >= '0' && vk <= '9') return XK_0 + (vk - '0');
  if (vk >= 0x70 && vk <= 0x87) return XK_F1 + (vk - 0x70);
  if (vk >= 0x60 && vk <= 0x69) return XK_KP_0 + (vk - 0x60);
  switch (vk) {
    case 0x08:
      return XK_BackSpace;
    case 0x09:
      return XK_Tab;
    case 0x0C:
      return XK_Clear;
    case 0x0D:
      return XK_Return;
    case 0x10:
      return XK_Shift_L;
    case 0x11:
      return XK_Control_L;
    case 0x12:
      return XK_Alt_L;
    case 0x13:
      return XK_Pause;
    case 0x14:
      return XK_Caps_Lock;
    case 0x1B:
      return XK_Escape;
    case 0x20:
      return XK_space;
    case 0x21:
      return XK_Prior;
    case 0x22:
      return XK_Next;
    case 0x23:
      return XK_End;
    case 0x24:
      return XK_Home;
    case 0x25:
      return XK_Left;
    case 0x26:
      return XK_Up;
    case 0x27:
      return XK_Right;
    case 0x28:
      return XK_Down;
    case 0x2C:
      return XK_Print;
    case 0x2D:
      return XK_Insert;
    case 0x2E:
      return XK_Delete;
    case 0x5B:
      return XK_Super_L;
    case 0x5C:
      return XK_Super_R;
    case 0x5D:
      return XK_Menu;
    case 0x6A:
      return XK_KP_Multiply;
    case 0x6B:
      return XK_KP_Add;
    case 0x6C:
      return XK_KP_Separator;
    case 0x6D:
      return XK_KP_Subtract;
    case 0x6E:
      return XK_KP_Decimal;
    case 0x6F:
      return XK_KP_Divide;
    case 0x90:
      return XK_Num_Lock;
    case 0x91:
      return XK_Scroll_Lock;
    case 0xA0:
      return XK_Shift_L;
    case 0xA1:
      return XK_Shift_R;
    case 0xA2:
      return XK_Control_L;
    case 0xA3:
      return XK_Control_R;
    case 0xA4:
      return XK_Alt_L;
    case 0xA5:
      return XK_Alt_R;
    case 0xBA:
      return XK_semicolon;
    case 0xBB:
      return XK_equal;
    case 0xBC:
      return XK_comma;
    case 0xBD:
      return XK_minus;
    case 0xBE:
      return XK_period;
    case 0xBF:
      return XK_slash;
    case 0xC0:
      return XK_grave;
    case 0xDB:
      return XK_bracketleft;
    case 0xDC:
      return XK_backslash;
    case 0xDD:
      return XK_bracketright;
    case 0xDE:
      return XK_apostrophe;
    default:
      return NoSymbol;
  }
}

}  // namespace

// Every live instance, for the signal watcher, the X I/O error handler and
// exit(). Its mutex and set are never destroyed: exit() (Qt calls it when the
// X connection breaks) destroys the static objects made after the handler
// was registered before it runs the handler, and the instances still alive
// then must be found.
struct KeyOutputRegistry {
  static std::mutex& Mutex() {
    static std::mutex* m = new std::mutex;
    return *m;
  }
  static std::set<XTestKeyOutput*>& Live() {
    static std::set<XTestKeyOutput*>* s = new std::set<XTestKeyOutput*>;
    return *s;
  }
  static void Add(XTestKeyOutput* p) {
    std::lock_guard<std::mutex> lock(Mutex());
    Live().insert(p);
  }
  static void Remove(XTestKeyOutput* p) {
    std::lock_guard<std::mutex> lock(Mutex());
    Live().erase(p);
  }
  static void AbortAll() {
    std::vector<XTestKeyOutput*> all;
    {
      std::lock_guard<std::mutex> lock(Mutex());
      all.assign(Live().begin(), Live().end());
    }
    for (XTestKeyOutput* p : all) p->Abort();
  }
  static void EmergencyFor(Display* display) {
    std::unique_lock<std::mutex> lock(Mutex(), std::try_to_lock);
    if (!lock.owns_lock()) return;
    for (XTestKeyOutput* p : Live()) {
      if (p->display_ == display || p->query_ == display) p->EmergencyRestore();
    }
  }
};

namespace {

int gSignalPipe[2] = {-1, -1};
XIOErrorHandler gPreviousIoHandler = nullptr;

void OnSignal(int sig) {
  const unsigned char b = static_cast<unsigned char>(sig);
  const int saved = errno;
  [[maybe_unused]] ssize_t n = write(gSignalPipe[1], &b, 1);
  errno = saved;
}

void WatchSignals() {
  for (;;) {
    unsigned char b = 0;
    ssize_t n = read(gSignalPipe[0], &b, 1);
    if (n == 1) {
      KeyOutputRegistry::AbortAll();
      signal(b, SIG_DFL);
      raise(b);
    } else if (n < 0 && errno != EINTR) {
      return;
    }
  }
}

int OnIoError(Display* display) {
  KeyOutputRegistry::EmergencyFor(display);
  // A typing thread's connection: the program ends here and now, without
  // exit(), which runs only on the main thread. exit() here would destroy
  // the program's static objects under the main thread, which goes on (and
  // calls exit() itself at the same time when the whole server is gone).
  if (gettid() != getpid()) {
    std::fprintf(stderr, "korvane: the connection to the X display was lost\n");
    std::_Exit(1);
  }
  if (gPreviousIoHandler != nullptr) return gPreviousIoHandler(display);
  std::fprintf(stderr, "korvane: the connection to the X display was lost\n");
  std::_Exit(1);
}

// Signals whose default action ends the program restore the key map first;
// signals the program handles itself are left alone.
void InstallProcessHooks() {
  static std::once_flag once;
  std::call_once(once, [] {
    XErrorTrap::Install();
    gPreviousIoHandler = XSetIOErrorHandler(OnIoError);
    std::atexit(KeyOutputRegistry::AbortAll);
    if (pipe2(gSignalPipe, O_CLOEXEC) != 0) return;
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
      struct sigaction old {};
      if (sigaction(sig, nullptr, &old) != 0 || old.sa_handler != SIG_DFL) continue;
      struct sigaction act {};
      act.sa_handler = OnSignal;
      sigemptyset(&act.sa_mask);
      act.sa_flags = SA_RESTART;
      sigaction(sig, &act, nullptr);
    }
    std::thread(WatchSignals).detach();
  });
}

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

bool WindowExists(Display* display, unsigned long window) {
  XErrorTrap trap(display);
  XWindowAttributes attributes;
  Status status = XGetWindowAttributes(display, static_cast<Window>(window), &attributes);
  return !trap.Failed() && status != 0;
}

// One claim on a spare keycode: its owner (a window of the instance that
// mapped it), the keycode, and what it maps there (the keysym of each level)
// and what the key held before that change, when the claim records them (a
// program killed in the middle of a change has left the one or the other).
constexpr size_t kClaimLevels = 4;
struct Claim {
  unsigned long owner = 0;
  unsigned keycode = 0;
  bool recorded = false;
  unsigned long syms[kClaimLevels] = {};
  unsigned long before[kClaimLevels] = {};
};

// The claims on the root window. The property holds tuples (owner, keycode,
// the keysyms of the four levels, the four before) of type kClaimRowsType;
// as written before, sextuples (owner, keycode, keysym, Shift keysym, the
// two before) of type kClaimTwoLevelRowsType, or pairs (owner, keycode) of
// type CARDINAL.
constexpr const char* kClaimRowsType = "_KORVANE_SPARE_KEYCODE_LEVELS";
constexpr const char* kClaimTwoLevelRowsType = "_KORVANE_SPARE_KEYCODE_ROWS";
// The keysyms of a claim kept from the oldest form, which recorded none.
constexpr unsigned long kNotRecorded = 0xFFFFFFFFul;

std::vector<Claim> ReadClaims(Display* display, Atom property) {
  std::vector<Claim> claims;
  Atom actual = None;
  int format = 0;
  unsigned long n = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, DefaultRootWindow(display), property, 0, 16384, False,
                         AnyPropertyType, &actual, &format, &n, &after, &data) != Success ||
      data == nullptr)
    return claims;
  if (format == 32) {
    const auto* values = reinterpret_cast<const unsigned long*>(data);
    const bool four = actual == XInternAtom(display, kClaimRowsType, False);
    if (four || actual == XInternAtom(display, kClaimTwoLevelRowsType, False)) {
      const size_t levels = four ? kClaimLevels : 2, width = 2 + 2 * levels;
      for (unsigned long i = 0; i + width <= n; i += width) {
        Claim c{values[i], static_cast<unsigned>(values[i + 1]), values[i + 2] != kNotRecorded};
        for (size_t l = 0; l < levels && c.recorded; ++l) {
          c.syms[l] = values[i + 2 + l];
          c.before[l] = values[i + 2 + levels + l];
        }
        claims.push_back(c);
      }
    } else if (actual == XA_CARDINAL) {
      for (unsigned long i = 0; i + 1 < n; i += 2)
        claims.push_back({values[i], static_cast<unsigned>(values[i + 1]), false});
    }
  }
  XFree(data);
  return claims;
}

void WriteClaims(Display* display, Atom property, const std::vector<Claim>& claims) {
  Window root = DefaultRootWindow(display);
  if (claims.empty()) {
    XDeleteProperty(display, root, property);
    return;
  }
  std::vector<unsigned long> values;
  for (const Claim& c : claims) {
    values.insert(values.end(), {c.owner, c.keycode});
    for (unsigned long sym : c.syms) values.push_back(c.recorded ? sym : kNotRecorded);
    values.insert(values.end(), std::begin(c.before), std::end(c.before));
  }
  XChangeProperty(display, root, property, XInternAtom(display, kClaimRowsType, False), 32,
                  PropModeReplace, reinterpret_cast<unsigned char*>(values.data()),
                  static_cast<int>(values.size()));
}

// What a claim of ours records (for comparing claims): keycode, keysyms, before.
std::vector<unsigned long> ClaimValues(const Claim& c) {
  std::vector<unsigned long> v{c.keycode};
  v.insert(v.end(), std::begin(c.syms), std::end(c.syms));
  v.insert(v.end(), std::begin(c.before), std::end(c.before));
  return v;
}

// The keysyms of a key's levels in its first group, without the NoSymbol
// levels at the end; nullopt when the key has more than one group.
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

// Whether a key holds what the claim says its owner mapped there: exactly
// the recorded keysyms; for a claim without a record, characters alone (the
// keysyms of Unicode characters, which a typist maps and a layout's keys
// hardly ever hold).
bool HoldsWhatWasMapped(XkbDescPtr xkb, const Claim& claim) {
  const std::optional<std::vector<unsigned long>> row = KeyRow(xkb, claim.keycode);
  if (!row || row->empty()) return false;
  if (!claim.recorded) {
    if (row->size() > 2) return false;
    for (unsigned long sym : *row) {
      if (sym != NoSymbol && (sym < 0x1000100 || sym > 0x110FFFF)) return false;
    }
    return true;
  }
  for (const unsigned long* syms : {claim.syms, claim.before}) {
    std::vector<unsigned long> mapped(syms, syms + kClaimLevels);
    while (!mapped.empty() && mapped.back() == 0) mapped.pop_back();
    if (*row == mapped) return true;
  }
  return false;
}

// The keycodes that the keyboard's own layout gives symbols (its key map as
// compiled from the server's keymap names, not loaded); empty when the
// server cannot tell.
std::set<unsigned> OwnKeys(Display* display) {
  std::set<unsigned> own;
  XkbDescPtr current = XkbGetMap(display, 0, XkbUseCoreKbd);
  if (current == nullptr) return own;
  if (XkbGetNames(display, XkbComponentNamesMask, current) == Success &&
      current->names != nullptr) {
    const Atom parts[] = {current->names->keycodes, current->names->symbols, current->names->types,
                          current->names->compat};
    char* text[4] = {nullptr, nullptr, nullptr, nullptr};
    for (int i = 0; i < 4; ++i)
      text[i] = parts[i] != None ? XGetAtomName(display, parts[i]) : nullptr;
    if (text[0] != nullptr && text[1] != nullptr) {
      XkbComponentNamesRec names{};
      names.keycodes = text[0];
      names.symbols = text[1];
      names.types = text[2];
      names.compat = text[3];
      XkbDescPtr layout =
          XkbGetKeyboardByName(display, XkbUseCoreKbd, &names, XkbGBN_AllComponentsMask,
                               XkbGBN_ClientSymbolsMask | XkbGBN_KeyNamesMask, False);
      if (layout != nullptr && layout->map != nullptr) {
        for (int kc = layout->min_key_code; kc <= layout->max_key_code; ++kc) {
          if (XkbKeyNumSyms(layout, kc) > 0) own.insert(static_cast<unsigned>(kc));
        }
      }
      if (layout != nullptr) XkbFreeKeyboard(layout, 0, True);
    }
    for (char* t : text) {
      if (t != nullptr) XFree(t);
    }
  }
  XkbFreeKeyboard(current, 0, True);
  return own;
}

using KeyRows = std::vector<std::pair<unsigned, std::vector<unsigned long>>>;

// Sets the rows named (a keysym per level: one level, the key alone; two,
// the second behind Shift; four, the third and fourth behind the
// third-level key, of key type fourLevelType; none at all empties the
// keycode) in one key-map change over the range lo..hi, widened to cover
// them; the rows between are sent back as the server has them, with their
// key types and groups.
bool ChangeRows(Display* display, XkbDescPtr xkb, const KeyRows& rows, unsigned lo, unsigned hi,
                int fourLevelType = -1) {
  if (rows.empty()) return true;
  XkbGetUpdatedMap(display, XkbKeySymsMask | XkbKeyTypesMask, xkb);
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
      int type = width == 4 ? fourLevelType : width == 2 ? XkbTwoLevelIndex : XkbOneLevelIndex;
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
  XErrorTrap trap(display);
  Bool sent = XkbChangeMap(display, xkb, &record);
  return sent && !trap.Failed();
}

// Sets the rows named (as ChangeRows) through the core request, one change
// for each run of adjacent keycodes among them: a core change writes every
// row of its range whole, and the rows of other keys between would lose
// their key types and groups. Calls noteRun with each run's first keycode
// and count before its change is sent.
template <class NoteRun>
bool CoreChangeRows(Display* display, KeyRows rows, NoteRun noteRun) {
  std::sort(rows.begin(), rows.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  XErrorTrap trap(display);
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
  return !trap.Failed();
}

// The rows that the server does not hold as written.
KeyRows RowsNotHeld(Display* display, const KeyRows& rows) {
  KeyRows out;
  for (const auto& r : rows) {
    int per = 0;
    KeySym* got = XGetKeyboardMapping(display, static_cast<KeyCode>(r.first), 1, &per);
    const bool empty =
        std::all_of(r.second.begin(), r.second.end(), [](unsigned long k) { return k == 0; });
    bool ok = got != nullptr && per > 0 && got[0] == (r.second.empty() ? 0 : r.second[0]);
    for (size_t l = 1; ok && l < r.second.size(); ++l) {
      const auto column = static_cast<int>(CoreColumn(static_cast<unsigned>(l)));
      if (r.second[l] != 0) ok = per > column && got[column] == r.second[l];
    }
    for (int l = 1; ok && empty && l < per; ++l) ok = got[l] == NoSymbol;
    if (got != nullptr) XFree(got);
    if (!ok) out.push_back(r);
  }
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

// ChangeRows, and the rows it left unchanged through the core request.
void ChangeRowsEitherWay(Display* display, XkbDescPtr xkb, const KeyRows& rows) {
  ChangeRows(display, xkb, rows, 255, 0);
  KeyRows refused = RowsNotHeld(display, rows);
  if (refused.empty()) return;
  TellCorePath();
  CoreChangeRows(display, refused, [](unsigned, unsigned) {});
}

}  // namespace

void XTestKeyOutput::CoreKeymap::Load(Display* display) {
  XDisplayKeycodes(display, &minKeycode, &maxKeycode);
  int count = maxKeycode - minKeycode + 1;
  KeySym* data = XGetKeyboardMapping(display, static_cast<KeyCode>(minKeycode), count, &perKeycode);
  syms.clear();
  if (data != nullptr) {
    syms.assign(data, data + static_cast<size_t>(count) * static_cast<size_t>(perKeycode));
    XFree(data);
  } else {
    perKeycode = 0;
  }
}

unsigned long XTestKeyOutput::CoreKeymap::Sym(unsigned keycode, int level) const {
  if (static_cast<int>(keycode) < minKeycode || static_cast<int>(keycode) > maxKeycode ||
      level >= perKeycode)
    return NoSymbol;
  return syms[static_cast<size_t>((static_cast<int>(keycode) - minKeycode) * perKeycode + level)];
}

std::vector<unsigned> XTestKeyOutput::CoreKeymap::EmptyKeycodes() const {
  std::vector<unsigned> out;
  if (perKeycode == 0) return out;
  for (int kc = minKeycode; kc <= maxKeycode; ++kc) {
    bool empty = true;
    for (int l = 0; l < perKeycode; ++l) {
      if (syms[static_cast<size_t>((kc - minKeycode) * perKeycode + l)] != NoSymbol) empty = false;
    }
    if (empty) out.push_back(static_cast<unsigned>(kc));
  }
  return out;
}

unsigned XTestKeyOutput::CoreKeymap::Find(unsigned long keysym, const std::vector<unsigned>& skip,
                                          bool* shift) const {
  // Level 0 first, then (when asked) level 1, over the whole keymap, so a
  // symbol that has a key of its own is preferred to one behind Shift.
  const int levels = shift != nullptr ? 2 : 1;
  for (int level = 0; level < levels && level < perKeycode; ++level) {
    for (int kc = minKeycode; kc <= maxKeycode; ++kc) {
      if (syms[static_cast<size_t>((kc - minKeycode) * perKeycode + level)] != keysym) continue;
      if (std::find(skip.begin(), skip.end(), static_cast<unsigned>(kc)) != skip.end()) continue;
      if (shift != nullptr) *shift = level == 1;
      return static_cast<unsigned>(kc);
    }
  }
  return 0;
}

XTestKeyOutput::XTestKeyOutput(const char* displayName) : decoder_(KeysymOfVk) {
  InstallProcessHooks();
  display_ = XOpenDisplay(displayName);
  if (display_ == nullptr) {
    std::fprintf(stderr, "korvane: cannot open the X display; no keystrokes will be sent\n");
    return;
  }
  int event = 0, error = 0, major = 0, minor = 0;
  if (!XTestQueryExtension(display_, &event, &error, &major, &minor)) {
    std::fprintf(stderr,
                 "korvane: the X server has no XTest extension; no keystrokes will be sent\n");
    XCloseDisplay(display_);
    display_ = nullptr;
    return;
  }
  query_ = XOpenDisplay(displayName);
  if (query_ == nullptr) {
    std::fprintf(
        stderr,
        "korvane: cannot open a second connection to the X display; no keystrokes will be sent\n");
    XCloseDisplay(display_);
    display_ = nullptr;
    return;
  }
  displayName_ = DisplayString(display_);
  // Keep faked keys flowing while another client grabs the server.
  XTestGrabControl(display_, True);
  Window root = DefaultRootWindow(display_);
  claimAtom_ = XInternAtom(display_, kClaimProperty, False);
  pingAtom_ = XInternAtom(display_, "_NET_WM_PING", False);
  protocolsAtom_ = XInternAtom(display_, "WM_PROTOCOLS", False);
  activeAtom_ = XInternAtom(display_, "_NET_ACTIVE_WINDOW", False);
  // Before our own window exists: a new connection may be given the window
  // ids of one that has closed.
  RestoreLeftovers(display_, 0);
  XSetWindowAttributes attributes{};
  owner_ = XCreateWindow(display_, root, -1, -1, 1, 1, 0, CopyFromParent, InputOnly, CopyFromParent,
                         0, &attributes);
  // The claims' changes come as property changes of the root window; the
  // structure events that carry the answers to our pings are selected only
  // while a ping is outstanding (SelectPingAnswers).
  XSelectInput(display_, root, PropertyChangeMask);
  {
    int opcode = 0, error = 0, major = XkbMajorVersion, minor = XkbMinorVersion;
    if (XkbQueryExtension(display_, &opcode, &xkbEvent_, &error, &major, &minor)) {
      constexpr unsigned long kWatched = XkbNewKeyboardNotifyMask | XkbMapNotifyMask;
      XkbSelectEvents(display_, XkbUseCoreKbd, kWatched, kWatched);
    } else {
      xkbEvent_ = -1;
    }
  }

  // The keymap and the claims, read as one.
  XGrabServer(display_);
  keymap_.Load(display_);
  keymapLoaded_ = Clock::now();
  if (xkbEvent_ >= 0) {
    xkb_ = XkbGetMap(display_, XkbKeySymsMask | XkbKeyTypesMask, XkbUseCoreKbd);
  }
  if (xkb_ == nullptr) {
    std::fprintf(stderr,
                 "korvane: the X server has no keyboard extension; characters without a key cannot "
                 "be typed\n");
  } else {
    FindLevels();
    SetPool(SparesNow());
    if (spareKeycodes_.empty()) {
      std::fprintf(
          stderr,
          "korvane: the keymap has no spare keycode; characters without a key cannot be typed\n");
    }
  }
  XUngrabServer(display_);
  XFlush(display_);
  queryKeymap_.Load(query_);
  queryLoaded_ = Clock::now();
  // Changes of the active window, for SendTarget.
  XSelectInput(query_, DefaultRootWindow(query_), PropertyChangeMask);
  if (xkb_ != nullptr && spareKeycodes_.size() >= 2) {
    watch_ = std::make_unique<KeymapFetchWatch>(displayName);
    if (!watch_->ok()) watch_.reset();
    ownClient_ = KeymapFetchWatch::ClientOfConnection(display_);
  }
  XSync(display_, False);
  if (pipe2(wakeFds_, O_CLOEXEC | O_NONBLOCK) != 0) {
    std::fprintf(stderr, "korvane: cannot create a pipe; no keystrokes will be sent\n");
    XCloseDisplay(query_);
    XCloseDisplay(display_);
    query_ = display_ = nullptr;
    return;
  }
  KeyOutputRegistry::Add(this);
  worker_ = std::thread([this] { Run(); });
  workerId_ = worker_.get_id();
}

XTestKeyOutput::~XTestKeyOutput() {
  if (display_ == nullptr) return;
  KeyOutputRegistry::Remove(this);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  [[maybe_unused]] ssize_t n = write(wakeFds_[1], "s", 1);
  worker_.join();
  if (xkb_ != nullptr) XkbFreeKeyboard(xkb_, 0, True);
  XDestroyWindow(display_, owner_);
  XCloseDisplay(display_);
  XCloseDisplay(query_);
  close(wakeFds_[0]);
  close(wakeFds_[1]);
}

void XTestKeyOutput::Send(const std::vector<KeyRecord>& records) {
  if (display_ == nullptr) return;
  const unsigned long target = SendTarget();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (aborting_ || finished_) return;
    std::vector<KeyEvent> events;
    for (const KeyRecord& r : records) {
      std::string problem;
      decoder_.Decode(r, &events, &problem);
      if (!problem.empty()) std::fprintf(stderr, "korvane: %s\n", problem.c_str());
    }
    if (events.empty()) return;
    for (KeyEvent& e : events) {
      e.text = textDepth_ > 0;
      e.target = target;
    }
    queue_.insert(queue_.end(), events.begin(), events.end());
    busy_ = true;
  }
  [[maybe_unused]] ssize_t n = write(wakeFds_[1], "k", 1);
}

void XTestKeyOutput::BeginText() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (textDepth_ == 0) textTargetKnown_ = false;
  ++textDepth_;
}

void XTestKeyOutput::EndText() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (textDepth_ > 0) --textDepth_;
}

void XTestKeyOutput::SetInputMethodSwitch(InputMethodSwitch* inputMethods) {
  std::lock_guard<std::mutex> lock(mutex_);
  inputMethods_ = inputMethods;
}

void XTestKeyOutput::SetUndeliveredHandler(std::function<void(const UndeliveredText&)> handler) {
  std::lock_guard<std::mutex> lock(mutex_);
  onUndelivered_ = std::move(handler);
}

bool XTestKeyOutput::InputMethodReady(const std::vector<KeyEvent>& ahead) {
  InputMethodSwitch* inputMethods = nullptr;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    inputMethods = inputMethods_;
  }
  if (inputMethods == nullptr || ahead.empty()) return true;
  if (ahead.front().text) {
    // Characters outside Latin-1 pass an input method as they are; Latin
    // letters, digits and punctuation it would compose or convert.
    const bool latin = std::any_of(ahead.begin(), ahead.end(),
                                   [](const KeyEvent& e) { return e.down && e.keysym < 0x100; });
    if (latin && !imSuspended_) imSuspended_ = inputMethods->Suspend();
    return true;
  }
  if (!imSuspended_) return true;
  // Keys go to the input method again only once the receiver has read the
  // finished text.
  if (roundTyped_) EndRound();
  if (PendingFor(typingInto_)) return false;
  ResumeInputMethod();
  return true;
}

void XTestKeyOutput::ResumeInputMethod() {
  if (!imSuspended_) return;
  imSuspended_ = false;
  InputMethodSwitch* inputMethods = nullptr;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    inputMethods = inputMethods_;
  }
  if (inputMethods == nullptr) return;
  // The receiver hands the keys it has read to the input method on a
  // connection of its own: let those arrive before the switch back.
  std::this_thread::sleep_for(kInputMethodSettle);
  inputMethods->Resume();
}

bool XTestKeyOutput::WaitTyped(std::chrono::milliseconds timeout) {
  if (display_ == nullptr) return true;
  std::unique_lock<std::mutex> lock(mutex_);
  return changed_.wait_for(lock, timeout,
                           [this] { return (queue_.empty() && !busy_) || finished_; });
}

int16_t XTestKeyOutput::KeyScan(char16_t ch) {
  if (display_ == nullptr) return -1;
  // The virtual key numbering is the US layout's; the key must also exist in
  // the current keymap, where it decides about Shift.
  int16_t us = UsLayoutKeyScan(ch);
  if (us == -1) return -1;
  std::vector<unsigned> spares;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    spares = spareKeycodes_;
  }
  std::lock_guard<std::mutex> lock(queryMutex_);
  DrainQueryEvents();
  if (Clock::now() - queryLoaded_ > kKeymapMaxAge) {
    queryKeymap_.Load(query_);
    queryLoaded_ = Clock::now();
  }
  bool shift = false;
  unsigned place = queryKeymap_.Find(KeysymOfChar(ch), spares, &shift);
  if (place == 0) return -1;
  bool baseShift = false;
  unsigned base =
      queryKeymap_.Find(KeysymOfVk(static_cast<uint16_t>(us & 0xFF)), spares, &baseShift);
  if (base != place) return -1;
  return static_cast<int16_t>((us & 0xFF) | (shift ? 0x100 : 0) | (us & 0x200));
}

bool XTestKeyOutput::CapsLockOn() { return ModifiersOn(LockMask, true); }

bool XTestKeyOutput::ShiftKeyDown() { return ModifiersOn(ShiftMask, false); }

bool XTestKeyOutput::ControlKeyDown() { return ModifiersOn(ControlMask, false); }

bool XTestKeyOutput::ModifiersOn(unsigned mask, bool locked) {
  if (display_ == nullptr) return false;
  std::lock_guard<std::mutex> lock(queryMutex_);
  DrainQueryEvents();
  XkbStateRec state;
  if (XkbGetState(query_, XkbUseCoreKbd, &state) != Success) return false;
  return ((locked ? state.locked_mods : state.base_mods) & mask) != 0;
}

void XTestKeyOutput::Run() {
  bool idle = true;
  for (;;) {
    PumpEvents();
    AcknowledgeByTime();
    bool abort = false, stop = false, empty = false;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      abort = aborting_;
      stop = stopping_;
      empty = queue_.empty();
    }
    if (abort) break;
    stopSeen_ = stop;
    NotifyWaitingXtClients();
    if (!empty) {
      // A text comes as a burst of sends: let it arrive whole, so that the
      // first batch is a full one.
      if (idle) std::this_thread::sleep_for(kBurstGather);
      idle = false;
      if (TypeSome()) continue;
    } else {
      idle = true;
      if (roundTyped_) EndRound();
      if (imSuspended_ && !PendingFor(ActiveWindow())) ResumeInputMethod();
      {
        std::lock_guard<std::mutex> lock(mutex_);
        if (queue_.empty()) busy_ = false;
      }
      changed_.notify_all();
      if (pool_.AnyMapped() && pool_.AllReleased() &&
          (stop || Clock::now() - lastTyped_ >= kIdleRestore)) {
        RestoreAll();
      }
      if (stop && pending_.empty() && !pool_.AnyMapped()) break;
    }
    // Sleep until input, an answer from a receiver, or the next deadline.
    auto now = Clock::now();
    auto wake = now + std::chrono::seconds(1);
    for (const Pending& p : pending_) {
      // A window that answers wakes the thread itself; it is checked for being gone now and then.
      if (p.pinged != 0 || RebuildsTables(p.window)) {
        wake = std::min(wake, std::max(p.sent, lastGoneCheck_) + kGoneCheck);
      } else {
        wake = std::min(wake, p.sent + kUnpingedHold);
      }
      if (p.readBy != Clock::time_point{}) wake = std::min(wake, p.readBy);
    }
    if (pool_.AnyMapped()) wake = std::min(wake, lastTyped_ + kIdleRestore);
    if (targetCheck_.Waiting()) wake = std::min(wake, targetCheck_.Deadline());
    if (XPending(display_) > 0) continue;
    int ms = static_cast<int>(
                 std::chrono::duration_cast<std::chrono::milliseconds>(wake - now).count()) +
             1;
    pollfd fds[3] = {{ConnectionNumber(display_), POLLIN, 0},
                     {wakeFds_[0], POLLIN, 0},
                     {watch_ ? watch_->fd() : -1, POLLIN, 0}};
    poll(fds, 3, std::max(ms, 1));
    char drain[64];
    while (read(wakeFds_[0], drain, sizeof drain) > 0) {
    }
  }
  ReleaseHeldKeys();
  RestoreAll();
  XSync(display_, False);
  // An input method suspended for finished text is given its state back on
  // a normal end; not on an abort, which may come from exit() after the
  // D-Bus connection is gone.
  bool aborted = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    aborted = aborting_;
  }
  if (aborted) imSuspended_ = false;
  ResumeInputMethod();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    finished_ = true;
    busy_ = false;
  }
  changed_.notify_all();
}

bool XTestKeyOutput::TypeSome() {
  std::vector<KeyEvent> ahead;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    const size_t n = std::min(queue_.size(), 8 * pool_.size() + 64);
    ahead.assign(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(n));
  }
  // Finished text and keys are typed apart, each with the input method as it needs.
  if (ahead.empty()) return false;
  const auto other = std::find_if(ahead.begin(), ahead.end(), [&](const KeyEvent& e) {
    return e.text != ahead.front().text || e.target != ahead.front().target;
  });
  ahead.erase(other, ahead.end());
  // Keys meant for a window are typed only while it has the focus.
  const unsigned long target = ahead.front().target;
  const unsigned long focused = ActiveWindow();
  switch (targetCheck_.Check(target, focused, Clock::now())) {
    case TargetCheck::Step::Wait:
      if (roundTyped_) EndRound();
      return false;
    case TargetCheck::Step::Undelivered:
      DropUndelivered(target);
      return true;
    case TargetCheck::Step::Type:
      break;
  }
  typingInto_ = target != 0 ? target : focused;
  // A round is read by one window: the keys of another begin a new one.
  if (roundTyped_ && roundWindow_ != typingInto_) EndRound();
  if (!InputMethodReady(ahead)) return false;
  ReloadKeymapIfStale();
  const unsigned levels = UsableLevels();
  // The distinct characters without a key that come next, as many as the
  // pool holds (half of it for a window that answers by fetching, unless it
  // rebuilds its key tables, which says when it has translated every key
  // before a change): one key-map change maps them all.
  const unsigned long active = typingInto_;
  const bool split =
      watch_ != nullptr && !halves_[1].empty() && Fetchable(active) && !RebuildsTables(active);
  const std::vector<unsigned>& keycodes = split ? halves_[nextHalf_] : spareKeycodes_;
  const size_t batch =
      keycodes.size() * static_cast<size_t>(std::popcount(levels & ((1u << pool_.levels()) - 1)));
  // Only characters go behind Shift: a function or keypad key with Shift is
  // another key to the receiver.
  auto levelsOf = [levels](unsigned long keysym) {
    const unsigned long page = keysym & ~0xFFul;
    return page == 0xFF00 || page == 0xFE00 ? 1u : levels;
  };
  std::vector<unsigned long> wanted;
  std::vector<unsigned> masks;
  for (const KeyEvent& e : ahead) {
    if (wanted.size() >= batch) break;
    if (!e.down || keymap_.Find(e.keysym, spareKeycodes_, nullptr) != 0) continue;
    if (std::find(wanted.begin(), wanted.end(), e.keysym) != wanted.end()) continue;
    wanted.push_back(e.keysym);
    masks.push_back(levelsOf(e.keysym));
  }
  // The keycodes this program may map now, shared with the other typing
  // programs (and those beyond its share given back to them).
  // The share is worked out afresh when the claims or our wish changed, and
  // now and then (an owner may be gone): not on every pass of a wait.
  std::vector<unsigned> usable = keycodes;
  if (!wanted.empty() || claimsChanged_) {
    const auto now = Clock::now();
    if (!shareKnown_ || claimsChanged_ || wantsKeycodes_ != !wanted.empty() ||
        now - shareAt_ >= kShareRecheck) {
      share_ = ShareOf(!wanted.empty());
      shareKnown_ = true;
      shareAt_ = now;
    }
    std::erase_if(usable, [&](unsigned kc) {
      return std::find(share_.begin(), share_.end(), kc) == share_.end();
    });
  }
  if (!wanted.empty()) {
    SparePool::Plan plan = pool_.PlanBatch(wanted, usable, masks);
    if (plan.covered < wanted.size()) {
      // Slots the receiver may still be reading: wait for it rather than
      // reuse them early or make a small batch now.
      if (roundTyped_) EndRound();
      if (AwaitingAnswers()) return false;
    }
    if (!plan.changes.empty()) {
      // A change begins a round: a fetch of its rows answers for the rounds
      // before it.
      if (roundTyped_) EndRound();
      if (!ApplyChanges(plan.changes, keycodes)) return true;  // plan again without the refused
      if (split) nextHalf_ ^= 1;
    }
  }

  if (!KeymapChangesTakenIn()) return false;

  // The batch is sent under a server grab that begins with a look for a
  // layout change: no key of it can meet a key map other than the one it
  // was planned for.
  XGrabServer(display_);
  if (LayoutChangedUnderGrab()) {
    XUngrabServer(display_);
    XFlush(display_);
    return true;
  }
  // The user pressed or released Shift (or the third-level key) after the
  // plan read it: the batch would be typed on another level. Plan again with
  // the modifiers as they are now.
  if (pool_.levels() >= 2 && UserModifiersChanged()) {
    XUngrabServer(display_);
    XFlush(display_);
    return true;
  }
  // The focus moved since the look above: none of the batch goes elsewhere.
  if (target != 0 && ActiveWindow() != target) {
    XUngrabServer(display_);
    XFlush(display_);
    return true;
  }
  size_t typed = 0;
  size_t released = 0;
  bool blocked = false;
  for (const KeyEvent& e : ahead) {
    unsigned kc = keymap_.Find(e.keysym, spareKeycodes_, nullptr);
    SparePool::Place place;
    if (kc == 0) {
      place = pool_.Find(e.keysym, levelsOf(e.keysym));
      kc = place.keycode;
    }
    bool spare = place.keycode != 0;
    if (e.down) {
      if (kc == 0) {
        if (pool_.size() != 0) {
          blocked = true;
          break;
        }
        std::fprintf(stderr,
                     "korvane: no key and no spare keycode for keysym 0x%lX; it is not typed\n",
                     e.keysym);
        ++typed;
        continue;
      }
      auto held = down_.find(e.keysym);
      if (held != down_.end()) XTestFakeKeyEvent(display_, held->second, False, CurrentTime);
      // A spare key is translated with Shift as the level wants it at the
      // press; the Shift keys held for the text step aside for the key alone.
      std::vector<unsigned> shifts;
      for (const auto& [sym, code] : down_) {
        if (IsShiftKeysym(sym)) shifts.push_back(code);
      }
      if (spare) {
        PressOnLevel(kc, place.level, shifts);
      } else {
        XTestFakeKeyEvent(display_, kc, True, CurrentTime);
      }
      down_[e.keysym] = kc;
      if (spare) downLevel_[e.keysym] = place.level;
    } else {
      auto held = down_.find(e.keysym);
      if (held != down_.end()) {
        kc = held->second;
        spare = pool_.Contains(kc);
        auto level = downLevel_.find(e.keysym);
        place = {kc, level != downLevel_.end() ? level->second : 0};
        if (level != downLevel_.end()) downLevel_.erase(level);
        down_.erase(held);
      } else if (spare) {
        kc = 0;  // never pressed: nothing to release
      }
      if (kc != 0) XTestFakeKeyEvent(display_, kc, False, CurrentTime);
      // Written between a release and the next press: a key is never down
      // across two writes (Xlib writes when its buffer fills), where a
      // thread held up on a loaded machine would have the server repeat it.
      if (++released % 32 == 0) XFlush(display_);
    }
    if (!roundTyped_) roundWindow_ = typingInto_;
    if (spare && kc != 0) {
      pool_.NoteUse(kc, round_, place.level);
      roundTyped_ = true;
    }
    // Finished text typed past the input method: its round is answered
    // before the input method has keys again.
    if (imSuspended_ && e.text) roundTyped_ = true;
    ++typed;
  }
  XUngrabServer(display_);
  XFlush(display_);
  if (typed > 0) lastTyped_ = Clock::now();
  bool nowEmpty = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (aborting_) return true;
    queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(typed));
    nowEmpty = queue_.empty();
  }
  if ((blocked || nowEmpty) && roundTyped_) EndRound();
  return typed > 0;
}

unsigned XTestKeyOutput::UsableLevels() {
  userShift_ = userLevel3_ = false;
  if (pool_.levels() < 2) return SparePool::kAnyLevel;
  // Shift held by the user turns every key to a level with Shift, and the
  // third-level key to one with it: only those slots type what they hold.
  // (Shift held by the text is stepped around.)
  if (!ReadUserModifiers(userShift_, userLevel3_)) return SparePool::kAnyLevel;
  unsigned levels = TypableLevels(pool_.levels(), userShift_, userLevel3_);
  // Without a third-level key (a layout that has none), its levels are out.
  if (pool_.levels() > 2 && shiftLevels_.level3Keycode == 0) levels &= 0b11;
  return levels;
}

bool XTestKeyOutput::ReadUserModifiers(bool& shift, bool& level3) {
  XkbStateRec state;
  if (XkbGetState(display_, XkbUseCoreKbd, &state) != Success) return false;
  const bool textShift = std::any_of(down_.begin(), down_.end(),
                                     [](const auto& held) { return IsShiftKeysym(held.first); });
  shift = (state.base_mods & ShiftMask) != 0 && !textShift;
  level3 = pool_.levels() > 2 && (state.base_mods & shiftLevels_.level3Mask) != 0;
  return true;
}

bool XTestKeyOutput::UserModifiersChanged() {
  bool shift = false;
  bool level3 = false;
  if (!ReadUserModifiers(shift, level3)) return false;
  return shift != userShift_ || level3 != userLevel3_;
}

void XTestKeyOutput::SetPool(std::vector<unsigned> keycodes,
                             const std::vector<unsigned>& stillHeld) {
  std::sort(keycodes.begin(), keycodes.end());
  pool_ = pool_.Rebuilt(keycodes, stillHeld, slotLevels_);
  shareKnown_ = false;
  const size_t lower = (keycodes.size() + 1) / 2;
  halves_[0].assign(keycodes.begin(), keycodes.begin() + static_cast<std::ptrdiff_t>(lower));
  halves_[1].assign(keycodes.begin() + static_cast<std::ptrdiff_t>(lower), keycodes.end());
  nextHalf_ = 0;
  std::lock_guard<std::mutex> lock(mutex_);
  spareKeycodes_ = keycodes;
}

unsigned long XTestKeyOutput::ActiveWindow() { return ActiveWindowOf(display_, activeAtom_); }

bool XTestKeyOutput::AnswersPings(unsigned long window) {
  auto known = answersPings_.find(window);
  if (known != answersPings_.end()) return known->second;
  bool answers = false;
  {
    XErrorTrap trap(display_);
    Atom* protocols = nullptr;
    int n = 0;
    if (XGetWMProtocols(display_, static_cast<Window>(window), &protocols, &n) != 0) {
      answers = std::find(protocols, protocols + n, static_cast<Atom>(pingAtom_)) != protocols + n;
      XFree(protocols);
    }
    if (trap.Failed()) answers = false;
  }
  answersPings_[window] = answers;
  return answers;
}

void XTestKeyOutput::EndRound() {
  Pending p{round_, Clock::now(), 0};
  unsigned long window = roundTyped_ && roundWindow_ != 0 ? roundWindow_ : ActiveWindow();
  p.window = window;
  p.fetchable = Fetchable(window);
  if (window != 0 && AnswersPings(window)) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = static_cast<Window>(window);
    e.xclient.message_type = static_cast<Atom>(protocolsAtom_);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(pingAtom_);
    e.xclient.data.l[1] = static_cast<long>(round_);
    e.xclient.data.l[2] = static_cast<long>(window);
    // Our own marks, carried back in the answer.
    e.xclient.data.l[3] = static_cast<long>(owner_);
    e.xclient.data.l[4] = static_cast<long>(round_);
    SelectPingAnswers(true);
    XErrorTrap trap(display_);
    XSendEvent(display_, static_cast<Window>(window), False, NoEventMask, &e);
    if (!trap.Failed()) p.pinged = window;
  } else if (window != 0 && watch_) {
    SendMappingNotify(window, round_);
  }
  XFlush(display_);
  pending_.push_back(p);
  ++round_;
  roundTyped_ = false;
}

void XTestKeyOutput::PumpEvents() {
  ReadFetches();
  Window root = DefaultRootWindow(display_);
  while (XPending(display_) > 0) {
    XEvent e;
    XNextEvent(display_, &e);
    if (e.type == PropertyNotify) {
      if (e.xproperty.window == root && e.xproperty.atom == claimAtom_) claimsChanged_ = true;
      continue;
    }
    if (e.type == MappingNotify ||
        (xkbEvent_ >= 0 && e.type == xkbEvent_ &&
         (reinterpret_cast<XkbAnyEvent*>(&e)->xkb_type == XkbNewKeyboardNotify ||
          reinterpret_cast<XkbAnyEvent*>(&e)->xkb_type == XkbMapNotify))) {
      keymapSuspect_ = true;
      continue;
    }
    if (e.type != ClientMessage || e.xclient.window != root ||
        e.xclient.message_type != protocolsAtom_)
      continue;
    if (static_cast<unsigned long>(e.xclient.data.l[0]) != pingAtom_) continue;
    if (static_cast<unsigned long>(e.xclient.data.l[3]) != owner_)
      continue;  // another client's ping
    const auto round = static_cast<SparePool::Round>(e.xclient.data.l[4]);
    const auto window = static_cast<unsigned long>(e.xclient.data.l[2]);
    // The window has read everything typed before this round's ping.
    for (Pending& p : pending_) {
      if (p.round <= round && p.pinged == window) p.pinged = ~0ul;
    }
  }
}

bool XTestKeyOutput::Fetchable(unsigned long window) {
  return window != 0 && watch_ != nullptr && !AnswersPings(window);
}

void XTestKeyOutput::ReadFetches() {
  if (!watch_) return;
  const auto now = Clock::now();
  for (const KeymapFetchWatch::Record& r : watch_->Read()) {
    ReadHandledMappings(r);
    if (r.sentTo != 0 || r.modifiers) continue;
    if (r.change) {
      if (r.client != ownClient_) continue;
      // Our changes reach the server in the order they were sent.
      while (!issued_.empty() &&
             (issued_.front().first != r.first || issued_.front().count != r.count))
        issued_.pop_front();
      if (issued_.empty()) continue;
      seen_.push_back(issued_.front());
      issued_.pop_front();
      if (seen_.size() > 512) seen_.pop_front();
      continue;
    }
    // A client reads the changes in order and, before it translates its next
    // key, fetches the rows of those it has read since its last fetch (the
    // span of their rows). This fetch is taken for the shortest run of
    // changes it has not fetched yet whose rows span the same: the client has
    // taken in every key typed before the last change of the run.
    if (r.client == ownClient_ || handled_.Rebuilds(r.client)) continue;
    uint64_t& upTo = fetchedUpTo_[r.client];
    const unsigned lo = r.first, hi = r.first + r.count - 1;
    size_t end = seen_.size();
    for (size_t j = 0; j < end; ++j) {
      if (seen_[j].serial < upTo) continue;
      unsigned first = 255, last = 0;
      for (size_t k = j; k < end; ++k) {
        first = std::min(first, seen_[k].first);
        last = std::max(last, seen_[k].first + seen_[k].count - 1);
        if (first < lo || last > hi) break;
        if (first == lo && last == hi) {
          end = k;
          break;
        }
      }
    }
    if (end == seen_.size()) continue;
    const Issued& c = seen_[end];
    upTo = c.serial + 1;
    for (Pending& p : pending_) {
      if (p.fetchable && p.round < c.round && p.readBy == Clock::time_point{} &&
          watch_->ClientOf(p.window) == r.client)
        p.readBy = now + kFetchGrace;
    }
  }
}

void XTestKeyOutput::ReadHandledMappings(const KeymapFetchWatch::Record& r) {
  if (r.sentTo != 0) {
    if (r.client != ownClient_) return;
    // Ours reach the server in the order they were sent.
    while (!notifies_.empty() && notifies_.front().window != r.sentTo) notifies_.pop_front();
    if (notifies_.empty()) return;
    handled_.Sent(watch_->ClientOf(r.sentTo), notifies_.front().typedBefore);
    notifies_.pop_front();
    return;
  }
  if (r.change) {
    SparePool::Round typedBefore = 0;
    if (r.client == ownClient_) {
      // The round typed after one of our changes; the changes are matched
      // to what was sent by ReadFetches.
      for (const Issued& c : issued_) {
        if (c.first == r.first && c.count == r.count) {
          typedBefore = c.round - 1;
          break;
        }
      }
    }
    handled_.Change(typedBefore);
    return;
  }
  if (r.client == ownClient_) return;
  if (r.modifiers) {
    const SparePool::Round done = handled_.ModifierFetch(r.client, r.sequence);
    if (done == 0) return;
    for (Pending& p : pending_) {
      if (p.round <= done && p.window != 0 && watch_->ClientOf(p.window) == r.client)
        p.translated = true;
    }
    return;
  }
  const auto whole = static_cast<unsigned>(keymap_.maxKeycode - keymap_.minKeycode + 1);
  if (r.core && r.first == static_cast<unsigned>(keymap_.minKeycode) && r.count == whole)
    handled_.WholeMapFetch(r.client, r.sequence);
}

void XTestKeyOutput::SendMappingNotify(unsigned long window, SparePool::Round typedBefore) {
  XEvent e{};
  e.xmapping.type = MappingNotify;
  e.xmapping.window = static_cast<Window>(window);
  e.xmapping.request = MappingKeyboard;
  e.xmapping.first_keycode = keymap_.minKeycode;
  e.xmapping.count = 1;
  XSendEvent(display_, static_cast<Window>(window), False, NoEventMask, &e);
  notifies_.push_back({window, typedBefore});
  if (notifies_.size() > 512) notifies_.pop_front();
  handled_.Sending(watch_->ClientOf(window));
}

void XTestKeyOutput::NotifyWaitingXtClients() {
  if (!watch_) return;
  std::set<unsigned long> asked;
  for (const Pending& p : pending_) {
    if (p.translated || p.pinged != 0 || p.window == 0) continue;
    const unsigned long client = watch_->ClientOf(p.window);
    if (asked.count(client) != 0 || !handled_.NeedsNotify(client)) continue;
    asked.insert(client);
    SendMappingNotify(p.window, round_ - 1);
    XFlush(display_);
  }
}

bool XTestKeyOutput::RebuildsTables(unsigned long window) const {
  return window != 0 && watch_ && handled_.Rebuilds(watch_->ClientOf(window));
}

void XTestKeyOutput::SelectPingAnswers(bool on) {
  if (on == rootSelected_) return;
  rootSelected_ = on;
  // Answers to our pings come to the root window (Qt sends them to the
  // root's structure listeners, GTK to its substructure listeners).
  XSelectInput(display_, DefaultRootWindow(display_),
               PropertyChangeMask | (on ? StructureNotifyMask | SubstructureNotifyMask : NoEventMask));
}

bool XTestKeyOutput::AwaitingAnswers() const {
  // Rounds typed into a fetching window since the last change are answered
  // only once another change is made: waiting would not free them.
  // Only the window typed into now: another one may have stopped reading.
  return std::any_of(pending_.begin(), pending_.end(), [this](const Pending& p) {
    return p.window == typingInto_ &&
           (!p.fetchable || p.round < lastChangeRound_ || RebuildsTables(p.window));
  });
}

void XTestKeyOutput::AcknowledgeByTime() {
  const auto now = Clock::now();
  if (pending_.empty()) lastProgress_ = now;
  // Since when the receiver has read nothing (as of this call: the rounds it
  // answers for together count as one read).
  const auto progress = lastProgress_;
  bool answered = false;
  unsigned long focused = ~0ul;  // looked up when needed
  // Each window reads its rounds in order; the windows apart from each other.
  for (auto it = pending_.begin(); it != pending_.end();) {
    const Pending& p = *it;
    // A window that answers (a ping, or an Xt client's rebuild) is waited
    // for; one that cannot is given time.
    const bool answers = p.pinged != 0 || RebuildsTables(p.window);
    bool read = p.pinged == ~0ul || p.translated;
    if (!read && !answers) {
      read = now - p.sent >= kUnpingedHold;
      if (!read && p.readBy != Clock::time_point{}) read = now >= p.readBy;
    }
    // A window closed before it answered reads nothing more.
    if (!read && answers && now - p.sent >= kGoneCheck && now - lastGoneCheck_ >= kGoneCheck) {
      lastGoneCheck_ = now;
      read = !WindowExists(display_, p.pinged != 0 ? p.pinged : p.window);
    }
    const auto waiting = now - std::max(p.sent, progress);
    if (!read && !answered && waiting >= kStallReport && !toldStall_) {
      std::fprintf(stderr,
                   "korvane: the receiving window has read no keys for %llds; the rest of the "
                   "text waits for it\n",
                   static_cast<long long>(kStallReport.count()));
      toldStall_ = true;
    }
    // When the key output is destroyed, a receiver that has stopped reading
    // holds the end up for a while only.
    bool givenUp = false;
    if (!read && !answered && stopSeen_ && waiting >= kStopPatience) read = givenUp = true;
    // A window that answers pings took in the key map of every key typed
    // into it before they were typed (KeymapTakenIn.cpp), and translates them
    // with it whatever changes later: once it has stopped reading and lost
    // the focus, its keycodes go to the window that has the focus.
    if (!read && p.pinged != 0 && now - p.sent >= kStallReport) {
      if (focused == ~0ul) focused = ActiveWindow();
      if (p.window != focused) read = givenUp = true;
    }
    if (!read) {
      ++it;
      continue;
    }
    pool_.AcknowledgeOne(p.round);
    it = pending_.erase(it);
    answered = answered || !givenUp;
  }
  // Every round before the oldest unread one (or before this one) is read.
  SparePool::Round oldest = round_;
  for (const Pending& p : pending_) oldest = std::min(oldest, p.round);
  pool_.Acknowledge(oldest - 1);
  if (answered) {
    lastProgress_ = now;
    toldStall_ = false;
  }
  SelectPingAnswers(std::any_of(pending_.begin(), pending_.end(), [](const Pending& p) {
    return p.pinged != 0 && p.pinged != ~0ul;
  }));
}

std::vector<XTestKeyOutput::Row> XTestKeyOutput::RowsAfter(
    const std::vector<SparePool::Change>& changes) const {
  std::vector<Row> rows;
  for (const SparePool::Change& c : changes) {
    auto it =
        std::find_if(rows.begin(), rows.end(), [&](const Row& r) { return r.first == c.keycode; });
    if (it == rows.end()) it = rows.insert(rows.end(), {c.keycode, pool_.Row(c.keycode)});
    if (c.level < it->second.size()) it->second[c.level] = c.keysym;
  }
  return rows;
}

bool XTestKeyOutput::SendRows(const std::vector<Row>& rows, unsigned lo, unsigned hi, bool core) {
  if (rows.empty()) return true;
  if (core) {
    return CoreChangeRows(display_, KeyRows(rows.begin(), rows.end()),
                          [this](unsigned first, unsigned count) {
                            ++keymapChanges_;
                            KeymapChangeMade();
                            if (!watch_) return;
                            issued_.push_back({nextSerial_++, first, count, round_});
                            if (issued_.size() > 512) issued_.pop_front();
                          });
  }
  for (const Row& r : rows) {
    lo = std::min(lo, r.first);
    hi = std::max(hi, r.first);
  }
  ++keymapChanges_;
  KeymapChangeMade();
  if (watch_) {
    issued_.push_back({nextSerial_++, lo, hi - lo + 1, round_});
    if (issued_.size() > 512) issued_.pop_front();
  }
  return ChangeRows(display_, xkb_, KeyRows(rows.begin(), rows.end()), lo, hi,
                    shiftLevels_.fourLevelType);
}

bool XTestKeyOutput::ApplyChanges(const std::vector<SparePool::Change>& planned,
                                  const std::vector<unsigned>& range) {
  XGrabServer(display_);
  if (LayoutChangedUnderGrab()) {
    XUngrabServer(display_);
    XFlush(display_);
    return false;  // plan again on the new layout
  }
  // Keycodes another program claimed since the plan stay its own: the
  // characters planned on them wait for keycodes of ours.
  std::set<unsigned> taken;
  for (const Claim& c : ReadClaims(display_, claimAtom_)) {
    if (c.owner != owner_) taken.insert(c.keycode);
  }
  std::vector<SparePool::Change> changes;
  for (const SparePool::Change& c : planned) {
    if (taken.count(c.keycode) == 0) changes.push_back(c);
  }
  if (changes.empty()) {
    XUngrabServer(display_);
    XFlush(display_);
    return true;
  }
  RecordClaims(changes);
  // The change names every row of the keycodes it was planned on (a half, or
  // the pool), so that two changes in a row name different rows.
  const std::vector<Row> rows = RowsAfter(changes);
  bool sent = SendRows(rows, range.empty() ? 255 : range.front(), range.empty() ? 0 : range.back(),
                       corePath_);
  // Read the rows back: a change refused, or undone by another client, is
  // never typed as a wrong character.
  std::vector<Row> accepted, refused;
  auto check = [&](const std::vector<Row>& which) {
    const KeyRows notHeld = RowsNotHeld(display_, KeyRows(which.begin(), which.end()));
    for (const Row& r : which) {
      const bool ok = std::none_of(notHeld.begin(), notHeld.end(),
                                   [&](const auto& n) { return n.first == r.first; });
      (ok ? accepted : refused).push_back(r);
    }
  };
  check(rows);
  if (!refused.empty() && !corePath_ && slotLevels_ > 2 && FallBackToTwoLevels(accepted)) {
    XUngrabServer(display_);
    XFlush(display_);
    return false;  // plan again on two levels
  }
  if (!refused.empty() && !corePath_) {
    // Refused through the keyboard extension (XWayland refuses every change
    // of a spare keycode): the core request for those rows alone, and for
    // every later change once it has made one.
    std::vector<Row> retry;
    retry.swap(refused);
    SendRows(retry, 255, 0, true);
    check(retry);
    if (refused.size() < retry.size()) {
      corePath_ = true;
      TellCorePath();
    }
  }
  if (!sent && !refused.empty() && rows.size() > 1) {
    // Find the keycode at fault: one change each.
    std::vector<Row> retry;
    retry.swap(refused);
    for (const Row& r : retry) {
      SendRows({r}, r.first, r.first, corePath_);
      check({r});
    }
  }
  XUngrabServer(display_);
  XFlush(display_);
  lastChangeRound_ = round_;
  for (const SparePool::Change& c : changes) {
    const bool ok = std::any_of(accepted.begin(), accepted.end(),
                                [&](const Row& r) { return r.first == c.keycode; });
    if (ok) pool_.Apply({c});
  }
  for (const Row& r : refused) {
    std::fprintf(stderr,
                 "korvane: the X server refused keysym 0x%lX on keycode %u; the keycode is not "
                 "used again\n",
                 r.second[0] != 0 ? r.second[0] : (r.second.size() > 1 ? r.second[1] : 0), r.first);
    pool_.Remove(r.first);
    for (auto& half : halves_) std::erase(half, r.first);
    std::lock_guard<std::mutex> lock(mutex_);
    std::erase(spareKeycodes_, r.first);
  }
  return refused.empty();
}

bool XTestKeyOutput::FallBackToTwoLevels(const std::vector<Row>& accepted) {
  // Cleanly only while none of our keycodes holds a character: else those
  // refused leave the pool, as any keycode the server refuses.
  if (!accepted.empty() || pool_.AnyMapped()) return false;
  corePath_ = true;
  TellCorePath();
  FindLevels();
  SetPool(spareKeycodes_);
  RecordClaims({});
  return true;
}

void XTestKeyOutput::RecordClaims(const std::vector<SparePool::Change>& changes) {
  // Our claims: the keycodes mapped now and those about to be, each with
  // what it will hold and what it holds now.
  struct Rows {
    std::vector<unsigned long> after, before;
  };
  std::map<unsigned, Rows> ours;
  for (const SparePool::Change& c : pool_.MappedAsEmpty()) {
    ours[c.keycode] = {pool_.Row(c.keycode), pool_.Row(c.keycode)};
  }
  for (const Row& row : RowsAfter(changes)) {
    bool any = false;
    for (unsigned long sym : row.second) any = any || sym != 0;
    if (any) {
      ours[row.first] = {row.second, pool_.Row(row.first)};
    } else {
      ours.erase(row.first);
    }
  }
  std::vector<Claim> kept;
  std::vector<std::vector<unsigned long>> before, wanted;
  for (const Claim& c : ReadClaims(display_, claimAtom_)) {
    if (c.owner == owner_) {
      before.push_back(ClaimValues(c));
    } else {
      kept.push_back(c);
    }
  }
  // Waiting for keycodes while holding none: a claim on no keycode says so.
  markerRecorded_ = ours.empty() && wantsKeycodes_;
  if (markerRecorded_) {
    const Claim marker{owner_, 0, true};
    wanted.push_back(ClaimValues(marker));
    kept.push_back(marker);
  }
  for (const auto& [keycode, rows] : ours) {
    Claim claim{owner_, keycode, true};
    for (size_t level = 0; level < kClaimLevels; ++level) {
      if (level < rows.after.size()) claim.syms[level] = rows.after[level];
      if (level < rows.before.size()) claim.before[level] = rows.before[level];
    }
    wanted.push_back(ClaimValues(claim));
    kept.push_back(claim);
  }
  if (before == wanted) return;
  WriteClaims(display_, claimAtom_, kept);
}

void XTestKeyOutput::ReleaseHeldKeys() {
  for (const auto& [keysym, keycode] : down_)
    XTestFakeKeyEvent(display_, keycode, False, CurrentTime);
  down_.clear();
  XFlush(display_);
}

unsigned long XTestKeyOutput::SendTarget() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (textDepth_ > 0 && textTargetKnown_) return textTarget_;
  }
  unsigned long active = 0;
  {
    std::lock_guard<std::mutex> lock(queryMutex_);
    DrainQueryEvents();
    // The window manager's answer is kept until it announces another (a
    // look is a round trip, and text comes a key at a time); the input
    // focus, which announces nothing to us, is looked up each time.
    const auto now = Clock::now();
    if (!activeKnown_ || now - activeAt_ >= kActiveMaxAge) {
      std::vector<unsigned long> named =
          ReadLongs(query_, DefaultRootWindow(query_), activeAtom_, XA_WINDOW);
      activeKnown_ = !named.empty() && named[0] != 0;
      activeAt_ = now;
      active_ = activeKnown_ ? named[0] : ActiveWindowOf(query_, activeAtom_);
    }
    active = active_;
  }
  std::lock_guard<std::mutex> lock(mutex_);
  if (textDepth_ > 0) {
    textTarget_ = active;
    textTargetKnown_ = true;
  }
  return active;
}

void XTestKeyOutput::DrainQueryEvents() {
  while (XEventsQueued(query_, QueuedAfterReading) > 0) {
    XEvent ev;
    XNextEvent(query_, &ev);
    if (ev.type == PropertyNotify && ev.xproperty.atom == activeAtom_) activeKnown_ = false;
  }
}

void XTestKeyOutput::DropUndelivered(unsigned long window) {
  const bool shiftHeld = std::any_of(down_.begin(), down_.end(),
                                     [](const auto& held) { return IsShiftKeysym(held.first); });
  UndeliveredText lost;
  std::function<void(const UndeliveredText&)> handler;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    const size_t n = TargetRun(queue_);
    lost = DescribeUndelivered(window, queue_, n, shiftHeld);
    queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(n));
    handler = onUndelivered_;
  }
  // Keys of its text still down are released (their releases were in the
  // part not typed).
  ReleaseHeldKeys();
  downLevel_.clear();
  std::fprintf(stderr, "%s: \"%s\"\n", lost.Message().c_str(), lost.Utf8().c_str());
  if (handler) handler(lost);
}

bool XTestKeyOutput::PendingFor(unsigned long window) const {
  return std::any_of(pending_.begin(), pending_.end(),
                     [window](const Pending& p) { return p.window == window; });
}

void XTestKeyOutput::RestoreAll() {
  wantsKeycodes_ = false;
  std::vector<SparePool::Change> empty = pool_.MappedAsEmpty();
  if (empty.empty()) {
    if (markerRecorded_) {
      XGrabServer(display_);
      RecordClaims({});
      XUngrabServer(display_);
      XSync(display_, False);
    }
    return;
  }
  std::vector<Row> rows;
  for (const SparePool::Change& c : empty) {
    if (rows.empty() || rows.back().first != c.keycode) rows.push_back({c.keycode, {}});
  }
  XGrabServer(display_);
  SendRows(rows, 255, 0, corePath_);
  KeyRows refused = RowsNotHeld(display_, KeyRows(rows.begin(), rows.end()));
  if (!refused.empty() && !corePath_)
    SendRows(std::vector<Row>(refused.begin(), refused.end()), 255, 0, true);
  pool_.Apply(empty);
  RecordClaims({});
  XUngrabServer(display_);
  XSync(display_, False);
}

void XTestKeyOutput::ReloadKeymapIfStale() {
  if (pool_.AnyMapped() || !down_.empty() || Clock::now() - keymapLoaded_ <= kKeymapMaxAge) return;
  XGrabServer(display_);
  keymap_.Load(display_);
  keymapLoaded_ = Clock::now();
  std::vector<unsigned> spares;
  const unsigned levels = slotLevels_;
  if (xkb_ != nullptr) {
    XkbGetUpdatedMap(display_, XkbKeySymsMask | XkbKeyTypesMask, xkb_);
    FindLevels();
    spares = SparesNow();
  }
  XUngrabServer(display_);
  XFlush(display_);
  if (xkb_ == nullptr || (spares == pool_.Keycodes() && slotLevels_ == levels)) return;
  SetPool(spares);
}

std::vector<unsigned> XTestKeyOutput::SparesNow() {
  std::vector<unsigned> spares = keymap_.EmptyKeycodes();
  if (xkb_ != nullptr) {
    for (const Claim& c : ReadClaims(display_, claimAtom_)) {
      if (c.owner == owner_ || c.keycode == 0 || !OwnerAlive(c.owner)) continue;
      if (HoldsWhatWasMapped(xkb_, c)) spares.push_back(c.keycode);
    }
  }
  std::sort(spares.begin(), spares.end());
  spares.erase(std::unique(spares.begin(), spares.end()), spares.end());
  return spares;
}

bool XTestKeyOutput::OwnerAlive(unsigned long owner) {
  constexpr auto kRecheck = std::chrono::seconds(1);
  const auto now = Clock::now();
  auto known = owners_.find(owner);
  if (known != owners_.end() && now - known->second.second < kRecheck) return known->second.first;
  const bool alive = WindowExists(display_, owner);
  owners_[owner] = {alive, now};
  return alive;
}

std::vector<KeycodeClaim> XTestKeyOutput::LiveClaims() {
  for (int attempt = 0; attempt < 2; ++attempt) {
    std::vector<KeycodeClaim> live;
    bool gone = false;
    for (const Claim& c : ReadClaims(display_, claimAtom_)) {
      if (c.owner == owner_) continue;
      if (OwnerAlive(c.owner)) {
        live.push_back({c.owner, c.keycode});
      } else {
        gone = true;
      }
    }
    if (!gone || attempt > 0) return live;
    // A typing program killed while it held keycodes: clear its claims
    // (emptying the keycodes that still hold what it mapped) first.
    RestoreLeftovers(display_, 0);
    owners_.clear();
  }
  return {};
}

std::vector<unsigned> XTestKeyOutput::ShareOf(bool wanting) {
  claimsChanged_ = false;
  const std::vector<KeycodeClaim> claims = LiveClaims();
  const KeycodeShare share = ShareKeycodes(spareKeycodes_, claims, owner_, pool_.MappedKeycodes(),
                                           pool_.ReleasedOldestFirst());
  if (!share.giveBack.empty()) {
    std::vector<SparePool::Change> empty;
    for (unsigned kc : share.giveBack) {
      for (unsigned level = 0; level < pool_.levels(); ++level) empty.push_back({kc, 0, level});
    }
    ApplyChanges(empty, {});
  }
  wantsKeycodes_ = wanting;
  if (!pool_.AnyMapped() && markerRecorded_ != wanting) {
    XGrabServer(display_);
    RecordClaims({});
    XUngrabServer(display_);
    XFlush(display_);
  }
  return share.usable;
}

bool XTestKeyOutput::KeymapAsExpected(const CoreKeymap& now) const {
  if (now.minKeycode != keymap_.minKeycode || now.maxKeycode != keymap_.maxKeycode) return false;
  const int levels = std::max(now.perKeycode, keymap_.perKeycode);
  for (int k = now.minKeycode; k <= now.maxKeycode; ++k) {
    const auto kc = static_cast<unsigned>(k);
    if (std::find(spareKeycodes_.begin(), spareKeycodes_.end(), kc) != spareKeycodes_.end()) {
      // A spare keycode: ours hold what we mapped; the others' are theirs.
      const std::vector<unsigned long> row = pool_.Row(kc);
      if (std::all_of(row.begin(), row.end(), [](unsigned long sym) { return sym == 0; })) continue;
      if (now.Sym(kc, 0) != row[0]) return false;
      for (size_t l = 1; l < row.size(); ++l) {
        const auto column = static_cast<int>(CoreColumn(static_cast<unsigned>(l)));
        if (row[l] != 0 && now.Sym(kc, column) != row[l]) return false;
      }
      continue;
    }
    for (int level = 0; level < levels; ++level) {
      if (now.Sym(kc, level) != keymap_.Sym(kc, level)) return false;
    }
  }
  return true;
}

bool XTestKeyOutput::LayoutChangedUnderGrab() {
  // Announcements of changes carried out before the grab are here once the
  // server has answered.
  XSync(display_, False);
  PumpEvents();
  if (!keymapSuspect_) return false;
  keymapSuspect_ = false;
  CoreKeymap now;
  now.Load(display_);
  if (KeymapAsExpected(now)) return false;
  AdoptLayout(now);
  return true;
}

void XTestKeyOutput::AdoptLayout(const CoreKeymap& now) {
  // Our keycodes that still hold what we mapped keep it.
  std::vector<unsigned> still;
  for (unsigned kc : pool_.MappedKeycodes()) {
    const std::vector<unsigned long> row = pool_.Row(kc);
    bool holds = now.Sym(kc, 0) == row[0];
    for (size_t l = 1; holds && l < row.size(); ++l) {
      const auto column = static_cast<int>(CoreColumn(static_cast<unsigned>(l)));
      holds = row[l] == 0 || now.Sym(kc, column) == row[l];
    }
    if (holds) still.push_back(kc);
  }
  keymap_ = now;
  keymapLoaded_ = Clock::now();
  if (xkb_ != nullptr) {
    XkbFreeKeyboard(xkb_, 0, True);
    xkb_ = XkbGetMap(display_, XkbKeySymsMask | XkbKeyTypesMask, XkbUseCoreKbd);
  }
  std::vector<unsigned> spares;
  if (xkb_ != nullptr) {
    FindLevels();
    // Keycodes still holding characters on levels the new layout cannot
    // reach keep them (until they are emptied): the pool keeps its levels,
    // and those are not typed on.
    for (unsigned kc : still) {
      const std::vector<unsigned long> row = pool_.Row(kc);
      for (size_t l = slotLevels_; l < row.size(); ++l) {
        if (row[l] != 0) slotLevels_ = pool_.levels();
      }
    }
    spares = SparesNow();
    spares.insert(spares.end(), still.begin(), still.end());
    std::sort(spares.begin(), spares.end());
    spares.erase(std::unique(spares.begin(), spares.end()), spares.end());
  } else {
    still.clear();
  }
  SetPool(spares, still);
  RecordClaims({});
  KeymapChangeMade();
  std::fprintf(stderr,
               "korvane: the keyboard layout changed while typing; the rest is typed with the new "
               "layout\n");
}

void XTestKeyOutput::Abort() {
  if (display_ == nullptr) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (finished_) return;
    aborting_ = true;
    queue_.clear();
  }
  [[maybe_unused]] ssize_t n = write(wakeFds_[1], "a", 1);
  if (std::this_thread::get_id() == workerId_) return;
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait_for(lock, std::chrono::seconds(2), [this] { return finished_; });
}

void XTestKeyOutput::EmergencyRestore() {
  Display* fresh = XOpenDisplay(displayName_.c_str());
  if (fresh == nullptr) return;
  if (std::this_thread::get_id() == workerId_) {
    for (const auto& [keysym, keycode] : down_)
      XTestFakeKeyEvent(fresh, keycode, False, CurrentTime);
  }
  RestoreLeftovers(fresh, owner_);
  XCloseDisplay(fresh);
}

void XTestKeyOutput::RestoreLeftovers(Display* display, unsigned long owner) {
  Atom claim = XInternAtom(display, kClaimProperty, False);
  // The owners that are gone, looked up before the grab: the server notices
  // a closed connection (and destroys its windows) only while it serves
  // other clients.
  std::set<unsigned long> gone;
  if (owner != 0) {
    gone.insert(owner);
  } else {
    for (const Claim& c : ReadClaims(display, claim)) {
      if (!WindowExists(display, c.owner)) gone.insert(c.owner);
    }
    if (gone.empty()) return;
  }
  // The keys of the keyboard's own layout are never emptied, whatever a
  // claim says (another program may have written it, or the layout changed
  // since). Our own claims need no such check: we know what we mapped.
  const std::set<unsigned> own = owner != 0 ? std::set<unsigned>() : OwnKeys(display);
  XGrabServer(display);
  std::vector<Claim> kept;
  std::vector<Claim> stale;
  for (const Claim& c : ReadClaims(display, claim)) {
    (gone.count(c.owner) != 0 ? stale : kept).push_back(c);
  }
  if (!stale.empty() && UseXkb(display)) {
    if (XkbDescPtr xkb = XkbGetMap(display, XkbKeySymsMask | XkbKeyTypesMask, XkbUseCoreKbd)) {
      // A keycode is emptied only while it holds exactly what the gone
      // owner mapped there and is none of the keyboard's own keys.
      KeyRows restore;
      for (const Claim& c : stale) {
        if (own.count(c.keycode) == 0 && HoldsWhatWasMapped(xkb, c))
          restore.push_back({c.keycode, {}});
      }
      ChangeRowsEitherWay(display, xkb, restore);
      XkbFreeKeyboard(xkb, 0, True);
    }
    WriteClaims(display, claim, kept);
  }
  XUngrabServer(display);
  XSync(display, False);
}

}  // namespace korvane
