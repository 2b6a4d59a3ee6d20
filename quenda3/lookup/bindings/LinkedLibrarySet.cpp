#include "quenda3/lookup/bindings/LinkedLibrarySet.h"

#include <cstdio>
#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "dictionary/LinkedLibraries.h"
#include "dictionary/LoadedData.h"

namespace korvane {

namespace {

const dictionary::LoadedData& LibraryData() {
  static const dictionary::LoadedData data("liblorvex");
  return data;
}

std::size_t Extent(const char* list) { return LibraryData().Extent(list); }

// A library whose file is shorter than what was loaded of it is not asked:
// its own lookup code would read the missing part of its tables.
template <class Lookup>
Lookup* Usable(Lookup* lookup) {
  if (lookup == nullptr) return nullptr;
  const std::string library = LibraryData().ObjectOf(reinterpret_cast<const void*>(lookup));
  for (const std::string& cut : LibraryData().ShortFiles()) {
    if (cut == library) return nullptr;
  }
  return lookup;
}

// A list that runs to the end of its library's data without its end record
// means damaged data: said once per library, and the lookups go on with
// what was read.
void ReportUnended(const char* list) {
  static std::mutex mutex;
  static std::set<std::string> reported;
  std::string library = LibraryData().ObjectOf(list);
  std::lock_guard<std::mutex> lock(mutex);
  if (!reported.insert(library).second) return;
  if (library.empty()) {
    std::fprintf(
        stderr,
        "quenda3: a dictionary lookup gave a list outside the libraries' data; it is not read\n");
  } else {
    std::fprintf(
        stderr,
        "quenda3: %s: a list reaches the end of the library's data without its end record; "
        "the library is damaged\n",
        library.c_str());
  }
}

}  // namespace

const ChineseLibrarySet& LinkedChineseLibraries() {
  static const ChineseLibrarySet linked = [] {
    auto set = ChineseLibrarySet::FromResolver([](dictionary::Library library, int ordinal) {
      return Usable(dictionary::LinkedChineseExport(library, ordinal));
    });
    set.extent = Extent;
    set.unended = ReportUnended;
    set.kept = std::make_shared<dictionary::KeptCandidateLists>();
    return set;
  }();
  return linked;
}

EnglishDataLookup* LinkedEnglishLookup(int ordinal) {
  return Usable(dictionary::LinkedEnglishExport(ordinal));
}

const dictionary::ListBounds& LinkedEnglishListBounds() {
  static const dictionary::ListBounds bounds{Extent, ReportUnended};
  return bounds;
}

bool CheckLinkedLibraries() {
  for (const std::string& library : LibraryData().ShortFiles()) {
    std::fprintf(
        stderr,
        "quenda3: %s is shorter than its loaded data; the library is damaged and is not used\n",
        library.c_str());
  }
  return LibraryData().ShortFiles().empty();
}

}  // namespace korvane
