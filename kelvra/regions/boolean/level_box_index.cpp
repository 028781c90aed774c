/*
 * Sorts a level's regions by the left sides of their boxes, so that a query tests a narrow window
 * of them, not the whole level. Near and Leave search by the left sides as they were at
 * construction, so a box must not change while the index is in use. With nothing sorted, Near
 * walks the live level.
 */
#include "kelvra/regions/boolean/level_box_index.h"

#include <algorithm>
#include <cmath>

#include "kelvra/regions/boolean/containment.h"

namespace kelvra {

LevelBoxIndex::LevelBoxIndex(RegionList& level, double reach) : level_(level), reach_(reach) {
  if (level.size() <= kWalkedLevel) return;
  std::uint32_t place = 0;
  for (RegionRecord* region : level) {
    const Box2D& box = region->box;
    // One infinite or NaN side makes the sum non-finite; a NaN left side would also break the
    // ordering the sort relies on.
    if (std::isfinite(box.min.x + box.min.y + box.max.x + box.max.y)) {
      by_left_.push_back({box.min.x, place, region});
    }
    ++place;
  }
  std::sort(by_left_.begin(), by_left_.end(),
            [](const Entry& a, const Entry& b) { return a.left < b.left; });
}

const std::vector<RegionRecord*>& LevelBoxIndex::Near(const RegionRecord& region) {
  near_.clear();
  auto agrees = [&](const RegionRecord& other) {
    return &other != &region && BoxesAgree(other.box, region.box, reach_);
  };
  if (by_left_.empty()) {
    for (RegionRecord* other : level_) {
      if (agrees(*other)) near_.push_back(other);
    }
    return near_;
  }
  found_.clear();
  // Twice the reach, so that rounding the window's ends keeps every region that agrees.
  const double left = region.box.min.x;
  const double window = 2.0 * reach_;
  for (auto at = LowerBound(left - window); at != by_left_.end() && at->left <= left + window;
       ++at) {
    if (at->region && agrees(*at->region)) found_.push_back(*at);
  }
  // Restores the level's order, which sorting by left side lost.
  std::sort(found_.begin(), found_.end(),
            [](const Entry& a, const Entry& b) { return a.place < b.place; });
  for (const Entry& entry : found_) near_.push_back(entry.region);
  return near_;
}

void LevelBoxIndex::Leave(const RegionRecord& region) {
  for (auto at = LowerBound(region.box.min.x); at != by_left_.end() && at->left == region.box.min.x;
       ++at) {
    // The entry is emptied, not erased, so the list stays sorted. Several regions may share a left
    // side, hence the pointer test.
    if (at->region == &region) at->region = nullptr;
  }
}

std::vector<LevelBoxIndex::Entry>::iterator LevelBoxIndex::LowerBound(double left) {
  return std::lower_bound(by_left_.begin(), by_left_.end(), left,
                          [](const Entry& entry, double value) { return entry.left < value; });
}

}  // namespace kelvra
