#include "platform/x11/XTestKeyOutput.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <cstdio>

#include "platform/UsLayout.h"

namespace korvane {

namespace {

constexpr auto kIdleRestore = std::chrono::milliseconds(100);
constexpr auto kNewMappingPace = std::chrono::milliseconds(10);
// The user may switch layouts while the program runs: the keymap is read
// again when it is older than this and no spare keycode is in use.
constexpr auto kKeymapMaxAge = std::chrono::seconds(2);

// Keysym of a virtual key (the base, unshifted symbol of its key).
unsigned long KeysymOfVk(uint16_t vk) {
  if (vk >= 'A' && vk <= 'Z') return XK_a + (vk - 'A');
  if (vk >= '0' && vk <= '9') return XK_0 + (vk - '0');
  if (vk >= 0x70 && vk <= 0x87) return XK_F1 + (vk - 0x70);
  if (vk >= 0x60 && vk <= 0x69) return XK_KP_0 + (vk - 0x60);
  switch (vk) {
    case 0x08: return XK_BackSpace;
    case 0x09: return XK_Tab;
    case 0x0C: return XK_Clear;
    case 0x0D: return XK_Return;
    case 0x10: return XK_Shift_L;
    case 0x11: return XK_Control_L;
    case 0x12: return XK_Alt_L;
    case 0x13: return XK_Pause;
    case 0x14: return XK_Caps_Lock;
    case 0x1B: return XK_Escape;
    case 0x20: return XK_space;
    case 0x21: return XK_Prior;
    case 0x22: return XK_Next;
    case 0x23: return XK_End;
    case 0x24: return XK_Home;
    case 0x25: return XK_Left;
    case 0x26: return XK_Up;
    case 0x27: return XK_Right;
    case 0x28: return XK_Down;
    case 0x2C: return XK_Print;
    case 0x2D: return XK_Insert;
    case 0x2E: return XK_Delete;
    case 0x5B: return XK_Super_L;
    case 0x5C: return XK_Super_R;
    case 0x5D: return XK_Menu;
    case 0x6A: return XK_KP_Multiply;
    case 0x6B: return XK_KP_Add;
    case 0x6C: return XK_KP_Separator;
    case 0x6D: return XK_KP_Subtract;
    case 0x6E: return XK_KP_Decimal;
    case 0x6F: return XK_KP_Divide;
    case 0x90: return XK_Num_Lock;
    case 0x91: return XK_Scroll_Lock;
    case 0xA0: return XK_Shift_L;
    case 0xA1: return XK_Shift_R;
    case 0xA2: return XK_Control_L;
    case 0xA3: return XK_Control_R;
    case 0xA4: return XK_Alt_L;
    case 0xA5: return XK_Alt_R;
    case 0xBA: return XK_semicolon;
    case 0xBB: return XK_equal;
    case 0xBC: return XK_comma;
    case 0xBD: return XK_minus;
    case 0xBE: return XK_period;
    case 0xBF: return XK_slash;
    case 0xC0: return XK_grave;
    case 0xDB: return XK_bracketleft;
    case 0xDC: return XK_backslash;
    case 0xDD: return XK_bracketright;
    case 0xDE: return XK_apostrophe;
    default: return NoSymbol;
  }
}

// Keysym of a character (Latin-1 keysyms equal their code points; the rest
// use the Unicode keysym range).
unsigned long KeysymOfChar(char32_t ch) {
  if ((ch >= 0x20 && ch <= 0x7E) || (ch >= 0xA0 && ch <= 0xFF)) return ch;
  switch (ch) {
    case '\t': return XK_Tab;
    case '\r':
    case '\n': return XK_Return;
    case '\b': return XK_BackSpace;
    case 0x1B: return XK_Escape;
    default: return 0x1000000 + ch;
  }
}

// Xlib's default handler ends the program on any protocol error; a failed
// request of ours (a keymap change refused, say) is reported and survived.
int ReportXError(Display* display, XErrorEvent* error) {
  char text[256];
  XGetErrorText(display, error->error_code, text, sizeof text);
  std::fprintf(stderr, "korvane: X request %d failed: %s\n", error->request_code, text);
  return 0;
}

}  // namespace

XTestKeyOutput::XTestKeyOutput(const char* displayName) {
  XSetErrorHandler(ReportXError);
  display_ = XOpenDisplay(displayName);
  if (display_ == nullptr) {
    std::fprintf(stderr, "korvane: cannot open the X display; no keystrokes will be sent\n");
    return;
  }
  int event = 0, error = 0, major = 0, minor = 0;
  if (!XTestQueryExtension(display_, &event, &error, &major, &minor)) {
    std::fprintf(stderr, "korvane: the X server has no XTest extension; no keystrokes will be sent\n");
    XCloseDisplay(display_);
    display_ = nullptr;
    return;
  }
  // Keep faked keys flowing while another client grabs the server.
  XTestGrabControl(display_, True);
  LoadKeymap();
  idleThread_ = std::thread([this] { IdleLoop(); });
}

XTestKeyOutput::~XTestKeyOutput() {
  if (display_ == nullptr) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  idleThread_.join();
  RestoreSpares();
  XCloseDisplay(display_);
}

void XTestKeyOutput::LoadKeymap() {
  XDisplayKeycodes(display_, &minKeycode_, &maxKeycode_);
  int count = maxKeycode_ - minKeycode_ + 1;
  KeySym* syms = XGetKeyboardMapping(display_, static_cast<KeyCode>(minKeycode_), count, &keysymsPerKeycode_);
  keymap_.assign(syms, syms + static_cast<size_t>(count) * static_cast<size_t>(keysymsPerKeycode_));
  XFree(syms);
  keymapLoaded_ = Clock::now();
  pool_.clear();
  for (int kc = minKeycode_; kc <= maxKeycode_; ++kc) {
    bool empty = true;
    for (int l = 0; l < keysymsPerKeycode_; ++l) {
      if (keymap_[static_cast<size_t>((kc - minKeycode_) * keysymsPerKeycode_ + l)] != NoSymbol) empty = false;
    }
    if (empty) pool_.push_back(static_cast<unsigned>(kc));
  }
  if (pool_.empty()) {
    std::fprintf(stderr, "korvane: the keymap has no spare keycode; characters without a key cannot be typed\n");
  }
}

void XTestKeyOutput::ReloadKeymapIfStale() {
  if (keysymOnSpare_.empty() && Clock::now() - keymapLoaded_ > kKeymapMaxAge) LoadKeymap();
}

bool XTestKeyOutput::FindKeysym(unsigned long keysym, KeyPlace* place) const {
  // Level 0 first, then level 1 (Shift), over the whole keymap, so a symbol
  // that has a key of its own is preferred to one behind Shift.
  for (int level = 0; level < 2 && level < keysymsPerKeycode_; ++level) {
    for (int kc = minKeycode_; kc <= maxKeycode_; ++kc) {
      if (keysymOnSpare_.count(static_cast<unsigned>(kc))) continue;
      if (keymap_[static_cast<size_t>((kc - minKeycode_) * keysymsPerKeycode_ + level)] == keysym) {
        place->keycode = static_cast<unsigned>(kc);
        place->shift = level == 1;
        return true;
      }
    }
  }
  return false;
}

unsigned XTestKeyOutput::MapOnSpare(unsigned long keysym) {
  if (pool_.empty()) return 0;
  auto known = spareOf_.find(keysym);
  if (known != spareOf_.end()) {
    lru_.remove(known->second);
    lru_.push_back(known->second);
    return known->second;
  }
  unsigned keycode = 0;
  if (lru_.size() < pool_.size()) {
    keycode = pool_[lru_.size()];
  } else {
    keycode = lru_.front();
    lru_.pop_front();
    spareOf_.erase(keysymOnSpare_[keycode]);
  }
  lru_.push_back(keycode);
  spareOf_[keysym] = keycode;
  keysymOnSpare_[keycode] = keysym;

  // Pace new mappings: the receiver must have read the previous keymap.
  auto now = Clock::now();
  if (now - lastNewMapping_ < kNewMappingPace) std::this_thread::sleep_for(kNewMappingPace - (now - lastNewMapping_));
  std::vector<KeySym> row(static_cast<size_t>(keysymsPerKeycode_), NoSymbol);
  row[0] = keysym;
  if (keysymsPerKeycode_ > 1) row[1] = keysym;
  XChangeKeyboardMapping(display_, static_cast<int>(keycode), keysymsPerKeycode_, row.data(), 1);
  XSync(display_, False);
  std::this_thread::sleep_for(kNewMappingPace);
  lastNewMapping_ = Clock::now();
  sparesDirty_ = true;
  return keycode;
}

unsigned XTestKeyOutput::KeycodeForKeysym(unsigned long keysym) {
  KeyPlace place;
  if (FindKeysym(keysym, &place)) return place.keycode;
  return MapOnSpare(keysym);
}

// A virtual key names a key, and its keysym is that key's own symbol: only a
// keycode that has it on the first level will do. Found on another level it
// would depend on the modifiers (the keypad digits sit behind Num Lock on the
// keypad keys), so it goes on a spare keycode like a symbol the keymap lacks
// (F13 to F24 on most keymaps), where every level carries it.
unsigned XTestKeyOutput::KeycodeForVirtualKey(unsigned long keysym) {
  for (int kc = minKeycode_; kc <= maxKeycode_; ++kc) {
    if (keysymOnSpare_.count(static_cast<unsigned>(kc))) continue;
    if (keymap_[static_cast<size_t>((kc - minKeycode_) * keysymsPerKeycode_)] == keysym) {
      return static_cast<unsigned>(kc);
    }
  }
  return MapOnSpare(keysym);
}

void XTestKeyOutput::Fake(unsigned keycode, bool down) {
  if (keycode == 0) return;
  XTestFakeKeyEvent(display_, keycode, down ? True : False, CurrentTime);
}

void XTestKeyOutput::Send(const std::vector<KeyRecord>& records) {
  if (display_ == nullptr) return;
  std::lock_guard<std::mutex> lock(mutex_);
  ReloadKeymapIfStale();
  for (const KeyRecord& r : records) {
    const bool down = (r.flags & kKeyEventKeyUp) == 0;
    if (r.flags & kKeyEventUnicode) {
      char16_t unit = r.scan;
      char32_t ch = unit;
      if (unit >= 0xD800 && unit <= 0xDBFF) {
        if (down) pendingHighSurrogate_ = unit;
        continue;  // the low surrogate carries the character
      }
      if (unit >= 0xDC00 && unit <= 0xDFFF) {
        if (pendingHighSurrogate_ == 0) continue;
        ch = 0x10000 + ((static_cast<char32_t>(pendingHighSurrogate_) - 0xD800) << 10) + (unit - 0xDC00);
        if (!down) pendingHighSurrogate_ = 0;
      }
      Fake(KeycodeForKeysym(KeysymOfChar(ch)), down);
    } else {
      unsigned long keysym = KeysymOfVk(r.vk);
      if (keysym == NoSymbol) {
        std::fprintf(stderr, "korvane: no key for virtual key 0x%02X\n", r.vk);
        continue;
      }
      Fake(KeycodeForVirtualKey(keysym), down);
    }
  }
  XFlush(display_);
  lastInput_ = Clock::now();
  if (sparesDirty_) wake_.notify_all();
}

int16_t XTestKeyOutput::KeyScan(char16_t ch) {
  if (display_ == nullptr) return -1;
  // The virtual key numbering is the US layout's; the key must also exist in
  // the current keymap, where it decides about Shift.
  int16_t us = UsLayoutKeyScan(ch);
  if (us == -1) return -1;
  std::lock_guard<std::mutex> lock(mutex_);
  ReloadKeymapIfStale();
  KeyPlace place;
  if (!FindKeysym(KeysymOfChar(ch), &place)) return -1;
  unsigned long base = KeysymOfVk(static_cast<uint16_t>(us & 0xFF));
  KeyPlace basePlace;
  if (!FindKeysym(base, &basePlace) || basePlace.keycode != place.keycode) return -1;
  return static_cast<int16_t>((us & 0xFF) | (place.shift ? 0x100 : 0) | (us & 0x200));
}

bool XTestKeyOutput::CapsLockOn() {
  if (display_ == nullptr) return false;
  std::lock_guard<std::mutex> lock(mutex_);
  XkbStateRec state;
  if (XkbGetState(display_, XkbUseCoreKbd, &state) != Success) return false;
  return (state.locked_mods & LockMask) != 0;
}

bool XTestKeyOutput::ShiftKeyDown() { return ModifierDown(ShiftMask); }

bool XTestKeyOutput::ControlKeyDown() { return ModifierDown(ControlMask); }

bool XTestKeyOutput::ModifierDown(unsigned mask) {
  if (display_ == nullptr) return false;
  std::lock_guard<std::mutex> lock(mutex_);
  XkbStateRec state;
  if (XkbGetState(display_, XkbUseCoreKbd, &state) != Success) return false;
  return (state.base_mods & mask) != 0;
}

void XTestKeyOutput::RestoreSpares() {
  if (keysymOnSpare_.empty()) return;
  std::vector<KeySym> row(static_cast<size_t>(keysymsPerKeycode_), NoSymbol);
  for (const auto& [keycode, keysym] : keysymOnSpare_) {
    XChangeKeyboardMapping(display_, static_cast<int>(keycode), keysymsPerKeycode_, row.data(), 1);
  }
  XSync(display_, False);
  keysymOnSpare_.clear();
  spareOf_.clear();
  lru_.clear();
  sparesDirty_ = false;
}

void XTestKeyOutput::IdleLoop() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (!stopping_) {
    if (!sparesDirty_) {
      wake_.wait(lock);
      continue;
    }
    auto due = lastInput_ + kIdleRestore;
    if (Clock::now() < due) {
      wake_.wait_until(lock, due);
      continue;
    }
    RestoreSpares();
  }
}

}  // namespace korvane
