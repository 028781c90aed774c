#include "kelvra/kernel/primitives/angles.h"

#include <cmath>
#include <utility>

#include "kelvra/kernel/primitives/distances.h"
#include "kelvra/kernel/primitives/tolerances.h"
#include "kelvra/kernel/primitives/vectors.h"

namespace kelvra {

double Atan2Guarded(double y, double x, double fallback) {
  return x * x + y * y >= kAtanZeroSq ? std::atan2(y, x) : fallback;
}

double AcosClamped(double x) {
  if (x >= 1.0) return 0.0;
  if (x <= -1.0) return kPi;
  return std::acos(x);
}

double SupplementAngle(double a) { return a >= 0.0 ? kPi - a : -kPi - a; }

double TurnAngle(Point2D u, Point2D v) {
  const double turn = Atan2Guarded(v.y, v.x, 0.0) - Atan2Guarded(u.y, u.x, 0.0);
  return AngleToMinusPiToPi(WrapAngle2Pi(turn));
}

std::optional<bool> TurnClearlyBeyond(Point2D u, Point2D v, double limit_cosine) {
  // The arc tangents' error is far below this share of the cosine; closer calls go to them.
  constexpr double kCosineSlack = 1e-9;
  const double uu = host::Dot2D(u, u);
  const double vv = host::Dot2D(v, v);
  const double lengths = std::sqrt(uu * vv);
  if (!(uu >= 2.0 * kAtanZeroSq && vv >= 2.0 * kAtanZeroSq && std::isfinite(lengths))) {
    return std::nullopt;
  }
  const double cosine = host::Dot2D(u, v) / lengths;
  if (cosine < limit_cosine - kCosineSlack) return true;
  if (cosine > limit_cosine + kCosineSlack) return false;
  return std::nullopt;
}

Result<double> AngleBetweenVectors(Point2D u, Point2D v) {
  const UnitDirectionResult a = UnitDirection({}, u);
  const UnitDirectionResult b = UnitDirection({}, v);
  if (!a.ok || !b.ok) return Code::kUndecided;
  // Rounding can push the dot product of parallel unit vectors past 1.
  return AcosClamped(Dot2D(a.direction, b.direction));
}

}  // namespace kelvra
