// KeyOutput over the XTest extension.
//
// Send only queues the records: a typing thread of its own types them in
// order, so the window keeps painting and following the pointer while a long
// text is typed. Virtual keys are translated to keysyms and then to keycodes
// of the current keymap. A character without a key is mapped on a spare
// keycode (a keycode without any symbol), on the key alone or behind Shift,
// and where the keyboard has a third-level key, behind it and behind both
// (see ShiftLevels), so each spare keycode holds two or four: the typing
// thread looks ahead in the
// queue, maps as many distinct characters as the pool holds in one key-map
// change, types them, and only then maps the next batch.
//
// A receiver translates a key event with the key map of the moment it reads
// the event, so a slot is given a new character (or emptied) only once the
// receiver has read every key typed with it: the active window is asked for
// a _NET_WM_PING after each round of typing, and its answer comes after it
// has read the keys before it. A window that does not answer pings is typed
// into in half batches, alternating between the two halves of the spare
// keycodes (an Xlib client takes in a change as soon as it reads it, before
// it translates the keys queued ahead of it: the next batch never touches
// the keycodes of the last). It is sent a MappingNotify after each round: an
// Xt client (xterm) rebuilds its key tables when it handles it, in its turn
// after the keys before it (seen through RECORD, see HandledMappings). A
// window that is seen doing neither, but fetches the rows of a change, has
// taken in every key typed before that change, and those keys are held a
// little longer for it to translate them; one that gives no answer at all is
// given a second after the round. A window that answers is waited for as
// long as it exists, however long it takes (the text stays queued); a
// receiver that has read nothing for three seconds is reported once. When
// the pool is short the thread waits rather than reuse a slot early.
//
// Finished text (KeyOutput::BeginText) is typed apart from keys: before a
// stretch of it that has Latin characters the input method of the focused
// field is made to pass keys on, and once the receiver has read the stretch
// it is given its state back (keys meant for it wait until then). A window
// that answers no ping and hands its keys to an X input method server
// (xterm under IBus: XIM, through ibus-x11) has read a key long before the
// engine has had it; the keys it hands on and those the server hands back
// are recorded too (RECORD, see HandedBackKeys), and the input method gets
// its state back only once the last key of the stretch has come back.
//
// A change of the keyboard's layout by another client (setxkbmap) is seen
// before each batch is typed, under a server grab that lasts while the batch
// is sent: the keymap is read again, the spare keycodes are found afresh, and
// the rest of the text is typed with the new layout.
// A receiver that answers pings reads the whole key map afresh when it
// handles any change, so after every key-map change (ours, or a layout
// switch taken over) the keys wait until it has answered a ping sent after
// the change (KeymapTakenIn.cpp).
//
// Where the server refuses the keyboard extension's change of a spare
// keycode (XWayland does), the change is made through the core request, on
// the spare keycodes' own rows only.
//
// Each key is queued with the window that has the focus when it is sent (the
// window manager's active window; while none runs, the client window that
// holds the input focus), and typed only while that window holds the X input
// focus (looked at before each batch and again under its grab) and no other
// window holds the keyboard grabbed (its FocusOut of mode NotifyGrab: a menu
// opened with a grab takes every key): one that lost the focus gets the rest
// of its text reported as not typed (stderr, and the handler,
// SetUndeliveredHandler), never typed into another window. A focus on no
// window, or one that follows the pointer (PointerRoot), is on none: text
// picked then is reported at once. Text
// still queued when the program ends is reported on stderr. Its rounds hold only the spare keycodes typed in them
// until it reads them: a window that stops reading holds up no other.
//
// The keycodes in use are recorded on the root window with the window that
// owns them (read and written under a server grab, with the change of the
// keycodes): every typing program of the display maps only keycodes no other
// one holds, at most its share of them while others type too, and waits for
// keycodes rather than drop a character. The next start restores what a
// killed instance left behind; every signal whose
// default action ends the program (while it has that action), an X I/O
// error, exit() and the destructor restore the key map and release the keys
// still down (SignalRestore.h).
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/InputMethodSwitch.h"
#include "platform/x11/BatchPlan.h"
#include "platform/x11/CoreKeymap.h"
#include "platform/KeyOutput.h"
#include "platform/x11/Delivery.h"
#include "platform/x11/FocusWatch.h"
#include "platform/x11/HandledMappings.h"
#include "platform/x11/HandedBackKeys.h"
#include "platform/x11/KeyEvents.h"
#include "platform/x11/InputMethodHold.h"
#include "platform/x11/KeyQueue.h"
#include "platform/x11/KeycodeClaims.h"
#include "platform/x11/KeymapFetchWatch.h"
#include "platform/x11/ModifierNotes.h"
#include "platform/x11/QueryConnection.h"
#include "platform/x11/ReceiverRounds.h"
#include "platform/x11/ShiftLevels.h"
#include "platform/x11/SparePool.h"
#include "platform/x11/TargetFocus.h"
#include "platform/x11/TwinPresses.h"

typedef struct _XDisplay Display;
typedef struct _XkbDesc* XkbDescPtr;

namespace korvane {

namespace keyout {
struct Claim;
}

class XTestKeyOutput : public KeyOutput {
 public:
  // Opens its own connections to the display named (nullptr: $DISPLAY).
  explicit XTestKeyOutput(const char* displayName = nullptr);
  ~XTestKeyOutput() override;
  XTestKeyOutput(const XTestKeyOutput&) = delete;
  XTestKeyOutput& operator=(const XTestKeyOutput&) = delete;

  // False when the display or the XTest extension is missing (then every
  // call does nothing; the reason went to stderr once).
  bool ok() const { return display_ != nullptr; }

  void Send(const std::vector<KeyRecord>& records) override;
  int16_t KeyScan(char16_t ch) override;
  bool CapsLockOn() override;
  bool ShiftKeyDown() override;
  bool ControlKeyDown() override;
  void BeginText() override;
  void EndText() override;

  // The input method of the focused field, made to pass finished text on
  // around each stretch of it (nullptr: none). It is called from the typing
  // thread only, and must outlive this object.
  void SetInputMethodSwitch(InputMethodSwitch* inputMethods);
  // Called on the typing thread with the text of a window that lost the
  // focus before it was typed (after the line on stderr).
  void SetUndeliveredHandler(std::function<void(const UndeliveredText&)> handler);

  // Waits until every record sent so far has been typed (not necessarily
  // read by the receiver); false on timeout.
  bool WaitTyped(std::chrono::milliseconds timeout = std::chrono::seconds(60));
  // Spare keycodes in the pool, characters it holds at once, and the key-map
  // changes made so far (for tests, benchmarks and diagnostics).
  size_t SparePoolSize() { return keys_.Spares().size(); }
  size_t SpareSlots() { return keys_.Spares().size() * slotLevels_; }
  unsigned KeymapChanges() const { return keymapChanges_.load(); }

  // The name of the root-window property that records the keycodes in use.
  static constexpr const char* kClaimProperty = KeycodeClaims::kProperty;

 private:
  using Clock = std::chrono::steady_clock;
  // A keycode row as written: its keycode and the keysym of each level.
  using Row = std::pair<unsigned, std::vector<unsigned long>>;

  // The typing thread and its parts; all of them use display_ only.
  void Run();
  bool TypeSome();
  // Maps the characters without a key that come next in ahead (a run of
  // one window) on the spare keycodes; nullopt when the batch may be sent,
  // else what TypeSome returns (false: wait; true: look again at once).
  std::optional<bool> MapAhead(const std::vector<KeyEvent>& ahead, unsigned levels);
  // Sends the keys of ahead that can be typed now under a server grab, as
  // long as the layout, the user's modifiers and the focus are as planned
  // (the grab awaits one answer, the focus's; the rest is read before it or
  // from the events that come before that answer); true when some were
  // typed or the batch is to be planned again.
  bool SendBatch(const std::vector<KeyEvent>& ahead, unsigned long target, unsigned levels);
  // Sends the steps of plan, noting the serial of each press in serials;
  // how many events of the batch went out. Every 32 keys, at a place where
  // no key is down, grabAgain lets the grab go and takes it again with a
  // look of its own; when it finds a change (the server then let go), the
  // batch ends there.
  size_t SendSteps(const KeySteps& plan, unsigned long target, std::vector<unsigned long>& serials,
                   const std::function<bool()>& grabAgain);
  // Says on stderr what was not typed where it was meant to be, and tells the handler.
  void Report(const UndeliveredText& lost);
  void PumpEvents();
  bool ApplyChanges(const std::vector<SparePool::Change>& changes,
                    const std::vector<unsigned>& range);
  // One key-map change over the rows (the range lo..hi widened to cover
  // them) through the keyboard extension; with core, through the core
  // request, a change for each run of adjacent keycodes.
  bool SendRows(const std::vector<Row>& rows, unsigned lo, unsigned hi, bool core = false);
  // How many events of ahead come before the first press that waits so
  // (all of them when none does); notes the presses before it.
  size_t UntilTwin(const std::vector<KeyEvent>& ahead, unsigned levels);
  std::vector<Row> RowsAfter(const std::vector<SparePool::Change>& changes) const;
  unsigned UsableLevels();
  // The keyboard's levels for spare keycodes, found afresh (a new layout);
  // a pool with more levels than the keyboard now gives keeps to these.
  void FindLevels();
  // Presses a spare keycode on its level, with the modifiers of exactly
  // that level (textShifts: the Shift keys the text holds); the serial of
  // the key's own press.
  unsigned long PressOnLevel(unsigned keycode, unsigned level,
                             const std::vector<unsigned>& textShifts);
  // The keyboard extension refused a change of four-level rows (XWayland):
  // the rest is typed through the core request, on two levels. False when
  // it cannot be done cleanly (some of our rows hold characters already).
  bool FallBackToTwoLevels(const std::vector<Row>& accepted);
  // Shift and the third-level key as the user holds them (Shift held by
  // the text's own Shift key does not count), read from the server the
  // first time (modifiers_), then from its state events; false when unreadable.
  bool ReadUserModifiers(bool& shift, bool& level3);
  // Either differs from what the batch was planned with, as the state
  // events seen since the read have it (no request).
  bool UserModifiersChanged();
  // The pool over keycodes; those of stillHeld keep what they hold.
  void SetPool(std::vector<unsigned> keycodes, const std::vector<unsigned>& stillHeld = {});
  // Before a grab: whether the key map changed other than by our changes
  // since it was read (after a round trip, from the key-map events); if so,
  // the keymap and the pool are set up afresh for it. A change after this
  // look comes as an event before the answer the grab awaits.
  bool LayoutChanged();
  // After a round trip, whether the key map or the claims changed since the
  // last forget (which clears what was seen).
  bool KeymapOrClaimsChanged(bool forget);
  bool KeymapAsExpected(const CoreKeymap& now) const;
  void AdoptLayout(const CoreKeymap& now);
  void ReleaseHeldKeys();
  // The window a send is meant for: the one with the focus (one look for
  // a whole stretch of finished text).
  unsigned long SendTarget();
  // The run of queued keys meant for window, which lost the focus, is taken
  // out of the queue and reported.
  void DropUndelivered(unsigned long window);
  // The queue left when the program ends (a signal, exit()) is reported as
  // not typed on stderr, window by window (shiftHeld: the text holds Shift
  // down). Not to the handler: the program goes before it could use it.
  void ReportAbandoned(bool shiftHeld);
  void RestoreAll();
  void ReloadKeymapIfStale();
  void Abort();
  void EmergencyRestore();

  friend struct KeyOutputRegistry;

  Display* display_ = nullptr;  // the typing thread's connection
  QueryConnection query_;       // KeyScan, CapsLockOn and the send's window, from the callers' threads
  std::string displayName_;
  unsigned long pingAtom_ = 0, protocolsAtom_ = 0;

  // Typing thread state.
  CoreKeymap keymap_;
  XkbDescPtr xkb_ = nullptr;
  SparePool pool_;
  KeycodeClaims claims_;  // ours among the other typing programs'
  ReceiverRounds rounds_{pool_, keymap_};  // the receiver's rounds and its answers
  unsigned slotLevels_ = 1;          // 2 behind Shift too, 4 behind the third-level key too
  unsigned shiftKeycode_ = 0;        // the Shift key pressed for them
  ShiftLevels shiftLevels_;          // the keys and key type of the levels
  bool userShift_ = false;           // Shift held by the user (not by the text) for this batch
  bool userLevel3_ = false;          // the third-level key held by the user for this batch
  ModifierNotes modifiers_;          // the keyboard's base modifiers, read and then from events
  std::vector<unsigned> halves_[2];  // the spare keycodes, lower and upper half
  unsigned nextHalf_ = 0;
  bool corePath_ = false;  // the server refused a change through the keyboard extension
  std::map<unsigned long, unsigned> down_;       // keysym -> keycode pressed
  std::map<unsigned long, unsigned> downLevel_;  // keysym -> level, for spare keycodes
  Clock::time_point lastTyped_{};
  Clock::time_point keymapLoaded_{};
  int xkbEvent_ = -1;              // the keyboard extension's event code
  bool keymapSuspect_ = false;     // a key-map change was announced since the last look
  FocusWatch focus_;  // the focus of the window typed into

  // The typing thread's copy of the spare keycodes (the callers' is in keys_).
  std::vector<unsigned> spareKeycodes_;
  KeyQueue keys_;  // shared with the callers' threads
  InputMethodHold inputMethod_{keys_, rounds_};  // the input method held around finished text
  std::atomic<unsigned> keymapChanges_{0};
  std::thread worker_;
  std::thread::id workerId_;
};

}  // namespace korvane
