// The fifteen exported lookups of liblorvex004a, as the shared export table
// names them: each runs the family's lookup over its own key groups.
#include "dictionary/LibraryExports.h"
#include "lorvex004a/PhraseLookup.h"

#define LORVEX004A_DEFINE_Lorvex004a(ordinal, symbol)                                       \
  extern "C" __attribute__((visibility("default"))) void symbol(                            \
      const std::string* firstSyllableCode, const std::string* lastSyllableCode,            \
      std::vector<std::string>* entryCodes, std::vector<const char*>* candidateLists) {     \
    lorvex004a::LookupPhrases(ordinal - 1, firstSyllableCode, lastSyllableCode, entryCodes, \
                              candidateLists);                                              \
  }
// The exports of the other libraries are defined elsewhere.
#define LORVEX004A_DEFINE_Lorvex001(ordinal, symbol)
#define LORVEX004A_DEFINE_Lorvex002a(ordinal, symbol)
#define LORVEX004A_DEFINE_Lorvex002b(ordinal, symbol)
#define LORVEX004A_DEFINE_Lorvex003a(ordinal, symbol)
#define LORVEX004A_DEFINE_Lorvex003b(ordinal, symbol)
#define LORVEX004A_DEFINE_Lorvex004b(ordinal, symbol)
#define LORVEX004A_DEFINE_Lorvex0056(ordinal, symbol)

#define KORVANE_CHINESE_EXPORT(library, ordinal, symbol, head) \
  LORVEX004A_DEFINE_##library(ordinal, symbol)
#define KORVANE_ENGLISH_EXPORT(library, ordinal, symbol, range)
#include "dictionary/LibraryExports.def"
#undef KORVANE_CHINESE_EXPORT
#undef KORVANE_ENGLISH_EXPORT
