// The exported lookups of one lorvexcn library. The file is built once per
// library: LORVEXCN_TABLES names the library's table prefix (lorvex001 ...)
// and LORVEXCN_<Library> is 1 for the library built, so of the shared export
// table only that library's rows become functions here. Each runs the family
// lookup over the library's own tables.
#include "dictionary/LibraryExports.h"
#include "lorvex004a/FamilyLookup.h"
#include "lorvex004a/FamilyTables.h"

#ifndef LORVEXCN_TABLES
#error "LORVEXCN_TABLES must name the library's table prefix"
#endif

#define LORVEXCN_EXPAND(macro, ...) macro(__VA_ARGS__)
LORVEXCN_EXPAND(LORVEX_FAMILY_TABLE_SYMBOLS, LORVEXCN_TABLES)

// Libraries not built here.
#ifndef LORVEXCN_Lorvex001
#define LORVEXCN_Lorvex001 0
#endif
#ifndef LORVEXCN_Lorvex002a
#define LORVEXCN_Lorvex002a 0
#endif
#ifndef LORVEXCN_Lorvex002b
#define LORVEXCN_Lorvex002b 0
#endif
#ifndef LORVEXCN_Lorvex003a
#define LORVEXCN_Lorvex003a 0
#endif
#ifndef LORVEXCN_Lorvex003b
#define LORVEXCN_Lorvex003b 0
#endif
#ifndef LORVEXCN_Lorvex004b
#define LORVEXCN_Lorvex004b 0
#endif
#ifndef LORVEXCN_Lorvex0056
#define LORVEXCN_Lorvex0056 0
#endif
#define LORVEXCN_Lorvex004a 0

// LORVEXCN_EACH(ordinal, symbol) for every export of the library built.
#define LORVEXCN_SELECT_0(ordinal, symbol)
#define LORVEXCN_SELECT_1(ordinal, symbol) LORVEXCN_EACH(ordinal, symbol)
#define LORVEXCN_SELECT_I(flag, ordinal, symbol) LORVEXCN_SELECT_##flag(ordinal, symbol)
#define LORVEXCN_SELECT(flag, ordinal, symbol) LORVEXCN_SELECT_I(flag, ordinal, symbol)
#define KORVANE_CHINESE_EXPORT(library, ordinal, symbol, head) \
  LORVEXCN_SELECT(LORVEXCN_##library, ordinal, symbol)
#define KORVANE_ENGLISH_EXPORT(library, ordinal, symbol, range)

namespace {

#define LORVEXCN_EACH(ordinal, symbol) +1
constexpr int kExportCount = 0
#include "dictionary/LibraryExports.def"
    ;
#undef LORVEXCN_EACH
static_assert(kExportCount > 0, "no export of the library built is in the export table");

const lorvex004a::FamilyTables kTables =
    LORVEXCN_EXPAND(LORVEX_FAMILY_TABLES, LORVEXCN_TABLES, kExportCount);

}  // namespace

#define LORVEXCN_EACH(ordinal, symbol)                                                  \
  extern "C" __attribute__((visibility("default"))) void symbol(                        \
      const std::string* firstSyllableCode, const std::string* lastSyllableCode,        \
      std::vector<std::string>* entryCodes, std::vector<const char*>* candidateLists) { \
    lorvex004a::LookupFamily(kTables, ordinal - 1, firstSyllableCode, lastSyllableCode, \
                             entryCodes, candidateLists);                               \
  }
#include "dictionary/LibraryExports.def"
