// Fuzz target: arbitrary first- and last-syllable codes through all fifteen
// exports in ordinal order, as the caller asks them. The arrays must stay
// paired, hold only what was appended, and every list must reach its end
// record.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tests/lorvex004a/LibraryByOrdinal.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The input is the first code, a NUL, then the last code. An input whose
  // first byte is odd is read through the key alphabet, so that most inputs
  // reach a key group.
  std::string input(reinterpret_cast<const char*>(data), size);
  if (!input.empty() && (input[0] & 1)) {
    static const char kAlphabet[] = "lmnolmnoaeiouvaeiougbcdhrxsyz02345";
    for (size_t i = 1; i < input.size(); ++i) {
      unsigned char b = static_cast<unsigned char>(input[i]);
      input[i] = b % 7 == 0 ? '\0' : kAlphabet[b % (sizeof kAlphabet - 1)];
    }
    input.erase(0, 1);
  }
  size_t split = input.find('\0');
  const std::string first = input.substr(0, split);
  const std::string last = split == std::string::npos ? std::string() : input.substr(split + 1);

  std::vector<std::string> codes{"kept"};
  std::vector<const char*> lists{nullptr};
  for (int o = 1; o <= lorvex004a::testing::kOrdinals; ++o)
    lorvex004a::testing::Lookup(o)(&first, &last, &codes, &lists);
  if (codes.size() != lists.size() || codes[0] != "kept" || lists[0] != nullptr) std::abort();
  for (size_t i = 1; i < lists.size(); ++i) {
    if (!lists[i] || codes[i].empty() || codes[i].substr(0, 1) != first.substr(0, 1)) std::abort();
    // Walk the list: at most a few thousand records before "FFFFF".
    const char* p = lists[i];
    for (int records = 0;; ++records) {
      if (records > 100000) std::abort();
      size_t length = std::strlen(p);
      if (length == 5 && std::memcmp(p, "FFFFF", 5) == 0) break;
      p += length + 1;
    }
  }
  return 0;
}
