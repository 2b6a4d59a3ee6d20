// Typing a batch: the distinct characters that come next planned onto the
// spare keycodes' levels, one key-map change for them, the keys sent under
// a server grab.
#include "platform/x11/XTestKeyOutput.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <set>
#include <thread>

#include "platform/x11/ClaimRecords.h"
#include "platform/x11/KeyOutputRequests.h"
#include "platform/x11/KeyOutputTimes.h"
#include "platform/x11/XErrorTrap.h"

namespace korvane {

using namespace keyout;

bool XTestKeyOutput::TypeSome() {
  std::vector<KeyEvent> ahead;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    const size_t n = std::min(queue_.size(), 8 * pool_.size() + 64);
    ahead.assign(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(n));
  }
  // Finished text and keys are typed apart, each with the input method as it needs.
  if (ahead.empty()) return false;
  const auto other = std::find_if(ahead.begin(), ahead.end(), [&](const KeyEvent& e) {
    return e.text != ahead.front().text || e.target != ahead.front().target;
  });
  ahead.erase(other, ahead.end());
  // Keys meant for a window are typed only while it has the focus.
  const unsigned long target = ahead.front().target;
  const unsigned long focused = ActiveWindow();
  switch (targetCheck_.Check(target, focused, Clock::now())) {
    case TargetCheck::Step::Wait:
      if (roundTyped_) EndRound();
      return false;
    case TargetCheck::Step::Undelivered:
      DropUndelivered(target);
      return true;
    case TargetCheck::Step::Type:
      break;
  }
  typingInto_ = target != 0 ? target : focused;
  // A round is read by one window: the keys of another begin a new one.
  if (roundTyped_ && roundWindow_ != typingInto_) EndRound();
  if (!InputMethodReady(ahead)) return false;
  ReloadKeymapIfStale();
  const unsigned levels = UsableLevels();
  // The distinct characters without a key that come next, as many as the
  // pool holds (half of it for a window that answers by fetching, unless it
  // rebuilds its key tables, which says when it has translated every key
  // before a change): one key-map change maps them all.
  const unsigned long active = typingInto_;
  const bool split =
      watch_ != nullptr && !halves_[1].empty() && Fetchable(active) && !RebuildsTables(active);
  const std::vector<unsigned>& keycodes = split ? halves_[nextHalf_] : spareKeycodes_;
  const size_t batch =
      keycodes.size() * static_cast<size_t>(std::popcount(levels & ((1u << pool_.levels()) - 1)));
  // Only characters go behind Shift: a function or keypad key with Shift is
  // another key to the receiver.
  auto levelsOf = [levels](unsigned long keysym) {
    const unsigned long page = keysym & ~0xFFul;
    return page == 0xFF00 || page == 0xFE00 ? 1u : levels;
  };
  std::vector<unsigned long> wanted;
  std::vector<unsigned> masks;
  for (const KeyEvent& e : ahead) {
    if (wanted.size() >= batch) break;
    if (!e.down || keymap_.Find(e.keysym, spareKeycodes_, nullptr) != 0) continue;
    if (std::find(wanted.begin(), wanted.end(), e.keysym) != wanted.end()) continue;
    wanted.push_back(e.keysym);
    masks.push_back(levelsOf(e.keysym));
  }
  // The keycodes this program may map now, shared with the other typing
  // programs (and those beyond its share given back to them).
  // The share is worked out afresh when the claims or our wish changed, and
  // now and then (an owner may be gone): not on every pass of a wait.
  std::vector<unsigned> usable = keycodes;
  if (!wanted.empty() || claimsChanged_) {
    const auto now = Clock::now();
    if (!shareKnown_ || claimsChanged_ || wantsKeycodes_ != !wanted.empty() ||
        now - shareAt_ >= kShareRecheck) {
      share_ = ShareOf(!wanted.empty());
      shareKnown_ = true;
      shareAt_ = now;
    }
    std::erase_if(usable, [&](unsigned kc) {
      return std::find(share_.begin(), share_.end(), kc) == share_.end();
    });
  }
  if (!wanted.empty()) {
    SparePool::Plan plan = pool_.PlanBatch(wanted, usable, masks);
    if (plan.covered < wanted.size()) {
      // Slots the receiver may still be reading: wait for it rather than
      // reuse them early or make a small batch now.
      if (roundTyped_) EndRound();
      if (AwaitingAnswers()) return false;
    }
    if (!plan.changes.empty()) {
      // A change begins a round: a fetch of its rows answers for the rounds
      // before it.
      if (roundTyped_) EndRound();
      if (!ApplyChanges(plan.changes, keycodes)) return true;  // plan again without the refused
      if (split) nextHalf_ ^= 1;
    }
  }

  if (!KeymapChangesTakenIn()) return false;

  // The batch is sent under a server grab that begins with a look for a
  // layout change: no key of it can meet a key map other than the one it
  // was planned for.
  XGrabServer(display_);
  if (LayoutChangedUnderGrab()) {
    XUngrabServer(display_);
    XFlush(display_);
    return true;
  }
  // The user pressed or released Shift (or the third-level key) after the
  // plan read it: the batch would be typed on another level. Plan again with
  // the modifiers as they are now.
  if (pool_.levels() >= 2 && UserModifiersChanged()) {
    XUngrabServer(display_);
    XFlush(display_);
    return true;
  }
  // The focus moved since the look above: none of the batch goes elsewhere.
  if (target != 0 && ActiveWindow() != target) {
    XUngrabServer(display_);
    XFlush(display_);
    return true;
  }
  size_t typed = 0;
  size_t released = 0;
  bool blocked = false;
  for (const KeyEvent& e : ahead) {
    unsigned kc = keymap_.Find(e.keysym, spareKeycodes_, nullptr);
    SparePool::Place place;
    if (kc == 0) {
      place = pool_.Find(e.keysym, levelsOf(e.keysym));
      kc = place.keycode;
    }
    bool spare = place.keycode != 0;
    if (e.down) {
      if (kc == 0) {
        if (pool_.size() != 0) {
          blocked = true;
          break;
        }
        std::fprintf(stderr,
                     "korvane: no key and no spare keycode for keysym 0x%lX; it is not typed\n",
                     e.keysym);
        ++typed;
        continue;
      }
      auto held = down_.find(e.keysym);
      if (held != down_.end()) XTestFakeKeyEvent(display_, held->second, False, CurrentTime);
      // A spare key is translated with Shift as the level wants it at the
      // press; the Shift keys held for the text step aside for the key alone.
      std::vector<unsigned> shifts;
      for (const auto& [sym, code] : down_) {
        if (IsShiftKeysym(sym)) shifts.push_back(code);
      }
      if (spare) {
        PressOnLevel(kc, place.level, shifts);
      } else {
        XTestFakeKeyEvent(display_, kc, True, CurrentTime);
      }
      down_[e.keysym] = kc;
      if (spare) downLevel_[e.keysym] = place.level;
    } else {
      auto held = down_.find(e.keysym);
      if (held != down_.end()) {
        kc = held->second;
        spare = pool_.Contains(kc);
        auto level = downLevel_.find(e.keysym);
        place = {kc, level != downLevel_.end() ? level->second : 0};
        if (level != downLevel_.end()) downLevel_.erase(level);
        down_.erase(held);
      } else if (spare) {
        kc = 0;  // never pressed: nothing to release
      }
      if (kc != 0) XTestFakeKeyEvent(display_, kc, False, CurrentTime);
      // Written between a release and the next press: a key is never down
      // across two writes (Xlib writes when its buffer fills), where a
      // thread held up on a loaded machine would have the server repeat it.
      if (++released % 32 == 0) XFlush(display_);
    }
    if (!roundTyped_) roundWindow_ = typingInto_;
    if (spare && kc != 0) {
      pool_.NoteUse(kc, round_, place.level);
      roundTyped_ = true;
    }
    // Finished text typed past the input method: its round is answered
    // before the input method has keys again.
    if (imSuspended_ && e.text) roundTyped_ = true;
    ++typed;
  }
  XUngrabServer(display_);
  XFlush(display_);
  if (typed > 0) lastTyped_ = Clock::now();
  bool nowEmpty = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (aborting_) return true;
    queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(typed));
    nowEmpty = queue_.empty();
  }
  if ((blocked || nowEmpty) && roundTyped_) EndRound();
  return typed > 0;
}

unsigned XTestKeyOutput::UsableLevels() {
  userShift_ = userLevel3_ = false;
  if (pool_.levels() < 2) return SparePool::kAnyLevel;
  // Shift held by the user turns every key to a level with Shift, and the
  // third-level key to one with it: only those slots type what they hold.
  // (Shift held by the text is stepped around.)
  if (!ReadUserModifiers(userShift_, userLevel3_)) return SparePool::kAnyLevel;
  unsigned levels = TypableLevels(pool_.levels(), userShift_, userLevel3_);
  // Without a third-level key (a layout that has none), its levels are out.
  if (pool_.levels() > 2 && shiftLevels_.level3Keycode == 0) levels &= 0b11;
  return levels;
}

bool XTestKeyOutput::ReadUserModifiers(bool& shift, bool& level3) {
  XkbStateRec state;
  if (XkbGetState(display_, XkbUseCoreKbd, &state) != Success) return false;
  const bool textShift = std::any_of(down_.begin(), down_.end(),
                                     [](const auto& held) { return IsShiftKeysym(held.first); });
  shift = (state.base_mods & ShiftMask) != 0 && !textShift;
  level3 = pool_.levels() > 2 && (state.base_mods & shiftLevels_.level3Mask) != 0;
  return true;
}

bool XTestKeyOutput::UserModifiersChanged() {
  bool shift = false;
  bool level3 = false;
  if (!ReadUserModifiers(shift, level3)) return false;
  return shift != userShift_ || level3 != userLevel3_;
}

std::vector<XTestKeyOutput::Row> XTestKeyOutput::RowsAfter(
    const std::vector<SparePool::Change>& changes) const {
  std::vector<Row> rows;
  for (const SparePool::Change& c : changes) {
    auto it =
        std::find_if(rows.begin(), rows.end(), [&](const Row& r) { return r.first == c.keycode; });
    if (it == rows.end()) it = rows.insert(rows.end(), {c.keycode, pool_.Row(c.keycode)});
    if (c.level < it->second.size()) it->second[c.level] = c.keysym;
  }
  return rows;
}

bool XTestKeyOutput::SendRows(const std::vector<Row>& rows, unsigned lo, unsigned hi, bool core) {
  if (rows.empty()) return true;
  if (core) {
    return CoreChangeRows(display_, KeyRows(rows.begin(), rows.end()),
                          [this](unsigned first, unsigned count) {
                            ++keymapChanges_;
                            KeymapChangeMade();
                            if (!watch_) return;
                            issued_.push_back({nextSerial_++, first, count, round_});
                            if (issued_.size() > 512) issued_.pop_front();
                          });
  }
  for (const Row& r : rows) {
    lo = std::min(lo, r.first);
    hi = std::max(hi, r.first);
  }
  ++keymapChanges_;
  KeymapChangeMade();
  if (watch_) {
    issued_.push_back({nextSerial_++, lo, hi - lo + 1, round_});
    if (issued_.size() > 512) issued_.pop_front();
  }
  return ChangeRows(display_, xkb_, KeyRows(rows.begin(), rows.end()), lo, hi,
                    shiftLevels_.fourLevelType);
}

bool XTestKeyOutput::ApplyChanges(const std::vector<SparePool::Change>& planned,
                                  const std::vector<unsigned>& range) {
  XGrabServer(display_);
  if (LayoutChangedUnderGrab()) {
    XUngrabServer(display_);
    XFlush(display_);
    return false;  // plan again on the new layout
  }
  // Keycodes another program claimed since the plan stay its own: the
  // characters planned on them wait for keycodes of ours.
  std::set<unsigned> taken;
  for (const Claim& c : ReadClaims(display_, claimAtom_)) {
    if (c.owner != owner_) taken.insert(c.keycode);
  }
  std::vector<SparePool::Change> changes;
  for (const SparePool::Change& c : planned) {
    if (taken.count(c.keycode) == 0) changes.push_back(c);
  }
  if (changes.empty()) {
    XUngrabServer(display_);
    XFlush(display_);
    return true;
  }
  RecordClaims(changes);
  // The change names every row of the keycodes it was planned on (a half, or
  // the pool), so that two changes in a row name different rows.
  const std::vector<Row> rows = RowsAfter(changes);
  bool sent = SendRows(rows, range.empty() ? 255 : range.front(), range.empty() ? 0 : range.back(),
                       corePath_);
  // Read the rows back: a change refused, or undone by another client, is
  // never typed as a wrong character.
  std::vector<Row> accepted, refused;
  auto check = [&](const std::vector<Row>& which) {
    const KeyRows notHeld = RowsNotHeld(display_, KeyRows(which.begin(), which.end()));
    for (const Row& r : which) {
      const bool ok = std::none_of(notHeld.begin(), notHeld.end(),
                                   [&](const auto& n) { return n.first == r.first; });
      (ok ? accepted : refused).push_back(r);
    }
  };
  check(rows);
  if (!refused.empty() && !corePath_ && slotLevels_ > 2 && FallBackToTwoLevels(accepted)) {
    XUngrabServer(display_);
    XFlush(display_);
    return false;  // plan again on two levels
  }
  if (!refused.empty() && !corePath_) {
    // Refused through the keyboard extension (XWayland refuses every change
    // of a spare keycode): the core request for those rows alone, and for
    // every later change once it has made one.
    std::vector<Row> retry;
    retry.swap(refused);
    SendRows(retry, 255, 0, true);
    check(retry);
    if (refused.size() < retry.size()) {
      corePath_ = true;
      TellCorePath();
    }
  }
  if (!sent && !refused.empty() && rows.size() > 1) {
    // Find the keycode at fault: one change each.
    std::vector<Row> retry;
    retry.swap(refused);
    for (const Row& r : retry) {
      SendRows({r}, r.first, r.first, corePath_);
      check({r});
    }
  }
  XUngrabServer(display_);
  XFlush(display_);
  lastChangeRound_ = round_;
  for (const SparePool::Change& c : changes) {
    const bool ok = std::any_of(accepted.begin(), accepted.end(),
                                [&](const Row& r) { return r.first == c.keycode; });
    if (ok) pool_.Apply({c});
  }
  for (const Row& r : refused) {
    std::fprintf(stderr,
                 "korvane: the X server refused keysym 0x%lX on keycode %u; the keycode is not "
                 "used again\n",
                 r.second[0] != 0 ? r.second[0] : (r.second.size() > 1 ? r.second[1] : 0), r.first);
    pool_.Remove(r.first);
    for (auto& half : halves_) std::erase(half, r.first);
    std::lock_guard<std::mutex> lock(mutex_);
    std::erase(spareKeycodes_, r.first);
  }
  return refused.empty();
}

bool XTestKeyOutput::FallBackToTwoLevels(const std::vector<Row>& accepted) {
  // Cleanly only while none of our keycodes holds a character: else those
  // refused leave the pool, as any keycode the server refuses.
  if (!accepted.empty() || pool_.AnyMapped()) return false;
  corePath_ = true;
  TellCorePath();
  FindLevels();
  SetPool(spareKeycodes_);
  RecordClaims({});
  return true;
}

}  // namespace korvane
