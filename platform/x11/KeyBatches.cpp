// Typing a batch: the distinct characters that come next planned onto the
// spare keycodes' levels, one key-map change for them, the keys sent under
// a server grab.
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <optional>
#include <set>
#include <thread>

#include "platform/x11/BatchPlan.h"
#include "platform/x11/ClaimRecords.h"
#include "platform/x11/KeyOutputRequests.h"
#include "platform/x11/KeyOutputTimes.h"
#include "platform/x11/ServerGrab.h"
#include "platform/x11/TypingThread.h"
#include "platform/x11/XErrorTrap.h"

namespace korvane {

using namespace keyout;

bool TypingThread::TypeSome() {
  std::vector<KeyEvent> ahead = keys_.Ahead(8 * pool_.size() + 64);
  // Finished text and keys are typed apart, each with the input method as it needs.
  ahead.resize(BatchRun(ahead));
  if (ahead.empty()) return false;
  // Keys meant for a window are typed only while it has the input focus:
  // the window manager's word is not enough (one that died, or one that
  // keeps a window that was unmapped as its active window, has moved the
  // focus without saying so).
  // Text picked while no window had the focus (target 0) was meant for
  // none: it is reported (TargetCheck).
  const unsigned long target = ahead.front().target;
  const TargetCheck::Step step = focus_.Check(target);
  if (step != TargetCheck::Step::Type && target != 0 && focus_.Grabbed()) {
    // Another window took the keyboard: the keys target had not read when
    // it did may go to it (the answers read so far tell which were read).
    PumpEvents();
    ReportUncertain(target, UndeliveredText::Cause::Grabbed);
  }
  switch (step) {
    case TargetCheck::Step::Wait:
      rounds_.EndOpenRound();
      return false;
    case TargetCheck::Step::Undelivered:
      DropUndelivered(target);
      return true;
    case TargetCheck::Step::Type:
      break;
  }
  rounds_.TypeInto(target);
  // A window that answers pings is typed into again once it has answered
  // for half of what it may have unanswered (its answer wakes the thread):
  // a batch then is as long as a grab's.
  if (rounds_.Room(target) < ReceiverRounds::kUnansweredCharacters / 2) {
    rounds_.EndOpenRound();
    return false;
  }
  if (!inputMethod_.Ready(ahead)) return false;
  ReloadKeymapIfStale();
  capsPlanned_ = CapsLocked();
  // Finished text waits while the user holds a modifier, and keys stop
  // before a press that would switch the keyboard's group with what the
  // user holds (stderr says so once for each wait).
  {
    std::vector<unsigned> own;
    for (const auto& [keysym, keycode] : down_) own.push_back(keycode);
    std::string line;
    const size_t typable = user_.Typable(
        ahead, own,
        [this](unsigned long keysym) { return keymap_.Find(keysym, spareKeycodes_, nullptr); },
        shiftLevels_.level3Mask, &line);
    if (!line.empty()) std::fputs(line.c_str(), stderr);
    if (typable == 0) {
      rounds_.EndOpenRound();
      return false;
    }
    ahead.resize(typable);
  }
  const unsigned levels = user_.PlanLevels(pool_.levels(), TextShift(), shiftLevels_,
                                           shiftLevels_.lockTurns && capsPlanned_);
  // A virtual key whose key differs between groups becomes the character
  // its US key types, Shift and Caps Lock as they stand.
  ResolveVirtualKeys(ahead,
                     [this](unsigned long keysym) {
                       const unsigned kc = keymap_.Find(keysym, spareKeycodes_, nullptr);
                       return kc != 0 && keymap_.SameInEveryGroup(kc);
                     },
                     vkDown_, {user_.shift(), capsPlanned_});
  if (const std::optional<bool> waitOrAgain = MapAhead(ahead, levels)) return *waitOrAgain;
  if (!rounds_.KeymapChangesTakenIn()) return false;
  return SendBatch(ahead, target, levels);
}

std::optional<bool> TypingThread::MapAhead(const std::vector<KeyEvent>& ahead, unsigned levels) {
  // The distinct characters without a key that come next, as many as the
  // pool holds (half of it for a window that answers by fetching, unless it
  // rebuilds its key tables, which says when it has translated every key
  // before a change): one key-map change maps them all.
  const unsigned long active = rounds_.typingInto();
  const bool split = rounds_.reads().watch() != nullptr && !halves_[1].empty() &&
                     rounds_.Fetchable(active) && !rounds_.reads().RebuildsTables(active);
  const std::vector<unsigned>& keycodes = split ? halves_[nextHalf_] : spareKeycodes_;
  const size_t batch =
      keycodes.size() * static_cast<size_t>(std::popcount(levels & ((1u << pool_.levels()) - 1)));
  const KeysymsToMap wanted = PlanKeysymsToMap(
      ahead, batch,
      [this](unsigned long keysym) { return keymap_.Find(keysym, spareKeycodes_, nullptr) != 0; },
      levels);
  // The keycodes this program may map now, shared with the other typing
  // programs (and those beyond its share given back to them).
  std::vector<unsigned> usable = claims_.Usable(keycodes, spareKeycodes_, !wanted.keysyms.empty());
  if (wanted.keysyms.empty()) return std::nullopt;
  SparePool::Plan plan = pool_.PlanBatch(wanted.keysyms, usable, wanted.levels);
  // A small change waits while the keys mapped can be typed.
  const auto mapped = [&](unsigned long keysym) { return KeycodeFor(keysym, levels) != 0; };
  if (ChangeWaits(ahead, mapped, plan.changes.size(), batch)) return std::nullopt;
  if (plan.covered < wanted.keysyms.size()) {
    // Slots the receiver may still be reading: wait for it rather than
    // reuse them early or make a small batch now.
    rounds_.EndOpenRound();
    if (rounds_.AwaitingAnswers()) return false;
  }
  if (!plan.changes.empty()) {
    // A change begins a round: a fetch of its rows answers for the rounds
    // before it.
    rounds_.EndOpenRound();
    if (!ApplyChanges(plan.changes, keycodes)) return true;  // plan again without the refused
    if (split) nextHalf_ ^= 1;
  }
  return std::nullopt;
}

bool TypingThread::SendBatch(const std::vector<KeyEvent>& ahead, unsigned long target,
                             unsigned levels) {
  // A batch that begins with a press waiting for the receiver's answer to
  // the same key pressed just before it types nothing until that answer:
  // it waits without a grab (other events wake the thread meanwhile).
  if (ahead.front().down) {
    const unsigned kc = KeycodeFor(ahead.front().keysym, levels);
    if (kc != 0 && rounds_.TwinWaits(kc)) {
      rounds_.EndOpenRound();
      return false;
    }
  }
  // The batch is sent under a server grab that awaits one answer: where
  // the focus is. Everything else was read before it, and what changed
  // since comes as events ahead of that answer: a key-map change (no key of
  // the batch can meet a key map other than the one it was planned for),
  // Shift or the third-level key pressed or released by the user (the batch
  // would be typed on another level), a focus change or another window's
  // keyboard grab (none of the batch goes elsewhere). Then the grab is let
  // go and the batch planned again, with the layout, the modifiers and the
  // focus as they are then. The keys, and the release of the grab, are
  // written out together.
  focus_.WatchFocusOf(target);
  if (LayoutChanged()) return true;
  // Takes the server with that one look; false (the server let go) when
  // anything changed.
  auto grabAsPlanned = [&] {
    GrabServer(display_);
    const unsigned long lookSerial = NextRequest(display_);
    const unsigned long focusNow = target != 0 ? FocusWindow(display_) : 0;
    PumpEvents();
    focus_.NoteChanges(target);
    if (!keymapSuspect_ && !user_.Changed() && CapsLocked() == capsPlanned_ &&
        (target == 0 || focus_.AsLookedAt(focusNow, lookSerial))) {
      if (target != 0) focus_.LookedAt(focusNow);
      return true;
    }
    UngrabServer(display_);
    if (target != 0) focus_.LookAgain();
    return false;
  };
  if (!grabAsPlanned()) return true;
  // The focus is on target now: what it saw before does not bear on the keys.
  focus_.Forget();
  const bool shiftBefore = TextShift();
  // A press of the key pressed just before it waits for the receiver's
  // answer to the first: the batch ends before it.
  const size_t untilTwin = UntilTwin(ahead, levels);
  const bool twin = untilTwin < ahead.size();
  const std::vector<KeyEvent> batch(ahead.begin(),
                                    ahead.begin() + static_cast<std::ptrdiff_t>(untilTwin));
  const KeySteps plan = PlanKeySteps(
      batch,
      [&](unsigned long keysym) -> KeyPlace {
        if (unsigned kc = keymap_.Find(keysym, spareKeycodes_, nullptr)) return {kc, false, 0};
        const SparePool::Place place = pool_.Find(keysym, LevelsFor(keysym, levels));
        return {place.keycode, place.keycode != 0, place.level};
      },
      [this](unsigned keycode) { return pool_.Contains(keycode); }, pool_.size() == 0,
      {down_, downLevel_});
  std::vector<unsigned long> serials(plan.steps.size(), 0);
  bool held = true;
  std::vector<ReceiverRounds::Cut> cuts;
  const size_t done = SendSteps(
      plan, target, serials,
      [&] {
        UngrabServer(display_);
        held = grabAsPlanned();
        return held;
      },
      cuts);
  // Finished text typed past the input method: its round is answered
  // before the input method has keys again.
  if (done > 0 && inputMethod_.held() && ahead.front().text) rounds_.Typed();
  if (held) UngrabServer(display_);
  // The focus changes during the keys (the X server moves the focus when a
  // client dies, even under the grab) are known by their serials: a change
  // after the release of the grab comes after every key.
  std::optional<UndeliveredText> away;
  std::vector<bool> eventAway;
  if (target != 0) {
    XSync(display_, False);
    focus_.NoteChanges(target);
    eventAway = focus_.EventsAway(batch, plan, serials);
    away = FocusWatch::KeysAway(target, batch, done, eventAway, shiftBefore);
    focus_.Forget();
  }
  // Every key sent to a window that answers pings is in a round it is asked
  // to answer for: should the window go away first, the keys it never read
  // are reported.
  if (done > 0 && target != 0 && rounds_.AnswersPings(target)) rounds_.Typed();
  // Where each press went, for a window that answers no ping (a later
  // change of the key map by another client alters only the characters of
  // the keys it changed; one that answers reads them as typed).
  std::vector<ReceiverRounds::KeyAt> at;
  if (target == 0 || !rounds_.AnswersPings(target)) at.resize(batch.size());
  for (size_t i = 0; i < plan.steps.size() && i < plan.eventOf.size() && !at.empty(); ++i) {
    const KeyStep& step = plan.steps[i];
    if (!step.down || plan.eventOf[i] >= at.size()) continue;
    const unsigned mods = step.spare ? ((step.level & 1u) != 0 ? ShiftMask : 0u) |
                                           ((step.level & 2u) != 0 ? shiftLevels_.level3Mask : 0u)
                                     : 0u;
    at[plan.eventOf[i]] = {0, step.keycode, mods, step.spare};
  }
  rounds_.KeysSent(batch, done, eventAway, shiftBefore, at, cuts);
  // Said once the server is free (a write to the terminal may stop the
  // program).
  for (unsigned long keysym : plan.keyless) {
    std::fprintf(stderr, "korvane: no key and no spare keycode for keysym 0x%lX; it is not typed\n",
                 keysym);
  }
  if (away) {
    // The window may have gone (its program killed, the window destroyed):
    // what it never read came before the keys that met the focus elsewhere.
    rounds_.EndOpenRound();
    rounds_.CheckGone(target);
    for (const UndeliveredText& lost : rounds_.TakeUnread()) keys_.Report(lost);
    // Or another window took the keyboard: what it had not read may go there.
    if (focus_.Grabbed()) ReportUncertain(target, UndeliveredText::Cause::Grabbed);
    keys_.Report(*away);
  }
  if (done > 0) lastTyped_ = Clock::now();
  // What each virtual key's press typed, for its release in a later batch.
  for (size_t i = 0; i < done && i < batch.size(); ++i) {
    if (batch[i].vk == 0) continue;
    if (batch[i].down) {
      vkDown_[batch[i].vk] = batch[i].keysym;
    } else {
      vkDown_.erase(batch[i].vk);
    }
  }
  bool nowEmpty = false;
  if (keys_.TakeTyped(done, &nowEmpty)) return true;
  if (plan.blocked || twin || nowEmpty || rounds_.Room(target) == 0) rounds_.EndOpenRound();
  return done > 0;
}

size_t TypingThread::SendSteps(const KeySteps& plan, unsigned long target,
                               std::vector<unsigned long>& serials,
                               const std::function<bool()>& grabAgain,
                               std::vector<ReceiverRounds::Cut>& cuts) {
  // The grab does not hold everything still: the server closes the
  // connection of a client that died (a killed window manager) whenever it
  // waits for this one's next request, and the focus may move then. So
  // every 32 keys, at a place where no key is down, the grab is let go and
  // taken again with a look of its own, and the batch ends there when the
  // focus (or the layout, or the user's modifiers) changed. The keys that
  // went out after the focus moved are known afterwards from the serials of
  // target's focus changes, and reported.
  size_t released = 0, sinceLook = 0;
  // The presses since the round began, when the window answers pings.
  const bool cut = target != 0 && rounds_.AnswersPings(target);
  size_t inRound = 0;
  // As many presses as such a window may be sent before it answers.
  const size_t room = cut ? rounds_.Room(target) : SIZE_MAX;
  size_t pressed = 0;
  auto nextBreak = plan.breaks.begin();
  for (size_t i = 0; i < plan.steps.size(); ++i) {
    const KeyStep& step = plan.steps[i];
    while (nextBreak != plan.breaks.end() && nextBreak->step < i) ++nextBreak;
    if (target != 0 && sinceLook >= 32 && nextBreak != plan.breaks.end() && nextBreak->step == i) {
      sinceLook = 0;
      if (!grabAgain()) {
        // The plan noted the keys down as they are after all its steps.
        down_.clear();
        downLevel_.clear();
        return nextBreak->events;
      }
    }
    if (pressed >= room && nextBreak != plan.breaks.end() && nextBreak->step == i) {
      // The rest waits for the window's answer (no key is down here).
      down_.clear();
      downLevel_.clear();
      return nextBreak->events;
    }
    if (cut && inRound >= ReceiverRounds::kCharactersPerRound && nextBreak != plan.breaks.end() &&
        nextBreak->step == i) {
      // The ping goes out after the keys before it, written with the next ones.
      cuts.push_back({rounds_.round(), nextBreak->events});
      rounds_.Typed();
      rounds_.EndOpenRound(false);
      inRound = 0;
    }
    if (step.down) {
      ++inRound;
      ++pressed;
    }
    if (step.down && step.spare) {
      serials[i] = PressOnLevel(step.keycode, step.level, step.shifts);
    } else {
      if (step.down) serials[i] = NextRequest(display_);
      XTestFakeKeyEvent(display_, step.keycode, step.down ? True : False, CurrentTime);
    }
    // Written between a release and the next press: a key is never down
    // across two writes (Xlib writes when its buffer fills), where a
    // thread held up on a loaded machine would have the server repeat it.
    if (!step.down) {
      ++sinceLook;
      if (++released % 32 == 0) XFlush(display_);
    }
    if (step.spare) {
      rounds_.Typed();
      pool_.NoteUse(step.keycode, rounds_.round(), step.level);
    }
  }
  return plan.done;
}

size_t TypingThread::UntilTwin(const std::vector<KeyEvent>& ahead, unsigned levels) {
  const bool answers = rounds_.AnswersPings(rounds_.typingInto());
  for (size_t i = 0; i < ahead.size(); ++i) {
    const KeyEvent& e = ahead[i];
    if (!e.down) continue;
    const unsigned kc = KeycodeFor(e.keysym, levels);
    if (kc == 0) {
      // The plan stops at a keysym that waits for a spare keycode.
      if (pool_.size() != 0) break;
      continue;
    }
    if (rounds_.TwinWaits(kc)) return i;
    rounds_.TwinPressed(kc, answers);
  }
  return ahead.size();
}

unsigned TypingThread::KeycodeFor(unsigned long keysym, unsigned levels) const {
  if (unsigned kc = keymap_.Find(keysym, spareKeycodes_, nullptr)) return kc;
  return pool_.Find(keysym, LevelsFor(keysym, levels)).keycode;
}

std::vector<TypingThread::Row> TypingThread::RowsAfter(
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

bool TypingThread::SendRows(const std::vector<Row>& rows, unsigned lo, unsigned hi, bool core) {
  if (rows.empty()) return true;
  for (const Row& r : rows) {
    lo = std::min(lo, r.first);
    hi = std::max(hi, r.first);
  }
  // Sent under the callers' grab: the notices of these requests are ours.
  const unsigned long from = NextRequest(display_);
  bool sent = false;
  if (core) {
    sent = CoreChangeRows(
        display_, KeyRows(rows.begin(), rows.end()),
        [this](unsigned first, unsigned count) {
          ++keymapChanges_;
          rounds_.ChangeSent(first, count);
        },
        true);
  } else {
    ++keymapChanges_;
    rounds_.ChangeSent(lo, hi - lo + 1);
    // The callers read the key map before their grab, and catch its errors.
    sent = ChangeRows(display_, xkb_, KeyRows(rows.begin(), rows.end()), lo, hi,
                      shiftLevels_.fourLevelType, true, shiftLevels_.twoLevelType);
  }
  own_.Add(from, NextRequest(display_), lo, hi);
  return sent;
}

bool TypingThread::ApplyChanges(const std::vector<SparePool::Change>& planned,
                                const std::vector<unsigned>& range) {
  // The layout and the rows about ours are read before the grab; the grab
  // awaits one answer, the claims (read and written back as one), and any
  // key-map change since the reads comes as an event ahead of it.
  if (LayoutChanged()) return false;  // plan again on the new layout
  if (!corePath_ && !xkbCurrent_) {
    XkbGetUpdatedMap(display_, XkbKeySymsMask | XkbKeyTypesMask, xkb_);
    xkbCurrent_ = true;
  }
  // Errors of the change are caught, and waited for once the grab is over.
  std::optional<XErrorTrap> trap(std::in_place, display_);
  GrabServer(display_);
  const std::vector<Claim> claims = claims_.Read();
  PumpEvents();
  if (keymapSuspect_) {
    UngrabServer(display_);
    return false;  // plan again once the change is looked at
  }
  // Keycodes another program claimed since the plan stay its own: the
  // characters planned on them wait for keycodes of ours.
  std::set<unsigned> taken;
  for (const Claim& c : claims) {
    if (c.owner != claims_.owner()) taken.insert(c.keycode);
  }
  std::vector<SparePool::Change> changes;
  for (const SparePool::Change& c : planned) {
    if (taken.count(c.keycode) == 0) changes.push_back(c);
  }
  if (changes.empty()) {
    UngrabServer(display_);
    return true;
  }
  const unsigned long recorded = NextRequest(display_);
  claims_.Record(RowsAfter(changes), &claims);
  own_.Add(recorded, NextRequest(display_));
  // The change names every row of the keycodes it was planned on (a half, or
  // the pool), so that two changes in a row name different rows.
  const std::vector<Row> rows = RowsAfter(changes);
  bool sent = SendRows(rows, range.empty() ? 255 : range.front(), range.empty() ? 0 : range.back(),
                       corePath_);
  const unsigned long released = NextRequest(display_);
  UngrabServer(display_);
  // Read the rows back once the server is free: a change refused, or undone
  // by another client, is never typed as a wrong character. A second try
  // goes under a grab of its own that begins with a look for a layout change
  // (its one answer, a round trip): it is rare (the server refused a row).
  auto grabUnchanged = [&] {
    trap.emplace(display_);
    GrabServer(display_);
    XSync(display_, False);
    PumpEvents();
    if (!keymapSuspect_) return true;
    UngrabServer(display_);
    trap.reset();
    return false;
  };
  std::vector<Row> accepted, refused;
  // The rows the server holds as planned are ours from now on.
  auto applyAccepted = [&] {
    for (const SparePool::Change& c : changes) {
      const bool ok = std::any_of(accepted.begin(), accepted.end(),
                                  [&](const Row& r) { return r.first == c.keycode; });
      if (ok) pool_.Apply({c});
    }
  };
  // A layout change before a second try: the rows refused so far are
  // looked at again with the next plan.
  auto planAgain = [&] {
    applyAccepted();
    rounds_.reads().MarkChangeRound(rounds_.round());
    return false;
  };
  auto check = [&](const std::vector<Row>& which) {
    const KeyRows notHeld = RowsNotHeld(display_, KeyRows(which.begin(), which.end()));
    for (const Row& r : which) {
      const bool ok = std::none_of(notHeld.begin(), notHeld.end(),
                                   [&](const auto& n) { return n.first == r.first; });
      (ok ? accepted : refused).push_back(r);
    }
  };
  check(rows);
  // The errors of the change came ahead of the answer of that read.
  sent = !trap->Failed() && sent;
  trap.reset();
  // A row the server does not hold as sent is no longer what xkb_ says.
  if (!sent || !refused.empty()) xkbCurrent_ = false;
  // Rows another client changed after the grab (a layout switch) were not
  // refused: those that hold ours are ours, and the rest is planned again
  // on the new layout.
  if (!refused.empty() && KeyMapChangedSince(display_, xkbEvent_, released)) return planAgain();
  if (!refused.empty() && !corePath_ && slotLevels_ > 2 && FallBackToTwoLevels(accepted))
    return false;  // plan again on two levels
  if (!refused.empty() && !corePath_) {
    // Refused through the keyboard extension (XWayland refuses every change
    // of a spare keycode): the core request for those rows alone, and for
    // every later change once it has made one.
    std::vector<Row> retry;
    retry.swap(refused);
    if (!grabUnchanged()) return planAgain();
    SendRows(retry, 255, 0, true);
    UngrabServer(display_);
    trap.reset();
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
    if (!grabUnchanged()) return planAgain();
    for (const Row& r : retry) SendRows({r}, r.first, r.first, corePath_);
    UngrabServer(display_);
    trap.reset();
    for (const Row& r : retry) check({r});
  }
  rounds_.reads().MarkChangeRound(rounds_.round());
  applyAccepted();
  for (const Row& r : refused) {
    std::fprintf(stderr,
                 "korvane: the X server refused keysym 0x%lX on keycode %u; the keycode is not "
                 "used again\n",
                 r.second[0] != 0 ? r.second[0] : (r.second.size() > 1 ? r.second[1] : 0), r.first);
    pool_.Remove(r.first);
    for (auto& half : halves_) std::erase(half, r.first);
    std::erase(spareKeycodes_, r.first);
    keys_.PublishSpares(spareKeycodes_);
  }
  return refused.empty();
}

bool TypingThread::FallBackToTwoLevels(const std::vector<Row>& accepted) {
  // Cleanly only while none of our keycodes holds a character: else those
  // refused leave the pool, as any keycode the server refuses.
  if (!accepted.empty() || pool_.AnyMapped()) return false;
  corePath_ = true;
  TellCorePath();
  FindLevels();
  SetPool(spareKeycodes_);
  claims_.RecordAlone();
  return true;
}

}  // namespace korvane
