// What the fetch watch records (RECORD: KeymapFetchWatch), read as what the
// receivers that answer no ping have read of the rounds typed into them: our
// key-map changes matched to the fetches of their rows, the MappingNotifies
// we send to an Xt client matched to its rebuilds of its key tables
// (HandledMappings), the keys the receivers hand to their input method and
// back (HandedBackKeys), and the loads of a whole key map by other clients.
// It tells what it found in the order the server carried the requests out;
// ReceiverRounds applies it to its rounds.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <vector>

#include "platform/x11/CoreKeymap.h"
#include "platform/x11/HandedBackKeys.h"
#include "platform/x11/HandledMappings.h"
#include "platform/x11/KeymapFetchWatch.h"
#include "platform/x11/SparePool.h"

typedef struct _XDisplay Display;

namespace korvane {

class RecordedReads {
 public:
  using Clock = std::chrono::steady_clock;
  using Round = SparePool::Round;
  // What one recorded request showed.
  struct Seen {
    enum class Kind {
      Fetched,     // client has taken in every key typed before round
      Translated,  // client (an Xt one) has translated the keys of the rounds up to round
      Loaded,      // another layout was loaded, or keys changed by a client other than a typist's
    };
    Kind kind = Kind::Fetched;
    unsigned long client = 0;
    Round round = 0;
  };

  // keymap: the typing thread's (its range of keycodes).
  explicit RecordedReads(const CoreKeymap& keymap) : keymap_(keymap) {}

  // Watches the display named; own: the typing thread's connection.
  void Watch(const char* displayName, Display* own);
  KeymapFetchWatch* watch() const { return watch_.get(); }
  // A key-map change of ours over count rows from first was sent; the keys
  // after it go in round.
  void ChangeSent(unsigned first, unsigned count, Round round);
  // The rounds typed before round are answered by the fetch of a later change.
  void MarkChangeRound(Round round) { lastChangeRound_ = round; }
  Round lastChangeRound() const { return lastChangeRound_; }
  // The spare keycodes of the display (ours and the other typing
  // programs'): a change of another client's that begins and ends on one is
  // a typing program's; any other is a layout switch, as a load is.
  void NoteSpares(std::vector<unsigned> keycodes) { spares_ = std::move(keycodes); }
  // What the watch recorded since the last call, in order.
  std::vector<Seen> Take();
  // A MappingNotify to the window, which an Xt client answers by rebuilding
  // its key tables once it has translated the keys typed before typedBefore.
  void SendMappingNotify(Display* display, unsigned long window, Round typedBefore);
  // The window's client has been seen rebuilding its tables.
  bool RebuildsTables(unsigned long window) const;
  // Its next rebuild would wait for a MappingNotify.
  bool NeedsNotify(unsigned long window) const;
  // The window's client hands its keys to an input method (XIM), which has
  // not handed back the last of them yet.
  bool HandBackAwaited(unsigned long window) const;
  unsigned long ClientOf(unsigned long window) const { return watch_->ClientOf(window); }

 private:
  // A MappingNotify of ours on its way: its window, and the rounds typed before it.
  struct SentNotify {
    unsigned long window = 0;
    Round typedBefore = 0;
  };
  // A key-map change of ours: the rows it names, and the round typed after it.
  struct Issued {
    uint64_t serial = 0;
    unsigned first = 0, count = 0;
    Round round = 0;
  };
  // What one recorded request says of an Xt client's rebuilds.
  void ReadHandledMappings(const KeymapFetchWatch::Record& r, std::vector<Seen>& out);
  // A fetch of rows by a client that does not rebuild its tables.
  void ReadFetch(const KeymapFetchWatch::Record& r, std::vector<Seen>& out);

  const CoreKeymap& keymap_;
  std::unique_ptr<KeymapFetchWatch> watch_;
  unsigned long ownClient_ = 0;
  uint64_t nextSerial_ = 0;
  std::deque<Issued> issued_;                      // sent, not yet seen by the watch
  std::deque<Issued> seen_;                        // seen by the watch, oldest first
  std::map<unsigned long, uint64_t> fetchedUpTo_;  // per client: the next change it may fetch
  Round lastChangeRound_ = 0;
  HandledMappings handled_;
  HandedBackKeys handedBack_;
  std::deque<SentNotify> notifies_;
  std::vector<unsigned> spares_;  // sorted
};

}  // namespace korvane
