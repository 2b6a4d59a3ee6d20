// What the fetch watch records, read as the receivers' reads of our rounds.
#include "platform/x11/RecordedReads.h"

#include <X11/Xlib.h>

#include <algorithm>

#include "platform/x11/KeyOutputTimes.h"

namespace korvane {

using namespace keyout;

void RecordedReads::Watch(const char* displayName, Display* own) {
  watch_ = std::make_unique<KeymapFetchWatch>(displayName);
  if (!watch_->ok()) watch_.reset();
  ownClient_ = KeymapFetchWatch::ClientOfConnection(own);
}

void RecordedReads::ChangeSent(unsigned first, unsigned count, Round round) {
  if (!watch_) return;
  issued_.push_back({nextSerial_++, first, count, round});
  if (issued_.size() > 512) issued_.pop_front();
}

std::vector<RecordedReads::Seen> RecordedReads::Take() {
  std::vector<Seen> out;
  if (!watch_) return out;
  const auto now = Clock::now();
  auto spare = [this](unsigned keycode) {
    return std::binary_search(spares_.begin(), spares_.end(), keycode);
  };
  for (const KeymapFetchWatch::Record& r : watch_->Read()) {
    // Keys another client changed (xmodmap, a layout tool), unless they
    // are a typing program's, which maps spare keycodes only and names a
    // range from one to another.
    const bool othersKeys =
        r.change && r.client != ownClient_ && !(spare(r.first) && spare(r.first + r.count - 1));
    if (r.layout || othersKeys) {
      out.push_back({Seen::Kind::Loaded, r.client, 0});
      continue;
    }
    if (r.handedTo != 0) {
      handedBack_.Handed(r.client, watch_->ClientOf(r.handedTo), r.key, now);
      continue;
    }
    ReadHandledMappings(r, out);
    if (r.sentTo != 0 || r.modifiers) continue;
    if (r.change) {
      if (r.client != ownClient_) continue;
      // Our changes reach the server in the order they were sent.
      while (!issued_.empty() &&
             (issued_.front().first != r.first || issued_.front().count != r.count))
        issued_.pop_front();
      if (issued_.empty()) continue;
      seen_.push_back(issued_.front());
      issued_.pop_front();
      if (seen_.size() > 512) seen_.pop_front();
      continue;
    }
    ReadFetch(r, out);
  }
  return out;
}

void RecordedReads::ReadFetch(const KeymapFetchWatch::Record& r, std::vector<Seen>& out) {
  // A client reads the changes in order and, before it translates its next
  // key, fetches the rows of those it has read since its last fetch (the
  // span of their rows). This fetch is taken for the shortest run of
  // changes it has not fetched yet whose rows span the same: the client has
  // taken in every key typed before the last change of the run.
  if (r.client == ownClient_ || handled_.Rebuilds(r.client)) return;
  uint64_t& upTo = fetchedUpTo_[r.client];
  const unsigned lo = r.first, hi = r.first + r.count - 1;
  size_t end = seen_.size();
  for (size_t j = 0; j < end; ++j) {
    if (seen_[j].serial < upTo) continue;
    unsigned first = 255, last = 0;
    for (size_t k = j; k < end; ++k) {
      first = std::min(first, seen_[k].first);
      last = std::max(last, seen_[k].first + seen_[k].count - 1);
      if (first < lo || last > hi) break;
      if (first == lo && last == hi) {
        end = k;
        break;
      }
    }
  }
  if (end == seen_.size()) return;
  const Issued& c = seen_[end];
  upTo = c.serial + 1;
  out.push_back({Seen::Kind::Fetched, r.client, c.round});
}

void RecordedReads::ReadHandledMappings(const KeymapFetchWatch::Record& r, std::vector<Seen>& out) {
  if (r.sentTo != 0) {
    if (r.client != ownClient_) return;
    // Ours reach the server in the order they were sent.
    while (!notifies_.empty() && notifies_.front().window != r.sentTo) notifies_.pop_front();
    if (notifies_.empty()) return;
    handled_.Sent(watch_->ClientOf(r.sentTo), notifies_.front().typedBefore);
    notifies_.pop_front();
    return;
  }
  if (r.change) {
    Round typedBefore = 0;
    if (r.client == ownClient_) {
      // The round typed after one of our changes; the changes are matched
      // to what was sent by Take.
      for (const Issued& c : issued_) {
        if (c.first == r.first && c.count == r.count) {
          typedBefore = c.round - 1;
          break;
        }
      }
    }
    handled_.Change(typedBefore);
    return;
  }
  if (r.client == ownClient_) return;
  if (r.modifiers) {
    const Round done = handled_.ModifierFetch(r.client, r.sequence);
    if (done != 0) out.push_back({Seen::Kind::Translated, r.client, done});
    return;
  }
  const auto whole = static_cast<unsigned>(keymap_.maxKeycode - keymap_.minKeycode + 1);
  if (r.core && r.first == static_cast<unsigned>(keymap_.minKeycode) && r.count == whole)
    handled_.WholeMapFetch(r.client, r.sequence);
}

void RecordedReads::SendMappingNotify(Display* display, unsigned long window, Round typedBefore) {
  XEvent e{};
  e.xmapping.type = MappingNotify;
  e.xmapping.window = static_cast<Window>(window);
  e.xmapping.request = MappingKeyboard;
  e.xmapping.first_keycode = keymap_.minKeycode;
  e.xmapping.count = 1;
  XSendEvent(display, static_cast<Window>(window), False, NoEventMask, &e);
  notifies_.push_back({window, typedBefore});
  if (notifies_.size() > 512) notifies_.pop_front();
  handled_.Sending(watch_->ClientOf(window));
}

bool RecordedReads::RebuildsTables(unsigned long window) const {
  return window != 0 && watch_ && handled_.Rebuilds(watch_->ClientOf(window));
}

bool RecordedReads::NeedsNotify(unsigned long window) const {
  return watch_ && handled_.NeedsNotify(watch_->ClientOf(window));
}

bool RecordedReads::HandBackAwaited(unsigned long window) const {
  return watch_ && window != 0 &&
         handedBack_.Awaiting(watch_->ClientOf(window), Clock::now(), kHandBackPatience);
}

}  // namespace korvane
