// The spline through a span's vertices: knots from the turning, a tridiagonal solve shared by x
// and y, and the conversion of the spline's control points into Bezier pieces.

#include "kelvra/tracing/spline/spline_stage.h"

#include <algorithm>
#include <cstddef>
#include <numbers>

#include "host/geometry.h"

namespace kelvra {

namespace {

/// Sums of knot intervals or segment lengths, and pivots, this near 0 make the system singular.
constexpr double kSingular = 1e-13;

// Angles are in radians: an angle of kPi at a vertex counts as no turn in SplineKnots, and kHalfPi
// is the most turning it counts.
constexpr double kPi = 3.141592653589793;
constexpr double kHalfPi = 1.5707963267948966;

bool Vanishes(double value) { return host::IsNearlyEqual(value, 0.0, kSingular); }

std::size_t Index(std::int32_t i) { return static_cast<std::size_t>(i); }

/// One row r of the tridiagonal system over the unknowns C[1] .. C[L + 1]:
/// sub C[r] + diagonal C[r + 1] + super C[r + 2] = D[r + 1], with the pivot and multiplier of
/// its elimination.
struct SplineRow {
  double sub = 0.0;
  double diagonal = 0.0;
  double super = 0.0;
  double pivot = 0.0;
  double multiplier = 0.0;
};
using SplineSystem = std::vector<SplineRow>;

// Builds L + 1 rows for L intervals. Inner row i weighs C[i], C[i + 1] and C[i + 2] so that the
// spline meets vertex i at knot i; its three weights sum to 1. The knots must not decrease.
Result<SplineSystem> SetUpSplineSystem(std::span<const double> knots) {
  const auto intervals = static_cast<std::int32_t>(knots.size()) - 1;
  SplineSystem system(knots.size());
  // The ends are the given slots themselves.
  system.front().diagonal = 1.0;
  system.back().diagonal = 1.0;
  // Intervals beyond either end count as 0, as if the end knots were repeated, so rows 1 and L - 1
  // need no formulas of their own.
  auto delta = [&](std::int32_t i) {
    return i < 0 || i >= intervals ? 0.0 : knots[Index(i + 1)] - knots[Index(i)];
  };
  for (std::int32_t i = 1; i < intervals; ++i) {
    const double s = delta(i - 1) + delta(i);
    // Testing this sum is enough: with knots that do not decrease, before and after are at least
    // as large as s.
    if (Vanishes(s)) return Code::kBadArgument;
    const double before = delta(i - 2) + delta(i - 1) + delta(i);
    const double after = delta(i - 1) + delta(i) + delta(i + 1);
    SplineRow& row = system[Index(i)];
    // With all intervals 1 and i well inside, s = 2 and before = after = 3, so the weights are
    // 1/6, 4/6, 1/6. For L = 2 and i = 1, before = after = 2 and they are 1/4, 1/2, 1/4.
    row.sub = delta(i) * delta(i) / before / s;
    row.diagonal = (delta(i) * (delta(i - 2) + delta(i - 1)) / before +
                    delta(i - 1) * (delta(i) + delta(i + 1)) / after) /
                   s;
    row.super = delta(i - 1) * delta(i - 1) / after / s;
  }
  return system;
}

// Elimination without row exchanges, stored in the rows so that x and y can share it. Each pivot
// is tested before the next row divides by it; the last one is tested after the loop because only
// the back substitution divides by it.
Code FactorSplineSystem(SplineSystem& system) {
  const std::size_t rows = system.size();
  system[0].pivot = system[0].diagonal;
  for (std::size_t i = 1; i < rows; ++i) {
    if (Vanishes(system[i - 1].pivot)) return Code::kBadArgument;
    system[i].multiplier = system[i].sub / system[i - 1].pivot;
    system[i].pivot = system[i].diagonal - system[i].multiplier * system[i - 1].super;
  }
  if (Vanishes(system[rows - 1].pivot)) return Code::kBadArgument;
  return Code::kDone;
}

// The first and last of the L + 3 data values are the end vertices, copied past the system. Pivots
// are not tested here, so FactorSplineSystem must have succeeded first.
std::vector<double> SolveSplineSystem(const SplineSystem& system, std::span<const double> data) {
  const std::size_t last_row = system.size() - 1;  // L
  // The forward sweep's value of row i waits in controls[i + 1] until the back substitution
  // replaces it.
  std::vector<double> controls(data.size(), 0.0);
  controls[0] = data[0];
  // Row 0 reads C[1] = D[1], so this is both its forward value and its final answer.
  controls[1] = data[1];
  for (std::size_t i = 1; i <= last_row; ++i) {
    controls[i + 1] = data[i + 1] - system[i].multiplier * controls[i];
  }
  controls[last_row + 1] = controls[last_row + 1] / system[last_row].pivot;
  // Stops at row 1 because controls[1] is already final, which also keeps the unsigned i from
  // wrapping. With knots 0, 1, 2 and data 0, 0, 1, 2, 2, row 1 gives (1 - 1/4 * 2) / (1/2) = 1.
  for (std::size_t i = last_row - 1; i >= 1; --i) {
    controls[i + 1] = (controls[i + 1] - system[i].super * controls[i + 2]) / system[i].pivot;
  }
  controls[last_row + 2] = data[last_row + 2];
  return controls;
}

/// One coordinate's Bezier values, written through `at(i)` (see SplineToBezier).
template <class Slot>
void WriteBezierValues(std::span<const double> controls, std::span<const double> knots, Slot at) {
  const auto intervals = static_cast<std::int32_t>(knots.size()) - 1;  // L
  const auto& c = controls;
  auto u = [&](std::int32_t i) { return knots[Index(i)]; };
  const auto l = intervals;

  // With one interval only the four copied values are written and nothing is divided, so two equal
  // knots are accepted there.
  at(0) = c[0];
  at(1) = c[1];
  // No knot lies before u0, so the divisor starts there instead of at u(i - 2) as in the loop.
  // Knots 0, 1, 2 and controls 0, 0, 1, 2, 2 give 0.5 here, 1.5 for point 4 and 1 for the joint
  // between them.
  if (l >= 2) at(2) = ((u(2) - u(1)) * c[1] + (u(1) - u(0)) * c[2]) / (u(2) - u(0));
  if (l >= 3) {
    at(4) = ((u(3) - u(1)) * c[2] + (u(1) - u(0)) * c[3]) / (u(3) - u(0));
    at(3) = ((u(2) - u(1)) * at(2) + (u(1) - u(0)) * at(4)) / (u(2) - u(0));
  }
  // Covers the joints whose formulas stay within u0 .. uL; joints 1 and l - 1 are written outside
  // the loop. It does not run for l below 4.
  for (std::int32_t i = 2; i <= l - 2; ++i) {
    const std::size_t k = Index(i);
    at(3 * i - 1) =
        ((u(i + 1) - u(i)) * c[k] + (u(i) - u(i - 2)) * c[k + 1]) / (u(i + 1) - u(i - 2));
    at(3 * i + 1) =
        ((u(i + 2) - u(i)) * c[k + 1] + (u(i) - u(i - 1)) * c[k + 2]) / (u(i + 2) - u(i - 1));
    // Needs both neighbours written first. The joint divides the line between them in the ratio of
    // the two knot intervals, which keeps the tangent continuous.
    at(3 * i) = ((u(i + 1) - u(i)) * at(3 * i - 1) + (u(i) - u(i - 1)) * at(3 * i + 1)) /
                (u(i + 1) - u(i - 1));
  }
  const std::size_t k = Index(l);
  if (l >= 3) {
    at(3 * l - 4) =
        ((u(l) - u(l - 1)) * c[k - 1] + (u(l - 1) - u(l - 3)) * c[k]) / (u(l) - u(l - 3));
  }
  if (l >= 2) {
    at(3 * l - 2) =
        ((u(l) - u(l - 1)) * c[k] + (u(l - 1) - u(l - 2)) * c[k + 1]) / (u(l) - u(l - 2));
    at(3 * l - 3) = ((u(l) - u(l - 1)) * at(3 * l - 4) + (u(l - 1) - u(l - 2)) * at(3 * l - 2)) /
                    (u(l) - u(l - 2));
  }
  at(3 * l - 1) = c[k + 1];
  at(3 * l) = c[k + 2];
}

}  // namespace

Result<std::vector<double>> SplineKnots(std::span<const Point2D> vertices,
                                        std::span<VertexPair> pairs, double weight) {
  if (vertices.size() < 2 || pairs.size() < vertices.size()) return Code::kBadArgument;
  const auto intervals = static_cast<std::int32_t>(vertices.size()) - 1;  // L
  const auto last = Index(intervals);
  pairs[0].length = host::PointDistance(vertices[0], vertices[1]);
  pairs[last - 1].length = host::PointDistance(vertices[last - 1], vertices[last]);

  auto length = [&](std::int32_t i) { return pairs[Index(i)].length; };
  // Two segments of no length in a row give the turning terms 0 / 0.
  for (std::int32_t i = 1; i < intervals; ++i) {
    // With a single segment this loop does not run, so two equal vertices pass and give the knots
    // 0 and 0.
    if (Vanishes(length(i - 1) + length(i))) return Code::kBadArgument;
  }
  auto turning = [&](std::int32_t i) {
    if (i <= 0 || i >= intervals) return 0.0;
    return std::min(kPi - pairs[Index(i)].angle, kHalfPi);
  };
  // The turning at the end vertices is 0, so their terms vanish; they are left out.
  auto share = [&](std::int32_t vertex, std::int32_t neighbour, std::int32_t segment) {
    // Returning here also avoids reading the length of segment L, which does not exist, for the
    // last vertex.
    if (vertex <= 0 || vertex >= intervals) return 0.0;
    return turning(vertex) * length(neighbour) / (length(neighbour) + length(segment));
  };

  std::vector<double> knots(last + 1, 0.0);
  const double first_turn =
      intervals >= 2 ? weight * turning(1) * length(1) / (length(0) + length(1)) : 0.0;
  knots[1] = knots[0] + length(0) * (1.0 + first_turn);
  // A vertex adds the same amount to both its segments: weight * turning * a * b / (a + b) for
  // lengths a and b. Lengths 3 and 1 with weight 1 and a right angle add 1.178 to each, so the
  // knots are 0, 4.178 and 6.356.
  for (std::int32_t i = 1; i < intervals; ++i) {
    knots[Index(i + 1)] =
        knots[Index(i)] +
        length(i) * (1.0 + weight * (share(i, i - 1, i) + share(i + 1, i + 1, i)));
  }
  return knots;
}

void SplineEndConditions(std::span<double> data, std::int32_t intervals, SplineEndKind start,
                         SplineEndKind end) {
  // End vertices 0 and 3 give the slots 1 and 2. A handle the caller put in either slot is
  // overwritten.
  if (intervals == 1) {
    data[1] = (data[3] + 2.0 * data[0]) / 3.0;
    data[2] = (data[0] + 2.0 * data[3]) / 3.0;
    return;
  }
  const std::size_t last = Index(intervals);
  if (start == SplineEndKind::kAtVertex) data[1] = data[0];
  if (end == SplineEndKind::kAtVertex) data[last + 1] = data[last + 2];
}

Result<SplineControls> SolveSplineControlPoints(std::span<const double> data_x,
                                                std::span<const double> data_y,
                                                std::span<const double> knots) {
  if (knots.size() < 2 || data_x.size() != knots.size() + 2 || data_y.size() != data_x.size()) {
    return Code::kBadArgument;
  }
  Result<SplineSystem> system = SetUpSplineSystem(knots);
  if (!system) return system.code();
  // The matrix depends on the knots alone, so one factorisation serves both coordinates.
  if (const Code code = FactorSplineSystem(*system); Failed(code)) return code;
  return SplineControls{SolveSplineSystem(*system, data_x), SolveSplineSystem(*system, data_y)};
}

std::vector<double> SplineToBezier(std::span<const double> controls,
                                   std::span<const double> knots) {
  std::vector<double> b(Index(3 * (static_cast<std::int32_t>(knots.size()) - 1) + 1), 0.0);
  WriteBezierValues(controls, knots, [&](std::int32_t i) -> double& { return b[Index(i)]; });
  return b;
}

Result<BezierChain> SplineThroughVertices(std::span<const Point2D> vertices,
                                          std::span<VertexPair> pairs, double weight,
                                          const SplineEnds& ends) {
  Result<std::vector<double>> knots = SplineKnots(vertices, pairs, weight);
  // Fewer than two vertices are turned away here, before the count is used to size and index the
  // arrays.
  if (!knots) return knots.code();
  const auto intervals = static_cast<std::int32_t>(vertices.size()) - 1;
  const std::size_t last = Index(intervals);

  std::vector<double> data_x(last + 3, 0.0);
  std::vector<double> data_y(last + 3, 0.0);
  auto put = [&](std::size_t slot, Point2D p) {
    data_x[slot] = p.x;
    data_y[slot] = p.y;
  };
  put(0, vertices[0]);
  // Inner vertices move up by one to leave slot 1 free: three vertices fill the slots as P0,
  // start, P1, end, P2.
  for (std::size_t i = 1; i < last; ++i) put(i + 1, vertices[i]);
  put(last + 2, vertices[last]);
  if (ends.start == SplineEndKind::kGiven) put(1, ends.start_handle);
  if (ends.end == SplineEndKind::kGiven) put(last + 1, ends.end_handle);
  // Must follow the vertices, which it copies from. With both ends given it is skipped, so a
  // single interval then keeps its two handles.
  if (ends.start == SplineEndKind::kAtVertex || ends.end == SplineEndKind::kAtVertex) {
    SplineEndConditions(data_x, intervals, ends.start, ends.end);
    SplineEndConditions(data_y, intervals, ends.start, ends.end);
  }

  Result<SplineControls> controls = SolveSplineControlPoints(data_x, data_y, *knots);
  if (!controls) return controls.code();
  BezierChain chain;
  chain.points.resize(Index(3 * intervals + 1));
  WriteBezierValues(controls->x, *knots,
                    [&](std::int32_t i) -> double& { return chain.points[Index(i)].x; });
  WriteBezierValues(controls->y, *knots,
                    [&](std::int32_t i) -> double& { return chain.points[Index(i)].y; });
  chain.knots = std::move(*knots);
  return chain;
}

}  // namespace kelvra
