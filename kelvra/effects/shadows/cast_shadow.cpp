#include "kelvra/effects/shadows/cast_shadow.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "kelvra/effects/shadows/shrink_past_holes.h"
#include "kelvra/kernel/path/path_lifetime.h"
#include "kelvra/kernel/path/path_rewrite.h"
#include "kelvra/kernel/path/path_segments.h"
#include "kelvra/kernel/path/rotation.h"
#include "kelvra/kernel/primitives/angles.h"
#include "kelvra/kernel/primitives/tolerances.h"
#include "kelvra/kernel/primitives/vectors.h"
#include "kelvra/kernel/segment/segment_points.h"
#include "kelvra/regions/boolean/containment.h"
#include "kelvra/regions/exact_offset/exact_offset.h"
#include "kelvra/regions/exact_offset/region_list_offset.h"
#include "kelvra/regions/nesting.h"
#include "kelvra/regions/region_copy.h"
#include "kelvra/regions/region_flatten.h"
#include "kelvra/regions/region_measure.h"
#include "kelvra/regions/region_orient.h"
#include "kelvra/regions/region_reverse.h"
#include "kelvra/regions/region_rotation.h"
#include "kelvra/regions/set_operations.h"

namespace kelvra {

namespace {

constexpr double kDegenerateAxis = 1e-8;
constexpr double kFullHeightTolerance = 1e-8;
constexpr double kNoHeight = 1e-8;
// The exact offset's settings for the cutters: the step factor's cap, one pass, mitred corners.
constexpr double kCutterFactorLimit = 0.1;
constexpr int kCutterPasses = 1;
// The cutter of the offset type reaches this far beyond the smaller component of the move.
constexpr double kAfterOffsetGrowth = 0.0001;

/// The regions of one selected shape and, once cast, its shadow.
struct CastShape {
  RegionList sources;
  RegionList shadow;
};

bool Near(double a, double b) { return std::abs(a - b) < kFlatCastAngle; }

/// Flat casts, and an upright one at full or no height, make no shadow.
bool CastsNothing(double theta, double height_ratio) {
  if (Near(theta, 0.0) || Near(theta, std::numbers::pi) || Near(theta, kTwoPi)) return true;
  if (Near(theta, host::kQuarterTurn) && std::abs(height_ratio - 1.0) < kFullHeightTolerance) {
    return true;
  }
  // No height leaves no axis to cast along.
  return std::abs(height_ratio) < kNoHeight;
}

CastFrame MakeCastFrame(const Box2D& extent, double height, double theta) {
  const double length = std::abs(height / std::sin(theta));
  return {extent.min,
          {extent.Width(), 0.0},
          {0.0, extent.Height()},
          {std::cos(theta) * length, std::sin(theta) * length}};
}

/// The box of all the shapes.
Result<Box2D> ShapesExtent(const std::vector<CastShape>& shapes) {
  Box2D extent;
  for (const CastShape& shape : shapes) {
    const Result<Box2D> box = RegionListBBox(shape.sources);
    if (!box.ok()) return box.code();
    ExtendBBox(*box, extent);
  }
  return extent;
}

/// A line or a cubic of the cast path, mapped point by point; kBadElement for an arc, which the
/// projection would not keep circular.
Result<Segment> CastSegment(const CastFrame& frame, const Segment& segment) {
  if (segment.is_arc()) return Code::kBadElement;
  Code failure = Code::kDone;
  const Segment cast = MovePoints(segment, [&](Point2D p) {
    const Result<Point2D> mapped = CastTransformPoint(frame, p);
    if (!mapped.ok()) {
      if (!Failed(failure)) failure = mapped.code();
      return p;
    }
    return *mapped;
  });
  if (Failed(failure)) return failure;
  return cast;
}

Code CastPath(const CastFrame& frame, PathRecord& path) {
  Result<std::vector<Segment>> segments = ReadSegments(path);
  if (!segments) return Code::kBadElement;
  for (Segment& segment : *segments) {
    const Result<Segment> cast = CastSegment(frame, segment);
    if (!cast.ok()) return cast.code();
    segment = *cast;
  }
  if (PathIsInvalid(path)) return Code::kBadArgument;
  return RewritePath(path, *segments);
}

/// Maps every path of the tree and renews its boxes and areas, region by region.
Code CastRegions(const CastFrame& frame, RegionList& list) {
  for (RegionRecord* region : list) {
    Box2D box;
    for (ContourRecord* contour : region->contours) {
      if (const Code code = CastPath(frame, *contour->path); Failed(code)) return code;
      ExtendBBox(contour->path->box, box);
    }
    region->box = box;
    const Result<ContourMeasure> measure = ContourArea(region->contours);
    if (!measure.ok()) return measure.code();
    region->area = measure->area;
    if (const Code code = CastRegions(frame, region->children); Failed(code)) return code;
  }
  return Code::kDone;
}

/// Translates a tree by v.
Code Translate(Point2D v, RegionList& list) {
  return RotateRegionTree(RotateDirection::kInverse, false, v, Matrix2{}, 1.0, list);
}

Code CastOneShape(const CastFrame& frame, double theta, CastShape& shape, Box2D& box) {
  if (const Code code = OrientRegionTree(shape.sources, Winding::kOutlinesCounterClockwise);
      Failed(code)) {
    return code;
  }
  FlattenRegionChildren(shape.sources);
  RegionList shadow = CopyRegionList(CopyDepth::kWholeTree, shape.sources);
  if (const Code code = CastRegions(frame, shadow); Failed(code)) return code;
  // Cast below the baseline, the shadow is a mirror image and runs the wrong way round.
  if (theta > std::numbers::pi) {
    if (const Code code = ReverseRegionList(shadow); Failed(code)) return code;
  }
  const Point2D back = frame.cast * (kCastBaseOverlap / std::hypot(frame.cast.x, frame.cast.y));
  if (const Code code = Translate(-back, shadow); Failed(code)) return code;
  if (shadow.empty()) return Code::kUndecided;
  const Result<Box2D> shadow_box = RegionListBBox(shadow);
  if (!shadow_box.ok()) return shadow_box.code();
  ExtendBBox(*shadow_box, box);
  shape.shadow = std::move(shadow);
  return Code::kDone;
}

Code OffsetSources(const RegionList& sources, double distance, OffsetSign sign,
                   const Progress& progress, RegionList& out) {
  return OffsetRegionList(sources, distance, kCutterFactorLimit, sign, kCutterPasses,
                          JoinStyle::kMiter, CapStyle::kButt, out, progress);
}

/// Whether the regions have holes and no islands among their children (islands run as
/// outlines do, at or below 0 in area).
bool HasHolesOnly(const RegionList& sources) {
  bool any = false;
  for (const RegionRecord* region : sources) {
    for (const RegionRecord* child : region->children) {
      if (child->area <= 0.0) return false;
      any = true;
    }
  }
  return any;
}

/// The shapes offset by the distance as one tree: each outline and its holes on their own.
Result<RegionList> TreeOffset(const RegionList& sources, double distance,
                              const Progress& progress) {
  RegionList offset;
  if (const Code code = OffsetSources(sources, distance, OffsetSign::kAsGiven, progress, offset);
      Failed(code)) {
    return code;
  }
  return offset;
}

/// The cutter of type 3: the shapes shrunk by the distance, their holes growing past each
/// other and their outline. Where that cannot be worked out, or islands sit among the holes,
/// the tree's offset stands.
Result<RegionList> UnderCutter(double distance, const Progress& progress,
                               const RegionList& sources) {
  if (!HasHolesOnly(sources)) return TreeOffset(sources, distance, progress);
  const ShapeOffset inwards = [&](const RegionList& shapes) {
    return TreeOffset(shapes, distance, progress);
  };
  Result<RegionList> shrunk = ShrinkPastHoles(sources, inwards, progress);
  if (!shrunk) return TreeOffset(sources, distance, progress);
  return shrunk;
}

/// The cutter of type 5: the shapes moved the distance along the cast axis, united with the
/// shapes grown by the smaller component of that move.
Result<RegionList> AfterOffsetCutter(const CastFrame& frame, double distance,
                                     const Progress& progress, const RegionList& sources) {
  Point2D u = frame.cast;
  if (Failed(NormalizeVector(u))) return Code::kDegenerate;
  const Point2D v = u * distance;
  const double growth = std::min(std::abs(v.x), std::abs(v.y)) + kAfterOffsetGrowth;
  RegionList grown;
  if (const Code code = OffsetSources(sources, growth, OffsetSign::kNegated, progress, grown);
      Failed(code)) {
    return code;
  }
  if (const Code code = NestRegionsBySize({RegionRelation, progress}, grown); Failed(code)) {
    return code;
  }
  RegionList moved = CopyRegionList(CopyDepth::kWholeTree, sources);
  if (const Code code = Translate(v, moved); Failed(code)) return code;
  if (const Code code = NestRegionsBySize({RegionRelation, progress}, moved); Failed(code)) {
    return code;
  }
  return UnionOfTwoRegionLists(moved, grown, {progress});
}

Result<RegionList> MakeCutter(const CastShadowOptions& options, const CastFrame& frame,
                              RegionList& sources) {
  const Progress& progress = options.progress;
  RegionList cutter;
  switch (static_cast<CastType>(options.type)) {
    case CastType::kBehind:
      if (const Code code = NestRegionsBySize({RegionRelation, progress}, sources); Failed(code)) {
        return code;
      }
      return std::move(sources);
    case CastType::kUnder:
      return UnderCutter(options.distance, progress, sources);
    case CastType::kGap:
      if (const Code code =
              OffsetSources(sources, options.distance, OffsetSign::kNegated, progress, cutter);
          Failed(code)) {
        return code;
      }
      return cutter;
    case CastType::kAfterOffset:
      return AfterOffsetCutter(frame, options.distance, progress, sources);
    case CastType::kWelded:
      break;
  }
  return Code::kBadArgument;
}

/// Type 2: the shadows and the shapes welded, each region of the weld its own object.
Code HandWelded(std::vector<CastShape>& shapes, RegionList& sources, const Progress& progress,
                const EffectWriter& writer) {
  RegionList shadows;
  for (CastShape& shape : shapes) shadows.splice(std::move(shape.shadow));
  Result<RegionList> welded = UnionOfTwoRegionLists(shadows, sources, {progress});
  if (!welded) return welded.code();
  while (std::unique_ptr<RegionRecord> region = welded->pop_front()) {
    if (const Code code = writer.Write(RegionList(std::move(region))); Failed(code)) return code;
  }
  return Code::kDone;
}

Code HandTrimmed(std::vector<CastShape>& shapes, const RegionList& cutter, const Progress& progress,
                 const EffectWriter& writer) {
  for (CastShape& shape : shapes) {
    const Result<RegionList> trimmed = SubtractRegionLists(shape.shadow, cutter, {progress});
    if (!trimmed) return trimmed.code();
    if (const Code code = writer.Write(*trimmed); Failed(code)) return code;
    progress.Step();
  }
  return Code::kDone;
}

}  // namespace

Result<Point2D> CastTransformPoint(const CastFrame& frame, Point2D p) {
  if (std::abs(frame.base.x) < kDegenerateAxis || std::abs(frame.source.y) < kDegenerateAxis) {
    return Code::kBadArgument;
  }
  const double m = (p.x - frame.origin.x) / frame.base.x;
  const double n = (p.y - frame.origin.y) / frame.source.y;
  return Point2D{m * frame.base.x + frame.origin.x + n * frame.cast.x,
                 m * frame.base.y + frame.origin.y + n * frame.cast.y};
}

Code CastShadows(std::vector<RegionList> regions, const CastShadowOptions& options,
                 const EffectWriter& writer, Box2D& box) {
  std::vector<CastShape> shapes;
  shapes.reserve(regions.size());
  for (RegionList& list : regions) shapes.push_back({std::move(list), {}});
  if (shapes.empty()) return Code::kDone;
  const Result<Box2D> extent = ShapesExtent(shapes);
  if (!extent.ok()) return extent.code();
  const double height = options.height_ratio * extent->Height();
  const double theta = AngleTo0To2Pi(WrapAngle2Pi(options.cast_angle));
  if (CastsNothing(theta, options.height_ratio)) return Code::kDone;
  const CastFrame frame = MakeCastFrame(*extent, height, theta);
  RegionList sources;
  for (CastShape& shape : shapes) {
    options.progress.Step();
    if (const Code code = CastOneShape(frame, theta, shape, box); Failed(code)) return code;
    sources.splice(std::move(shape.sources));
  }
  if (options.type == static_cast<std::int16_t>(CastType::kWelded)) {
    return HandWelded(shapes, sources, options.progress, writer);
  }
  Result<RegionList> cutter = MakeCutter(options, frame, sources);
  if (!cutter.ok()) return cutter.code();
  return HandTrimmed(shapes, *cutter, options.progress, writer);
}

}  // namespace kelvra
