/*
 * Finds what later drawing steps overwrite, either as one fill that hides a part by itself or as
 * the rectangles of a part that stay bare once its covers are cut out.
 */
#include "platform/qt/Covers.h"

#include <algorithm>

namespace korvane {

bool CoveredByLaterFill(const std::vector<size_t>& fills, const std::vector<QRect>& areas,
                        size_t step, const QRect& part) {
  // The search needs `fills` ascending and starts strictly after `step`, so a fill never hides
  // itself.
  for (auto j = std::upper_bound(fills.begin(), fills.end(), step); j != fills.end(); ++j) {
    if (Holds(areas[*j], part)) return true;
  }
  return false;
}

const std::vector<QRect>& UncoveredParts::Of(const QRect& part, const std::vector<QRect>& covers,
                                             size_t from) {
  // Band by band (between the tops and bottoms of the covers), the part
  // less the spans of the covers that cross the whole band.
  near_.clear();
  // QRect's bottom is inclusive, so each edge is stored as the first row after it.
  bands_.assign({part.top(), part.bottom() + 1});
  for (size_t j = from; j < covers.size(); ++j) {
    const QRect cover = covers[j] & part;
    if (cover.isEmpty()) continue;
    near_.push_back(cover);
    bands_.push_back(cover.top());
    bands_.push_back(cover.bottom() + 1);
  }
  std::sort(bands_.begin(), bands_.end());
  bands_.erase(std::unique(bands_.begin(), bands_.end()), bands_.end());
  open_.clear();
  for (size_t b = 0; b + 1 < bands_.size(); ++b) {
    const int top = bands_[b], bottom = bands_[b + 1] - 1;
    spans_.clear();
    for (const QRect& cover : near_) {
      // Every cover's edges are band edges, so a cover spans a band fully or misses it.
      if (cover.top() <= top && cover.bottom() >= bottom) spans_.emplace_back(cover.left(), cover.right());
    }
    std::sort(spans_.begin(), spans_.end());
    int x = part.left();
    for (const auto& [left, right] : spans_) {
      if (left > x) open_.emplace_back(x, top, left - x, bottom - top + 1);
      // Keeps x from moving back on overlap: in part 0..9, spans 2..4 and 3..6 leave 0..1 and
      // 7..9.
      x = std::max(x, right + 1);
    }
    if (x <= part.right()) open_.emplace_back(x, top, part.right() + 1 - x, bottom - top + 1);
  }
  return open_;
}

}  // namespace korvane
