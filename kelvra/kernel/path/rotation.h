#pragma once
// Moving paths into a turned and scaled frame about a centre, and back. The forward transform
// gives points relative to the centre, turned by minus the matrix's angle and scaled by k; the
// inverse undoes it exactly for the same centre, matrix and factor.

#include <cstdint>

#include "host/geometry_types.h"
#include "kelvra/kernel/code.h"
#include "kelvra/kernel/path_record.h"
#include "kelvra/kernel/result.h"
#include "kelvra/kernel/segment/segment.h"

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

/// The segment in the frame (or back from it): every point moved, an arc's start angle turned
/// with the frame and its sweep kept. The inverse needs |k| > 0.0001.
Segment RotateSegment(RotateDirection direction, Point2D centre, const Matrix2& m, double k,
                      const Segment& segment);

/// Every segment of the path moved by RotateSegment, in the path's own form (short or long).
/// The element boxes and the path box are rebuilt unless `skip_boxes`, which leaves them as
/// they were. kUndecided for no path or a factor that cannot be undone; kBadElement for codes
/// that form no elements, the path then unchanged.
Code RotatePath(RotateDirection direction, bool skip_boxes, Point2D centre, const Matrix2& m,
                double k, PathRecord* path);

}  // namespace kelvra
