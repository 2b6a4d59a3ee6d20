#include "platform/x11/HandledMappings.h"

#include <algorithm>

namespace korvane {

void HandledMappings::Change(Round typedBefore) {
  if (typedBefore != 0) lastTypedBefore_ = std::max(lastTypedBefore_, typedBefore);
  made_.push_back({next_++, 0, typedBefore != 0 ? typedBefore : lastTypedBefore_});
  Prune();
}

void HandledMappings::Sending(unsigned long client) { ++inFlight_[client]; }

void HandledMappings::Sent(unsigned long client, Round typedBefore) {
  auto it = inFlight_.find(client);
  if (it != inFlight_.end() && --it->second <= 0) inFlight_.erase(it);
  lastTypedBefore_ = std::max(lastTypedBefore_, typedBefore);
  made_.push_back({next_++, client, typedBefore});
  Prune();
}

void HandledMappings::WholeMapFetch(unsigned long client, unsigned long sequence) {
  fetches_[client] = {sequence, next_++};
}

HandledMappings::Round HandledMappings::ModifierFetch(unsigned long client,
                                                      unsigned long sequence) {
  ++next_;
  auto fetch = fetches_.find(client);
  if (fetch == fetches_.end()) return 0;
  const Fetch whole = fetch->second;
  fetches_.erase(fetch);
  // A rebuild is the two requests in a row; the client's other requests
  // that fetch both (in the other order, or apart) answer for nothing.
  if (((whole.sequence + 1) & 0xFFFF) != (sequence & 0xFFFF)) return 0;
  auto known = clients_.find(client);
  if (known == clients_.end()) {
    clients_[client] = {whole.at};
    return 0;
  }
  Round answered = 0;
  for (const Made& m : made_) {
    if (m.at <= known->second.lastRebuild || (m.client != 0 && m.client != client)) continue;
    if (m.at < whole.at) answered = m.typedBefore;
    break;
  }
  known->second.lastRebuild = whole.at;
  Prune();
  return answered;
}

bool HandledMappings::NeedsNotify(unsigned long client) const {
  auto known = clients_.find(client);
  if (known == clients_.end()) return false;
  auto flying = inFlight_.find(client);
  if (flying != inFlight_.end() && flying->second > 0) return false;
  return std::none_of(made_.begin(), made_.end(), [&](const Made& m) {
    return m.at > known->second.lastRebuild && (m.client == 0 || m.client == client);
  });
}

void HandledMappings::Prune() {
  // What every known client has rebuilt past answers for nothing more; a
  // bound besides, for clients that stopped rebuilding (and while none is
  // known).
  uint64_t oldest = 0;
  if (!clients_.empty()) {
    oldest = next_;
    for (const auto& [client, state] : clients_) oldest = std::min(oldest, state.lastRebuild);
  }
  const size_t bound = clients_.empty() ? 64 : 4096;
  while (!made_.empty() && (made_.front().at <= oldest || made_.size() > bound)) made_.pop_front();
}

}  // namespace korvane
