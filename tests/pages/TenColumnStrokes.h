// Strokes that write syllables on page 拼1, as cells of the ten-column board
// from the press to the release: the tests with the linked libraries, the
// end-to-end tests and the benchmark draw the same ones.
#pragma once

#include <utility>
#include <vector>

namespace korvane::pages_test {

using Cells = std::vector<std::pair<int, int>>;  // (column, row)

inline const Cells kZhong = {{1, 4}, {0, 4}, {0, 5}, {3, 5}, {0, 5}};  // z, the zh mark, ng, o, ng
inline const Cells kGuo = {{4, 3}, {4, 4}, {4, 5}, {5, 5}};            // g, down over u to o
inline const Cells kLai = {{8, 3}, {8, 4}, {8, 5}, {9, 5}};
inline const Cells kLong = {{8, 3}, {8, 4}, {7, 5}, {4, 5}};
inline const Cells kQu = {{0, 2}, {1, 2}, {1, 1}};
inline const Cells kMai = {{7, 4}, {8, 5}, {9, 5}};
// hello on 英1, one tap a letter.
inline const Cells kHelloTaps = {{5, 3}, {2, 2}, {8, 3}, {8, 3}, {8, 2}};

}  // namespace korvane::pages_test
