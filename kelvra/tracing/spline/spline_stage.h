#pragma once
// The interpolating cubic spline through the vertices of one curved span, handed back as a
// chain of cubic Bezier pieces that meet at the vertices.
//
// The spline has second-derivative continuity at every inner vertex. Its knots are the chord
// lengths, enlarged where the outline turns. The first and the last inner Bezier point (the
// end slots) are either given by the caller or placed on the end vertices themselves.
//
// Layout of a coordinate's data and control arrays for L + 1 vertices P0 .. PL: index 0 the
// first vertex, 1 the start slot, 2 .. L the inner vertices, L + 1 the end slot, L + 2 the last
// vertex (L + 3 values).

#include <cstdint>
#include <span>
#include <vector>

#include "host/geometry_types.h"
#include "kelvra/kernel/result.h"
#include "kelvra/tracing/vertex_pair.h"

namespace kelvra {

using host::Point2D;

/// How an end slot of the span is filled.
enum class SplineEndKind : std::int16_t {
  kGiven = 1,     // the caller's handle point
  kAtVertex = 3,  // the end vertex itself: a handle of zero length
};

/// The knots u0 = 0 .. uL of the vertices. The distances of the first and the last segment are
/// measured here and written into their pairs; the inner ones are read from the pairs.
/// kBadArgument when two consecutive segments of the span have no length together (three
/// equal vertices in a row), which would leave the knots undefined; fewer than two vertices too.
Result<std::vector<double>> SplineKnots(std::span<const Point2D> vertices,
                                        std::span<VertexPair> pairs, double weight);

/// Fills one coordinate's end slots from its end vertices: for a single interval both slots at
/// the thirds of the straight segment, whatever the kinds; otherwise each kAtVertex slot on its
/// vertex, a kGiven slot left alone.
void SplineEndConditions(std::span<double> data, std::int32_t intervals, SplineEndKind start,
                         SplineEndKind end);

struct SplineControls {
  std::vector<double> x;  // L + 3 values each, in the data layout
  std::vector<double> y;
};

/// Solves the tridiagonal system of the spline for both coordinates. kBadArgument when two
/// consecutive knot intervals sum to zero within 1e-13 or a pivot vanishes within 1e-13.
Result<SplineControls> SolveSplineControlPoints(std::span<const double> data_x,
                                                std::span<const double> data_y,
                                                std::span<const double> knots);

/// One coordinate's 3L + 1 Bezier values from its control points: value 3i is vertex i, values
/// 3i + 1 and 3i + 2 are the inner points of piece i.
std::vector<double> SplineToBezier(std::span<const double> controls, std::span<const double> knots);

/// The ends of a span: their kinds, and the handle points used where a kind is kGiven.
struct SplineEnds {
  SplineEndKind start = SplineEndKind::kAtVertex;
  SplineEndKind end = SplineEndKind::kAtVertex;
  Point2D start_handle;
  Point2D end_handle;
};

/// A chain of N cubic Bezier pieces, 3N + 1 points, with the knot of every joint.
struct BezierChain {
  std::vector<Point2D> points;
  std::vector<double> knots;
};

/// The whole stage for one span: knots, data, end conditions, the solve and the conversion,
/// interleaved into points. The pairs' first and last lengths are rewritten (SplineKnots).
/// Failures of SplineKnots and SolveSplineControlPoints pass through.
Result<BezierChain> SplineThroughVertices(std::span<const Point2D> vertices,
                                          std::span<VertexPair> pairs, double weight,
                                          const SplineEnds& ends);

}  // namespace kelvra
