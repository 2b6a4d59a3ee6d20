#include "platform/x11/HandedBackKeys.h"

#include <algorithm>

namespace korvane {

namespace {

// Keys handed on that an engine keeps (it composes them) never come back;
// the oldest are forgotten beyond this many.
constexpr size_t kKept = 1024;

}  // namespace

void HandedBackKeys::Handed(unsigned long from, unsigned long to, Key key, Clock::time_point at) {
  if (from == to) return;
  Client& sender = clients_[from];
  if (sender.out.empty()) sender.since = at;
  sender.out.push_back(key);
  if (sender.out.size() > kKept) sender.out.pop_front();
  auto receiver = clients_.find(to);
  if (receiver == clients_.end()) return;
  std::deque<Key>& out = receiver->second.out;
  auto back = std::find(out.begin(), out.end(), key);
  if (back == out.end()) return;
  // Those handed on before it are kept by the engine.
  out.erase(out.begin(), back + 1);
  receiver->second.since = at;
}

bool HandedBackKeys::Awaiting(unsigned long client, Clock::time_point now,
                              Clock::duration patience) const {
  auto known = clients_.find(client);
  if (known == clients_.end() || known->second.out.empty()) return false;
  return now - known->second.since < patience;
}

}  // namespace korvane
