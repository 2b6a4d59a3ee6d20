// The logs of the recording fakes: everything, or with a limit (for long
// runs such as fuzzing) the latest `limit` entries.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace korvane {

template <class T>
void RecordInLog(std::vector<T>& log, T entry, std::size_t limit) {
  if (limit != 0 && log.size() >= limit)
    log.erase(log.begin(), log.begin() + (log.size() - limit + 1));
  log.push_back(std::move(entry));
}

}  // namespace korvane
