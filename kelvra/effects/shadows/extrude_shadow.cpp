// The two extrusions of the block shadow and the combination of walls, hole parts and shapes
// that each shadow kind asks for.

#include <algorithm>
#include <cmath>
#include <utility>

#include "kelvra/effects/shadows/shadow_extrusion.h"
#include "kelvra/kernel/path/rotation.h"
#include "kelvra/regions/boolean/containment.h"
#include "kelvra/regions/contour_join.h"
#include "kelvra/regions/nesting.h"
#include "kelvra/regions/offset/region_offset.h"
#include "kelvra/regions/offset/region_tree_offset.h"
#include "kelvra/regions/region_copy.h"
#include "kelvra/regions/region_flatten.h"
#include "kelvra/regions/region_rotation.h"
#include "kelvra/regions/set_operations.h"

namespace kelvra {

namespace {

/// The growth that keeps a shadow clear of the shape it belongs to.
constexpr double kClearance = 0.002;
/// The least growth of a cutter.
constexpr double kCutterGrowth = 0.0015;
constexpr double kGrowTolerance = 0.001;
/// The extent's running corners start here, in single precision, as the host keeps them.
constexpr float kExtentStart = 1e7F;
constexpr double kShortestOffset = 1e-8;

enum class Kind : std::int16_t {
  kBehind = 1,
  kBlock = 2,
  kGapped = 3,
  kStartedLater = 4,
  kOutlineCut = 5,
  kOutlineCutGrown = 6,
  kOutlineCutMoved = 7,
};

/// The list offset, each outline with its holes. The nesting hangs every outline that lies
/// within another (an island in its hole, a shape over it) under that one beside its holes;
/// such outlines go back to the top, so that each is its own region and they may overlap.
Result<RegionList> Offset(const RegionList& list, double distance, OffsetSide side,
                          const Progress& progress) {
  const OffsetArguments args{distance, kGrowTolerance, side,    CornerMode::kRound,
                             false,    false,          progress};
  Result<RegionList> out = OffsetRegionsAndHoles(BandedOffset::kNo, list, args);
  if (!out) return out;
  if (const Code code = NestRegionsBySize({RegionRelation, progress}, *out); Failed(code)) {
    return code;
  }
  FlattenRegionTreeByDirection(*out);
  return out;
}
Result<RegionList> Grow(const RegionList& list, double d, const Progress& progress) {
  return Offset(list, d, OffsetSide::kRight, progress);
}
Result<RegionList> Shrink(const RegionList& list, double d, const Progress& progress) {
  return Offset(list, d, OffsetSide::kLeft, progress);
}

/// The union of a list; an empty list stays empty.
Result<RegionList> United(RegionList list, const Progress& progress) {
  if (list.empty()) return list;
  if (const Code code = UnionRegionList(list, {progress}); Failed(code)) return code;
  return list;
}

/// What is cut away from kinds 4, 6 and 7: X grown by the smaller component of the gap along
/// the offset, with, when `moved`, X translated by that gap vector.
Result<RegionList> Cutter(const RegionList& x, const ShadowGeometry& g, bool moved,
                          const Progress& progress) {
  const double length = std::hypot(g.offset.x, g.offset.y);
  if (length <= kShortestOffset) return Grow(x, kCutterGrowth, progress);
  const Point2D u = g.offset * (g.gap / length);
  const double smaller = std::fabs(u.x) < std::fabs(u.y) ? u.x : u.y;
  Result<RegionList> grown = Grow(x, std::max(std::fabs(smaller), kCutterGrowth), progress);
  if (!grown || !moved) return grown;
  RegionList shifted = CopyRegionList(CopyDepth::kWholeTree, x);
  if (const Code code =
          RotateRegionTree(RotateDirection::kInverse, false, u, Matrix2{}, 1.0, shifted);
      Failed(code)) {
    return code;
  }
  grown->splice(std::move(shifted));
  return United(std::move(*grown), progress);
}

struct Parts {
  RegionList walls;
  RegionList holes;
};

/// Kind 1 and 3 (without islands): the walls minus the grown shape, the hole parts beside.
Result<RegionList> BehindShape(Parts parts, const RegionList& s, double growth, bool shrink_holes,
                               double gap, const Progress& progress) {
  Result<RegionList> walls = United(std::move(parts.walls), progress);
  if (!walls) return walls.code();
  const RegionList bare = CopyRegionList(CopyDepth::kRegionsOnly, s);
  Result<RegionList> cutter = Grow(bare, growth, progress);
  if (!cutter) return cutter.code();
  Result<RegionList> result = SubtractRegionLists(*walls, *cutter, {progress});
  if (!result) return result.code();
  if (shrink_holes) {
    Result<RegionList> holes = Shrink(parts.holes, gap, progress);
    if (!holes) return holes.code();
    result->splice(std::move(*holes));
  } else {
    result->splice(std::move(parts.holes));
  }
  return result;
}

/// The walls and hole parts united, minus a cutter.
Result<RegionList> UnionMinus(Parts parts, const RegionList& cutter, const Progress& progress,
                              RegionList extra = {}) {
  parts.walls.splice(std::move(parts.holes));
  parts.walls.splice(std::move(extra));
  Result<RegionList> united = United(std::move(parts.walls), progress);
  if (!united) return united.code();
  return SubtractRegionLists(*united, cutter, {progress});
}

Result<RegionList> CombineByKind(const ShadowGeometry& g, bool islands, Parts parts, RegionList& s,
                                 const RegionList& source, const Progress& progress) {
  switch (static_cast<Kind>(g.kind)) {
    case Kind::kBehind:
    case Kind::kGapped: {
      const bool gapped = g.kind == static_cast<std::int16_t>(Kind::kGapped);
      const double growth = gapped ? g.gap : kClearance;
      if (!islands) return BehindShape(std::move(parts), s, growth, gapped, g.gap, progress);
      Result<RegionList> cutter = Grow(s, growth, progress);
      if (!cutter) return cutter.code();
      return UnionMinus(std::move(parts), *cutter, progress);
    }
    case Kind::kBlock: {
      Result<RegionList> holes = Grow(parts.holes, kClearance, progress);
      if (!holes) return holes.code();
      parts.walls.splice(std::move(*holes));
      parts.walls.splice(std::move(s));
      return United(std::move(parts.walls), progress);
    }
    case Kind::kStartedLater: {
      Result<RegionList> cutter = Cutter(s, g, true, progress);
      if (!cutter) return cutter.code();
      return UnionMinus(std::move(parts), *cutter, progress);
    }
    case Kind::kOutlineCut:
    case Kind::kOutlineCutGrown:
    case Kind::kOutlineCutMoved: {
      Result<RegionList> face = Grow(s, kClearance, progress);
      if (!face) return face.code();
      if (g.kind == static_cast<std::int16_t>(Kind::kOutlineCut)) {
        return UnionMinus(std::move(parts), source, progress, std::move(*face));
      }
      Result<RegionList> cutter =
          Cutter(source, g, g.kind == static_cast<std::int16_t>(Kind::kOutlineCutMoved), progress);
      if (!cutter) return cutter.code();
      return UnionMinus(std::move(parts), *cutter, progress, std::move(*face));
    }
  }
  return RegionList{};
}

bool GrowsSource(std::int16_t kind) {
  return kind >= static_cast<std::int16_t>(Kind::kOutlineCut) &&
         kind <= static_cast<std::int16_t>(Kind::kOutlineCutMoved);
}

/// Each region grown by the gap on its own, its holes hung unchanged under the first result.
Result<RegionList> GrownSource(const RegionList& source, double gap, const Progress& progress) {
  RegionList copy = CopyRegionList(CopyDepth::kWithChildren, source);
  RegionList grown;
  while (std::unique_ptr<RegionRecord> region = copy.pop_front()) {
    RegionList holes = std::move(region->children);
    const RegionList alone(std::move(region));
    Result<RegionList> result = Grow(alone, gap, progress);
    if (!result) return result.code();
    if (RegionRecord* first = result->front()) first->children.splice(std::move(holes));
    grown.splice(std::move(*result));
  }
  return grown;
}

/// The centre of the extent of the regions' first contours, kept in single precision.
Point2D ExtentCentre(const RegionList& source) {
  float max_x = -kExtentStart;
  float max_y = -kExtentStart;
  float min_x = kExtentStart;
  float min_y = kExtentStart;
  for (const RegionRecord* region : source) {
    if (region->contours.empty()) continue;
    const Box2D& box = region->contours.front()->path->box;
    max_x = std::max(max_x, static_cast<float>(box.max.x));
    max_y = std::max(max_y, static_cast<float>(box.max.y));
    min_x = std::min(min_x, static_cast<float>(box.min.x));
    min_y = std::min(min_y, static_cast<float>(box.min.y));
  }
  return {(static_cast<double>(max_x) + min_x) * 0.5, (static_cast<double>(max_y) + min_y) * 0.5};
}

/// The walls of one region's outline, appended to W, and its hole parts, to H.
Code ExtrudeRegion(RegionRecord& region, const Viewpoint& view, bool islands, Parts& parts,
                   const Progress& progress) {
  if (region.contours.empty()) return Code::kDone;
  if (const Code code = JoinContourList(region.contours, progress); Failed(code)) return code;
  PathRecord& contour = *region.contours.front()->path;
  ExtremePoints points;
  if (const Code code = SilhouettePoints(contour, view, points); Failed(code)) return code;
  if (const Code code = InsertSplitPoints(points, contour); Failed(code)) return code;
  progress.Step();
  if (!points.empty()) {
    Result<std::optional<RegionList>> walls = ShadowWalls(contour, points, view, 1, progress);
    if (!walls) return walls.code();
    if (!*walls) return Code::kDone;  // no piece to cut: no walls and no hole parts
    parts.walls.splice(std::move(**walls));
  }
  progress.Step();
  Result<RegionList> holes = HoleParts(region, view, islands, progress);
  if (!holes) return holes.code();
  parts.holes.splice(std::move(*holes));
  return Code::kDone;
}

}  // namespace

double KindGap(std::int16_t kind, double gap_distance) {
  const double gap = std::fabs(gap_distance);
  if (kind == static_cast<std::int16_t>(Kind::kGapped)) return std::max(gap, kClearance);
  if (GrowsSource(kind)) return std::max(gap, kSmallestDepth);
  return gap;
}

double ClampedDepth(double depth) { return depth < kSmallestDepth ? 0.0 : depth; }

Result<RegionList> ExtrudeShadow(const ShadowGeometry& g, bool has_islands, RegionList& source,
                                 const Progress& progress) {
  Viewpoint view;
  view.depth = g.depth;
  if (g.depth > kParallelDepth) {
    if (std::fabs(g.offset.x) < kSmallestOffset && std::fabs(g.offset.y) < kSmallestOffset) {
      return RegionList{};
    }
    view.parallel = true;
    view.direction = g.offset;
  } else {
    view.point = ExtentCentre(source) + g.offset * (1.0 / (1.0 - g.depth));
  }
  progress.Step();
  // The outline cuts extrude a grown copy and keep the source as it was for the cut; the
  // other kinds extrude the source itself.
  const bool grows = GrowsSource(g.kind);
  RegionList grown_source;
  if (grows) {
    Result<RegionList> grown = GrownSource(source, g.gap, progress);
    if (!grown) return grown.code();
    grown_source = std::move(*grown);
  }
  RegionList& s = grows ? grown_source : source;
  Parts parts;
  for (RegionRecord* region : s) {
    if (const Code code = ExtrudeRegion(*region, view, has_islands, parts, progress);
        Failed(code)) {
      return code;
    }
    progress.Step();
  }
  return CombineByKind(g, has_islands, std::move(parts), s, source, progress);
}

}  // namespace kelvra
