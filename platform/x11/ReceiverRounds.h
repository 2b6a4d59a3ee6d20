// The rounds of keys typed into a receiver and how it answers for them: a
// _NET_WM_PING after each round, a MappingNotify to an Xt client (which
// rebuilds its key tables in its turn), the fetch of the rows of a later
// key-map change, both seen through RECORD (RecordedReads), or time. It owns
// the rounds not yet read, the open round and the window it goes to with the
// keys sent in each, the rounds given up on while their window may still
// read them, the rounds read by a window whose input-method module may
// still hold them, the text of rounds whose window went away unread, the window
// typed into now, what the fetch watch records (RecordedReads), the twin
// presses, the stall report, and the wait for a key-map change to be taken
// in (KeymapTakenIn.cpp). A round's spare keycodes are given back to the
// pool once it is read.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>

#include "platform/x11/CoreKeymap.h"
#include "platform/x11/Delivery.h"
#include "platform/x11/KeyEvents.h"
#include "platform/x11/RecordedReads.h"
#include "platform/x11/SparePool.h"
#include "platform/x11/StallReport.h"
#include "platform/x11/TwinPresses.h"

typedef struct _XDisplay Display;
typedef struct _XkbDesc* XkbDescPtr;

namespace korvane {

class ReceiverRounds {
 public:
  using Clock = std::chrono::steady_clock;
  // What the rounds are sent and answered on: the typing thread's
  // connection, our window (the pings carry it back), the atoms of the
  // pings and of the active window, and the keyboard extension's event code.
  struct Link {
    Display* display = nullptr;
    unsigned long owner = 0;
    unsigned long pingAtom = 0, protocolsAtom = 0, activeAtom = 0;
    int xkbEvent = -1;
  };
  // pool: its slots are acknowledged as rounds are read; keymap: the
  // typing thread's (its range of keycodes).
  ReceiverRounds(SparePool& pool, const CoreKeymap& keymap);

  void Open(const Link& link) { link_ = link; }
  // What the fetch watch records (none watched until its Watch).
  RecordedReads& reads() { return reads_; }
  // The window manager's active window.
  unsigned long ActiveWindow();

  // The keys of this pass go to window: an open round of another is ended.
  void TypeInto(unsigned long window);
  unsigned long typingInto() const { return typingInto_; }
  SparePool::Round round() const { return round_; }
  // A key went out in the open round (to the window typed into now).
  void Typed();
  // Where a batch's keys were cut into rounds: the events before `end` (and
  // after the cut before) went in round `round`.
  struct Cut {
    SparePool::Round round = 0;
    size_t end = 0;
  };
  // A batch typed into a window that answers pings is cut into rounds of
  // this many characters, each asked to answer.
  static constexpr size_t kCharactersPerRound = 8;
  // Where a press of a batch went: the keycode pressed (0: none, it was not
  // typed), whether it is a spare keycode, and the modifiers pressed with it
  // for its level there; once sent, the keysym the window is to read of it
  // (a key of the layout's own is read behind the text's Shift, if held).
  struct KeyAt {
    unsigned long reads = 0;
    unsigned keycode = 0;
    unsigned mods = 0;
    bool spare = false;
  };
  // A window that answers pings is sent at most this many characters (key
  // presses) it has not answered for: of the keys a window that goes away
  // had read, at most these are reported too (a GTK window writes its
  // answers only once it has handled every event it read, often many
  // rounds' worth).
  static constexpr size_t kUnansweredCharacters = 64;
  // How many more key presses may go to window now: kUnansweredCharacters
  // less those it has not answered for (the open round's included); no
  // limit for a window that answers no ping.
  size_t Room(unsigned long window);
  // The first `sent` events of batch went out, cut into rounds at cuts and
  // the rest in the open round; at: where each press went (as many as the
  // batch's events; none: not known, every key taken as altered by a change
  // of the key map); those of away (when not empty) met the focus
  // elsewhere and are not its window's. shiftBefore: the text held Shift
  // down before them. A round that is being typed keeps its window's keys
  // until it is read, to report them should the window go away first.
  void KeysSent(const std::vector<KeyEvent>& batch, size_t sent, const std::vector<bool>& away,
                bool shiftBefore, const std::vector<KeyAt>& at = {},
                const std::vector<Cut>& cuts = {});
  // Ends the open round, if keys were typed in it, asking its window to
  // answer; with flush, the request is written at once.
  void EndOpenRound(bool flush = true);
  // The window answered the ping of round (a ClientMessage back on the root).
  void Answered(unsigned long window, SparePool::Round round);
  // Reads what the fetch watch recorded.
  void ReadFetches();
  // A MappingNotify to each Xt client with rounds still to translate whose
  // next rebuild would wait for one.
  void NotifyWaitingXtClients();
  // Rounds read by time or gone windows, and the stall report (queued: text
  // waits in the queue).
  void AcknowledgeByTime(bool queued);
  // The window that lost the focus for good: when it is gone, every round
  // it did not read is taken as lost now (TakeUnread), ahead of the text
  // that waited for it.
  void CheckGone(unsigned long window);
  // The text of the rounds sent to windows that went away before they read
  // them, and of those a window that answers no ping had not read when the
  // layout was switched (as the fetch watch saw it, in order with the
  // window's fetches), found since the last call, oldest first.
  std::vector<UndeliveredText> TakeUnread();
  // The text of the rounds not yet read that may not arrive as typed, as
  // reports of cause: with window, that window's rounds not answered yet
  // (another window took the keyboard); else those of every window that
  // answers no ping (the layout changed: such a program translates the keys
  // it reads with the layout of then). With now, the key map after that
  // change, only the characters whose key now gives another keysym (in any
  // group), and those a key that now composes (a dead key) may combine
  // with. Each character is told once.
  std::vector<UndeliveredText> TakeUncertain(unsigned long window, UndeliveredText::Cause cause,
                                             XkbDescPtr now = nullptr);
  // The key output is being destroyed: a receiver that stopped reading
  // holds the end up for a while only.
  void NoteStop(bool stopping) { stopSeen_ = stopping; }
  // wake, or earlier when a round is due for a look.
  Clock::time_point WakeBy(Clock::time_point wake) const;
  bool AllRead() const { return pending_.empty(); }

  bool AnswersPings(unsigned long window);
  bool Fetchable(unsigned long window);
  // Rounds of the window typed into now that waiting frees.
  bool AwaitingAnswers() const;
  // The window has read every round typed into it, and an input method it
  // hands its keys to (XIM) has handed back the last of them.
  bool TextReadBy(unsigned long window);

  // A press of keycode follows a press of the same key that the receiver has
  // not answered for yet (its open round is then marked for ending).
  bool TwinWaits(unsigned keycode);
  // A press of keycode in the open round; answers: the window answers pings.
  void TwinPressed(unsigned keycode, bool answers);

  // A key-map change of ours over count rows from first was sent.
  void ChangeSent(unsigned first, unsigned count);
  // Keys typed after a key-map change wait until a receiver that answers
  // pings has taken the change in (KeymapTakenIn.cpp): a change was made;
  // whether the keys may be typed now (a ping sent when not yet asked).
  void KeymapChangeMade() { changeNotTakenIn_ = true; }
  // The key map changed other than by us: the modifier no key sets is
  // looked up again.
  void ForgetModifiers() { unusedModifier_.reset(); }
  bool KeymapChangesTakenIn();

 private:
  struct Pending {
    SparePool::Round round = 0;
    Clock::time_point sent{};
    Clock::duration running{};     // when it was sent, in the thread's running time (StallReport)
    unsigned long pinged = 0;      // the window asked, 0 when none could be; ~0 answered
    unsigned long pingSerial = 0;  // the ping's request, while its error is not looked at
    unsigned long window = 0;      // the window typed into
    bool fetchable = false;        // answers by fetching the rows of a later change
    Clock::time_point readBy{};    // once it fetched them: when it has translated the keys
    bool translated = false;       // an Xt client has translated it (HandledMappings)
    bool pingFailed = false;       // the window was gone when the ping reached the server
    std::vector<KeyEvent> keys;    // the keys it sent its window
    size_t presses = 0;            // the key presses among them
    std::vector<KeyAt> at;         // where each of them went (none: unknown)
    bool shiftBefore = false;      // the text held Shift down before them
    Clock::time_point answered{};  // when its answer was taken in (rounds kept for a module)
  };

  void EndRound(bool flush = true);
  // Root structure events (where answers to pings come) only while a ping is
  // unanswered: else every window move on the display wakes the thread.
  void SelectPingAnswers(bool on);
  // Takes the rounds lost with their windows (and gone, a window found
  // gone), in the order typed, as reports, after those their modules may
  // have held.
  void Lose(std::vector<Pending> lost, unsigned long gone = 0);
  // The characters of the rounds of window not yet read.
  size_t UnreadCharacters(unsigned long window) const;
  // Whether window hands its keys to an input-method module that runs (one
  // that talks to its framework on a bus of its own, or an X input method):
  // its answer to a ping then says it read the keys, not that the module
  // handed them back. Looked up again after a while (a framework started).
  bool HandsKeysToModule(unsigned long window);
  // Whether an input-method framework serves the display (XIM_SERVERS).
  bool FrameworkServes();
  // An answered round of a window that hands its keys to a module is kept
  // until the window answers a ping sent kModuleHandBack after its answer;
  // that answer (to a ping sent at sent) lets the older ones go.
  void KeepForModule(Pending& p, Clock::time_point now);
  void HandedBack(unsigned long window, Clock::time_point sent);
  // Asks each window that keeps rounds for its module, has no round
  // unanswered and answered the last of them kModuleHandBack ago, to
  // answer once more.
  void PingForModules(Clock::time_point now);

  SparePool& pool_;
  const CoreKeymap& keymap_;
  Link link_;
  RecordedReads reads_;
  std::deque<Pending> pending_;
  // Rounds no longer waited for (their window stopped reading and lost the
  // focus) while the window may still read them: an answer drops them, the
  // window gone reports them.
  std::deque<Pending> givenUp_;
  // Rounds answered by windows that hand their keys to an input-method
  // module, while it may still hold them: the window gone reports them.
  std::deque<Pending> handed_;
  struct ModuleLook {
    bool hands = false;
    bool moduleSeen = false;  // its process has a module loaded
    Clock::time_point at{};
  };
  std::map<unsigned long, ModuleLook> modules_;  // HandsKeysToModule, by window
  std::map<unsigned long, long> pids_;           // _NET_WM_PID, by window (0: none)
  unsigned long ximServersAtom_ = 0;             // XIM_SERVERS, once it exists
  std::vector<UndeliveredText> unread_;          // reported by TakeUnread
  std::vector<KeyEvent> openKeys_;               // the keys of the open round
  std::vector<KeyAt> openAt_;                    // where they went
  bool openShift_ = false;                       // Shift held before them
  SparePool::Round round_ = 1;
  bool roundTyped_ = false;
  unsigned long roundWindow_ = 0;  // the window the round being typed goes to
  unsigned long typingInto_ = 0;   // the window the keys of this pass go to
  TwinPresses twins_;
  std::map<unsigned long, bool> answersPings_;
  bool rootSelected_ = false;
  StallReport stall_;
  Clock::time_point lastGoneCheck_{};
  bool stopSeen_ = false;
  bool changeNotTakenIn_ = false;           // a key-map change was made since the last ping for one
  SparePool::Round takenInRound_ = 0;       // keys wait until the receiver has read this round
  unsigned long takenInWindow_ = 0;         // the window asked to read it
  std::optional<unsigned> unusedModifier_;  // a modifier no key sets (0: none), once looked up
};

}  // namespace korvane
