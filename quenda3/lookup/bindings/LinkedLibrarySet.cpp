#include "quenda3/lookup/bindings/LinkedLibrarySet.h"

#include "dictionary/LinkedLibraries.h"

namespace korvane {

const CMainFrame::ChineseLibrarySet& LinkedChineseLibraries() {
  static const CMainFrame::ChineseLibrarySet linked =
      CMainFrame::ChineseLibrarySet::FromResolver(dictionary::LinkedChineseExport);
  return linked;
}

}  // namespace korvane
