#include "kelvra/kernel/fit/cubic_deviation.h"

#include <algorithm>
#include <cmath>

namespace kelvra {

double CubicDeviationFromCircle(const Cubic& curve, Point2D centre, double radius) {
  return LargestDistanceAlong(
      curve, [&](Point2D p) { return std::fabs(host::PointDistance(p, centre) - radius); });
}

double CubicDeviationFromLine(const Cubic& curve, const Line& line) {
  const Point2D a = line.start;
  const Point2D d = line.end - a;
  const double length_sq = host::VectorLengthSquared(d);
  return LargestDistanceAlong(curve, [&](Point2D p) {
    const double t =
        length_sq > 0.0 ? std::clamp(host::Dot2D(p - a, d) / length_sq, 0.0, 1.0) : 0.0;
    return host::PointDistance(p, a + d * t);
  });
}

}  // namespace kelvra
