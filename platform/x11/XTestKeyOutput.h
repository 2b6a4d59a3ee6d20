// KeyOutput over the XTest extension.
//
// Send only queues the records: a typing thread of its own types them in
// order, so the window keeps painting and following the pointer while a long
// text is typed. Virtual keys are translated to keysyms and then to keycodes
// of the current keymap, where a key gives the keysym in every group of the
// keyboard (the group the user locked would change it else). A character
// without such a key is mapped on a spare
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
// A change of the keyboard's layout by another client (setxkbmap, xkbcomp,
// xmodmap) is seen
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
// focus (looked at under each batch's grab, and before a batch when one of
// its focus events came since the last look) and no other
// window holds the keyboard grabbed (its FocusOut of mode NotifyGrab: a menu
// opened with a grab takes every key): one that lost the focus gets the rest
// of its text reported as not typed (stderr, and the handler,
// SetUndeliveredHandler), never typed into another window. A focus on no
// window, or one that follows the pointer (PointerRoot), is on none: text
// picked then is reported at once. Text
// still queued when the program ends is reported on stderr. Its rounds hold only the spare keycodes
// typed in them until it reads them: a window that stops reading holds up no other.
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
//
// The parts, each with its own state: KeyQueue (what the callers' threads
// share with the typing thread), QueryConnection (the callers' connection:
// KeyScan, the modifiers, the window of a send), and TypingThread (the
// typing connection, the keymap and its levels, layout switches, the batch
// and its grab), which holds KeycodeClaims (the claims on the root window),
// ReceiverRounds (rounds, pings, MappingNotify, the fetch watch read
// through RecordedReads, the wait for key-map changes taken in), FocusWatch (the focus checks and the keys
// that went elsewhere), InputMethodHold (the input method around finished
// text) and UserModifiers (the modifiers the user holds). This
// class is the KeyOutput over them, and what the emergency paths
// (KeyOutputRegistry) find.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/InputMethodSwitch.h"
#include "platform/KeyOutput.h"
#include "platform/x11/Delivery.h"
#include "platform/x11/KeyQueue.h"
#include "platform/x11/KeycodeClaims.h"
#include "platform/x11/QueryConnection.h"
#include "platform/x11/TypingThread.h"

typedef struct _XDisplay Display;

namespace korvane {

class XTestKeyOutput : public KeyOutput {
 public:
  // Opens its own connections to the display named (nullptr: $DISPLAY).
  explicit XTestKeyOutput(const char* displayName = nullptr);
  ~XTestKeyOutput() override;
  XTestKeyOutput(const XTestKeyOutput&) = delete;
  XTestKeyOutput& operator=(const XTestKeyOutput&) = delete;

  // False when the display or the XTest extension is missing (then every
  // call does nothing; the reason went to stderr once).
  bool ok() const { return typist_.display() != nullptr; }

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
  size_t SpareSlots() { return keys_.Spares().size() * typist_.SlotLevels(); }
  unsigned KeymapChanges() const { return typist_.KeymapChanges(); }

  // The name of the root-window property that records the keycodes in use.
  static constexpr const char* kClaimProperty = KeycodeClaims::kProperty;

 private:
  // The window a send is meant for: the one with the focus (one look for
  // a whole stretch of finished text).
  unsigned long SendTarget();
  void Abort();
  void EmergencyRestore();

  friend struct KeyOutputRegistry;

  QueryConnection query_;  // KeyScan, CapsLockOn and the send's window, from the callers' threads
  std::string displayName_;
  KeyQueue keys_;               // shared by the callers' threads and the typing thread
  TypingThread typist_{keys_};  // the typing thread's own state
  std::thread worker_;
  std::thread::id workerId_;
};

}  // namespace korvane
