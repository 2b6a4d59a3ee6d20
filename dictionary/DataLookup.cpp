// The export table by ordinal and the call order of the five family queries.
#include <algorithm>

#include "dictionary/DataLookup.h"

namespace korvane::dictionary {
namespace {

// Each row of LibraryExports.def becomes one element, in the order of that file. The symbol is
// stored only as text, so this table names the lookups and holds no address of them.
constexpr ExportInfo kExports[] = {
#define KORVANE_CHINESE_EXPORT(library, ordinal, symbol, head) \
  {Library::library, ordinal, #symbol, head},
#define KORVANE_ENGLISH_EXPORT(library, ordinal, symbol, range) \
  {Library::library, ordinal, #symbol, range},
#include "dictionary/LibraryExports.def"
#undef KORVANE_CHINESE_EXPORT
#undef KORVANE_ENGLISH_EXPORT
};

// Ordinals first..last of one library, in ascending order.
struct Run {
  Library library;
  int first;
  int last;
};

// Flattens the runs into the 26 call slots at compile time: {1, 2}, {4, 4}, {3, 3} fill the first
// four with 1, 2, 4, 3. The runs must add up to exactly 26. Further ordinals would be dropped, and
// an unfilled slot would stay Lorvex001 with ordinal 0, which no export has.
template <std::size_t N>
constexpr std::array<ExportRef, kFamilySize> Calls(const Run (&runs)[N]) {
  std::array<ExportRef, kFamilySize> calls{};
  std::size_t n = 0;
  for (const Run& run : runs) {
    for (int ordinal = run.first; ordinal <= run.last && n < calls.size(); ++ordinal)
      calls[n++] = {run.library, ordinal};
  }
  return calls;
}

using L = Library;
// Single syllables: Lorvex001 1, 2, 4, 3, 5-18, 20, 19, 21-26.
constexpr Run kLength1[] = {{L::Lorvex001, 1, 2},  {L::Lorvex001, 4, 4},   {L::Lorvex001, 3, 3},
                            {L::Lorvex001, 5, 18}, {L::Lorvex001, 20, 20}, {L::Lorvex001, 19, 19},
                            {L::Lorvex001, 21, 26}};
// The b library is called before the a library, 12 + 14 = 26 calls. QueryFamily appends records in
// call order, so swapping the runs would reorder the results.
constexpr Run kLength2[] = {{L::Lorvex002b, 1, 12}, {L::Lorvex002a, 1, 14}};
constexpr Run kLength3[] = {{L::Lorvex003b, 1, 12}, {L::Lorvex003a, 1, 14}};
constexpr Run kLength4[] = {{L::Lorvex004b, 1, 11}, {L::Lorvex004a, 1, 15}};
constexpr Run kLength5[] = {{L::Lorvex0056, 1, 26}};

// Element i serves word length i + 1, so the rows must stay in ascending order of length.
constexpr std::array<std::array<ExportRef, kFamilySize>, kMaxWordLength> kFamilies = {
    Calls(kLength1), Calls(kLength2), Calls(kLength3), Calls(kLength4), Calls(kLength5)};

}  // namespace

const char* LibraryName(Library library) {
  switch (library) {
    case Library::Lorvex001:
      return "Lorvex001";
    case Library::Lorvex002a:
      return "Lorvex002a";
    case Library::Lorvex002b:
      return "Lorvex002b";
    case Library::Lorvex003a:
      return "Lorvex003a";
    case Library::Lorvex003b:
      return "Lorvex003b";
    case Library::Lorvex004a:
      return "Lorvex004a";
    case Library::Lorvex004b:
      return "Lorvex004b";
    case Library::Lorvex0056:
      return "Lorvex0056";
    case Library::LorvexEN:
      return "LorvexEN";
  }
  // Reached only by a value that is no enumerator. Leaving out a default label lets compilers warn
  // when a new library has no case.
  return "";
}

std::span<const ExportInfo> LibraryExports(Library library) {
  // The list keeps each library's exports together, in ordinal order.
  const ExportInfo* first = std::find_if(std::begin(kExports), std::end(kExports),
                                         [&](const ExportInfo& e) { return e.library == library; });
  // Stops at the first row of another library, so rows of one library that stood apart would be
  // lost. For a library without rows both searches stop at the end and the span is empty.
  const ExportInfo* last = std::find_if(first, std::end(kExports),
                                        [&](const ExportInfo& e) { return e.library != library; });
  return {first, last};
}

std::span<const ExportRef> FamilyCallOrder(int wordLength) {
  // Must come before the cast below, where length 0 would turn into a huge index.
  if (wordLength < kMinWordLength || wordLength > kMaxWordLength) return {};
  return kFamilies[static_cast<std::size_t>(wordLength - 1)];
}

}  // namespace korvane::dictionary
