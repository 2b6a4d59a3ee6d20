#include "platform/x11/TypingThread.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <poll.h>

#include <algorithm>
#include <cstdio>
#include <thread>

#include "platform/x11/ClaimRecords.h"
#include "platform/x11/KeyOutputRequests.h"
#include "platform/x11/KeyOutputTimes.h"
#include "platform/x11/ServerGrab.h"
#include "platform/x11/SignalRestore.h"
#include "platform/x11/XErrorTrap.h"

namespace korvane {

using namespace keyout;

TypingThread::TypingThread(KeyQueue& keys)
    : keys_(keys), claims_(pool_, [this](const std::vector<unsigned>& keycodes) {
        std::vector<SparePool::Change> empty;
        for (unsigned kc : keycodes) {
          for (unsigned level = 0; level < pool_.levels(); ++level) empty.push_back({kc, 0, level});
        }
        ApplyChanges(empty, {});
      }) {}

bool TypingThread::Open(const char* displayName, QueryConnection& query) {
  display_ = XOpenDisplay(displayName);
  if (display_ == nullptr) {
    std::fprintf(stderr, "korvane: cannot open the X display; no keystrokes will be sent\n");
    return false;
  }
  int event = 0, error = 0, major = 0, minor = 0;
  if (!XTestQueryExtension(display_, &event, &error, &major, &minor)) {
    std::fprintf(stderr,
                 "korvane: the X server has no XTest extension; no keystrokes will be sent\n");
    XCloseDisplay(display_);
    display_ = nullptr;
    return false;
  }
  if (!query.Open(displayName)) {
    std::fprintf(
        stderr,
        "korvane: cannot open a second connection to the X display; no keystrokes will be sent\n");
    XCloseDisplay(display_);
    display_ = nullptr;
    return false;
  }
  // Keep faked keys flowing while another client grabs the server.
  XTestGrabControl(display_, True);
  Window root = DefaultRootWindow(display_);
  claims_.Open(display_, XInternAtom(display_, KeycodeClaims::kProperty, False));
  // The claims' types too: Xlib keeps them, and a read or write of the
  // claims under a grab then asks for no atom.
  XInternAtom(display_, kClaimRowsType, False);
  XInternAtom(display_, kClaimTwoLevelRowsType, False);
  pingAtom_ = XInternAtom(display_, "_NET_WM_PING", False);
  protocolsAtom_ = XInternAtom(display_, "WM_PROTOCOLS", False);
  const Atom activeAtom = XInternAtom(display_, "_NET_ACTIVE_WINDOW", False);
  const Atom wmCheckAtom = XInternAtom(display_, "_NET_SUPPORTING_WM_CHECK", False);
  const Atom stateAtom = XInternAtom(display_, "WM_STATE", False);
  // Before our own window exists: a new connection may be given the window
  // ids of one that has closed.
  KeycodeClaims::RestoreLeftovers(display_, 0);
  XSetWindowAttributes attributes{};
  claims_.SetOwner(XCreateWindow(display_, root, -1, -1, 1, 1, 0, CopyFromParent, InputOnly,
                                 CopyFromParent, 0, &attributes));
  PublishOwner(DisplayString(display_), claims_.owner());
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
      XkbSelectEventDetails(display_, XkbUseCoreKbd, XkbStateNotify,
                            XkbModifierBaseMask | XkbModifierLockMask,
                            XkbModifierBaseMask | XkbModifierLockMask);
    } else {
      xkbEvent_ = -1;
    }
  }
  inputMethod_.Open(display_);
  focus_.Open(display_);
  user_.Open(display_);
  rounds_.Open({display_, claims_.owner(), pingAtom_, protocolsAtom_, activeAtom, xkbEvent_});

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
                    SetPool(claims_.SparesNow(keymap_, xkb_));
                  }
                });
  // Said once the server is free (a write to the terminal may stop the
  // program).
  if (xkb_ == nullptr) {
    std::fprintf(stderr,
                 "korvane: the X server has no keyboard extension; characters without a key cannot "
                 "be typed\n");
  } else if (spareKeycodes_.empty()) {
    std::fprintf(
        stderr,
        "korvane: the keymap has no spare keycode; characters without a key cannot be typed\n");
  }
  query.Start(activeAtom, wmCheckAtom, stateAtom);
  if (xkb_ != nullptr && spareKeycodes_.size() >= 2) rounds_.reads().Watch(displayName, display_);
  XSync(display_, False);
  return true;
}

void TypingThread::Close() {
  if (display_ == nullptr) return;
  if (xkb_ != nullptr) XkbFreeKeyboard(xkb_, 0, True);
  xkb_ = nullptr;
  XDestroyWindow(display_, claims_.owner());
  DropKeptError(display_, 0);
  XCloseDisplay(display_);
  display_ = nullptr;
}

bool TypingThread::TextShift() const {
  return std::any_of(down_.begin(), down_.end(),
                     [](const auto& held) { return IsShiftKeysym(held.first); });
}

bool TypingThread::CapsLocked() {
  if (!locks_.Known() && xkbEvent_ >= 0) {
    XkbStateRec state;
    const unsigned long serial = NextRequest(display_);
    if (XkbGetState(display_, XkbUseCoreKbd, &state) != Success) return false;
    locks_.Read(serial, state.locked_mods);
  }
  return (locks_.Latest() & LockMask) != 0;
}

void TypingThread::ReleaseKeysOn(Display* display) const {
  for (const auto& [keysym, keycode] : down_)
    XTestFakeKeyEvent(display, keycode, False, CurrentTime);
}

void TypingThread::Run() {
  bool idle = true;
  for (;;) {
    PumpEvents();
    const auto [abort, stop, empty] = keys_.LookAt();
    if (abort) break;
    rounds_.AcknowledgeByTime(!empty);
    for (const UndeliveredText& lost : rounds_.TakeUnread()) keys_.Report(lost);
    rounds_.NoteStop(stop);
    rounds_.NotifyWaitingXtClients();
    if (!empty) {
      // A text comes as a burst of sends: let it arrive whole, so that the
      // first batch is a full one.
      if (idle) std::this_thread::sleep_for(kBurstGather);
      idle = false;
      if (TypeSome()) continue;
    } else {
      idle = true;
      rounds_.EndOpenRound();
      if (inputMethod_.held() && rounds_.TextReadBy(rounds_.ActiveWindow())) inputMethod_.Resume();
      keys_.Idle();
      if (pool_.AnyMapped() && pool_.AllReleased() &&
          (stop || Clock::now() - lastTyped_ >= kIdleRestore)) {
        RestoreAll();
      }
      if (stop && rounds_.AllRead() && !pool_.AnyMapped()) break;
    }
    // Sleep until input, an answer from a receiver, or the next deadline.
    auto now = Clock::now();
    auto wake = now + std::chrono::seconds(1);
    wake = rounds_.WakeBy(wake);
    if (pool_.AnyMapped()) wake = std::min(wake, lastTyped_ + kIdleRestore);
    if (focus_.Waiting()) wake = std::min(wake, focus_.Deadline());
    if (XPending(display_) > 0) continue;
    int ms = static_cast<int>(
                 std::chrono::duration_cast<std::chrono::milliseconds>(wake - now).count()) +
             1;
    pollfd fds[3] = {
        {ConnectionNumber(display_), POLLIN, 0},
        {keys_.WakeFd(), POLLIN, 0},
        {rounds_.reads().watch() != nullptr ? rounds_.reads().watch()->fd() : -1, POLLIN, 0}};
    poll(fds, 3, std::max(ms, 1));
    keys_.DrainWake();
  }
  if (keys_.Aborting()) keys_.ReportAbandoned(TextShift());
  ReleaseHeldKeys();
  RestoreAll();
  XSync(display_, False);
  // An input method suspended for finished text is given its state back on
  // a normal end; not on an abort, which may come from exit() after the
  // D-Bus connection is gone.
  if (keys_.Aborting()) inputMethod_.Drop();
  inputMethod_.Resume();
  keys_.Finish();
}

void TypingThread::SetPool(std::vector<unsigned> keycodes, const std::vector<unsigned>& stillHeld) {
  std::sort(keycodes.begin(), keycodes.end());
  pool_ = pool_.Rebuilt(keycodes, stillHeld, slotLevels_);
  claims_.ForgetShare();
  const size_t lower = (keycodes.size() + 1) / 2;
  halves_[0].assign(keycodes.begin(), keycodes.begin() + static_cast<std::ptrdiff_t>(lower));
  halves_[1].assign(keycodes.begin() + static_cast<std::ptrdiff_t>(lower), keycodes.end());
  nextHalf_ = 0;
  spareKeycodes_ = keycodes;
  rounds_.reads().NoteSpares(keycodes);
  keys_.PublishSpares(spareKeycodes_);
}

void TypingThread::PumpEvents() {
  rounds_.ReadFetches();
  Window root = DefaultRootWindow(display_);
  while (XPending(display_) > 0) {
    XEvent e;
    XNextEvent(display_, &e);
    // Our own writes of the claims and our own key-map changes are
    // announced to us too: they change nothing we do not know.
    if (e.type == PropertyNotify) {
      if (e.xproperty.window == root && e.xproperty.atom == claims_.atom() &&
          !own_.Made(e.xproperty.serial))
        claims_.NoteChanged();
      continue;
    }
    // The focus changes of the window typed into, between the looks at them.
    if ((e.type == FocusIn || e.type == FocusOut) &&
        focus_.Note(e.xfocus.window, e.xfocus.serial, e.type == FocusIn, e.xfocus.mode,
                    e.xfocus.detail))
      continue;
    if (xkbEvent_ >= 0 && e.type == xkbEvent_ &&
        reinterpret_cast<XkbAnyEvent*>(&e)->xkb_type == XkbStateNotify) {
      const auto& state = reinterpret_cast<XkbStateNotifyEvent&>(e);
      user_.Note(state.serial, static_cast<unsigned>(state.base_mods));
      locks_.Note(state.serial, static_cast<unsigned>(state.locked_mods));
      continue;
    }
    if (e.type == MappingNotify) {
      const XMappingEvent& m = e.xmapping;
      if (m.request != MappingKeyboard || m.count <= 0 ||
          !own_.Made(m.serial, static_cast<unsigned>(m.first_keycode),
                     static_cast<unsigned>(m.first_keycode + m.count - 1)))
        keymapSuspect_ = true;
      continue;
    }
    if (xkbEvent_ >= 0 && e.type == xkbEvent_ &&
        reinterpret_cast<XkbAnyEvent*>(&e)->xkb_type == XkbNewKeyboardNotify) {
      keymapSuspect_ = true;
      continue;
    }
    if (xkbEvent_ >= 0 && e.type == xkbEvent_ &&
        reinterpret_cast<XkbAnyEvent*>(&e)->xkb_type == XkbMapNotify) {
      // Ours changes the symbols of our keycodes (and the server their
      // actions with them), nothing else.
      const auto& m = reinterpret_cast<const XkbMapNotifyEvent&>(e);
      auto made = [&](int first, int count) {
        return count == 0 || (count > 0 && own_.Made(m.serial, static_cast<unsigned>(first),
                                                     static_cast<unsigned>(first + count - 1)));
      };
      if ((m.changed & ~(XkbKeySymsMask | XkbKeyActionsMask)) != 0 || m.num_key_syms == 0 ||
          !made(m.first_key_sym, m.num_key_syms) || !made(m.first_key_act, m.num_key_acts))
        keymapSuspect_ = true;
      continue;
    }
    if (e.type != ClientMessage || e.xclient.window != root ||
        e.xclient.message_type != protocolsAtom_)
      continue;
    if (static_cast<unsigned long>(e.xclient.data.l[0]) != pingAtom_) continue;
    if (static_cast<unsigned long>(e.xclient.data.l[3]) != claims_.owner())
      continue;  // another client's ping
    const auto round = static_cast<SparePool::Round>(e.xclient.data.l[4]);
    const auto window = static_cast<unsigned long>(e.xclient.data.l[2]);
    rounds_.Answered(window, round);
  }
  // The queue is empty: every event of a request the server has answered
  // has been looked at.
  own_.Forget(LastKnownRequestProcessed(display_));
  // A change of the key map not ours: what was read of it is read again
  // when next needed.
  if (keymapSuspect_) {
    xkbCurrent_ = false;
    rounds_.ForgetModifiers();
    user_.ForgetKeyMap();
  }
}

void TypingThread::ReleaseHeldKeys() {
  for (const auto& [keysym, keycode] : down_)
    XTestFakeKeyEvent(display_, keycode, False, CurrentTime);
  down_.clear();
  vkDown_.clear();
  XFlush(display_);
}

void TypingThread::RestoreAll() {
  claims_.StopWanting();
  if (!pool_.AnyMapped()) {
    if (claims_.MarkerRecorded()) {
      claims_.RecordAlone();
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
    if (!corePath_ && !xkbCurrent_) {
      XkbGetUpdatedMap(display_, XkbKeySymsMask | XkbKeyTypesMask, xkb_);
      xkbCurrent_ = true;
    }
    GrabServer(display_);
    const std::vector<keyout::Claim> claims = claims_.Read();
    PumpEvents();
    if (keymapSuspect_ && attempt < 2) {
      UngrabServer(display_);
      LayoutChanged();
      continue;
    }
    SendRows(rows, 255, 0, corePath_);
    pool_.Apply(empty);
    const unsigned long recorded = NextRequest(display_);
    claims_.Record({}, &claims);
    own_.Add(recorded, NextRequest(display_));
    released = NextRequest(display_);
    UngrabServer(display_);
    break;
  }
  trap.reset();
  // Read back once the server is free: rows the keyboard extension refused
  // are emptied through the core request (no answer awaited); not those
  // another client changed after the grab (a layout switch).
  KeyRows refused = RowsNotHeld(display_, KeyRows(rows.begin(), rows.end()));
  if (!refused.empty()) xkbCurrent_ = false;
  if (!refused.empty() && !corePath_ && !KeyMapChangedSince(display_, xkbEvent_, released)) {
    trap.emplace(display_);
    GrabServer(display_);
    SendRows(std::vector<Row>(refused.begin(), refused.end()), 255, 0, true);
    UngrabServer(display_);
    trap.reset();
  }
  XSync(display_, False);
}

void TypingThread::ReportUncertain(unsigned long window, UndeliveredText::Cause cause) {
  for (const UndeliveredText& text : rounds_.TakeUncertain(window, cause)) keys_.Report(text);
}

void TypingThread::DropUndelivered(unsigned long window) {
  // What a window gone away never read comes before what waited for it.
  rounds_.CheckGone(window);
  for (const UndeliveredText& lost : rounds_.TakeUnread()) keys_.Report(lost);
  const bool shiftHeld = TextShift();
  const std::deque<KeyEvent> run = keys_.TakeRun();
  const UndeliveredText lost = DescribeUndelivered(window, run, run.size(), shiftHeld);
  // Keys of its text still down are released (their releases were in the
  // part not typed).
  ReleaseHeldKeys();
  downLevel_.clear();
  keys_.Report(lost);
}

}  // namespace korvane
