/*
 * Sorts the top-level regions along one axis of their common box, then walks the sorted run and
 * cuts it into columns by the regions' near edges. A vector owns the regions during the sort, and
 * the list gets them back column by column. Holes and islands move with their region.
 */
#include "kelvra/effects/pen_fill/fill_order.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "kelvra/regions/region_measure.h"

namespace kelvra {

namespace {

// Square of a diagonal of 1e-6, the limit for a common box of no size.
constexpr double kNoSizeSq = 1e-12;

struct Axis {
  bool by_x = true;
  double Along(const RegionRecord& r) const { return by_x ? r.box.Centre().x : r.box.Centre().y; }
  double Across(const RegionRecord& r) const { return by_x ? r.box.Centre().y : r.box.Centre().x; }
  double Edge(const RegionRecord& r) const { return by_x ? r.box.min.x : r.box.min.y; }
};

using Column = std::vector<std::unique_ptr<RegionRecord>>;

/// Inserts after every member whose key is not larger, so equal keys keep their order.
void InsertInColumn(Column& column, std::unique_ptr<RegionRecord> region, const Axis& axis) {
  const double key = axis.Across(*region);
  const auto at =
      std::upper_bound(column.begin(), column.end(), key,
                       [&](double k, const auto& member) { return k < axis.Across(*member); });
  column.insert(at, std::move(region));
}

}  // namespace

Code OrderFillRegions(RegionList& list) {
  Box2D common;
  for (const RegionRecord* region : list) ExtendBBox(region->box, common);
  if (list.empty() || common.IsEmpty()) return Code::kUndecided;
  if (VectorLengthSquared(common.max - common.min) <= kNoSizeSq) return Code::kUndecided;
  // The width counts double: a box 6 wide and 10 high gives 12 > 10 and sorts by x, one 5 wide
  // gives only 10 and sorts by y.
  const Axis axis{2.0 * common.Width() > common.Height()};

  std::vector<std::unique_ptr<RegionRecord>> sorted;
  while (!list.empty()) sorted.push_back(list.pop_front());
  std::stable_sort(sorted.begin(), sorted.end(),
                   [&](const auto& a, const auto& b) { return axis.Along(*a) < axis.Along(*b); });

  Column column;
  auto close_column = [&] {
    for (auto& member : column) list.push_back(std::move(member));
    column.clear();
  };
  for (auto& region : sorted) {
    // The front is the member lowest across the axis so far, so the edge compared against can
    // change as the column grows.
    if (!column.empty() &&
        std::fabs(axis.Edge(*region) - axis.Edge(*column.front())) > kFillGroupTolerance) {
      close_column();
    }
    InsertInColumn(column, std::move(region), axis);
  }
  close_column();
  return Code::kDone;
}

}  // namespace kelvra
