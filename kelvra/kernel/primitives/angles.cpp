/*
 * Turns vectors into angles with the degenerate cases settled first: vectors too short to have a
 * direction give a fallback or a code, and cosines are clamped before the arc cosine.
 */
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
  // Headings of 170 and -170 degrees differ by -340; that exceeds half a turn, so the last step
  // adds 360 and gives 20.
  const double turn = Atan2Guarded(v.y, v.x, 0.0) - Atan2Guarded(u.y, u.x, 0.0);
  return AngleToMinusPiToPi(WrapAngle2Pi(turn));
}

Result<double> AngleBetweenVectors(Point2D u, Point2D v) {
  const UnitDirectionResult a = UnitDirection({}, u);
  const UnitDirectionResult b = UnitDirection({}, v);
  if (!a.ok || !b.ok) return Code::kUndecided;
  // Rounding can push the dot product of parallel unit vectors past 1.
  return AcosClamped(Dot2D(a.direction, b.direction));
}

}  // namespace kelvra
