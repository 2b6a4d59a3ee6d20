// Where queued text goes. Every key event is queued with the window that had
// the focus when it was sent (0 when none did: the focus was on no window, or
// followed the pointer), and is typed only while that window has the focus:
// text picked for one window never reaches another, text picked for none is
// reported as not typed at once. A
// window that has lost the focus for longer than a short grace (a window
// manager passes the focus through no window while it moves it) gets the
// rest of its text reported as not typed, and the text picked afterwards for
// the window that has the focus now is typed at once. Pure bookkeeping, no X.
#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <string>

#include "platform/x11/KeyEvents.h"

namespace korvane {

class TargetCheck {
 public:
  using Clock = std::chrono::steady_clock;
  enum class Step {
    Type,         // the text's window has the focus
    Wait,         // it has lost the focus just now: wait for it to come back
    Undelivered,  // it lost the focus for good, or the text has none: it is not typed
  };
  explicit TargetCheck(Clock::duration grace) : grace_(grace) {}

  // The step for text picked for target while active has the focus.
  Step Check(unsigned long target, unsigned long active, Clock::time_point now);
  // While Check says Wait: when it will say Undelivered.
  Clock::time_point Deadline() const { return awaySince_ + grace_; }
  bool Waiting() const { return waiting_; }

 private:
  Clock::duration grace_;
  bool waiting_ = false;
  unsigned long awayTarget_ = 0;
  Clock::time_point awaySince_{};
};

// The text that was not typed: its window, the characters (Return as a line
// break, Tab as a tab) and the count of other keys.
struct UndeliveredText {
  // Why it was not typed: its window lost the focus (or, for window 0, no
  // window had it when the text was picked), the program ended
  // (a signal, exit()) with the text still queued, its keys went out
  // while the focus was away (to the window that took it, or to none), or
  // they were sent to the window and it went away (its program killed, the
  // window destroyed) before it read them. Text that may not have arrived as
  // typed: its keys were sent to the window, which had not read them when
  // the keyboard layout changed their keysyms (a program that translates
  // keys with the layout of when it reads them), or when another window took the
  // keyboard (a menu that then handles the keys the window reads), or
  // when it went away while the input-method module it hands its keys to
  // may still have held them (it had read them only just before).
  enum class Cause { FocusLost, Ended, Elsewhere, Unread, LayoutChanged, Grabbed, WithModule };
  unsigned long window = 0;
  Cause cause = Cause::FocusLost;
  std::u32string characters;
  size_t otherKeys = 0;
  std::string Utf8() const;
  // One line for stderr, without the text itself.
  std::string Message() const;
};

// The text a program keeps for the user of the reports it was given (on the
// clipboard): the parts reported within a while of each other (the keys that
// met the focus moved, then the rest; the text a closed window never read,
// then what waited for it; a text picked for no window between two others)
// make one text, in the order reported, whatever window each was meant for;
// a report after a pause starts anew.
class UndeliveredParts {
 public:
  using Clock = std::chrono::steady_clock;
  explicit UndeliveredParts(Clock::duration together) : together_(together) {}
  // Takes in a report; the text kept for the user and its count of characters.
  void Add(const UndeliveredText& lost, Clock::time_point now);
  const std::string& Text() const { return text_; }
  size_t Count() const { return count_; }

 private:
  Clock::duration together_;
  Clock::time_point last_{};
  bool any_ = false;
  std::string text_;
  size_t count_ = 0;
};

// How many events at the head of the queue were sent for the same window as
// the first.
size_t TargetRun(const std::deque<KeyEvent>& queue);
// The text of the first count events of the queue, sent for window; with
// shiftHeld, a Shift key was pressed before them (characters on keys of the
// US numbering behind Shift are taken as shifted).
UndeliveredText DescribeUndelivered(unsigned long window, const std::deque<KeyEvent>& queue,
                                    size_t count, bool shiftHeld = false);

}  // namespace korvane
