// Which key events an X input method has handed back to the client that
// handed them to it (the X input method protocol, XIM). Pure bookkeeping,
// no X.
//
// An Xlib client with an input method (xterm under IBus, through ibus-x11)
// hands each key event it reads to the input method's server at once,
// without waiting, and translates it only once the server hands it back:
// the engine has had it then. A client that has read a key has not yet had
// it through the engine, and a switch of the engine before it comes back
// lets the new engine take it. The server hands the events back in the
// order it got them, less those the engine keeps. Events typed together
// can be equal in every field (the same key twice, at the same server
// time): they are told apart by that order.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <map>

namespace korvane {

class HandedBackKeys {
 public:
  using Clock = std::chrono::steady_clock;
  using Key = uint64_t;  // a key event: its type, keycode and server time

  // A client wrote key into a window of another client (to the input
  // method's server, or from it).
  void Handed(unsigned long from, unsigned long to, Key key, Clock::time_point at);
  // The client has handed keys to its input method that have not come back
  // yet, and the input method has handed back none for less than patience
  // (one that keeps the last key would hold it forever).
  bool Awaiting(unsigned long client, Clock::time_point now, Clock::duration patience) const;

 private:
  struct Client {
    std::deque<Key> out;        // handed on, not yet back, oldest first
    Clock::time_point since{};  // when the oldest was handed on, or a key last came back
  };
  std::map<unsigned long, Client> clients_;
};

}  // namespace korvane
