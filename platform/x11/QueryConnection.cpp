#include "platform/x11/QueryConnection.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include "platform/UsLayout.h"
#include "platform/x11/KeyEvents.h"
#include "platform/x11/KeyOutputRequests.h"
#include "platform/x11/KeyOutputTimes.h"
#include "platform/x11/XErrorTrap.h"

namespace korvane {

using namespace keyout;

QueryConnection::~QueryConnection() { Close(); }

bool QueryConnection::Open(const char* displayName) {
  display_ = XOpenDisplay(displayName);
  return display_ != nullptr;
}

void QueryConnection::Start(unsigned long activeAtom, unsigned long wmCheckAtom,
                            unsigned long stateAtom) {
  activeAtom_ = activeAtom;
  wmCheckAtom_ = wmCheckAtom;
  stateAtom_ = stateAtom;
  keymap_.Load(display_);
  loaded_ = Clock::now();
  // Changes of the active window, for FocusedWindow.
  XSelectInput(display_, DefaultRootWindow(display_), PropertyChangeMask);
}

void QueryConnection::Close() {
  if (display_ != nullptr) XCloseDisplay(display_);
  display_ = nullptr;
}

int16_t QueryConnection::KeyScan(char16_t ch, const std::vector<unsigned>& spares) {
  // The virtual key numbering is the US layout's; the key must also exist in
  // the current keymap, where it decides about Shift.
  int16_t us = UsLayoutKeyScan(ch);
  if (us == -1) return -1;
  std::lock_guard<std::mutex> lock(mutex_);
  DrainEvents();
  if (Clock::now() - loaded_ > kKeymapMaxAge) {
    keymap_.Load(display_);
    loaded_ = Clock::now();
  }
  bool shift = false;
  unsigned place = keymap_.Find(KeysymOfChar(ch), spares, &shift);
  if (place == 0) return -1;
  bool baseShift = false;
  unsigned base = keymap_.Find(KeysymOfVk(static_cast<uint16_t>(us & 0xFF)), spares, &baseShift);
  if (base != place) return -1;
  return static_cast<int16_t>((us & 0xFF) | (shift ? 0x100 : 0) | (us & 0x200));
}

bool QueryConnection::ModifiersOn(unsigned mask, bool locked) {
  std::lock_guard<std::mutex> lock(mutex_);
  DrainEvents();
  XkbStateRec state;
  if (XkbGetState(display_, XkbUseCoreKbd, &state) != Success) return false;
  return ((locked ? state.locked_mods : state.base_mods) & mask) != 0;
}

unsigned long QueryConnection::FocusedWindow() {
  std::lock_guard<std::mutex> lock(mutex_);
  DrainEvents();
  // The window manager's answer is kept until it announces another (a
  // look is a round trip, and text comes a key at a time). A window
  // manager that died leaves its last answer on the root, stale: without
  // one, the window that holds the input focus (which announces nothing
  // to us) is looked up each time.
  const auto now = Clock::now();
  if (!activeKnown_ || now - activeAt_ >= kActiveMaxAge) {
    std::vector<unsigned long> named;
    if (WindowManagerRuns())
      named = ReadLongs(display_, DefaultRootWindow(display_), activeAtom_, XA_WINDOW);
    activeKnown_ = !named.empty() && named[0] != 0;
    activeAt_ = now;
    active_ = activeKnown_ ? named[0] : ClientWindowOfFocus(display_, stateAtom_);
  }
  return active_;
}

void QueryConnection::DrainEvents() {
  while (XEventsQueued(display_, QueuedAfterReading) > 0) {
    XEvent ev;
    XNextEvent(display_, &ev);
    if (ev.type == PropertyNotify && ev.xproperty.atom == activeAtom_) activeKnown_ = false;
    // A window manager that ends destroys its check window; one that starts
    // names its own.
    if ((ev.type == DestroyNotify && ev.xdestroywindow.window == wmCheck_) ||
        (ev.type == PropertyNotify && ev.xproperty.atom == wmCheckAtom_)) {
      wmKnown_ = activeKnown_ = false;
    }
  }
}

bool QueryConnection::WindowManagerRuns() {
  if (wmKnown_) return wmCheck_ != 0;
  wmKnown_ = true;
  if (!WindowManagerAlive(display_, wmCheckAtom_, &wmCheck_)) return false;
  // Its end, as the destruction of its check window.
  XErrorTrap trap(display_);
  XSelectInput(display_, wmCheck_, StructureNotifyMask);
  XSync(display_, False);
  if (trap.Failed()) wmCheck_ = 0;
  return wmCheck_ != 0;
}

}  // namespace korvane
