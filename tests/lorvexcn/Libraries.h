// The Chinese dictionary libraries as the candidate lookup calls them: every
// export resolved by its name in the shared export table from the built
// library files (LORVEX<NAME>_LIBRARY), and each word length's family table.
#pragma once

#include "dictionary/DataLookup.h"

namespace lorvexcn::testing {

// The built file of a Chinese library; null for LorvexEN.
const char* LibraryPath(korvane::dictionary::Library library);

// The lookup of (library, ordinal) from the loaded library; null for
// LorvexEN and for an ordinal the library lacks. The first call loads the
// eight Chinese libraries and aborts with a message when one cannot be
// loaded.
ChineseDataLookup* ResolveExport(korvane::dictionary::Library library, int ordinal);

// The 26 lookups the query of one word length (1 to 5) calls, in order.
korvane::dictionary::FamilyTable Family(int wordLength);

}  // namespace lorvexcn::testing
