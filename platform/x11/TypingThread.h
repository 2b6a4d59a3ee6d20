// The typing thread of the key output (XTestKeyOutput.h says what it does):
// it takes the keys the callers queued (KeyQueue) and types them on a
// connection of its own. It owns everything the typing thread alone uses:
// the connection, the keymap and the keyboard's levels for spare keycodes,
// the spare keycodes' pool, the layout switches seen, the keys down, the
// batch and its server grab, and the parts that keep their own state: the
// claims on spare keycodes (KeycodeClaims), the receiver's rounds
// (ReceiverRounds), the focus of the window typed into (FocusWatch), the
// input method held around finished text (InputMethodHold) and the
// modifiers the user holds (UserModifiers).
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/x11/BatchPlan.h"
#include "platform/x11/CoreKeymap.h"
#include "platform/x11/FocusWatch.h"
#include "platform/x11/InputMethodHold.h"
#include "platform/x11/KeyEvents.h"
#include "platform/x11/KeyQueue.h"
#include "platform/x11/KeycodeClaims.h"
#include "platform/x11/ModifierNotes.h"
#include "platform/x11/OwnRequests.h"
#include "platform/x11/QueryConnection.h"
#include "platform/x11/ReceiverRounds.h"
#include "platform/x11/ShiftLevels.h"
#include "platform/x11/SparePool.h"
#include "platform/x11/UserModifiers.h"

typedef struct _XDisplay Display;
typedef struct _XkbDesc* XkbDescPtr;

namespace korvane {

class TypingThread {
 public:
  explicit TypingThread(KeyQueue& keys);
  TypingThread(const TypingThread&) = delete;
  TypingThread& operator=(const TypingThread&) = delete;

  // Opens the typing connection and query's to the display named (nullptr:
  // $DISPLAY), records our window, reads the keymap, the claims and the
  // spare keycodes; false (said on stderr, nothing left open) when the
  // display or the XTest extension is missing.
  bool Open(const char* displayName, QueryConnection& query);
  // Frees the keymap, destroys our window and closes the connection.
  void Close();
  // Types what the queue holds until it is stopped or aborted (on its own thread).
  void Run();

  Display* display() const { return display_; }
  unsigned long owner() const { return claims_.owner(); }
  unsigned KeymapChanges() const { return keymapChanges_.load(); }
  unsigned SlotLevels() const { return slotLevels_; }
  // Releases the keys still down, on display (an emergency's own connection).
  void ReleaseKeysOn(Display* display) const;

 private:
  using Clock = std::chrono::steady_clock;
  // A keycode row as written: its keycode and the keysym of each level.
  using Row = std::pair<unsigned, std::vector<unsigned long>>;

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
                   const std::function<bool()>& grabAgain, std::vector<ReceiverRounds::Cut>& cuts);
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
  // The keycode keysym is typed on: a key of its own, or a spare keycode
  // holding it on one of its levels (of levels); 0 when none.
  unsigned KeycodeFor(unsigned long keysym, unsigned levels) const;
  std::vector<Row> RowsAfter(const std::vector<SparePool::Change>& changes) const;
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
  // The text holds Shift down (a Shift key of its own is pressed).
  bool TextShift() const;
  // Caps Lock is on (read the first time, then from the state events).
  bool CapsLocked();
  // The pool over keycodes; those of stillHeld keep what they hold.
  void SetPool(std::vector<unsigned> keycodes, const std::vector<unsigned>& stillHeld = {});
  // Before a grab: whether the key map changed other than by our changes
  // since it was read (from the key-map events read so far); if so, the
  // keymap and the pool are set up afresh for it. A change not read yet
  // comes as an event before the answer the grab awaits.
  bool LayoutChanged();
  // After a round trip, whether the key map or the claims changed since the
  // last forget (which clears what was seen).
  bool KeymapOrClaimsChanged(bool forget);
  bool KeymapAsExpected(const CoreKeymap& now) const;
  void AdoptLayout(const CoreKeymap& now);
  void ReleaseHeldKeys();
  // The run of queued keys meant for window, which lost the focus, is taken
  // out of the queue and reported.
  void DropUndelivered(unsigned long window);
  // Reports the text of the rounds not read yet that may not arrive as
  // typed (ReceiverRounds::TakeUncertain).
  void ReportUncertain(unsigned long window, UndeliveredText::Cause cause);
  void RestoreAll();
  void ReloadKeymapIfStale();

  KeyQueue& keys_;
  Display* display_ = nullptr;
  unsigned long pingAtom_ = 0, protocolsAtom_ = 0;
  CoreKeymap keymap_;
  XkbDescPtr xkb_ = nullptr;
  SparePool pool_;
  KeycodeClaims claims_;                   // ours among the other typing programs'
  ReceiverRounds rounds_{pool_, keymap_};  // the receiver's rounds and its answers
  unsigned slotLevels_ = 1;                // 2 behind Shift too, 4 behind the third-level key too
  unsigned shiftKeycode_ = 0;              // the Shift key pressed for them
  ShiftLevels shiftLevels_;                // the keys and key type of the levels
  UserModifiers user_;                     // the modifiers as the user holds them
  ModifierNotes locks_;                    // the keyboard's locked modifiers (Caps Lock)
  bool capsPlanned_ = false;               // Caps Lock as the batch was planned with
  std::map<uint16_t, unsigned long> vkDown_;  // virtual key -> keysym its press typed
  std::vector<unsigned> halves_[2];        // the spare keycodes, lower and upper half
  unsigned nextHalf_ = 0;
  bool corePath_ = false;  // the server refused a change through the keyboard extension
  // xkb_ is the server's map as it stands: read since the last change that
  // was not ours as planned (ours are written into it as they are sent).
  bool xkbCurrent_ = false;
  std::map<unsigned long, unsigned> down_;       // keysym -> keycode pressed
  std::map<unsigned long, unsigned> downLevel_;  // keysym -> level, for spare keycodes
  Clock::time_point lastTyped_{};
  Clock::time_point keymapLoaded_{};
  int xkbEvent_ = -1;           // the keyboard extension's event code
  bool keymapSuspect_ = false;  // a key-map change was announced since the last look
  OwnRequests own_;             // our key-map changes and writes of the claims, by serial
  FocusWatch focus_;            // the focus of the window typed into

  // The spare keycodes (the callers' copy is in keys_).
  std::vector<unsigned> spareKeycodes_;
  InputMethodHold inputMethod_{keys_, rounds_};  // the input method held around finished text
  std::atomic<unsigned> keymapChanges_{0};
};

}  // namespace korvane
