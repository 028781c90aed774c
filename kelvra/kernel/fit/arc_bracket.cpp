#include "kelvra/kernel/fit/arc_bracket.h"

#include <algorithm>
#include <cmath>

#include "host/geometry.h"
#include "kelvra/kernel/fit/cubic_deviation.h"

namespace kelvra {

namespace {

using deviation_detail::kSamples;
/// The rounding of a point's distance from the centre, and of its direction, stays far below
/// this share of the coordinates' size.
constexpr double kRoundingShare = 1e-12;
/// A point counts as clearly inside the sector when its direction lies this far (radians, about)
/// inside the sector's border rays, far beyond what the measures' rounding can move it.
constexpr double kDirectionRoom = 1e-9;

/// A sample of the cubic seen from the arc's centre.
struct SeenFromCentre {
  double length = 0.0;  // from the centre
  double room = 0.0;    // distance inside the nearer border ray of the sector; negative outside
  double off = 0.0;     // |length - radius|
};

}  // namespace

bool ArcHoldsCubicBetweenSamples(const host::Cubic& cubic, const Arc& arc,
                                 const NearestSearchEntry& entry, int low, int high,
                                 double tolerance) {
  // The sector of an arc of at most a half turn is convex: the intersection of the half planes
  // inside its two border rays.
  const double cos_half = entry.half_sweep_cosine;
  if (!entry.sorts_by_direction || !(cos_half >= 0.0) || !(low < high)) return false;
  const double sin_half = std::sqrt(std::max(0.0, 1.0 - cos_half * cos_half));
  const Point2D middle = entry.middle_direction;
  const double h = 1.0 / kSamples;
  // C'' runs linearly from one end's value to the other's.
  const Point2D bend_start = 6.0 * (cubic.p0 - 2.0 * cubic.p1 + cubic.p2);
  const Point2D bend_end = 6.0 * (cubic.p1 - 2.0 * cubic.p2 + cubic.p3);
  const auto bend_at = [&](double t) {
    return host::Length((1.0 - t) * bend_start + t * bend_end);
  };
  const double size = std::max({std::fabs(arc.centre.x), std::fabs(arc.centre.y), arc.radius});
  const double rounding = 2.0 * deviation_detail::PointRounding(cubic) +
                          4.0 * kRoundingShare * (1.0 + size + arc.radius);

  const auto seen = [&](int i) {
    const Point2D v = deviation_detail::SamplePoint(cubic, i) - arc.centre;
    const double length = host::Length(v);
    SeenFromCentre s;
    s.length = length;
    // length sin(half - |angle from the middle|): the distance to the nearer border line, which
    // for a sector of at most a half turn is the nearer of the two.
    s.room = sin_half * host::Dot2D(v, middle) - cos_half * std::fabs(host::Cross2D(middle, v));
    s.off = std::fabs(length - arc.radius);
    return s;
  };
  SeenFromCentre before = seen(low);
  for (int i = low + 1; i <= high; ++i) {
    const SeenFromCentre after = seen(i);
    // Over the step, |C''| is at most its larger value at the two ends, so the cubic keeps
    // within h^2 max|C''| / 8 of the chord through the samples, and its speed stays within
    // h max|C''| / 2 of the speed halfway.
    const double from = static_cast<double>(i - 1) / kSamples;
    const double to = static_cast<double>(i) / kSamples;
    const double bend = std::max(bend_at(from), bend_at(to));
    const double gap = bend * h * h / 8.0;
    const double speed = host::Length(cubic.DerivativeAt(0.5 * (from + to))) + bend * h / 2.0;
    // Both samples far enough inside the shrunk sector keep the chord, and the cubic within
    // `gap` of it, inside the sector.
    for (const SeenFromCentre& s : {before, after}) {
      if (!(s.room >= gap + rounding + kDirectionRoom * s.length)) return false;
    }
    // The distance g from the centre has |g''| <= |C''| + |C'|^2 / g, and g stays at least
    // `nearest` over the step; so |g - radius| rises above the larger of its two sampled values
    // by at most |g''| h^2 / 8.
    const double nearest = std::min(before.length, after.length) - speed * h / 2.0;
    if (!(nearest > 0.0)) return false;
    const double rise = (bend + speed * speed / nearest) * h * h / 8.0;
    if (!(std::max(before.off, after.off) + rise + rounding <= tolerance)) return false;
    before = after;
  }
  return true;
}

}  // namespace kelvra
