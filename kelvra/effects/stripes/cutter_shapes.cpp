/*
 * Builds the filled shapes that cut stripes about a centre. RingRegion turns two radii into a
 * disk, with the inner circle as a child region when a hole is wanted; both circles go through
 * CircleRegion, which wraps the path CirclePath draws. The sign of the sweep sets a circle's
 * direction, and RingRegion passes an area of the matching sign. TriangleRegion joins straight
 * sides and leaves the region to PathToRegion.
 */
#include "kelvra/effects/stripes/cutter_shapes.h"

#include <array>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

#include "host/geometry_types.h"
#include "kelvra/kernel/fit/refit_curves.h"
#include "kelvra/kernel/path/path_boxes.h"
#include "kelvra/kernel/path/path_segments.h"
#include "kelvra/regions/region_nodes.h"

namespace kelvra {

namespace {

constexpr int kQuarters = 4;
constexpr double kRefitTolerance = 1e-8;

Point2D OnCircle(Point2D centre, double radius, double angle) {
  return {centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)};
}

/// Four quarter arcs from (cx + r, cy), each a sweep of `sweep` (plus or minus a quarter turn),
/// refitted as cubics.
Result<PathRecord> CirclePath(Point2D centre, double radius, double sweep) {
  std::vector<Segment> arcs;
  const Point2D first = OnCircle(centre, radius, 0.0);
  Point2D from = first;
  for (int q = 0; q < kQuarters; ++q) {
    const double start = q * sweep;
    // The circle ends exactly where it began.
    const Point2D to = q + 1 == kQuarters ? first : OnCircle(centre, radius, start + sweep);
    // Handing over `from` and `to` as already computed lets neighbouring arcs share the very same
    // end point.
    arcs.push_back(
        Arc::Through(from, OnCircle(centre, radius, start + sweep / 2), centre, start, sweep, to));
    from = to;
  }
  Result<PathRecord> path = WritePath(arcs);
  if (!path) return path.code();
  return RefitCurvesInPath(true, kRefitTolerance, *path);
}

Result<std::unique_ptr<RegionRecord>> CircleRegion(Point2D centre, double radius, double sweep,
                                                   double area) {
  Result<PathRecord> path = CirclePath(centre, radius, sweep);
  if (!path) return path.code();
  // Copied now because the path is moved into the contour node below.
  const Box2D box = path->box;
  ContourList contours;
  contours.push_back(NewContourNode(std::move(*path)));
  std::unique_ptr<RegionRecord> region = NewRegionNode(std::move(contours), RegionList{}, false);
  region->box = box;
  region->area = area;
  return region;
}

}  // namespace

Result<std::unique_ptr<RegionRecord>> TriangleRegion(Point2D p1, Point2D p2, Point2D apex) {
  const std::array<Segment, 3> sides{Line{apex, p1}, Line{p1, p2}, Line{p2, apex}};
  Result<PathRecord> path = WritePath(sides);
  if (!path) return path.code();
  return PathToRegion(std::move(*path));
}

Code RingRegion(Point2D centre, double r1, double r2, bool holed, RegionList& rings,
                const Progress& progress) {
  // Callers can pass an empty range without a test of their own: it gives kDone, with no region
  // and no progress step.
  if (r1 >= r2 - kSameRadius) return Code::kDone;
  const double pi = std::numbers::pi;
  // For r1 = 1 and r2 = 2 the areas are about -12.57 for the disk and +3.14 for the hole, together
  // -9.42.
  Result<std::unique_ptr<RegionRecord>> disk =
      CircleRegion(centre, r2, host::kQuarterTurn, -pi * r2 * r2);
  if (!disk) return disk.code();
  if (holed && std::abs(r1) > kSameRadius) {
    Result<std::unique_ptr<RegionRecord>> hole =
        CircleRegion(centre, r1, -host::kQuarterTurn, pi * r1 * r1);
    // The disk is not yet in `rings`, so a failed hole leaves the list as it was.
    if (!hole) return hole.code();
    (*disk)->children.push_back(std::move(*hole));
  }
  rings.push_back(std::move(*disk));
  progress.Step();
  return Code::kDone;
}

}  // namespace kelvra
