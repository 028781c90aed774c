// The walls swept between the pieces of a contour and their far faces, and the parts of the
// tunnel walls that holes show.

#include <cmath>
#include <utility>

#include "kelvra/effects/shadows/shadow_extrusion.h"
#include "kelvra/kernel/path/element_walk.h"
#include "kelvra/kernel/path/evaluation.h"
#include "kelvra/kernel/path/path_boxes.h"
#include "kelvra/kernel/path/path_rewrite.h"
#include "kelvra/kernel/path/path_segments.h"
#include "kelvra/kernel/path/sub_path.h"
#include "kelvra/kernel/segment/segment_points.h"
#include "kelvra/regions/contour_join.h"
#include "kelvra/regions/offset/loops/untangle_path.h"
#include "kelvra/regions/region_copy.h"
#include "kelvra/regions/region_measure.h"
#include "kelvra/regions/region_nodes.h"
#include "kelvra/regions/region_orient.h"
#include "kelvra/regions/region_reverse.h"
#include "kelvra/regions/set_operations.h"

namespace kelvra {

namespace {

/// Elements and walls this small are dropped.
constexpr double kShortestElement = 1e-8;
constexpr double kSmallestWallArea = 1e-8;
/// Far faces of depths up to this have collapsed onto V.
constexpr double kCollapsedDepth = 0.0001;
/// A contour is taken as convex when it turns right nowhere by more than this (the cross
/// product of unit tangents), sampled this many times along each cubic.
constexpr double kStraightTurn = 1e-9;
constexpr int kConvexitySamples = 8;
/// Two ways of finding what a hole shows agree to this share of the hole's area.
constexpr double kAreaSlack = 1e-4;
/// Distances to V start here when the nearest hole of an untangled wall is sought.
constexpr double kFarAway = 1e7;

Point2D FarPoint(Point2D p, const Viewpoint& view) {
  if (view.parallel) return p + view.direction;
  return p + (view.point - p) * (1.0 - view.depth);
}

/// Appends the segments of `path`; the first starts where `out` ends.
Code AppendSegments(const PathRecord& path, std::vector<Segment>& out) {
  Result<std::vector<Segment>> segments = ReadSegments(path);
  if (!segments) return segments.code();
  out.insert(out.end(), segments->begin(), segments->end());
  return Code::kDone;
}

/// The line from where `out` ends to `to`.
void AppendLine(Point2D to, std::vector<Segment>& out) {
  out.push_back(Line{out.back().end(), to});
}

/// The path's start node.
Result<Point2D> StartOf(const PathRecord& path) {
  const Result<Segment> first = SegmentAt(path, 0);
  if (!first) return first.code();
  return first->start();
}

/// Counts the elements, rebuilds the boxes and drops elements shorter than 1e-8.
Code Settle(PathRecord& path) {
  Result<std::vector<Segment>> segments = ReadSegments(path);
  if (!segments) return segments.code();
  path.element_count = static_cast<std::int32_t>(segments->size());
  path.element_boxes.assign(segments->size(), Box2D::Empty());
  if (const Code code = ComputeElementBBoxes(path); Failed(code)) return code;
  if (const Code code = RecomputePathBBox(path); Failed(code)) return code;
  const Result<ZeroLengthOutcome> removed = RemoveZeroLengthElements(kShortestElement, path);
  return removed ? Code::kDone : removed.code();
}

Result<PathRecord> Reversed(PathRecord path) {
  if (const Code code = ReversePath(path); Failed(code)) return code;
  return path;
}

/// The closed wall between a piece and its far face.
Result<PathRecord> WallPath(const PathRecord& piece, const Viewpoint& view) {
  Result<PathRecord> back = Reversed(piece);
  if (!back) return back.code();
  const Result<Point2D> back_start = StartOf(*back);
  if (!back_start) return back_start.code();
  std::vector<Segment> sides;
  if (!view.parallel && view.depth < kSmallestDepth) {
    if (const Code code = AppendSegments(*back, sides); Failed(code)) return code;
    AppendLine(view.point, sides);
    AppendLine(*back_start, sides);
  } else {
    Result<PathRecord> far = FarFace(piece, view);
    if (!far) return far.code();
    if (const Code code = Settle(*far); Failed(code)) return code;
    const Result<Point2D> far_start = StartOf(*far);
    if (!far_start) return far_start.code();
    if (const Code code = AppendSegments(*far, sides); Failed(code)) return code;
    AppendLine(*back_start, sides);
    if (const Code code = AppendSegments(*back, sides); Failed(code)) return code;
    AppendLine(*far_start, sides);
  }
  Result<PathRecord> wall = WritePath(sides);
  if (!wall) return wall.code();
  if (const Code code = Settle(*wall); Failed(code)) return code;
  return wall;
}

/// A wall as a region with an outline's direction.
Result<std::unique_ptr<RegionRecord>> WallRegion(PathRecord wall) {
  Result<std::unique_ptr<RegionRecord>> region = PathToRegion(std::move(wall));
  if (!region) return region.code();
  if ((*region)->area > 0.0) {
    if (const Code code = ReverseRegionTree(**region); Failed(code)) return code;
  }
  return region;
}

double DistanceSq(Point2D a, Point2D b) {
  const Point2D d = a - b;
  return d.x * d.x + d.y * d.y;
}

/// A wall that crosses itself becomes its loops; of the loops' holes only the one nearest to V
/// stays.
Code UntangleWall(std::unique_ptr<RegionRecord> wall, const Viewpoint& view, RegionList& out,
                  const Progress& progress) {
  Result<std::optional<RegionList>> untangled =
      UntanglePathToRegions(UntangleNesting::kBySize, wall.get(), UntangleAt::kCrossings, progress);
  if (!untangled) return untangled.code();
  if (!*untangled) {
    out.push_back(std::move(wall));
    return Code::kDone;
  }
  RegionList& loops = **untangled;
  RegionRecord* nearest = nullptr;
  double nearest_distance = kFarAway;
  for (RegionRecord* loop : loops) {
    for (RegionRecord* hole : loop->children) {
      const double d = std::sqrt(DistanceSq(hole->box.Centre(), view.point));
      if (d < nearest_distance) {
        nearest_distance = d;
        nearest = hole;
      }
    }
  }
  for (RegionRecord* loop : loops) {
    RegionList kept;
    while (RegionRecord* hole = loop->children.front()) {
      std::unique_ptr<RegionRecord> taken = loop->children.remove(hole);
      if (hole == nearest) kept.push_back(std::move(taken));
    }
    loop->children = std::move(kept);
  }
  if (const Code code = OrientRegionTree(loops, Winding::kOutlinesCounterClockwise); Failed(code)) {
    return code;
  }
  out.splice(std::move(loops));
  return Code::kDone;
}

void DropTinyWalls(RegionList& walls) {
  for (RegionRecord* wall = walls.front(); wall;) {
    RegionRecord* next = walls.next_of(wall);
    if (std::fabs(wall->area) <= kSmallestWallArea) walls.remove(wall);
    wall = next;
  }
}

}  // namespace

Result<PathRecord> FarFace(const PathRecord& path, const Viewpoint& view) {
  Result<std::vector<Segment>> segments = ReadSegments(path);
  if (!segments) return Code::kBadElement;
  // An arc keeps its angles: both moves are similarities.
  for (Segment& segment : *segments) {
    segment = MovePoints(segment, [&](Point2D p) { return FarPoint(p, view); });
  }
  PathRecord far = path;
  if (const Code code = RewritePath(far, *segments); Failed(code)) return code;
  return far;
}

Result<std::optional<RegionList>> ShadowWalls(const PathRecord& contour,
                                              const ExtremePoints& points, const Viewpoint& view,
                                              std::int16_t transition, const Progress& progress) {
  RegionList walls;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const ExtremePoint& q = points[i];
    if (q.transition != transition) continue;
    const ExtremePoint& next = points[(i + 1) % points.size()];
    Result<std::optional<PathRecord>> piece =
        ExtractSubPath(contour, false, {q.slot, q.t}, q.point, {next.slot, next.t}, next.point);
    if (!piece) return piece.code();
    if (!*piece) return std::optional<RegionList>();
    Result<PathRecord> wall = WallPath(**piece, view);
    if (!wall) return wall.code();
    Result<std::unique_ptr<RegionRecord>> region = WallRegion(std::move(*wall));
    if (!region) return region.code();
    walls.push_back(std::move(*region));
  }
  if (view.parallel) {
    if (const Code code = RemoveZeroLengthInRegions(kShortestElement, walls); Failed(code)) {
      return code;
    }
  } else {
    RegionList untangled;
    while (!walls.empty()) {
      if (const Code code = UntangleWall(walls.pop_front(), view, untangled, progress);
          Failed(code)) {
        return code;
      }
    }
    walls = std::move(untangled);
  }
  DropTinyWalls(walls);
  if (walls.empty()) {
    if (view.parallel) return std::optional<RegionList>(std::move(walls));
    return Code::kEmpty;
  }
  if (const Code code = UnionRegionList(walls, {progress}); Failed(code)) return code;
  return std::optional<RegionList>(std::move(walls));
}

namespace {

/// The hole minus its far face.
Result<RegionList> HoleMinusFarHole(std::unique_ptr<RegionRecord> hole, const Viewpoint& view,
                                    const Progress& progress) {
  if (!view.parallel && view.depth <= kCollapsedDepth) return RegionList(std::move(hole));
  Result<PathRecord> far_path = FarFace(*hole->contours.front()->path, view);
  if (!far_path) return far_path.code();
  Result<std::unique_ptr<RegionRecord>> far = PathToRegion(std::move(*far_path));
  if (!far) return far.code();
  const RegionList near_list(std::move(hole));
  const RegionList far_list(std::move(*far));
  return SubtractRegionLists(near_list, far_list, {progress});
}

/// The walls of the hole's pieces that face away from the viewpoint: the tunnel walls that the
/// hole shows, reaching out of it where the hole is not convex. No walls when the hole has no
/// silhouette; none at all when the outline gives no piece between two of its points.
Result<std::optional<RegionList>> BackWalls(PathRecord outer, const Viewpoint& view,
                                            const Progress& progress) {
  ExtremePoints points;
  if (const Code code = SilhouettePoints(outer, view, points); Failed(code)) return code;
  if (points.empty()) return std::optional<RegionList>(RegionList{});
  if (const Code code = InsertSplitPoints(points, outer); Failed(code)) return code;
  return ShadowWalls(outer, points, view, -1, progress);
}

/// The area that a list of outlines with their holes covers.
double CoveredArea(const RegionList& list) {
  double area = 0.0;
  for (const RegionRecord* region : list) {
    area -= region->area;
    for (const RegionRecord* hole : region->children) area -= hole->area;
  }
  return area;
}

/// Whether a closed contour of lines and cubics turns only to the left, as a convex outline
/// does, sampled along every element and across every node.
Result<bool> TurnsOnlyLeft(const PathRecord& contour) {
  Result<std::vector<ElementRef>> elements = ListElements(contour);
  if (!elements) return elements.code();
  std::vector<Point2D> tangents;
  for (const ElementRef& element : *elements) {
    const int samples = element.type == ElementType::kLine ? 1 : kConvexitySamples;
    for (int i = 0; i <= samples; ++i) {
      const Result<Point2D> tangent =
          EvalPathAt(contour, element.slot, static_cast<double>(i) / samples, EvalOrder::kTangent);
      if (!tangent) return tangent.code();
      const double length = std::hypot(tangent->x, tangent->y);
      if (length > kShortestElement) tangents.push_back(*tangent * (1.0 / length));
    }
  }
  for (std::size_t i = 0; i < tangents.size(); ++i) {
    const Point2D next = tangents[(i + 1) % tangents.size()];
    if (Cross2D(tangents[i], next) < -kStraightTurn) return false;
  }
  return true;
}

/// What the hole shows of the tunnel. Through a convex hole that is the hole minus its far
/// face. A hole with a notch shows more: the notch casts its wall past itself, also across the
/// part of the hole that the far face lies over again; there the walls of the hole's back
/// pieces, inside the hole, are what is seen.
Result<RegionList> SeenThroughHole(std::unique_ptr<RegionRecord> hole, const PathRecord& outer,
                                   const Viewpoint& view, const Progress& progress) {
  const bool collapsed = !view.parallel && view.depth <= kCollapsedDepth;
  const Result<bool> convex = TurnsOnlyLeft(outer);
  if (!convex) return convex.code();
  if (collapsed || *convex) return HoleMinusFarHole(std::move(hole), view, progress);
  Result<std::optional<RegionList>> back = BackWalls(outer, view, progress);
  if (back.code() == Code::kEmpty || (back && *back && (*back)->empty())) {
    return HoleMinusFarHole(std::move(hole), view, progress);
  }
  if (!back) return back.code();
  if (!*back) return RegionList{};  // no walls to cut: the hole shows nothing
  RegionList& walls = **back;
  std::unique_ptr<RegionRecord> copy = CopyRegion(CopyDepth::kRegionsOnly, *hole);
  const RegionList hole_list(std::move(hole));
  Result<RegionList> common = IntersectRegionLists(walls, hole_list, {progress});
  if (!common && common.code() != Code::kEmpty) return common.code();
  RegionList inside = common ? std::move(*common) : RegionList{};
  Result<RegionList> near_part = HoleMinusFarHole(std::move(copy), view, progress);
  if (!near_part) return near_part.code();
  // The walls inside the hole hold all of the hole minus its far face; where they come out
  // smaller, the walls ran along the hole's own outline too closely to cut, and the hole
  // minus its far face stands.
  const double slack = kAreaSlack * std::fabs(hole_list.front()->area);
  if (CoveredArea(inside) + slack >= CoveredArea(*near_part)) return inside;
  return near_part;
}

}  // namespace

Result<RegionList> HoleParts(const RegionRecord& region, const Viewpoint& view, bool islands,
                             const Progress& progress) {
  RegionList parts;
  for (const RegionRecord* hole : region.children) {
    if (hole->contours.empty()) continue;
    progress.Step();
    PathRecord outer = *hole->contours.front()->path;
    if (const Code code = ReversePath(outer); Failed(code)) return code;
    if (islands) {
      Result<std::optional<RegionList>> walls = BackWalls(outer, view, progress);
      if (!walls) return walls.code();
      if (!*walls) return parts;  // no piece to cut: the holes before it stand
      if (!(*walls)->empty()) {
        parts.splice(std::move(**walls));
        continue;
      }
    }
    Result<std::unique_ptr<RegionRecord>> wrapped = PathToRegion(outer);
    if (!wrapped) return wrapped.code();
    Result<RegionList> seen = SeenThroughHole(std::move(*wrapped), outer, view, progress);
    if (!seen) return seen.code();
    parts.splice(std::move(*seen));
  }
  return parts;
}

}  // namespace kelvra
