/*
 * Finds the direction between two points and how two directions relate. DirectionsParallel
 * normalises its own copies first, so its margin applies to the cosine; DirectionRelation takes
 * the vectors as given, so the same angle gives a larger cross product for longer vectors.
 */
#include "kelvra/kernel/primitives/vectors.h"

#include <cmath>

#include "host/geometry.h"
#include "kelvra/kernel/primitives/distances.h"
#include "kelvra/kernel/primitives/tolerances.h"

namespace kelvra {

UnitDirectionResult UnitDirection(Point2D a, Point2D b) {
  UnitDirectionResult result;
  result.length = host::PointDistance(a, b);
  // A length above the host's tolerance is not 0 to it: only a short one needs asking.
  if (result.length <= host::kEqualRealTolerance && host::IsEqualReal(result.length, 0.0)) {
    return result;
  }
  result.direction = (b - a) / result.length;
  result.ok = true;
  return result;
}

ParallelTest DirectionsParallel(bool opposite_too, Point2D u, Point2D v) {
  if (Failed(NormalizeVector(u)) || Failed(NormalizeVector(v))) {
    return {Parallelism::kNot, Code::kDegenerate};
  }
  const double d = Dot2D(u, v);
  // For unit vectors the dot product is the cosine, so a margin of 0.0001 admits angles up to
  // about 0.81 degrees.
  if (std::fabs(1.0 - d) < kParallelTolerance) return {Parallelism::kSameSense, Code::kDone};
  if (opposite_too && std::fabs(-1.0 - d) < kParallelTolerance) {
    return {Parallelism::kOpposite, Code::kDone};
  }
  return {Parallelism::kNot, Code::kDone};
}

DirectionKind DirectionRelation(Point2D u, Point2D v, double tolerance) {
  // A zero vector gives cross and dot products of 0, and so counts as kSameSense.
  if (!host::IsNearlyEqual(Cross2D(u, v), 0.0, tolerance)) return DirectionKind::kNotParallel;
  return Dot2D(u, v) < 0.0 ? DirectionKind::kOpposite : DirectionKind::kSameSense;
}

}  // namespace kelvra
