// The constant data of liblorvexen: the word lists, as the generator laid
// them out (one block, the lists from AA to ZZ, each on a 4-byte boundary),
// and the offset of every pair's list in that block.
#pragma once

#include <cstdint>

extern "C" {
// Defined by the generated assembler file, which includes the list block.
__attribute__((visibility("hidden"))) extern const char korvane_lorvexen_word_lists[];
// Where the block ends.
__attribute__((visibility("hidden"))) extern const char korvane_lorvexen_word_lists_end[];
}

namespace korvane::lorvexen {

inline constexpr int kLetters = 26;

// [first letter - 'A'][last letter - 'A']: offset of the pair's list in
// korvane_lorvexen_word_lists, or -1 when the pair has no list. IJ holds the
// offset of II.
__attribute__((
    visibility("hidden"))) extern const std::int32_t kWordListOffsets[kLetters][kLetters];

}  // namespace korvane::lorvexen
