/*
 * Binds the family lookup to this library's own linked-in tables and passes the caller's arguments
 * through; the null and index checks happen in LookupFamily.
 */
#include "lorvex004a/PhraseLookup.h"

#include "lorvex004a/FamilyLookup.h"
#include "lorvex004a/Tables.h"

namespace lorvex004a {

void LookupPhrases(int exportIndex, const std::string* firstSyllableCode,
                   const std::string* lastSyllableCode, std::vector<std::string>* entryCodes,
                   std::vector<const char*>* candidateLists) {
  LookupFamily(LORVEX_FAMILY_TABLES(lorvex004a, kExportCount), exportIndex, firstSyllableCode,
               lastSyllableCode, entryCodes, candidateLists);
}

}  // namespace lorvex004a
