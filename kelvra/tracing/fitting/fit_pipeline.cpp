/*
 * Drives a polygon through the fitting stages, passing the same points, vertex list and spans from
 * one to the next. FitPolylineCurves checks its arguments and packs them; FitPolygon does the
 * work. Stages that move or drop vertices make the list stale, so it is resized and measured again
 * before later stages read it. The stages work in the unit of the input points, and the pixel
 * mapping is applied just before BuildSpanPath.
 */
#include "kelvra/tracing/fitting/fit_pipeline.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "kelvra/kernel/path/path_lifetime.h"
#include "kelvra/tracing/fitting/corner_restoration.h"
#include "kelvra/tracing/fitting/span_path.h"
#include "kelvra/tracing/fitting/span_rebuild.h"
#include "kelvra/tracing/fitting/span_refit.h"
#include "kelvra/tracing/fitting/step_smoothing.h"
#include "kelvra/tracing/fitting/vertex_classes.h"
#include "kelvra/tracing/fitting/vertex_reduction.h"
#include "kelvra/tracing/vertex_pair.h"

namespace kelvra {
namespace {

/// Tolerances at or below this fit nothing.
constexpr double kLeastTolerance = 1e-8;
/// The span refit works closer than the other stages.
constexpr double kRefitShare = 0.8;
/// Pixels per unit of the path construction when the points are not pixels.
constexpr double kPlainPixelsPerUnit = 300.0;

PathRecord MakeFittedLinePath(const std::optional<PixelMapping>& mapping, Point2D p0, Point2D p1) {
  if (mapping) return MakeLinePath(PixelToDrawing(*mapping, p0), PixelToDrawing(*mapping, p1));
  return MakeLinePath(p0, p1);
}

// Edge lengths are left out here because the reduction hands over its own; after a corner has
// moved they must be measured again, which kAfterMoves does. kAfterRefit omits the turn senses, so
// a stage added after the refit that reads them has to extend that mask.
constexpr unsigned kAfterReduction = kVertexAngles | kDirectionCodes | kTurnSenses;
constexpr unsigned kAfterMoves = kEdgeLengths | kAfterReduction;
constexpr unsigned kAfterRefit = kEdgeLengths | kVertexAngles | kDirectionCodes;

}  // namespace

Point2D PixelToDrawing(const PixelMapping& m, Point2D pixel) {
  // The y axis flips: with n = 300, s = 1 and origin (0, 10), pixel (150, 600) maps to (0.5, 8).
  return {pixel.x / m.n * m.s + m.origin.x, m.origin.y - m.s * pixel.y / m.n};
}

// At tolerance 1 a mean edge of 6 rates 2 with 30 vertices (above 5.3, not above 10) but 1 with
// 60, where the lower bound is 8.
int RateVertexNoise(double t, const VertexList& list) {
  const double m = list.mean_edge;
  const std::int32_t k = list.count;
  double high = 6.6;
  double low = 3.3;
  if (k > 50) {
    high = 14.6;
    low = 8;
  } else if (k > 20) {
    high = 10;
    low = 5.3;
  }
  if (m > high * t) return 3;
  if (m > low * t) return 2;
  return 1;
}

Result<PathRecord> FitPolygon(const PolygonFit& fit, std::span<const Point2D> vertices) {
  const FitOptions& o = fit.options;
  const double t = o.tolerance;
  ReducedVertices reduced = ReduceVertices(t, fit.noise_class, fit.closed, vertices);
  std::vector<Point2D> points = std::move(reduced.points);
  if (points.size() < 2) return Code::kDegenerate;
  if (fit.two_points_make_a_line && points.size() == 2)
    return MakeFittedLinePath(fit.mapping, points[0], points[1]);

  VertexList list(static_cast<std::int32_t>(points.size()));
  list.lengths = std::move(reduced.lengths);
  ComputeVertexAttributes(list, points, kAfterReduction, fit.closed);
  fit.progress.Advance(8);

  if (o.noise_level != 0 && !o.straight_only) {
    const CornerOptions corners{o.noise_level, o.limit_corners, t, fit.noise_class, fit.closed};
    if (RestoreCorners(corners, list, points)) {
      // Fewer vertices survive, so the list is resized before its attributes are measured.
      ResetVertexList(list, static_cast<std::int32_t>(points.size()));
      ComputeVertexAttributes(list, points, kAfterMoves, fit.closed);
    }
  }
  if (list.count < 2) return Code::kDegenerate;

  // Rated afresh from the reduced list; fit.noise_class served the reduction and the corners, and
  // this value serves the stages from here on.
  const int noise_class = RateVertexNoise(t, list);
  ClassOptions classes{o.straight_only, o.noise_level, o.curve_join, t, noise_class, fit.closed};
  Result<std::vector<SpanRecord>> classified = ClassifyVertices(classes, list);
  if (!classified) return classified.code();
  std::vector<SpanRecord> spans = std::move(*classified);
  fit.progress.Advance(15);

  // Straight-only fits smooth steps more strongly, but never below t: t = 1 gives min(2, 1.5) =
  // 1.5, and t = 2 stays 2.
  const double step_tolerance =
      o.straight_only ? std::max(t, std::min(t + std::pow(t, 0.25), 1.5)) : t;
  // The refit reads only the turn senses, and the list is measured afresh after it.
  if (SmoothSpanSteps(o.straight_only, step_tolerance, list, points, spans))
    ComputeTurnSenses(list, points);

  RefitSpans(kRefitShare * t, noise_class, list.senses, spans, fit.closed, points);
  if (fit.two_points_make_a_line && points.size() == 2)
    return MakeFittedLinePath(fit.mapping, points[0], points[1]);
  if (points.size() < 2) return Code::kDegenerate;
  ResetVertexList(list, static_cast<std::int32_t>(points.size()));
  ComputeVertexAttributes(list, points, kAfterRefit, fit.closed);

  if (!o.straight_only) {
    if (Code code = RebuildSpans(t, list, o.limit_corners, noise_class, spans); Failed(code))
      return code;
    MergeCurvedSpans(classes, list, spans);
  }
  fit.progress.Advance(16);

  // The spans' end angles are refreshed from the refitted vertices, because the path construction
  // chooses hard or smooth junctions by them.
  const std::size_t n = points.size();
  std::vector<VertexPair> pairs(n);
  for (std::size_t i = 0; i < n; ++i) pairs[i] = {list.angles[i], list.lengths[i]};
  for (SpanRecord& span : spans) span.end_angle = list.A(span.last);
  if (fit.mapping) {
    const PixelMapping& m = *fit.mapping;
    for (Point2D& p : points) p = PixelToDrawing(m, p);
    // Angles survive the uniform scale and the flip, so only lengths convert: 30 pixels at n = 300
    // and s = 1 become 0.1.
    for (VertexPair& pair : pairs) pair.length *= m.s / m.n;
  }
  const SpanPathInput input{fit.path_n, spans, pairs, points, fit.closed, o.curve_join};
  return BuildSpanPath(input, fit.path_tolerance);
}

Result<PathRecord> FitPolylineCurves(const PolylineFit& fit, std::span<const Point2D> points) {
  // The negated comparison also refuses a NaN tolerance.
  if (!(fit.tolerance > kLeastTolerance) || points.size() < 2) return Code::kBadArgument;
  PolygonFit polygon;
  // Filled by position, so the values must follow the field order of FitOptions.
  polygon.options = {fit.tolerance, fit.noise_level, fit.curve_join, fit.limit_corners, false};
  polygon.noise_class = 1;
  polygon.closed = fit.closed;
  polygon.mapping = fit.mapping;
  polygon.path_n = fit.mapping ? fit.mapping->n : kPlainPixelsPerUnit;
  polygon.path_tolerance = fit.mapping ? fit.tolerance / fit.mapping->n : fit.tolerance;
  polygon.two_points_make_a_line = true;
  return FitPolygon(polygon, points);
}

}  // namespace kelvra
