#pragma once
// Differences, unit vectors and direction tests. A vector whose squared length is at or below
// 1e-13 has no direction.

#include <cmath>
#include <cstdint>

#include "host/geometry_types.h"
#include "kelvra/kernel/code.h"
#include "kelvra/kernel/primitives/tolerances.h"
#include "kelvra/kernel/result.h"

namespace kelvra {

using host::Point2D;

/// b - a.
constexpr Point2D VectorBetween(Point2D a, Point2D b) { return b - a; }

/// Divides v by its length; a vector with no direction becomes (0, 0) and gives kDegenerate.
/// Inline, as the fits and offsets take unit vectors in their inner loops.
inline Code NormalizeVector(Point2D& v) {
  const double length_sq = host::VectorLengthSquared(v);
  if (length_sq > kPointsMeetSq) {
    v = v / std::sqrt(length_sq);
    return Code::kDone;
  }
  v = {};
  return Code::kDegenerate;
}

/// The unit vector from a towards b; kDegenerate when they meet.
inline Result<Point2D> UnitVectorBetween(Point2D a, Point2D b) {
  Point2D v = VectorBetween(a, b);
  if (const Code code = NormalizeVector(v); Failed(code)) return code;
  return v;
}

struct UnitDirectionResult {
  Point2D direction;  // (0, 0) when the points are equal
  double length = 0.0;
  bool ok = false;  // false when the length is 0 within 1e-8
};
/// The unit direction and the distance from a to b, by the host's plain distance.
UnitDirectionResult UnitDirection(Point2D a, Point2D b);

enum class Parallelism : std::int16_t { kNot = 0, kSameSense = 1, kOpposite = 2 };
struct ParallelTest {
  Parallelism relation = Parallelism::kNot;
  Code code = Code::kDone;  // kDegenerate when either vector has no direction
};
/// Whether u and v point the same way (dot of the unit vectors within 1e-4 of 1), or, when
/// `opposite_too`, opposite ways (within 1e-4 of -1).
ParallelTest DirectionsParallel(bool opposite_too, Point2D u, Point2D v);

enum class DirectionKind : std::int16_t { kSameSense = 1, kOpposite = 2, kNotParallel = 3 };
/// Not parallel when the cross product is not 0 within `tolerance`; else opposite when the dot
/// product is negative.
DirectionKind DirectionRelation(Point2D u, Point2D v, double tolerance);

}  // namespace kelvra
