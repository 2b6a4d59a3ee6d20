// A map that keeps what was used last: past its budget (a count of entries,
// or their cost in bytes) it drops the entries used least recently, one by
// one, instead of all at once, so that what a window draws again and again
// stays.
#pragma once

#include <cstddef>
#include <list>
#include <string>
#include <unordered_map>
#include <utility>

namespace korvane {

template <class Value>
class UseOrderedCache {
 public:
  explicit UseOrderedCache(size_t budget) : budget_(budget) {}

  // The entry of key, marked as used now; nullptr when there is none.
  Value* Find(const std::string& key) {
    auto found = entries_.find(key);
    if (found == entries_.end()) return nullptr;
    order_.splice(order_.begin(), order_, found->second.use);
    return &found->second.value;
  }

  // Keeps value under key (replacing an entry of that key), costing `cost`
  // of the budget, and drops the entries used least recently while the
  // others cost more than the budget. The entry just kept stays.
  Value& Keep(const std::string& key, Value value, size_t cost = 1) {
    Drop(key);
    order_.push_front(key);
    Entry& entry = entries_.emplace(key, Entry{std::move(value), cost, order_.begin()}).first->second;
    spent_ += cost;
    while (spent_ > budget_ && order_.size() > 1) Drop(order_.back());
    return entry.value;
  }

  // Whether there is an entry of key (without marking it used).
  bool Contains(const std::string& key) const { return entries_.count(key) != 0; }
  // Drops every entry whose value `drop` picks.
  template <class Pick>
  void DropIf(Pick drop) {
    for (auto use = order_.begin(); use != order_.end();) {
      const std::string& key = *use++;
      auto found = entries_.find(key);
      if (drop(static_cast<const Value&>(found->second.value))) Drop(found->first);
    }
  }
  size_t size() const { return entries_.size(); }
  size_t spent() const { return spent_; }
  size_t budget() const { return budget_; }
  void clear() {
    entries_.clear();
    order_.clear();
    spent_ = 0;
  }

 private:
  struct Entry {
    Value value;
    size_t cost;
    std::list<std::string>::iterator use;
  };
  void Drop(const std::string& key) {
    auto found = entries_.find(key);
    if (found == entries_.end()) return;
    spent_ -= found->second.cost;
    order_.erase(found->second.use);
    entries_.erase(found);
  }

  size_t budget_;
  size_t spent_ = 0;
  std::list<std::string> order_;  // most recently used first
  std::unordered_map<std::string, Entry> entries_;
};

}  // namespace korvane
