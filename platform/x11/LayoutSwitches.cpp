// The user's layout switches: the key map read again when it is stale, and a
// switch seen before the typing grab taken over.
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <set>
#include <thread>

#include "platform/x11/ClaimRecords.h"
#include "platform/x11/KeyOutputRequests.h"
#include "platform/x11/KeyOutputTimes.h"
#include "platform/x11/ServerGrab.h"
#include "platform/x11/TypingThread.h"
#include "platform/x11/XErrorTrap.h"

namespace korvane {

using namespace keyout;

void TypingThread::ReloadKeymapIfStale() {
  if (pool_.AnyMapped() || !down_.empty() || Clock::now() - keymapLoaded_ <= kKeymapMaxAge) return;
  // The keymap and the claims, read as one without a grab: read again
  // while a key-map change or a change of the claims came during the reads
  // (their events come before the answer of the round trip after them).
  std::vector<unsigned> spares;
  const unsigned levels = slotLevels_;
  const bool claimsChanged = claims_.Changed();
  ReadUnchanged([this](bool forget) { return KeymapOrClaimsChanged(forget); },
                [&] {
                  keymap_.Load(display_);
                  keymapLoaded_ = Clock::now();
                  if (xkb_ != nullptr) {
                    XkbGetUpdatedMap(display_, XkbKeySymsMask | XkbKeyTypesMask, xkb_);
                    FindLevels();
                    spares = claims_.SparesNow(keymap_, xkb_);
                  }
                });
  if (claimsChanged) claims_.NoteChanged();
  if (xkb_ == nullptr || (spares == pool_.Keycodes() && slotLevels_ == levels)) return;
  SetPool(spares);
}

bool TypingThread::KeymapAsExpected(const CoreKeymap& now) const {
  if (now.minKeycode != keymap_.minKeycode || now.maxKeycode != keymap_.maxKeycode) return false;
  const int levels = std::max(now.perKeycode, keymap_.perKeycode);
  for (int k = now.minKeycode; k <= now.maxKeycode; ++k) {
    const auto kc = static_cast<unsigned>(k);
    if (std::find(spareKeycodes_.begin(), spareKeycodes_.end(), kc) != spareKeycodes_.end()) {
      // A spare keycode: ours hold what we mapped; the others' are theirs.
      const std::vector<unsigned long> row = pool_.Row(kc);
      if (std::all_of(row.begin(), row.end(), [](unsigned long sym) { return sym == 0; })) continue;
      if (now.Sym(kc, 0) != row[0]) return false;
      for (size_t l = 1; l < row.size(); ++l) {
        const auto column = static_cast<int>(CoreColumn(static_cast<unsigned>(l)));
        if (row[l] != 0 && now.Sym(kc, column) != row[l]) return false;
      }
      continue;
    }
    for (int level = 0; level < levels; ++level) {
      if (now.Sym(kc, level) != keymap_.Sym(kc, level)) return false;
    }
  }
  return true;
}

bool TypingThread::KeymapOrClaimsChanged(bool forget) {
  XSync(display_, False);
  PumpEvents();
  const bool changed = keymapSuspect_ || claims_.Changed();
  if (forget) {
    keymapSuspect_ = false;
    claims_.ClearChanged();
  }
  return changed;
}

bool TypingThread::LayoutChanged() {
  // The announcements read so far: no round trip for this look, since a
  // change not read yet comes as an event before the answer that the grab
  // which follows awaits, and the grab is let go for it.
  PumpEvents();
  if (!keymapSuspect_) return false;
  keymapSuspect_ = false;
  CoreKeymap now;
  now.Load(display_);
  if (KeymapAsExpected(now)) return false;
  AdoptLayout(now);
  return true;
}

void TypingThread::AdoptLayout(const CoreKeymap& now) {
  // Our keycodes that still hold what we mapped keep it.
  std::vector<unsigned> still;
  for (unsigned kc : pool_.MappedKeycodes()) {
    const std::vector<unsigned long> row = pool_.Row(kc);
    bool holds = now.Sym(kc, 0) == row[0];
    for (size_t l = 1; holds && l < row.size(); ++l) {
      const auto column = static_cast<int>(CoreColumn(static_cast<unsigned>(l)));
      holds = row[l] == 0 || now.Sym(kc, column) == row[l];
    }
    if (holds) still.push_back(kc);
  }
  keymap_ = now;
  keymapLoaded_ = Clock::now();
  if (xkb_ != nullptr) {
    XkbFreeKeyboard(xkb_, 0, True);
    xkb_ = XkbGetMap(display_, XkbKeySymsMask | XkbKeyTypesMask, XkbUseCoreKbd);
  }
  std::vector<unsigned> spares;
  if (xkb_ != nullptr) {
    FindLevels();
    // Keycodes still holding characters on levels the new layout cannot
    // reach keep them (until they are emptied): the pool keeps its levels,
    // and those are not typed on.
    for (unsigned kc : still) {
      const std::vector<unsigned long> row = pool_.Row(kc);
      for (size_t l = slotLevels_; l < row.size(); ++l) {
        if (row[l] != 0) slotLevels_ = pool_.levels();
      }
    }
    spares = claims_.SparesNow(keymap_, xkb_);
    spares.insert(spares.end(), still.begin(), still.end());
    std::sort(spares.begin(), spares.end());
    spares.erase(std::unique(spares.begin(), spares.end()), spares.end());
  } else {
    still.clear();
  }
  SetPool(spares, still);
  claims_.RecordAlone();
  rounds_.KeymapChangeMade();
  std::fprintf(stderr,
               "korvane: the keyboard layout changed while typing; the rest is typed with the new "
               "layout\n");
  // A window that answers no ping translates the keys it reads with the
  // layout of then: those it had not read of the keys the switch altered may
  // not arrive as typed. The fetch watch tells them at the switch itself;
  // without it, those still unread now.
  if (rounds_.reads().watch() == nullptr) {
    for (const UndeliveredText& text :
         rounds_.TakeUncertain(0, UndeliveredText::Cause::LayoutChanged, xkb_))
      keys_.Report(text);
  }
}

}  // namespace korvane
