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
#include "platform/x11/ClaimRecords.h"
#include "platform/x11/KeyOutputRequests.h"
#include "platform/x11/KeyOutputTimes.h"
#include "platform/x11/ServerGrab.h"
#include "platform/x11/SignalRestore.h"
#include "platform/x11/XErrorTrap.h"

namespace korvane {

using namespace keyout;

namespace {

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

XIOErrorHandler gPreviousIoHandler = nullptr;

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

// Signals whose default action ends the program restore the key map first
// (SignalRestore.h), and a stop from the terminal waits for the end of a
// server grab (ServerGrab.h); signals the program handles itself are left
// alone.
void InstallProcessHooks() {
  static std::once_flag once;
  std::call_once(once, [] {
    XErrorTrap::Install();
    gPreviousIoHandler = XSetIOErrorHandler(OnIoError);
    std::atexit(KeyOutputRegistry::AbortAll);
    InstallSignalRestore(KeyOutputRegistry::AbortAll);
    HoldStopsWhileGrabbed();
  });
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
  // The claims' types too: Xlib keeps them, and a read or write of the
  // claims under a grab then asks for no atom.
  XInternAtom(display_, kClaimRowsType, False);
  XInternAtom(display_, kClaimTwoLevelRowsType, False);
  pingAtom_ = XInternAtom(display_, "_NET_WM_PING", False);
  protocolsAtom_ = XInternAtom(display_, "WM_PROTOCOLS", False);
  activeAtom_ = XInternAtom(display_, "_NET_ACTIVE_WINDOW", False);
  wmCheckAtom_ = XInternAtom(display_, "_NET_SUPPORTING_WM_CHECK", False);
  stateAtom_ = XInternAtom(display_, "WM_STATE", False);
  // Before our own window exists: a new connection may be given the window
  // ids of one that has closed.
  RestoreLeftovers(display_, 0);
  XSetWindowAttributes attributes{};
  owner_ = XCreateWindow(display_, root, -1, -1, 1, 1, 0, CopyFromParent, InputOnly, CopyFromParent,
                         0, &attributes);
  PublishOwner(displayName_, owner_);
  // The claims' changes come as property changes of the root window; the
  // structure events that carry the answers to our pings are selected only
  // while a ping is outstanding (SelectPingAnswers).
  XSelectInput(display_, root, PropertyChangeMask);
  {
    int opcode = 0, error = 0, major = XkbMajorVersion, minor = XkbMinorVersion;
    if (XkbQueryExtension(display_, &opcode, &xkbEvent_, &error, &major, &minor)) {
      constexpr unsigned long kWatched = XkbNewKeyboardNotifyMask | XkbMapNotifyMask;
      XkbSelectEvents(display_, XkbUseCoreKbd, kWatched, kWatched);
      // The user's Shift and third-level key, between a read of them and a
      // batch's grab.
      XkbSelectEventDetails(display_, XkbUseCoreKbd, XkbStateNotify, XkbModifierBaseMask,
                            XkbModifierBaseMask);
    } else {
      xkbEvent_ = -1;
    }
  }

  // The keymap and the claims, read as one without a grab: read again while
  // a key-map change or a change of the claims came during the reads (their
  // events come before the answer of the round trip after them).
  ReadUnchanged([this](bool forget) { return KeymapOrClaimsChanged(forget); },
                [this] {
                  keymap_.Load(display_);
                  keymapLoaded_ = Clock::now();
                  if (xkbEvent_ >= 0) {
                    if (xkb_ != nullptr) XkbFreeKeyboard(xkb_, 0, True);
                    xkb_ = XkbGetMap(display_, XkbKeySymsMask | XkbKeyTypesMask, XkbUseCoreKbd);
                  }
                  if (xkb_ != nullptr) {
                    FindLevels();
                    SetPool(SparesNow());
                  }
                });
  // Said once the server is free (a write to the terminal may stop the
  // program).
  if (xkb_ == nullptr) {
    std::fprintf(stderr,
                 "korvane: the X server has no keyboard extension; characters without a key cannot "
                 "be typed\n");
  } else if (spareKeycodes_.empty()) {
    std::fprintf(stderr,
                 "korvane: the keymap has no spare keycode; characters without a key cannot be typed\n");
  }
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
    WithdrawOwner(owner_);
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
  WithdrawOwner(owner_);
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
      if (imSuspended_ && TextReadBy(ActiveWindow())) ResumeInputMethod();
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
  {
    std::unique_lock<std::mutex> lock(mutex_);
    const bool aborted = aborting_;
    lock.unlock();
    if (aborted)
      ReportAbandoned(std::any_of(down_.begin(), down_.end(),
                                  [](const auto& held) { return IsShiftKeysym(held.first); }));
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
    // The focus changes of the window typed into, between the looks at them.
    if ((e.type == FocusIn || e.type == FocusOut) && e.xfocus.window == focus_.Watched() &&
        focus_.Watched() != 0) {
      focus_.Note(e.xfocus.serial, e.type == FocusIn, e.xfocus.mode, e.xfocus.detail);
      continue;
    }
    if (xkbEvent_ >= 0 && e.type == xkbEvent_ &&
        reinterpret_cast<XkbAnyEvent*>(&e)->xkb_type == XkbStateNotify) {
      const auto& state = reinterpret_cast<XkbStateNotifyEvent&>(e);
      modifiers_.Note(state.serial, static_cast<unsigned>(state.base_mods));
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

void XTestKeyOutput::ReleaseHeldKeys() {
  for (const auto& [keysym, keycode] : down_)
    XTestFakeKeyEvent(display_, keycode, False, CurrentTime);
  down_.clear();
  XFlush(display_);
}

void XTestKeyOutput::RestoreAll() {
  wantsKeycodes_ = false;
  if (!pool_.AnyMapped()) {
    if (markerRecorded_) {
      GrabServer(display_);
      RecordClaims({});
      UngrabServer(display_);
      XSync(display_, False);
    }
    return;
  }
  // The rows about ours are read before the grab, which awaits one answer:
  // the claims (read and written back as one). A layout switch since the
  // read comes as an event ahead of it: it is taken over, and what is ours
  // looked at again (a few times at most: the keycodes are emptied in the end).
  std::vector<Row> rows;
  unsigned long released = 0;
  // Errors of the change are caught, and waited for once the grab is over.
  std::optional<XErrorTrap> trap(std::in_place, display_);
  for (int attempt = 0; attempt < 3; ++attempt) {
    const std::vector<SparePool::Change> empty = pool_.MappedAsEmpty();
    rows.clear();
    for (const SparePool::Change& c : empty) {
      if (rows.empty() || rows.back().first != c.keycode) rows.push_back({c.keycode, {}});
    }
    if (!corePath_) XkbGetUpdatedMap(display_, XkbKeySymsMask | XkbKeyTypesMask, xkb_);
    GrabServer(display_);
    const std::vector<keyout::Claim> claims = ReadClaims(display_, claimAtom_);
    PumpEvents();
    if (keymapSuspect_ && attempt < 2) {
      UngrabServer(display_);
      LayoutChanged();
      continue;
    }
    SendRows(rows, 255, 0, corePath_);
    pool_.Apply(empty);
    RecordClaims({}, &claims);
    released = NextRequest(display_);
    UngrabServer(display_);
    break;
  }
  trap.reset();
  // Read back once the server is free: rows the keyboard extension refused
  // are emptied through the core request (no answer awaited); not those
  // another client changed after the grab (a layout switch).
  KeyRows refused = RowsNotHeld(display_, KeyRows(rows.begin(), rows.end()));
  if (!refused.empty() && !corePath_ && !KeyMapChangedSince(display_, xkbEvent_, released)) {
    trap.emplace(display_);
    GrabServer(display_);
    SendRows(std::vector<Row>(refused.begin(), refused.end()), 255, 0, true);
    UngrabServer(display_);
    trap.reset();
  }
  XSync(display_, False);
}

void XTestKeyOutput::Abort() {
  if (display_ == nullptr) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (finished_) return;
    aborting_ = true;
  }
  // The typing thread ends its batch and reports the rest of the queue.
  [[maybe_unused]] ssize_t n = write(wakeFds_[1], "a", 1);
  if (std::this_thread::get_id() == workerId_) return;
  bool finished = false;
  {
    std::unique_lock<std::mutex> lock(mutex_);
    finished = changed_.wait_for(lock, std::chrono::seconds(2), [this] { return finished_; });
  }
  // A typing thread held up (by another client's server grab) says nothing:
  // the rest is reported here.
  if (!finished) ReportAbandoned(false);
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

}  // namespace korvane
