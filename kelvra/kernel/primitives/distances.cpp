/*
 * Takes square roots that read tiny squared lengths as exactly 0, so nearly coincident points are
 * no distance apart.
 */
#include "kelvra/kernel/primitives/distances.h"

#include <cmath>

#include "kelvra/kernel/primitives/tolerances.h"

namespace kelvra {

double SafeSqrt(double s) { return s > kPointsMeetSq ? std::sqrt(s) : 0.0; }

double BZ_Distptpt(Point2D a, Point2D b) {
  const double dx = b.x - a.x;
  const double dy = b.y - a.y;
  return SafeSqrt(dx * dx + dy * dy);
}

}  // namespace kelvra
