#pragma once
// Regions for tests: squares and circles as one-contour regions, trees built by hand, and a
// relation by boxes for shaping trees without the containment tests.

#include <cmath>
#include <memory>
#include <vector>

#include "kelvra/kernel/path/path_boxes.h"
#include "kelvra/regions/region_nodes.h"
#include "kelvra/regions/relation.h"
#include "tests/kelvra/kernel/test_paths.h"

namespace kelvra::testing {

/// A square region from (x, y) with side s, counter-clockwise unless `clockwise`.
inline std::unique_ptr<RegionRecord> SquareRegion(double x, double y, double s,
                                                  bool clockwise = false) {
  PathRecord path = clockwise
                        ? TestPath({x, y}).Lines({{x, y + s}, {x + s, y + s}, {x + s, y}, {x, y}})
                        : TestPath({x, y}).Lines({{x + s, y}, {x + s, y + s}, {x, y + s}, {x, y}});
  return PathToRegion(std::move(path)).value();
}

/// A counter-clockwise square centred on the origin, of side s.
inline std::unique_ptr<RegionRecord> CentredSquare(double s, bool clockwise = false) {
  return SquareRegion(-s / 2, -s / 2, s, clockwise);
}

inline RegionList ListOf(std::vector<std::unique_ptr<RegionRecord>> regions) {
  RegionList list;
  for (auto& region : regions) list.push_back(std::move(region));
  return list;
}

/// The boxes decide: inside when strictly within, coincident when equal, apart otherwise.
inline Result<Relation> BoxRelationForTests(const RegionRecord& a, const RegionRecord& b,
                                            const Progress& /*progress*/ = {}) {
  auto within = [](const Box2D& inner, const Box2D& outer) {
    return outer.min.x <= inner.min.x && outer.min.y <= inner.min.y && inner.max.x <= outer.max.x &&
           inner.max.y <= outer.max.y;
  };
  if (a.box == b.box) return Relation::kCoincident;
  if (within(a.box, b.box)) return Relation::kInside;
  if (within(b.box, a.box)) return Relation::kHolds;
  return Relation::kApart;
}

/// Side lengths of the regions of a list, read from their boxes.
inline std::vector<double> Sides(const RegionList& list) {
  std::vector<double> sides;
  for (const RegionRecord* region : list) sides.push_back(region->box.Width());
  return sides;
}

}  // namespace kelvra::testing
