#include "kelvra/kernel/primitives/distances.h"

#include <cmath>

#include "kelvra/kernel/primitives/tolerances.h"

double BZ_Distptpt(double x0, double y0, double x1, double y1) {
  const double dx = x1 - x0;
  const double dy = y1 - y0;
  return kelvra::SafeSqrt(dx * dx + dy * dy);
}

namespace kelvra {

double SafeSqrt(double s) { return s > kPointsMeetSq ? std::sqrt(s) : 0.0; }

}  // namespace kelvra
