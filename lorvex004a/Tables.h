// The tables of liblorvex004a, generated from the key-group files (layout in
// FamilyTables.h; see the generated lorvex004a_data.S).
#pragma once

#include "lorvex004a/FamilyTables.h"

namespace lorvex004a {

// The library's fifteen lookup exports, one per HeadCode.
inline constexpr int kExportCount = 15;

}  // namespace lorvex004a

// Defined by the generated assembler file; hidden inside the library.
LORVEX_FAMILY_TABLE_SYMBOLS(lorvex004a)
