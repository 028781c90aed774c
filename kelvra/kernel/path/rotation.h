#pragma once
// Moving paths into a turned and scaled frame about a centre, and back. The forward transform
// gives points relative to the centre, turned by minus the matrix's angle and scaled by k; the
// inverse undoes it exactly for the same centre, matrix and factor.

#include <cstdint>

#include "host/geometry_types.h"
#include "kelvra/kernel/code.h"
#include "kelvra/kernel/path_record.h"
#include "kelvra/kernel/result.h"

namespace kelvra {

/// The rows (m0, m1) and (m2, m3) of a 2 x 2 matrix.
struct Matrix2 {
  double m0 = 1.0;
  double m1 = 0.0;
  double m2 = 0.0;
  double m3 = 1.0;
};

/// (cos a, sin a, -sin a, cos a).
Matrix2 RotationMatrix(double angle);

/// k M (p - centre); the centre is not added back.
Point2D RotatePoint(Point2D centre, const Matrix2& m, double k, Point2D p);

/// Factors of this magnitude or less cannot be undone.
inline constexpr double kSmallestScale = 0.0001;
/// M^T p / k + centre; kUndecided when |k| <= 0.0001.
Result<Point2D> InverseRotatePoint(Point2D centre, const Matrix2& m, double k, Point2D p);

enum class RotateDirection : std::int16_t { kForward = 1, kInverse = 2 };

/// Transforms every slot of the path, control points included; an arc's angle slot has its
/// start angle turned with the frame and keeps its sweep. The element boxes and the path box
/// are rebuilt unless `skip_boxes`. kUndecided for no path or a factor that cannot be undone.
Code RotatePath(RotateDirection direction, bool skip_boxes, Point2D centre, const Matrix2& m,
                double k, PathRecord* path);

}  // namespace kelvra
