// The fifteen exported lookups: each runs the family's lookup over its own
// key groups.
#include "lorvex004a/Lorvex004a.h"
#include "lorvex004a/PhraseLookup.h"

#define LORVEX004A_DEFINE_EXPORT(ordinal, name, head, stem)                                     \
  extern "C" __attribute__((visibility("default"))) void name(                                  \
      const std::string* firstSyllableCode, const std::string* lastSyllableCode,                \
      std::vector<std::string>* entryCodes, std::vector<const char*>* candidateLists) {         \
    lorvex004a::LookupPhrases(ordinal - 1, firstSyllableCode, lastSyllableCode, entryCodes,     \
                              candidateLists);                                                  \
  }
LORVEX004A_EXPORTS(LORVEX004A_DEFINE_EXPORT)
#undef LORVEX004A_DEFINE_EXPORT
