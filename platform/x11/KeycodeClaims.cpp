// The spare keycodes shared among the typing programs of a display: the
// claims each records on the root window, each one's share, and the claims
// of programs that are gone.
#include "platform/x11/KeycodeClaims.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <optional>
#include <set>
#include <thread>

#include "platform/x11/ClaimRecords.h"
#include "platform/x11/KeyOutputRequests.h"
#include "platform/x11/KeyOutputTimes.h"
#include "platform/x11/ServerGrab.h"
#include "platform/x11/XErrorTrap.h"

namespace korvane {

using namespace keyout;

KeycodeClaims::KeycodeClaims(const SparePool& pool,
                             std::function<void(const std::vector<unsigned>&)> giveBack)
    : pool_(pool), giveBack_(std::move(giveBack)) {}

void KeycodeClaims::Open(Display* display, unsigned long atom) {
  display_ = display;
  atom_ = atom;
}

std::vector<Claim> KeycodeClaims::Read() const { return ReadClaims(display_, atom_); }

void KeycodeClaims::Record(const std::vector<Row>& changedRows, const std::vector<Claim>* current) {
  // Our claims: the keycodes mapped now and those about to be, each with
  // what it will hold and what it holds now.
  struct Rows {
    std::vector<unsigned long> after, before;
  };
  std::map<unsigned, Rows> ours;
  for (const SparePool::Change& c : pool_.MappedAsEmpty()) {
    ours[c.keycode] = {pool_.Row(c.keycode), pool_.Row(c.keycode)};
  }
  for (const Row& row : changedRows) {
    bool any = false;
    for (unsigned long sym : row.second) any = any || sym != 0;
    if (any) {
      ours[row.first] = {row.second, pool_.Row(row.first)};
    } else {
      ours.erase(row.first);
    }
  }
  std::vector<Claim> kept;
  std::vector<std::vector<unsigned long>> before, wanted;
  const std::vector<Claim> read = current == nullptr ? Read() : std::vector<Claim>();
  for (const Claim& c : current == nullptr ? read : *current) {
    if (c.owner == owner_) {
      before.push_back(ClaimValues(c));
    } else {
      kept.push_back(c);
    }
  }
  // Waiting for keycodes while holding none: a claim on no keycode says so.
  markerRecorded_ = ours.empty() && wantsKeycodes_;
  if (markerRecorded_) {
    const Claim marker{owner_, 0, true};
    wanted.push_back(ClaimValues(marker));
    kept.push_back(marker);
  }
  for (const auto& [keycode, rows] : ours) {
    Claim claim{owner_, keycode, true};
    for (size_t level = 0; level < kClaimLevels; ++level) {
      if (level < rows.after.size()) claim.syms[level] = rows.after[level];
      if (level < rows.before.size()) claim.before[level] = rows.before[level];
    }
    wanted.push_back(ClaimValues(claim));
    kept.push_back(claim);
  }
  if (before == wanted) return;
  WriteClaims(display_, atom_, kept);
}

void KeycodeClaims::RecordAlone() {
  GrabServer(display_);
  Record({});
  UngrabServer(display_);
}

std::vector<unsigned> KeycodeClaims::SparesNow(const CoreKeymap& keymap, XkbDescPtr xkb) {
  std::vector<unsigned> spares = keymap.EmptyKeycodes();
  if (xkb != nullptr) {
    for (const Claim& c : Read()) {
      if (c.owner == owner_ || c.keycode == 0 || !OwnerAlive(c.owner)) continue;
      if (HoldsWhatWasMapped(xkb, c)) spares.push_back(c.keycode);
    }
  }
  std::sort(spares.begin(), spares.end());
  spares.erase(std::unique(spares.begin(), spares.end()), spares.end());
  return spares;
}

bool KeycodeClaims::OwnerAlive(unsigned long owner) {
  constexpr auto kRecheck = std::chrono::seconds(1);
  const auto now = Clock::now();
  auto known = owners_.find(owner);
  if (known != owners_.end() && now - known->second.second < kRecheck) return known->second.first;
  const bool alive = WindowExists(display_, owner);
  owners_[owner] = {alive, now};
  return alive;
}

std::vector<KeycodeClaim> KeycodeClaims::LiveClaims() {
  for (int attempt = 0; attempt < 2; ++attempt) {
    std::vector<KeycodeClaim> live;
    bool gone = false;
    for (const Claim& c : Read()) {
      if (c.owner == owner_) continue;
      if (OwnerAlive(c.owner)) {
        live.push_back({c.owner, c.keycode});
      } else {
        gone = true;
      }
    }
    if (!gone || attempt > 0) return live;
    // A typing program killed while it held keycodes: clear its claims
    // (emptying the keycodes that still hold what it mapped) first.
    RestoreLeftovers(display_, 0);
    owners_.clear();
  }
  return {};
}

std::vector<unsigned> KeycodeClaims::Usable(const std::vector<unsigned>& keycodes,
                                            const std::vector<unsigned>& spares, bool wanting) {
  std::vector<unsigned> usable = keycodes;
  if (!wanting && !changed_) return usable;
  const auto now = Clock::now();
  if (!shareKnown_ || changed_ || wantsKeycodes_ != wanting || now - shareAt_ >= kShareRecheck) {
    share_ = ShareOf(spares, wanting);
    shareKnown_ = true;
    shareAt_ = now;
  }
  std::erase_if(usable, [&](unsigned kc) {
    return std::find(share_.begin(), share_.end(), kc) == share_.end();
  });
  return usable;
}

std::vector<unsigned> KeycodeClaims::ShareOf(const std::vector<unsigned>& spares, bool wanting) {
  changed_ = false;
  const std::vector<KeycodeClaim> claims = LiveClaims();
  const KeycodeShare share =
      ShareKeycodes(spares, claims, owner_, pool_.MappedKeycodes(), pool_.ReleasedOldestFirst());
  if (!share.giveBack.empty()) giveBack_(share.giveBack);
  wantsKeycodes_ = wanting;
  if (!pool_.AnyMapped() && markerRecorded_ != wanting) RecordAlone();
  return share.usable;
}

void KeycodeClaims::RestoreLeftovers(Display* display, unsigned long owner) {
  RestoreClaimsOf(display, owner);
}

void keyout::RestoreClaimsOf(Display* display, unsigned long owner) {
  Atom claim = XInternAtom(display, KeycodeClaims::kProperty, False);
  // The owners that are gone, looked up before the grab: the server notices
  // a closed connection (and destroys its windows) only while it serves
  // other clients.
  std::set<unsigned long> gone;
  if (owner != 0) {
    gone.insert(owner);
  } else {
    for (const Claim& c : ReadClaims(display, claim)) {
      if (!WindowExists(display, c.owner)) gone.insert(c.owner);
    }
    if (gone.empty()) return;
  }
  // The keys of the keyboard's own layout are never emptied, whatever a
  // claim says (another program may have written it, or the layout changed
  // since). Our own claims need no such check: we know what we mapped.
  const std::set<unsigned> own = owner != 0 ? std::set<unsigned>() : OwnKeys(display);
  // The key map is read before the grab, which awaits one reply: the claims
  // (read and written back as one). A key-map change since the read comes
  // as an event ahead of that reply: the grab is let go and the map read
  // again (a few times at most).
  int opcode = 0, xkbEvent = -1, error = 0, major = XkbMajorVersion, minor = XkbMinorVersion;
  const bool useXkb = XkbQueryExtension(display, &opcode, &xkbEvent, &error, &major, &minor);
  if (useXkb) {
    constexpr unsigned long kChanges = XkbNewKeyboardNotifyMask | XkbMapNotifyMask;
    XkbSelectEvents(display, XkbUseCoreKbd, kChanges, kChanges);
  }
  KeyRows restore;
  for (int attempt = 0; attempt < 3; ++attempt) {
    XkbDescPtr xkb =
        useXkb ? XkbGetMap(display, XkbKeySymsMask | XkbKeyTypesMask, XkbUseCoreKbd) : nullptr;
    // The events ahead of the map's reply are older than the map.
    const unsigned long readAt = LastKnownRequestProcessed(display);
    std::optional<XErrorTrap> trap(std::in_place, display);
    GrabServer(display);
    std::vector<Claim> kept;
    std::vector<Claim> stale;
    for (const Claim& c : ReadClaims(display, claim)) {
      (gone.count(c.owner) != 0 ? stale : kept).push_back(c);
    }
    // Looked at without taking the events out: the connection's owner reads them too.
    const bool changed = KeyMapChangedSince(display, useXkb ? xkbEvent : -1, readAt);
    if (changed && attempt < 2) {
      UngrabServer(display);
      if (xkb != nullptr) XkbFreeKeyboard(xkb, 0, True);
      continue;
    }
    restore.clear();
    if (!stale.empty() && xkb != nullptr) {
      // A keycode is emptied only while it holds exactly what the gone
      // owner mapped there and is none of the keyboard's own keys.
      for (const Claim& c : stale) {
        if (own.count(c.keycode) == 0 && HoldsWhatWasMapped(xkb, c))
          restore.push_back({c.keycode, {}});
      }
      ChangeRows(display, xkb, restore, 255, 0, -1, true);
    }
    if (!stale.empty() && useXkb) WriteClaims(display, claim, kept);
    UngrabServer(display);
    trap.reset();
    if (xkb != nullptr) XkbFreeKeyboard(xkb, 0, True);
    break;
  }
  // Rows the keyboard extension refused are emptied through the core
  // request, once the server is free.
  KeyRows refused = RowsNotHeld(display, restore);
  if (!refused.empty()) {
    TellCorePath();
    CoreChangeRows(display, refused, [](unsigned, unsigned) {});
  }
  XSync(display, False);
}

}  // namespace korvane
