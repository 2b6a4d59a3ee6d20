// Files the words of one length under the key groups and entries of a
// library's exports: each keying of a word names an export (its HeadCode), a
// key group (its LookupKey) and the entry its rests spell (FirstSet =
// FirstRest, LastSet = LastRest), which the lookup appends for those codes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "dictionary/DataLookup.h"
#include "lorvex004a/generator/KeyGroupFile.h"
#include "lorvexcn/generator/WordKeys.h"

namespace lorvexcn::gen {

struct FilingStats {
  std::size_t words = 0;      // words filed under their first keying
  std::size_t shortened = 0;  // further filings under shortened keyings
};

struct FiledWords {
  std::vector<lorvex004a::gen::HeadGroups> heads;  // per export, index = ordinal - 1
  lorvex004a::gen::ListContents contents;          // [export][group][entry] -> phrase indexes
  std::vector<FilingStats> stats;                  // per export
};

using KeyingRule = std::function<std::vector<Keying>(const Phrase&)>;

// Keyings whose HeadCode no export of `exports` serves are left to the other
// library of the family. Groups stand in ascending key order, entries in
// ascending EntryCode order, each list most frequent first (the order the
// table builder keeps).
FiledWords FileWords(std::span<const korvane::dictionary::ExportInfo> exports,
                     const std::vector<Phrase>& phrases, const KeyingRule& keyings);

}  // namespace lorvexcn::gen
