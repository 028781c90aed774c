#include "kelvra/tracing/centerline/stroke_ends.h"

#include <algorithm>
#include <cmath>
#include <limits>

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

/// How far from `from` along the unit direction the stroke goes on, up to `limit`.
double StrokeReach(const StrokeRadii& radii, host::Point2D from, host::Point2D unit, double limit) {
  for (double along = 0.0; along < limit; along += kProbeStep) {
    const double x = from.x + unit.x * along;
    const double y = from.y + unit.y * along;
    if (radii.At(static_cast<std::int32_t>(std::floor(x)),
                 static_cast<std::int32_t>(std::floor(y))) <= 0.0) {
      return along;
    }
  }
  return limit;
}

/// Straightens the stretch of `cut` from the first point, along the `lead` before it.
void StraightenStart(std::vector<host::Point2D>& points, double cut, double lead,
                     const StrokeRadii& radii, double radius) {
  const PlaceOnLine anchor = At(points, cut);
  const PlaceOnLine behind = At(points, cut + lead);
  const double dx = anchor.point.x - behind.point.x;
  const double dy = anchor.point.y - behind.point.y;
  const double length = std::hypot(dx, dy);
  if (length <= 0.0) return;
  // The straight end reaches as far along the line as the bent one did, and on to where a
  // straight bar's centre line ends: half a pixel short of half the stroke's width before the
  // stroke's end, which thinning has eaten away.
  const host::Point2D end = points.front();
  const host::Point2D unit{dx / length, dy / length};
  const double bent = ((end.x - anchor.point.x) * dx + (end.y - anchor.point.y) * dy) / length;
  const double stroke = StrokeReach(radii, anchor.point, unit, kReachLimit * (radius + 1.0));
  // The distance to the nearest white pixel's centre is half a pixel more than the distance to
  // the stroke's edge.
  const double half_width =
      std::max(radii.At(static_cast<std::int32_t>(std::floor(anchor.point.x)),
                        static_cast<std::int32_t>(std::floor(anchor.point.y))) -
                   kToEdge,
               kToEdge);
  const double reach = std::max({bent, stroke - std::max(half_width - kToEdge, kToEdge), 0.0});
  const host::Point2D tip{anchor.point.x + dx / length * reach,
                          anchor.point.y + dy / length * reach};
  std::vector<host::Point2D> straight{tip, anchor.point};
  straight.insert(straight.end(), points.begin() + static_cast<std::ptrdiff_t>(anchor.next),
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
