// What the later steps of a drawing cover: a step whose pixels a later fill
// holds wholly is not seen, and a rectangle is drawn only where no later
// step sets every pixel whatever lay there (a fill, an opaque text's cell).
#pragma once

#include <QRect>
#include <cstddef>
#include <utility>
#include <vector>

namespace korvane {

// Whether `outer` holds every pixel of `inner` (QRect::contains, inline; an
// empty `outer` holds nothing, as then its right lies left of its left).
inline bool Holds(const QRect& outer, const QRect& inner) {
  return !inner.isEmpty() && outer.left() <= inner.left() && inner.right() <= outer.right() &&
         outer.top() <= inner.top() && inner.bottom() <= outer.bottom();
}

// Whether a fill after step `step` holds `part`: `fills` are the places of
// the drawing's fills in order, `areas` each step's pixels.
bool CoveredByLaterFill(const std::vector<size_t>& fills, const std::vector<QRect>& areas,
                        size_t step, const QRect& part);

// The pixels of a rectangle that no cover sets, found band by band between
// the covers' tops and bottoms.
class UncoveredParts {
 public:
  // The pixels of `part` that none of `covers` from `from` on sets, as
  // rectangles apart, band by band from the top, left to right; valid until
  // the next call.
  const std::vector<QRect>& Of(const QRect& part, const std::vector<QRect>& covers,
                               size_t from = 0);

 private:
  // The covers near the part, their bands, spans and the answer, kept from
  // call to call.
  std::vector<QRect> near_;
  std::vector<int> bands_;
  std::vector<std::pair<int, int>> spans_;
  std::vector<QRect> open_;
};

}  // namespace korvane
