/*
 * Turns the one-letter shorthand at the end of a weight text into decimal digits. Two parallel
 * tables, letters and value texts, are folded at compile time into one array indexed by byte, and
 * the expansion looks up the last character there. The returned views point at string literals, so
 * they stay valid for the whole run.
 */
#include "dictionary/WeightLetters.h"

#include <array>

namespace korvane::dictionary {
namespace {

// Rows d = 1..9; columns x 1,000,000, x 100,000, x 10,000, x 1,000, x 100,
// x 10 ('-' where there is no letter).
constexpr const char* kLetters[9] = {"aLbcde", "-Mfghi", "-Njklm", "-Onopq", "-Hrstu",
                                     "-Ivwxy", "-JzZYX", "-KWVUT", "-DSRQP"};
constexpr const char* kValues[9][6] = {
    {"1000000", "100000", "10000", "1000", "100", "10"},
    {"", "200000", "20000", "2000", "200", "20"},
    {"", "300000", "30000", "3000", "300", "30"},
    {"", "400000", "40000", "4000", "400", "40"},
    {"", "500000", "50000", "5000", "500", "50"},
    {"", "600000", "60000", "6000", "600", "60"},
    {"", "700000", "70000", "7000", "700", "70"},
    {"", "800000", "80000", "8000", "800", "80"},
    {"", "900000", "90000", "9000", "900", "90"},
};

}  // namespace

std::string_view WeightLetterValue(char letter) {
  // The value of every byte, from the two tables once.
  static constexpr auto kByByte = [] {
    std::array<std::string_view, 256> values{};
    for (int d = 0; d < 9; ++d) {
      for (int k = 0; k < 6; ++k) {
        const char l = kLetters[d][k];
        if (l != '-') values[static_cast<unsigned char>(l)] = kValues[d][k];
      }
    }
    return values;
  }();
  // The cast keeps bytes from 0x80 up inside 0..255 where char is signed.
  return kByByte[static_cast<unsigned char>(letter)];
}

std::string ExpandWeight(std::string_view weight) {
  if (weight.empty()) return {};
  const std::string_view value = WeightLetterValue(weight.back());
  if (value.empty()) return std::string(weight);
  // The digits are joined as text, not added: "12P" gives "12" and "90", so "1290", and a lone "P"
  // gives "90".
  std::string expanded(weight.substr(0, weight.size() - 1));
  expanded.append(value);
  return expanded;
}

}  // namespace korvane::dictionary
