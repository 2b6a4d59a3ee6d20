// Layout of the tables of a library of the phrase lookup family. A build-time
// generator writes the rows (generator/TableBuilder.h) and an assembler file
// links them in as constant data under one symbol prefix per library; the
// family lookup (FamilyLookup.h) reads them in place. liblorvex004a and the
// libraries of lorvexcn/ share this layout and the lookup.
#pragma once

#include <cstddef>
#include <cstdint>

namespace lorvex004a {

// One per export, index = ordinal - 1: its HeadCode and its key groups.
struct HeadRow {
  char headCode;
  std::uint8_t reserved[3];
  std::uint32_t firstGroup;
  std::uint32_t groupCount;
};

// One per key group, groups of one export in ascending key order.
struct GroupRow {
  char lookupKey[2];
  std::uint16_t reserved;
  std::uint32_t firstEntry;
  std::uint32_t entryCount;
};

// One per entry, entries of one group in test order. The EntryCode text lies
// NUL-terminated in the code pool; its FirstSet starts at offset 4 and its
// LastSet right after the "/" that follows the FirstSet. The list offset
// points into the list blob.
struct EntryRow {
  std::uint32_t codeOffset;
  std::uint8_t codeLength;
  std::uint8_t firstSetLength;
  std::uint8_t lastSetLength;
  std::uint8_t reserved;
  std::uint32_t listOffset;
};

// Sizes of the generated tables.
struct TableSizes {
  std::uint32_t groups;
  std::uint32_t entries;
  std::uint32_t codeBytes;
  std::uint32_t listBytes;
};

static_assert(sizeof(HeadRow) == 12 && sizeof(GroupRow) == 12 && sizeof(EntryRow) == 12);

// The tables of one library, as the lookup takes them. The row and byte
// counts come from where each table ends in the link, never from the data
// (which a damaged file may change): the lookup bounds every offset and
// length it reads from the rows by them.
struct FamilyTables {
  int exportCount;
  const HeadRow* heads;
  const GroupRow* groups;
  const EntryRow* entries;
  const char* codes;
  const char* lists;
  const TableSizes* sizes;
  std::size_t headRows;
  std::size_t groupRows;
  std::size_t entryRows;
  std::size_t codeBytes;
  std::size_t listBytes;
  const char* library;  // file name, for messages
};

// Rows of a table from its start to its end address.
template <class Row>
std::size_t RowsBetween(const Row* begin, const char* end) {
  const auto bytes = end - reinterpret_cast<const char*>(begin);
  return bytes > 0 ? static_cast<std::size_t>(bytes) / sizeof(Row) : 0;
}

}  // namespace lorvex004a

// Declares the six table symbols that the generated assembler file of a
// library defines under `prefix` (prefix_heads, prefix_groups, ...), and the
// end of each table (prefix_heads_end, ...).
#define LORVEX_FAMILY_TABLE_SYMBOLS(prefix)             \
  extern "C" {                                          \
  extern const lorvex004a::HeadRow prefix##_heads[];    \
  extern const lorvex004a::GroupRow prefix##_groups[];  \
  extern const lorvex004a::EntryRow prefix##_entries[]; \
  extern const char prefix##_codes[];                   \
  extern const char prefix##_lists[];                   \
  extern const lorvex004a::TableSizes prefix##_sizes;   \
  extern const char prefix##_heads_end[];               \
  extern const char prefix##_groups_end[];              \
  extern const char prefix##_entries_end[];             \
  extern const char prefix##_codes_end[];               \
  extern const char prefix##_lists_end[];               \
  }

// The FamilyTables of the symbols declared with LORVEX_FAMILY_TABLE_SYMBOLS.
#define LORVEX_FAMILY_TABLES(prefix, exportCount)                                             \
  (lorvex004a::FamilyTables{(exportCount), prefix##_heads, prefix##_groups, prefix##_entries, \
                            prefix##_codes, prefix##_lists, &prefix##_sizes,                  \
                            lorvex004a::RowsBetween(prefix##_heads, prefix##_heads_end),      \
                            lorvex004a::RowsBetween(prefix##_groups, prefix##_groups_end),    \
                            lorvex004a::RowsBetween(prefix##_entries, prefix##_entries_end),  \
                            static_cast<std::size_t>(prefix##_codes_end - prefix##_codes),    \
                            static_cast<std::size_t>(prefix##_lists_end - prefix##_lists),    \
                            "lib" #prefix ".so"})
