// The exports of the nine dictionary libraries as quenda3 links them: every
// (library, ordinal) resolved to its symbol, and each word length's family
// table in call order. Part of korvane_dictionary_bindings, which references
// the libraries' symbols and so links only together with the libraries.
#pragma once

#include "dictionary/DataLookup.h"

namespace korvane::dictionary {

// The linked lookup of (library, ordinal); null when the library has no such
// Chinese export.
ChineseDataLookup* LinkedChineseExport(Library library, int ordinal);

// LorvexEN ordinal 1 (first letters A-J) or 2 (K-Z); null otherwise.
EnglishDataLookup* LinkedEnglishExport(int ordinal);

// The 26 linked lookups that the query of one word length calls, in order.
FamilyTable LinkedFamily(int wordLength);

}  // namespace korvane::dictionary
