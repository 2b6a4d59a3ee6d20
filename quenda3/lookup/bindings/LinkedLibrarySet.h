// The linked dictionary libraries as the lookups reach them: the Chinese
// families and the bounds of the English word lists, both bounded by each
// library's loaded data. Whatever includes this links
// korvane_dictionary_bindings, and with it the libraries.
#pragma once

#include "dictionary/DataLookup.h"
#include "dictionary/FamilyQuery.h"
#include "quenda3/lookup/ChineseLibraries.h"

namespace korvane {

// A library whose file is shorter than what was loaded of it (cut or damaged
// on disk) gives no lookup: its entries are null.
const ChineseLibrarySet& LinkedChineseLibraries();
// LorvexEN ordinal 1 or 2.
EnglishDataLookup* LinkedEnglishLookup(int ordinal);
const dictionary::ListBounds& LinkedEnglishListBounds();

// Reports on stderr each linked library whose file is shorter than what was
// loaded of it. True when there is none.
bool CheckLinkedLibraries();

}  // namespace korvane
