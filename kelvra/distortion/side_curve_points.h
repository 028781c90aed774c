#pragma once
// Points of the side curves of a side-curve envelope: a side of cubic pieces read at a share of
// its length along x or y, or at its curve parameter.

#include <cstdint>
#include <span>

#include "host/geometry.h"
#include "host/geometry_types.h"
#include "kelvra/kernel/result.h"

namespace kelvra {

/// The line a x + b y + c = 0.
struct Line2D {
  double a = 0.0;
  double b = 0.0;
  double c = 0.0;
};

struct CubicRoot {
  double t = 0.0;
  host::Point2D point;
};

/// Where the cubic meets the line, by Newton's method from t = 0.5, at most 16 steps, ending when
/// a step moves t by `tolerance` or less. kDistortion when the slope vanishes (within 1e-8),
/// when after five steps t runs beyond -0.3 or 1.3, when 16 steps do not settle, and when t
/// settles outside the curve (not within -tolerance < t < 1 + tolerance).
Result<CubicRoot> FastCubicLineRoot(const host::PowerBasis& curve, Line2D line, double tolerance);

/// Which coordinate a side is read along: bottom and top along x, left and right along y.
enum class SideDirection : std::int16_t { kAlongX = 1, kAlongY = 2 };

/// How closely the point on a side is solved for.
inline constexpr double kSideRootTolerance = 0.0001;

/// The point of a side of cubic pieces (3n + 1 points) at the share s. By parameter, s runs
/// over the pieces evenly; otherwise the point is where the side reaches the coordinate s of
/// the way from its first to its last point, on the first piece whose end reaches it (the
/// last piece when none does). Outside 0 to 1 by parameter the nearest piece is used, beyond a
/// whole piece its end. kBadArgument for fewer than one piece or a share that is not finite;
/// kDistortion when the coordinate cannot be solved for.
Result<host::Point2D> CurvePt(std::span<const host::Point2D> points, bool by_parameter,
                              SideDirection direction, double s);

}  // namespace kelvra
