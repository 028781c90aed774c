#include "kelvra/kernel/fit/curves_to_arcs.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <span>

#include "host/geometry.h"
#include "kelvra/kernel/fit/cubic_deviation.h"
#include "kelvra/kernel/fit/cubic_to_arc.h"
#include "kelvra/kernel/fit/segment_reduction.h"
#include "kelvra/kernel/path/element_walk.h"
#include "kelvra/kernel/path/path_boxes.h"
#include "kelvra/kernel/path/path_lifetime.h"
#include "kelvra/kernel/path/path_segments.h"

namespace kelvra {

namespace {

/// Rounding of a cubic's points and of their distance from a line segment, as a share of the
/// largest coordinate (with 1 added), far above the few units in the last place they lose.
constexpr double kLineMeasureRounding = 1e-12;

/// True when the cubic provably strays from the line segment by less than `largest`: a cubic
/// lies in the hull of its control points, and a point of the hull lies furthest from the
/// segment at a corner. The measure of its points is then below `largest` too.
bool StraysFromLineBelow(const Cubic& piece, const Line& line, double largest) {
  const Point2D d = line.end - line.start;
  const double length_sq = host::VectorLengthSquared(d);
  const auto off = [&](Point2D p) {
    const double t =
        length_sq > 0.0 ? std::clamp(host::Dot2D(p - line.start, d) / length_sq, 0.0, 1.0) : 0.0;
    return host::PointDistance(p, line.start + d * t);
  };
  const double size = std::max({std::fabs(piece.p0.x), std::fabs(piece.p0.y), std::fabs(piece.p1.x),
                                std::fabs(piece.p1.y), std::fabs(piece.p2.x), std::fabs(piece.p2.y),
                                std::fabs(piece.p3.x), std::fabs(piece.p3.y)});
  return std::max(off(piece.p1), off(piece.p2)) + kLineMeasureRounding * (1.0 + size) < largest;
}

/// The pieces of one cubic appended to `segments` in path order, and their largest deviation
/// from it (see CubicToLinesAndArcs), but for the arcs' bounds left in `pending` to settle.
/// The pieces of a failed cubic are left appended. `stack` is empty before and after, but for
/// a failure; it is the caller's, as a path's cubics share one.
Result<double> AppendLinesAndArcs(const Cubic& curve, double tolerance, double known,
                                  CubicStack& stack, std::vector<Segment>& segments,
                                  std::vector<CircleDeviationBounds>& pending) {
  double deviation = 0.0;
  // The piece in hand is converted or split; a split keeps its first half in hand and leaves
  // the second to the stack, from which the next piece comes once the one in hand is written.
  Cubic piece = curve;
  for (;;) {
    const CubicClass kind = ClassifyCubic(piece, tolerance);
    bool written = false;
    if (kind.is_line) {
      const Line line{piece.p0, piece.p3};
      // Only the largest deviation counts: a line that provably strays less leaves it as it is.
      if (!StraysFromLineBelow(piece, line, std::max(known, deviation))) {
        deviation = std::max(deviation, CubicDeviationFromLine(piece, line));
      }
      segments.push_back(line);
      written = true;
    } else if (kind.try_arc) {
      // A failed evaluation only rejects the arc; the piece is split instead.
      const Result<std::optional<ArcFit>> arc =
          FitArcToCubic(piece, tolerance, std::max(known, deviation), pending);
      if (arc && *arc) {
        deviation = std::max(deviation, (*arc)->deviation);
        segments.push_back((*arc)->arc);
        written = true;
      }
    }
    if (written) {
      if (stack.empty()) break;
      piece = stack.PopCubic();
      continue;
    }
    const double t = kind.loop ? 0.5 : ChooseSplitParameter(piece, kind.one_sided);
    const auto [first, second] = host::SplitCubic(piece, t);
    // The second half waits, so that the output keeps the path's order. The stack holds room
    // for the first half as well, as though it waited above the second.
    if (Failed(stack.PushCubic(second)) || !stack.HasRoom()) return Code::kStackFull;
    piece = first;
  }
  return deviation;
}

/// The converted segments with a box each, and what is known of the largest distance of any of
/// the path's cubics from what replaced it: never above it, and that largest distance itself
/// with the full measures of the arcs still pending (see ConversionWork). The segments are the
/// caller's.
struct ConvertedPath {
  std::span<const Segment> segments;
  std::vector<Box2D> boxes;
  double deviation = 0.0;
};

/// What converting a path works in: kept from one path to the next, so that a list of paths
/// takes its memory once. Each conversion starts by emptying it.
struct ConversionWork {
  std::vector<Segment> segments;
  /// Arcs whose deviation may still be the path's largest, measured once all are known.
  std::vector<CircleDeviationBounds> pending;
  CubicStack stack;
};

Result<ConvertedPath> ConvertElements(double tolerance, const PathRecord& path,
                                      ConversionWork& work) {
  // The path is valid: it counts its elements, and keeps a box for each or none. The walk
  // below tells whether the count holds; no path holds more elements than slots.
  const std::size_t count =
      std::min(static_cast<std::size_t>(path.element_count), path.points.size());
  const std::span<const Box2D> kept = path.element_boxes;
  ConvertedPath converted;
  std::vector<Segment>& out = work.segments;
  std::vector<CircleDeviationBounds>& pending = work.pending;
  out.clear();
  pending.clear();
  // Most cubics of lettering become one or two pieces.
  out.reserve(2 * count);
  converted.boxes.reserve(2 * count);
  std::size_t read = 0;
  Code failure = Code::kDone;
  // The elements are converted as the walk reads them, none once one has failed.
  const Code walked = VisitElements(path, [&](const ElementRef& element) {
    const std::size_t index = read++;
    if (Failed(failure)) return;
    const Segment segment = SegmentOf(element);
    const Cubic* cubic = segment.cubic();
    if (!cubic) {
      // A line or an arc of the source is carried over as it stands, its box with it.
      out.push_back(segment);
      converted.boxes.push_back(index < kept.size() ? kept[index] : segment.Bounds());
      return;
    }
    // Only the path's largest deviation counts: the pieces need not be measured below it.
    const std::size_t first = out.size();
    const Result<double> deviation =
        AppendLinesAndArcs(*cubic, tolerance, converted.deviation, work.stack, out, pending);
    if (!deviation) {
      failure = deviation.code();
      return;
    }
    converted.deviation = std::max(converted.deviation, *deviation);
    for (std::size_t part = first; part < out.size(); ++part) {
      converted.boxes.push_back(out[part].Bounds());
    }
  });
  if (Failed(walked)) return Code::kBadElement;
  if (Failed(failure)) return failure;
  // Kept boxes stand for the elements only when there is one for each.
  if (!kept.empty() && read != kept.size()) {
    for (std::size_t i = 0; i < out.size(); ++i) converted.boxes[i] = out[i].Bounds();
  }
  converted.segments = out;
  return converted;
}

Result<PathRecord> ConvertPath(double tolerance, const PathRecord& path, ConversionWork& work) {
  if (PathIsInvalid(path)) return Code::kBadArgument;
  Result<ConvertedPath> converted = ConvertElements(tolerance, path, work);
  if (!converted) return converted.code();
  // Merged elements are measured against the converted ones, not the source, and merged again
  // in later passes; all of that may only use what the conversion left of the tolerance.
  const auto budget = [&](double deviation) {
    return (1.0 - kReductionPassShrink) * std::max(tolerance - deviation, 0.0);
  };
  // The deviation known so far leaves at least the budget that the full one does. Where nothing
  // merges within it, nothing merges within the full budget either, and the pending arcs need
  // not be measured: most paths are written as they were converted.
  Result<PathRecord> written =
      ReductionMergesNothing(budget(converted->deviation), converted->segments)
          ? WritePathWithBoxes(converted->segments, std::move(converted->boxes))
          : WriteReducedPath(budget(LargestWithPending(converted->deviation, work.pending)),
                             converted->segments, std::move(converted->boxes));
  if (!written) return written.code();
  if (const Code code = RecomputePathBBox(*written); Failed(code)) return code;
  return written;
}

}  // namespace

Code CubicStack::PushCubic(const Cubic& curve) {
  if (count_ > kFullAbove) return Code::kStackFull;
  for (const Point2D& p : {curve.p0, curve.p1, curve.p2, curve.p3}) {
    coordinates_[2 * count_] = p.x;
    coordinates_[2 * count_ + 1] = p.y;
    ++count_;
  }
  return Code::kDone;
}

Cubic CubicStack::PopCubic() {
  count_ -= 4;
  const auto point = [&](std::size_t i) {
    return Point2D{coordinates_[2 * (count_ + i)], coordinates_[2 * (count_ + i) + 1]};
  };
  return {point(0), point(1), point(2), point(3)};
}

Result<ConvertedCubic> CubicToLinesAndArcs(const Cubic& curve, double tolerance, double known) {
  ConvertedCubic out;
  std::vector<CircleDeviationBounds> pending;
  CubicStack stack;
  const Result<double> deviation =
      AppendLinesAndArcs(curve, tolerance, known, stack, out.segments, pending);
  if (!deviation) return deviation.code();
  out.deviation = LargestWithPending(*deviation, pending);
  return out;
}

Result<PathRecord> CurvesToArcs(double tolerance, const PathRecord& path) try {
  ConversionWork work;
  return ConvertPath(tolerance, path, work);
} catch (const std::bad_alloc&) {
  return Code::kOutOfMemory;
}

Code CurvesToArcsInRegions(double tolerance, RegionList& list) try {
  ConversionWork work;
  for (RegionRecord* region : list) {
    for (ContourRecord* contour : region->contours) {
      if (!contour->path) return Code::kBadArgument;
      Result<PathRecord> converted = ConvertPath(tolerance, *contour->path, work);
      if (!converted) return converted.code();
      *contour->path = std::move(*converted);
    }
  }
  return Code::kDone;
} catch (const std::bad_alloc&) {
  return Code::kOutOfMemory;
}

}  // namespace kelvra
