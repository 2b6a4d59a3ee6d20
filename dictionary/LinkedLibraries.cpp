/*
 * Turns the export list LibraryExports.def into two constant tables of lookup addresses and
 * searches them front to back. LinkedFamily hands LinkedChineseExport to MakeFamilyTable as the
 * way to resolve a library and ordinal.
 */
#include "dictionary/LinkedLibraries.h"

#include "dictionary/LibraryExports.h"

namespace korvane::dictionary {
namespace {

struct LinkedChinese {
  Library library;
  int ordinal;
  ChineseDataLookup* lookup;
};

struct LinkedEnglish {
  int ordinal;
  EnglishDataLookup* lookup;
};

// The .def file needs both macros defined at each inclusion: here the English one expands to
// nothing, and in kEnglish the roles are swapped. The #undef lines let the next inclusion define
// them anew.
constexpr LinkedChinese kChinese[] = {
#define KORVANE_CHINESE_EXPORT(library, ordinal, symbol, head) {Library::library, ordinal, &symbol},
#define KORVANE_ENGLISH_EXPORT(library, ordinal, symbol, range)
#include "dictionary/LibraryExports.def"
#undef KORVANE_CHINESE_EXPORT
#undef KORVANE_ENGLISH_EXPORT
};

constexpr LinkedEnglish kEnglish[] = {
#define KORVANE_CHINESE_EXPORT(library, ordinal, symbol, head)
#define KORVANE_ENGLISH_EXPORT(library, ordinal, symbol, range) {ordinal, &symbol},
#include "dictionary/LibraryExports.def"
#undef KORVANE_CHINESE_EXPORT
#undef KORVANE_ENGLISH_EXPORT
};

}  // namespace

ChineseDataLookup* LinkedChineseExport(Library library, int ordinal) {
  for (const LinkedChinese& e : kChinese) {
    if (e.library == library && e.ordinal == ordinal) return e.lookup;
  }
  return nullptr;
}

EnglishDataLookup* LinkedEnglishExport(int ordinal) {
  for (const LinkedEnglish& e : kEnglish) {
    if (e.ordinal == ordinal) return e.lookup;
  }
  return nullptr;
}

FamilyTable LinkedFamily(int wordLength) {
  return MakeFamilyTable(wordLength, LinkedChineseExport);
}

}  // namespace korvane::dictionary
