#include "kelvra/regions/region_box_index.h"

#include <cmath>
#include <utility>

namespace kelvra {

namespace {

bool Indexable(const Box2D& box) {
  auto within = [](double v) { return std::fabs(v) <= kIndexedCoordinateLimit; };
  // The comparisons also turn away NaN.
  return !box.IsEmpty() && within(box.min.x) && within(box.min.y) && within(box.max.x) &&
         within(box.max.y);
}

}  // namespace

std::optional<BoxIndex> IndexRegionBoxes(std::vector<Box2D> boxes) {
  if (boxes.size() < kIndexedRegionCount) return std::nullopt;
  for (const Box2D& box : boxes) {
    if (!Indexable(box)) return std::nullopt;
  }
  return BoxIndex(std::move(boxes));
}

}  // namespace kelvra
