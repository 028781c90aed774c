/*
 * Moves a list's regions into a vector and builds a box index over that vector, so that a number
 * from the index is a place in the vector.
 */
#include "kelvra/regions/region_box_index.h"

#include <cmath>
#include <utility>

namespace kelvra {

bool IndexableBox(const Box2D& box) {
  auto within = [](double v) { return std::fabs(v) <= kIndexedCoordinateLimit; };
  // The comparisons also turn away NaN.
  return !box.IsEmpty() && within(box.min.x) && within(box.min.y) && within(box.max.x) &&
         within(box.max.y);
}

std::vector<std::unique_ptr<RegionRecord>> TakeRegions(RegionList& list) {
  std::vector<std::unique_ptr<RegionRecord>> regions;
  regions.reserve(list.size());
  // Ends on the null pointer that an empty list gives, so the caller's list is left empty.
  while (std::unique_ptr<RegionRecord> region = list.pop_front())
    regions.push_back(std::move(region));
  return regions;
}

std::optional<BoxIndex> IndexRegionBoxes(
    const std::vector<std::unique_ptr<RegionRecord>>& regions) {
  if (regions.size() < kIndexedRegionCount) return std::nullopt;
  std::vector<Box2D> boxes;
  boxes.reserve(regions.size());
  for (const auto& region : regions) {
    // One unfit box gives up the whole index: skipping the box at place 3 would number region 4 as
    // 3.
    if (!IndexableBox(region->box)) return std::nullopt;
    boxes.push_back(region->box);
  }
  return BoxIndex(std::move(boxes));
}

}  // namespace kelvra
