// Builds the library's tables and candidate-list blocks and writes them as
// binary files with the assembler file that links them in.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "lorvex004a/FamilyTables.h"
#include "lorvex004a/generator/KeyGroupFile.h"
#include "lorvex004a/generator/Placement.h"

namespace lorvex004a::gen {

// Turns the phrases of one list, in list order, into the list's stored bytes,
// its end record included.
using ListEncoder = std::function<std::string(const std::vector<const Phrase*>&)>;

struct HeadStats {
  std::size_t groups = 0;
  std::size_t entries = 0;
  std::size_t emptyLastSet = 0;
  std::size_t lists = 0;  // distinct lists
  std::size_t entriesWithPhrases = 0;
  std::size_t listsWithoutPhrases = 0;
  std::size_t records = 0;  // phrase records over the distinct lists
};

struct BuiltTables {
  std::string heads, groups, entries, codes, lists, sizes;  // raw bytes of each table
  std::vector<HeadStats> stats;                             // per export
};

// heads[i] and contents[i] belong to the export of ordinal i + 1. Blocks of
// lists follow the exports' order and each group's key order; every block
// starts on a 4-byte boundary.
BuiltTables BuildTables(const std::vector<HeadGroups>& heads, const ListContents& contents,
                        const std::vector<Phrase>& phrases, const ListEncoder& encode);

// Writes <dir>/<prefix>_*.bin and <dir>/<prefix>_data.S, whose hidden symbols
// <prefix>_heads ... <prefix>_sizes are the ones LORVEX_FAMILY_TABLE_SYMBOLS
// declares.
bool WriteTables(const BuiltTables& tables, const std::string& dir, std::string& error,
                 const std::string& prefix = "lorvex004a");

}  // namespace lorvex004a::gen
