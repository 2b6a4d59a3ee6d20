/*
 * Opens the Chinese dictionary libraries with dlopen and keeps the addresses of their listed
 * exports in one map keyed by library and ordinal. ResolveExport builds that map on its first call
 * and afterwards only searches it. Family hands ResolveExport to MakeFamilyTable as the way to
 * find a lookup, so both share the same loaded libraries.
 */
#include "tests/lorvexcn/Libraries.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <utility>

namespace lorvexcn::testing {

namespace {

using korvane::dictionary::Library;

using ExportMap = std::map<std::pair<Library, int>, ChineseDataLookup*>;

ExportMap LoadExports() {
  ExportMap exports;
  for (Library library : korvane::dictionary::kAllLibraries) {
    const char* path = LibraryPath(library);
    if (path == nullptr) continue;
    // The handle is never closed: the addresses kept in the map point into the library and must
    // stay valid until the process ends.
    void* handle = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
      std::fprintf(stderr, "cannot load %s: %s\n", path, dlerror());
      std::abort();
    }
    for (const auto& e : korvane::dictionary::LibraryExports(library)) {
      // A symbol dlsym cannot find is stored as null, so callers see the same result as for an
      // unknown ordinal.
      exports[{library, e.ordinal}] = reinterpret_cast<ChineseDataLookup*>(dlsym(handle, e.symbol));
    }
  }
  return exports;
}

}  // namespace

const char* LibraryPath(Library library) {
  switch (library) {
    case Library::Lorvex001:
      return LORVEX001_LIBRARY;
    case Library::Lorvex002a:
      return LORVEX002A_LIBRARY;
    case Library::Lorvex002b:
      return LORVEX002B_LIBRARY;
    case Library::Lorvex003a:
      return LORVEX003A_LIBRARY;
    case Library::Lorvex003b:
      return LORVEX003B_LIBRARY;
    case Library::Lorvex004a:
      return LORVEX004A_LIBRARY;
    case Library::Lorvex004b:
      return LORVEX004B_LIBRARY;
    case Library::Lorvex0056:
      return LORVEX0056_LIBRARY;
    case Library::LorvexEN:
      return nullptr;
  }
  return nullptr;
}

ChineseDataLookup* ResolveExport(Library library, int ordinal) {
  static const ExportMap exports = LoadExports();
  auto it = exports.find({library, ordinal});
  return it == exports.end() ? nullptr : it->second;
}

korvane::dictionary::FamilyTable Family(int wordLength) {
  return korvane::dictionary::MakeFamilyTable(wordLength, ResolveExport);
}

}  // namespace lorvexcn::testing
