// Layout of the tables that the generator builds from the key-group files.
// The rows are written by the generator on the build machine and linked in as
// constant data (see the generated lorvex004a_data.S); the lookup reads them
// in place.
#pragma once

#include <cstdint>

namespace lorvex004a {

// The library's fifteen lookup exports, one per HeadCode.
inline constexpr int kExportCount = 15;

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

}  // namespace lorvex004a

// Defined by the generated assembler file; hidden inside the library.
extern "C" {
extern const lorvex004a::HeadRow lorvex004a_heads[];
extern const lorvex004a::GroupRow lorvex004a_groups[];
extern const lorvex004a::EntryRow lorvex004a_entries[];
extern const char lorvex004a_codes[];
extern const char lorvex004a_lists[];
extern const lorvex004a::TableSizes lorvex004a_sizes;
}
