// The claims on spare keycodes that every typing program of a display
// records on the root window: ours (written with each change of our
// keycodes, under the same server grab), each program's share while others
// type too, and the claims of programs that are gone. It owns our window
// that names our claims, the claims' property, what it knows of the other
// owners, our share as last worked out and the marker that says we wait
// for keycodes while holding none.
#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "platform/x11/CoreKeymap.h"
#include "platform/x11/KeycodeShare.h"
#include "platform/x11/SparePool.h"

typedef struct _XDisplay Display;
typedef struct _XkbDesc* XkbDescPtr;

namespace korvane {

namespace keyout {
struct Claim;
}

class KeycodeClaims {
 public:
  // A keycode row as written: its keycode and the keysym of each level.
  using Row = std::pair<unsigned, std::vector<unsigned long>>;
  // The name of the root-window property that records the keycodes in use.
  static constexpr const char* kProperty = "_KORVANE_SPARE_KEYCODES";

  // pool: the keycodes we map; giveBack empties keycodes of ours beyond
  // our share (a key-map change of the typing thread's).
  KeycodeClaims(const SparePool& pool, std::function<void(const std::vector<unsigned>&)> giveBack);

  // The typing thread's connection and the claims' property.
  void Open(Display* display, unsigned long atom);
  // The window of ours that names our claims.
  void SetOwner(unsigned long owner) { owner_ = owner; }
  unsigned long owner() const { return owner_; }
  unsigned long atom() const { return atom_; }

  // The claims as they stand (one reply).
  std::vector<keyout::Claim> Read() const;
  // Writes our claims (with changedRows, the rows of changes about to be
  // made) among the others'; the claims as read under the same grab, else
  // read here.
  void Record(const std::vector<Row>& changedRows,
              const std::vector<keyout::Claim>* current = nullptr);
  // Record with no change, under a server grab of its own.
  void RecordAlone();
  // The spare keycodes now: empty ones, and those the others have mapped.
  std::vector<unsigned> SparesNow(const CoreKeymap& keymap, XkbDescPtr xkb);
  // The keycodes of keycodes we may map now, our share of spares (wanting:
  // characters wait for keycodes). The share is worked out afresh when the
  // claims or our wish changed, and now and then (an owner may be gone):
  // not on every pass of a wait.
  std::vector<unsigned> Usable(const std::vector<unsigned>& keycodes,
                               const std::vector<unsigned>& spares, bool wanting);
  // Our keycodes changed: the share is worked out again.
  void ForgetShare() { shareKnown_ = false; }

  // The claims on the root window changed (their property's events).
  void NoteChanged() { changed_ = true; }
  bool Changed() const { return changed_; }
  void ClearChanged() { changed_ = false; }
  // Nothing waits for keycodes any more; whether the claims say we wait.
  void StopWanting() { wantsKeycodes_ = false; }
  bool MarkerRecorded() const { return markerRecorded_; }

  // Clears the claims of owner, or (0) of every owner that is gone,
  // emptying the keycodes that still hold what it mapped.
  static void RestoreLeftovers(Display* display, unsigned long owner);

 private:
  using Clock = std::chrono::steady_clock;
  bool OwnerAlive(unsigned long owner);
  // The claims of the others that are alive (the claims of gone ones are
  // cleared first).
  std::vector<KeycodeClaim> LiveClaims();
  // Our share (giving back those beyond it).
  std::vector<unsigned> ShareOf(const std::vector<unsigned>& spares, bool wanting);

  const SparePool& pool_;
  std::function<void(const std::vector<unsigned>&)> giveBack_;
  Display* display_ = nullptr;
  unsigned long atom_ = 0;
  unsigned long owner_ = 0;
  bool changed_ = false;         // the claims on the root window changed
  bool wantsKeycodes_ = false;   // characters wait for spare keycodes
  bool markerRecorded_ = false;  // the claims say we wait while holding none
  std::vector<unsigned> share_;  // the keycodes we may map, as last worked out
  bool shareKnown_ = false;
  Clock::time_point shareAt_{};
  std::map<unsigned long, std::pair<bool, Clock::time_point>> owners_;  // alive, when checked
};

}  // namespace korvane
