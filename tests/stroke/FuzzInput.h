// What the fuzz drivers of the stroke-to-candidate pipeline share: pieces
// drawn from the input bytes, and a check that aborts on a broken promise.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#define FUZZ_REQUIRE(cond)                                                    \
  do {                                                                        \
    if (!(cond)) {                                                            \
      std::fprintf(stderr, "%s:%d: broken: %s\n", __FILE__, __LINE__, #cond); \
      std::abort();                                                           \
    }                                                                         \
  } while (0)

namespace korvane::stroke_test {

class FuzzInput {
 public:
  FuzzInput(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool empty() const { return pos_ >= size_; }
  uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }
  // A piece of up to max bytes.
  std::string Bytes(size_t max) {
    size_t n = Byte() % (max + 1);
    std::string s;
    while (n-- > 0 && !empty()) s.push_back(static_cast<char>(Byte()));
    return s;
  }
  // A piece of up to max characters drawn from an alphabet.
  std::string From(std::string_view alphabet, size_t max) {
    size_t n = Byte() % (max + 1);
    std::string s;
    while (n-- > 0 && !empty()) s.push_back(alphabet[Byte() % alphabet.size()]);
    return s;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

}  // namespace korvane::stroke_test
