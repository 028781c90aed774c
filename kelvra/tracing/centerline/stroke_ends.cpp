#include "kelvra/tracing/centerline/stroke_ends.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace kelvra {

namespace {

constexpr std::uint16_t kEdgeStep = 3;
constexpr std::uint16_t kDiagonalStep = 4;
constexpr double kChamferUnit = 3.0;
/// The straight end probes the stroke ahead in steps of this many pixels, at most this many
/// times its half width plus one.
constexpr double kProbeStep = 0.25;
constexpr double kReachLimit = 4.0;
constexpr double kToEdge = 0.5;
/// The middle of a stroke's end is followed in steps of a pixel, its direction taken over the
/// last few steps.
constexpr double kTrackStep = 1.0;
constexpr double kTrackSpan = 3.0;
/// A section runs across a stroke when it is no more than this far from a right angle to it
/// (the cosine of about 37 degrees).
constexpr double kSlantCosine = 0.8;

double Distance(host::Point2D a, host::Point2D b) { return std::hypot(b.x - a.x, b.y - a.y); }

/// The point at arc length `along` from the polyline's first point, and the index of the
/// point after it.
struct PlaceOnLine {
  host::Point2D point;
  std::size_t next = 0;
};
PlaceOnLine At(const std::vector<host::Point2D>& points, double along) {
  for (std::size_t i = 1; i < points.size(); ++i) {
    const double length = Distance(points[i - 1], points[i]);
    if (along <= length && length > 0.0) {
      const double t = along / length;
      return {{points[i - 1].x + (points[i].x - points[i - 1].x) * t,
               points[i - 1].y + (points[i].y - points[i - 1].y) * t},
              i};
    }
    along -= length;
  }
  return {points.back(), points.size()};
}

double LengthOf(const std::vector<host::Point2D>& points) {
  double length = 0.0;
  for (std::size_t i = 1; i < points.size(); ++i) length += Distance(points[i - 1], points[i]);
  return length;
}

/// How far from `from` along the unit direction the stroke goes on, up to `limit`, probed from
/// `first` on.
double StrokeReach(const StrokeRadii& radii, host::Point2D from, host::Point2D unit, double limit,
                   double first = 0.0) {
  for (double along = first; along < limit; along += kProbeStep) {
    const double x = from.x + unit.x * along;
    const double y = from.y + unit.y * along;
    if (radii.At(static_cast<std::int32_t>(std::floor(x)),
                 static_cast<std::int32_t>(std::floor(y))) <= 0.0) {
      return along;
    }
  }
  return limit;
}

double RadiusAt(const StrokeRadii& radii, host::Point2D at) {
  return radii.At(static_cast<std::int32_t>(std::floor(at.x)),
                  static_cast<std::int32_t>(std::floor(at.y)));
}

bool InStroke(const StrokeRadii& radii, host::Point2D at) { return RadiusAt(radii, at) > 0.0; }

/// The middle of the cross-section through `at`, across the unit direction, of a stroke whose
/// half width is `radius`, when the section runs across the stroke rather than along it: no
/// longer than a section at a right angle would be at the slant `kSlantCosine`. The middle of
/// any chord across a band lies on the band's centre line, so a direction a little off still
/// finds the centre.
std::optional<host::Point2D> SectionMiddle(const StrokeRadii& radii, host::Point2D at,
                                           host::Point2D unit, double radius, double limit) {
  // Probing halfway between the steps finds an edge on a pixel boundary as far off on either
  // side.
  const host::Point2D normal{-unit.y, unit.x};
  const double left = StrokeReach(radii, at, normal, limit, kProbeStep / 2.0);
  const double right = StrokeReach(radii, at, {-normal.x, -normal.y}, limit, kProbeStep / 2.0);
  const double shift = (left - right) / 2.0;
  const host::Point2D middle{at.x + normal.x * shift, at.y + normal.y * shift};
  if (left + right > (2.0 * radius + 1.0) / kSlantCosine || !InStroke(radii, middle))
    return std::nullopt;
  return middle;
}

/// Follows the middle of the stroke in steps of a pixel towards the free end at the polyline's
/// first point, from `start` along the line until the stroke's end is within its half width
/// ahead. The direction is taken over the last `span` pixels, so it bends with a curved stroke
/// and a pixel's stair step hardly turns it; before the middles make up that span, the line's
/// own points behind them make it up, unless the line turns there (a short end out of a fork),
/// and the direction is then the end's own stretch of `start` - `cut`. Returns the middles
/// passed (none when no section runs across the stroke), and leaves the direction at the last
/// in `unit`.
std::vector<host::Point2D> FollowMiddle(const std::vector<host::Point2D>& points, double cut,
                                        double start, double span, const StrokeRadii& radii,
                                        double radius, double limit, host::Point2D& unit) {
  const auto heading = [&](host::Point2D from, host::Point2D to) {
    const double length = Distance(from, to);
    if (length > 0.0) unit = {(to.x - from.x) / length, (to.y - from.y) / length};
  };
  const host::Point2D first = At(points, start).point;
  heading(At(points, start + span).point, first);
  std::optional<host::Point2D> middle = SectionMiddle(radii, first, unit, radius, limit);
  const bool line_behind = middle.has_value();
  if (!line_behind) {
    heading(first, At(points, cut).point);
    middle = SectionMiddle(radii, first, unit, radius, limit);
    if (!middle) return {};
  }
  std::vector<host::Point2D> middles{*middle};
  const auto reach = static_cast<std::size_t>(std::ceil(span / kTrackStep));
  const auto own = static_cast<std::size_t>(kTrackSpan / kTrackStep);
  const auto steps = static_cast<int>(std::ceil(limit / kTrackStep));
  for (int i = 0; i < steps; ++i) {
    const host::Point2D centre = middles.back();
    const double ahead = StrokeReach(radii, centre, unit, limit);
    if (ahead <= RadiusAt(radii, centre) + kTrackStep) break;
    const std::optional<host::Point2D> next =
        SectionMiddle(radii, {centre.x + unit.x * kTrackStep, centre.y + unit.y * kTrackStep}, unit,
                      radius, limit);
    if (!next) break;
    middles.push_back(*next);
    const std::size_t walked = middles.size() - 1;
    if (walked >= reach) {
      heading(middles[walked - reach], *next);
    } else if (line_behind) {
      heading(At(points, start + static_cast<double>(reach - walked) * kTrackStep).point, *next);
    } else if (walked >= own) {
      heading(middles.front(), *next);
    }
  }
  return middles;
}

/// Replaces the stretch of `cut` + `lead` from the first point by the middle of the stroke there,
/// run on in the direction it has at its end. Where no section runs across the stroke, the
/// stretch of `cut` alone is straightened along the `lead` before it.
void StraightenStart(std::vector<host::Point2D>& points, double cut, double lead,
                     const StrokeRadii& radii, double radius) {
  const double start = cut + lead;
  const PlaceOnLine behind = At(points, start);
  const double limit = kReachLimit * (radius + 1.0);
  host::Point2D unit{0.0, 0.0};
  std::vector<host::Point2D> middles;
  PlaceOnLine from = behind;
  if (InStroke(radii, behind.point)) {
    middles = FollowMiddle(points, cut, start, std::max(kTrackSpan, 2.0 * radius), radii, radius,
                           limit, unit);
  }
  if (middles.empty()) {
    from = At(points, cut);
    const double dx = from.point.x - behind.point.x;
    const double dy = from.point.y - behind.point.y;
    const double length = std::hypot(dx, dy);
    if (length <= 0.0) return;
    unit = {dx / length, dy / length};
    middles.push_back(from.point);
  }
  const host::Point2D last = middles.back();
  // The end reaches as far along the line as the bent one did, and on to where a straight
  // bar's centre line ends: half a pixel short of half the stroke's width before the stroke's
  // end, which thinning has eaten away.
  const host::Point2D end = points.front();
  const double bent = (end.x - last.x) * unit.x + (end.y - last.y) * unit.y;
  const double stroke = StrokeReach(radii, last, unit, limit);
  // The distance to the nearest white pixel's centre is half a pixel more than the distance to
  // the stroke's edge.
  const double half_width = std::max(RadiusAt(radii, last) - kToEdge, kToEdge);
  const double reach = std::max({bent, stroke - std::max(half_width - kToEdge, kToEdge), 0.0});
  std::vector<host::Point2D> straight{{last.x + unit.x * reach, last.y + unit.y * reach}};
  straight.insert(straight.end(), middles.rbegin(), middles.rend());
  straight.insert(straight.end(), points.begin() + static_cast<std::ptrdiff_t>(from.next),
                  points.end());
  points = std::move(straight);
}

}  // namespace

StrokeRadii::StrokeRadii(const BitBlock& block)
    : width_(block.row_bytes * 8),
      thirds_(static_cast<std::size_t>(block.row_bytes) * 8 *
              static_cast<std::size_t>(block.rows)) {
  const auto slot = [&](std::int32_t x, std::int32_t y) {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
           static_cast<std::size_t>(x);
  };
  constexpr std::uint16_t kFar = std::numeric_limits<std::uint16_t>::max() - kDiagonalStep;
  for (std::int32_t y = 0; y < block.rows; ++y) {
    for (std::int32_t x = 0; x < width_; ++x) thirds_[slot(x, y)] = block.At(x, y) ? kFar : 0;
  }
  const auto relax = [&](std::int32_t x, std::int32_t y, std::int32_t nx, std::int32_t ny,
                         std::uint16_t step) {
    if (nx < 0 || ny < 0 || nx >= width_ || ny >= block.rows) return;
    std::uint16_t& here = thirds_[slot(x, y)];
    here = std::min<std::uint16_t>(here, static_cast<std::uint16_t>(thirds_[slot(nx, ny)] + step));
  };
  for (std::int32_t y = 0; y < block.rows; ++y) {
    for (std::int32_t x = 0; x < width_; ++x) {
      if (thirds_[slot(x, y)] == 0) continue;
      relax(x, y, x - 1, y, kEdgeStep);
      relax(x, y, x - 1, y - 1, kDiagonalStep);
      relax(x, y, x, y - 1, kEdgeStep);
      relax(x, y, x + 1, y - 1, kDiagonalStep);
    }
  }
  for (std::int32_t y = block.rows - 1; y >= 0; --y) {
    for (std::int32_t x = width_ - 1; x >= 0; --x) {
      if (thirds_[slot(x, y)] == 0) continue;
      relax(x, y, x + 1, y, kEdgeStep);
      relax(x, y, x + 1, y + 1, kDiagonalStep);
      relax(x, y, x, y + 1, kEdgeStep);
      relax(x, y, x - 1, y + 1, kDiagonalStep);
    }
  }
}

double StrokeRadii::At(std::int32_t x, std::int32_t y) const {
  if (x < 0 || y < 0 || x >= width_) return 0.0;
  const std::size_t index =
      static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x);
  return index < thirds_.size() ? thirds_[index] / kChamferUnit : 0.0;
}

void StraightenFreeEnds(std::vector<host::Point2D>& points, bool free_start, bool free_end,
                        double radius, const StrokeRadii& radii) {
  if (points.size() < 2 || radius <= 0.0) return;
  const double cut = radius;
  const double lead = radius + 1.0;
  const int ends = (free_start ? 1 : 0) + (free_end ? 1 : 0);
  if (LengthOf(points) < ends * cut + lead) return;
  if (free_start) StraightenStart(points, cut, lead, radii, radius);
  if (free_end) {
    std::reverse(points.begin(), points.end());
    StraightenStart(points, cut, lead, radii, radius);
    std::reverse(points.begin(), points.end());
  }
}

}  // namespace kelvra
