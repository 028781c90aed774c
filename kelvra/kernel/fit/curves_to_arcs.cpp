#include "kelvra/kernel/fit/curves_to_arcs.h"

#include <algorithm>
#include <new>

#include "host/geometry.h"
#include "kelvra/kernel/fit/cubic_deviation.h"
#include "kelvra/kernel/fit/cubic_to_arc.h"
#include "kelvra/kernel/fit/segment_reduction.h"
#include "kelvra/kernel/path/element_walk.h"
#include "kelvra/kernel/path/path_boxes.h"
#include "kelvra/kernel/path/path_lifetime.h"

namespace kelvra {

namespace {

constexpr std::array kArcCodes{ElementCode::kArcMiddle, ElementCode::kArcCentre,
                               ElementCode::kArcAngles, ElementCode::kArcEnd};

void EmitLine(ConvertedCubic& out, const Cubic& piece) {
  const Point2D end = piece.p3;
  out.deviation = std::max(out.deviation, CubicDeviationFromSegment(piece, piece.p0, end));
  out.boxes.push_back(MinMaxOfPoints(out.points.back(), end));
  out.points.push_back(end);
  out.codes.push_back(ElementCode::kLineEnd);
  ++out.elements;
}

void EmitArc(ConvertedCubic& out, const ArcFit& arc, Point2D end) {
  const std::array<Point2D, kArcSlots> slots{
      out.points.back(), arc.middle, arc.centre, {arc.start_angle, arc.sweep}, end};
  out.deviation = std::max(out.deviation, arc.deviation);
  out.boxes.push_back(ArcBox(slots));
  out.points.insert(out.points.end(), slots.begin() + 1, slots.end());
  out.codes.insert(out.codes.end(), kArcCodes.begin(), kArcCodes.end());
  ++out.elements;
}

/// A line or an arc of the source, carried over as it stands.
void CopyElement(const ElementRef& element, const Box2D& box, PathRecord& out) {
  const std::span<const Point2D> rest = element.points.subspan(1);
  out.points.insert(out.points.end(), rest.begin(), rest.end());
  if (element.type == ElementType::kLine) {
    out.codes.push_back(ElementCode::kLineEnd);
  } else {
    out.codes.insert(out.codes.end(), kArcCodes.begin(), kArcCodes.end());
  }
  out.element_boxes.push_back(box);
  ++out.element_count;
}

/// The converted path and the largest distance of any of its cubics from what replaced it.
struct ConvertedPath {
  PathRecord path;
  double deviation = 0.0;
};

void AppendConverted(const ConvertedCubic& piece, ConvertedPath& converted) {
  converted.deviation = std::max(converted.deviation, piece.deviation);
  PathRecord& out = converted.path;
  out.points.insert(out.points.end(), piece.points.begin() + 1, piece.points.end());
  out.codes.insert(out.codes.end(), piece.codes.begin() + 1, piece.codes.end());
  out.element_boxes.insert(out.element_boxes.end(), piece.boxes.begin(), piece.boxes.end());
  out.element_count += piece.elements;
}

Result<ConvertedPath> ConvertElements(double tolerance, const PathRecord& path) {
  const Result<std::vector<ElementRef>> elements = ListElements(path);
  if (!elements) return Code::kBadElement;
  const bool boxes_match = path.element_boxes.size() == elements->size();
  ConvertedPath converted;
  PathRecord& out = converted.path;
  out.points = {path.points.front()};
  out.codes = {ElementCode::kStart};
  for (std::size_t i = 0; i < elements->size(); ++i) {
    const ElementRef& element = (*elements)[i];
    if (element.type != ElementType::kCubic) {
      CopyElement(element, boxes_match ? path.element_boxes[i] : ElementBox(element), out);
      continue;
    }
    const Result<ConvertedCubic> piece = CubicToLinesAndArcs(element.cubic(), tolerance);
    if (!piece) return piece.code();
    AppendConverted(*piece, converted);
  }
  return converted;
}

}  // namespace

Code CubicStack::PushCubic(const Cubic& curve) {
  if (count_ > kFullAbove) return Code::kStackFull;
  for (const Point2D& p : {curve.p0, curve.p1, curve.p2, curve.p3}) points_[count_++] = p;
  return Code::kDone;
}

Cubic CubicStack::PopCubic() {
  count_ -= 4;
  return {points_[count_], points_[count_ + 1], points_[count_ + 2], points_[count_ + 3]};
}

Result<ConvertedCubic> CubicToLinesAndArcs(const Cubic& curve, double tolerance) {
  ConvertedCubic out;
  out.points = {curve.p0};
  out.codes = {ElementCode::kStart};
  CubicStack stack;
  (void)stack.PushCubic(curve);
  while (!stack.empty()) {
    const Cubic piece = stack.PopCubic();
    const CubicClass kind = ClassifyCubic(piece, tolerance);
    if (kind.is_line) {
      EmitLine(out, piece);
      continue;
    }
    if (kind.try_arc) {
      // A failed evaluation only rejects the arc; the piece is split instead.
      const Result<std::optional<ArcFit>> arc = FitArcToCubic(piece, tolerance);
      if (arc && *arc) {
        EmitArc(out, **arc, piece.p3);
        continue;
      }
    }
    const double t = kind.loop ? 0.5 : ChooseSplitParameter(piece, kind.one_sided);
    const auto [first, second] = host::SplitCubic(piece, t);
    // The second half goes first, so that the first comes off next and the output keeps the
    // path's order.
    if (Failed(stack.PushCubic(second)) || Failed(stack.PushCubic(first))) return Code::kStackFull;
  }
  return out;
}

Result<PathRecord> CurvesToArcs(double tolerance, const PathRecord& path) try {
  if (PathIsInvalid(path)) return Code::kBadArgument;
  Result<ConvertedPath> converted = ConvertElements(tolerance, path);
  if (!converted) return converted.code();
  // Merged elements are measured against the converted ones, not the source, and merged again
  // in later passes; all of that may only use what the conversion left of the tolerance.
  const double left = std::max(tolerance - converted->deviation, 0.0);
  const double budget = (1.0 - kReductionPassShrink) * left;
  if (const Code code = ReduceSegments(budget, converted->path); Failed(code)) return code;
  if (const Code code = RecomputePathBBox(converted->path); Failed(code)) return code;
  return std::move(converted->path);
} catch (const std::bad_alloc&) {
  return Code::kOutOfMemory;
}

Code CurvesToArcsInRegions(double tolerance, RegionList& list) {
  for (RegionRecord* region : list) {
    for (ContourRecord* contour : region->contours) {
      if (!contour->path) return Code::kBadArgument;
      Result<PathRecord> converted = CurvesToArcs(tolerance, *contour->path);
      if (!converted) return converted.code();
      *contour->path = std::move(*converted);
    }
  }
  return Code::kDone;
}

}  // namespace kelvra
