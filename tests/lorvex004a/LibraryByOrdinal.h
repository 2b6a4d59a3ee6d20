// The lookups of liblorvex004a by ordinal, bound by their names in the shared
// export table, from the library the tests are linked with.
#pragma once

#include <dlfcn.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "dictionary/DataLookup.h"

namespace lorvex004a::testing {

inline constexpr int kOrdinals = 15;

inline void* LibraryHandle() {
  static void* handle = [] {
    void* h = dlopen(LORVEX004A_LIBRARY, RTLD_NOW);
    if (!h) {
      std::fprintf(stderr, "cannot load %s: %s\n", LORVEX004A_LIBRARY, dlerror());
      std::abort();
    }
    return h;
  }();
  return handle;
}

// Export ordinal 1 ... 15.
inline ChineseDataLookup* Lookup(int ordinal) {
  static const std::array<ChineseDataLookup*, kOrdinals> table = [] {
    std::array<ChineseDataLookup*, kOrdinals> t{};
    auto exports = korvane::dictionary::LibraryExports(korvane::dictionary::Library::Lorvex004a);
    for (std::size_t i = 0; i < exports.size() && i < t.size(); ++i) {
      t[i] = reinterpret_cast<ChineseDataLookup*>(dlsym(LibraryHandle(), exports[i].symbol));
      if (!t[i] || exports[i].ordinal != static_cast<int>(i) + 1) {
        std::fprintf(stderr, "export %s is missing or out of order\n", exports[i].symbol);
        std::abort();
      }
    }
    return t;
  }();
  return table[static_cast<std::size_t>(ordinal - 1)];
}

// What one or more lookups appended to a caller's two arrays.
struct Appended {
  std::vector<std::string> codes;
  std::vector<const char*> lists;
};

// Asks export `ordinal` and appends its answer to `into`.
inline void AskInto(int ordinal, const std::string& first, const std::string& last,
                    Appended* into) {
  Lookup(ordinal)(&first, &last, &into->codes, &into->lists);
}

inline Appended Ask(int ordinal, const std::string& first, const std::string& last) {
  Appended r;
  AskInto(ordinal, first, last, &r);
  return r;
}

}  // namespace lorvex004a::testing
