// Declarations of every export of every dictionary library, with C linkage.
// A library includes this header so that its definitions are checked against
// the call shapes; quenda3 reaches the symbols only through the linked table
// (LinkedLibraries.h). korvane_dictionary itself never references them.
#pragma once

#include "dictionary/DataLookup.h"

extern "C" {
#define KORVANE_CHINESE_EXPORT(library, ordinal, symbol, head) ChineseDataLookup symbol;
#define KORVANE_ENGLISH_EXPORT(library, ordinal, symbol, range) EnglishDataLookup symbol;
#include "dictionary/LibraryExports.def"
#undef KORVANE_CHINESE_EXPORT
#undef KORVANE_ENGLISH_EXPORT
}
