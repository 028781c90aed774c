#include "kelvra/effects/shadows/cast_shadow.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "host/messages.h"
#include "host/selection.h"
#include "host/state.h"
#include "kelvra/effects/shadows/shadow_colour_layer.h"
#include "kelvra/kernel/command_frame.h"
#include "kelvra/kernel/module.h"
#include "kelvra/kernel/path/path_lifetime.h"
#include "kelvra/kernel/path/path_rewrite.h"
#include "kelvra/kernel/path/path_segments.h"
#include "kelvra/kernel/path/rotation.h"
#include "kelvra/kernel/primitives/angles.h"
#include "kelvra/kernel/primitives/tolerances.h"
#include "kelvra/kernel/primitives/vectors.h"
#include "kelvra/kernel/report_status.h"
#include "kelvra/kernel/segment/segment_points.h"
#include "kelvra/regions/boolean/containment.h"
#include "kelvra/regions/conversion.h"
#include "kelvra/regions/exact_offset/exact_offset.h"
#include "kelvra/regions/exact_offset/region_list_offset.h"
#include "kelvra/regions/nesting.h"
#include "kelvra/regions/region_copy.h"
#include "kelvra/regions/region_flatten.h"
#include "kelvra/regions/region_measure.h"
#include "kelvra/regions/region_orient.h"
#include "kelvra/regions/region_reverse.h"
#include "kelvra/regions/region_rotation.h"
#include "kelvra/regions/region_writers.h"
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
constexpr int kShadowFillWord = 0;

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

/// The closed regions of every selected shape; shapes that give only open paths are passed over.
Result<std::vector<CastShape>> CollectShapes(Box2D& extent) {
  std::vector<CastShape> shapes;
  for (host::Handle object : host::SelectedObjects()) {
    host::SetBusyState(host::BusyState::kStep);
    Result<EntityRegions> found = SplitEntityRegions(object, ConversionMode::kContainment);
    if (!found) return found.code();
    RegionList& regions = found->closed;
    if (regions.empty()) continue;
    if (HasOpenRegions(regions)) return Code::kBadArgument;
    const Result<Box2D> box = RegionListBBox(regions);
    if (!box.ok()) return box.code();
    ExtendBBox(*box, extent);
    shapes.push_back({std::move(regions), {}});
  }
  return shapes;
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

Code OffsetSources(const RegionList& sources, double distance, OffsetSign sign, RegionList& out) {
  return OffsetRegionList(sources, distance, kCutterFactorLimit, sign, kCutterPasses,
                          JoinStyle::kMiter, CapStyle::kButt, out, HostProgress());
}

/// The cutter of type 5: the shapes moved the distance along the cast axis, united with the
/// shapes grown by the smaller component of that move.
Result<RegionList> AfterOffsetCutter(const CastFrame& frame, double distance,
                                     const RegionList& sources) {
  Point2D u = frame.cast;
  if (Failed(NormalizeVector(u))) return Code::kDegenerate;
  const Point2D v = u * distance;
  const double growth = std::min(std::abs(v.x), std::abs(v.y)) + kAfterOffsetGrowth;
  RegionList grown;
  if (const Code code = OffsetSources(sources, growth, OffsetSign::kNegated, grown); Failed(code)) {
    return code;
  }
  if (const Code code = NestRegionsBySize({RegionRelation, HostProgress()}, grown); Failed(code)) {
    return code;
  }
  RegionList moved = CopyRegionList(CopyDepth::kWholeTree, sources);
  if (const Code code = Translate(v, moved); Failed(code)) return code;
  if (const Code code = NestRegionsBySize({RegionRelation, HostProgress()}, moved); Failed(code)) {
    return code;
  }
  return UnionOfTwoRegionLists(moved, grown, {HostProgress()});
}

Result<RegionList> MakeCutter(const host::CastShadowParams& params, const CastFrame& frame,
                              RegionList& sources) {
  RegionList cutter;
  switch (static_cast<CastType>(params.castType)) {
    case CastType::kBehind:
      if (const Code code = NestRegionsBySize({RegionRelation, HostProgress()}, sources);
          Failed(code)) {
        return code;
      }
      return std::move(sources);
    case CastType::kUnder:
      if (const Code code =
              OffsetSources(sources, params.castDistance, OffsetSign::kAsGiven, cutter);
          Failed(code)) {
        return code;
      }
      return cutter;
    case CastType::kGap:
      if (const Code code =
              OffsetSources(sources, params.castDistance, OffsetSign::kNegated, cutter);
          Failed(code)) {
        return code;
      }
      return cutter;
    case CastType::kAfterOffset:
      return AfterOffsetCutter(frame, params.castDistance, sources);
    case CastType::kWelded:
      break;
  }
  return Code::kBadArgument;
}

/// Type 2: the shadows and the shapes welded, each region of the weld its own object.
Code WriteWelded(std::vector<CastShape>& shapes, RegionList& sources, const WriteTarget& target) {
  RegionList shadows;
  for (CastShape& shape : shapes) shadows.splice(std::move(shape.shadow));
  Result<RegionList> welded = UnionOfTwoRegionLists(shadows, sources, {HostProgress()});
  if (!welded) return welded.code();
  while (std::unique_ptr<RegionRecord> region = welded->pop_front()) {
    const Result<host::Handle> written = WriteRegionsAsPath(RegionList(std::move(region)), target);
    if (!written.ok()) return written.code();
  }
  return Code::kDone;
}

Code WriteTrimmed(std::vector<CastShape>& shapes, const RegionList& cutter,
                  const WriteTarget& target) {
  for (CastShape& shape : shapes) {
    const Result<RegionList> trimmed = SubtractRegionLists(shape.shadow, cutter, {HostProgress()});
    if (!trimmed) return trimmed.code();
    const Result<host::Handle> written = WriteRegionsAsPath(*trimmed, target);
    if (!written.ok()) return written.code();
    host::SetBusyState(host::BusyState::kStep);
  }
  return Code::kDone;
}

Code CastAndWrite(host::Handle shadow_layer, bool undoable, const host::CastShadowParams& params,
                  Box2D& box) {
  host::SetBusyState(host::BusyState::kStep);
  Box2D extent;
  Result<std::vector<CastShape>> shapes = CollectShapes(extent);
  if (!shapes.ok()) return shapes.code();
  if (shapes->empty()) return Code::kDone;
  const double height = params.heightRatio * extent.Height();
  const double theta = AngleTo0To2Pi(WrapAngle2Pi(params.castAngle));
  if (CastsNothing(theta, params.heightRatio)) return Code::kDone;
  const CastFrame frame = MakeCastFrame(extent, height, theta);
  RegionList sources;
  for (CastShape& shape : *shapes) {
    host::SetBusyState(host::BusyState::kStep);
    if (const Code code = CastOneShape(frame, theta, shape, box); Failed(code)) return code;
    sources.splice(std::move(shape.sources));
  }
  const WriteTarget target{shadow_layer, undoable, kShadowFillWord};
  if (params.castType == static_cast<std::int16_t>(CastType::kWelded)) {
    return WriteWelded(*shapes, sources, target);
  }
  Result<RegionList> cutter = MakeCutter(params, frame, sources);
  if (!cutter.ok()) return cutter.code();
  return WriteTrimmed(*shapes, *cutter, target);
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

Code BuildCastShadow(host::Handle shadow_layer, bool undoable, const host::CastShadowParams& params,
                     host::Box2D& box) {
  const Code code = CastAndWrite(shadow_layer, undoable, params, box);
  ReportStatus(code);
  return code;
}

}  // namespace kelvra

SARVELLO_EXPORT std::int16_t CSH_CastXformPt(double ox, double oy, double ax, double ay, double sx,
                                             double sy, double ex, double ey, double px, double py,
                                             double* out) {
  const kelvra::CastFrame frame{{ox, oy}, {ax, ay}, {sx, sy}, {ex, ey}};
  const kelvra::Result<host::Point2D> mapped = kelvra::CastTransformPoint(frame, {px, py});
  if (!mapped.ok()) return static_cast<std::int16_t>(mapped.code());
  out[0] = mapped->x;
  out[1] = mapped->y;
  return static_cast<std::int16_t>(kelvra::Code::kDone);
}

SARVELLO_EXPORT int HF_CastShadow(host::FuncStatus* status, host::CastShadowParams* params) {
  return kelvra::RunCommand(status, [&] {
    host::TraceText("HF_CastShadow");
    if (kelvra::Bound().state->selection_count == 0) return kelvra::Refuse(*status);
    kelvra::CommandFrame frame(*status, kelvra::OnFailure::kAbortChange);
    const std::optional<host::Handle> layer = kelvra::ShadowColourLayer(params->colorId);
    if (!layer) {
      kelvra::ReportStatus(kelvra::Code::kBadArgument);
      return frame.Finish(kelvra::Code::kBadArgument, kelvra::Report::kNo);
    }
    const kelvra::Code code = kelvra::BuildCastShadow(*layer, true, *params, frame.redraw_box());
    return frame.Finish(code, kelvra::Report::kNo);
  });
}
