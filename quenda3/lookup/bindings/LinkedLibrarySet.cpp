#include "quenda3/lookup/bindings/LinkedLibrarySet.h"

#include "dictionary/LinkedLibraries.h"

namespace korvane {

const ChineseLibrarySet& LinkedChineseLibraries() {
  static const ChineseLibrarySet linked =
      ChineseLibrarySet::FromResolver(dictionary::LinkedChineseExport);
  return linked;
}

}  // namespace korvane
