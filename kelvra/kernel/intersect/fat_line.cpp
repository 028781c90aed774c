#include "kelvra/kernel/intersect/fat_line.h"

#include <algorithm>
#include <cmath>

#include "kelvra/kernel/primitives/distances.h"

namespace kelvra {

namespace {

/// Ends closer than this give the piece no direction of its own.
constexpr double kNoDirectionSq = 1e-16;
constexpr double kNoDirection = 1e-8;
/// The band round control points on one side of the base line, and round those on both sides.
constexpr double kOneSideShare = 0.75;
constexpr double kBothSidesShare = 0.444444444;
constexpr double kBandMargin = 1e-10;

constexpr double kQuarter = 0.25;

}  // namespace

double FatLine::DistanceOf(Point2D p) const { return Cross2D(p - base, direction); }

double FatLine::ProjectionOf(Point2D p) const { return Dot2D(p - base, direction); }

FatLine FatLineOf(const Cubic& piece) {
  FatLine line;
  line.base = piece.p0;
  const Point2D chord = piece.p3 - piece.p0;
  const double length_sq = VectorLengthSquared(chord);
  const double length = std::sqrt(length_sq);
  if (length_sq >= kNoDirectionSq && length >= kNoDirection) line.direction = chord / length;

  const double d1 = line.DistanceOf(piece.p1);
  const double d2 = line.DistanceOf(piece.p2);
  if (d1 >= 0.0 && d2 >= 0.0) {
    line.dmax = kOneSideShare * std::max(d1, d2);
  } else if (d1 <= 0.0 && d2 <= 0.0) {
    line.dmin = kOneSideShare * std::min(d1, d2);
  } else {
    line.dmin = kBothSidesShare * std::min(d1, d2);
    line.dmax = kBothSidesShare * std::max(d1, d2);
  }

  // Every control point's projection takes part: a control point may reach behind the start
  // or beyond the end, and the curve with it.
  const double e1 = line.ProjectionOf(piece.p1);
  const double e2 = line.ProjectionOf(piece.p2);
  const double e3 = line.ProjectionOf(piece.p3);
  line.smin = std::min({0.0, e1, e2, e3});
  line.smax = std::max({0.0, e1, e2, e3});
  return line;
}

int BandSide(double v, double lo, double hi) {
  if (v < lo - kBandMargin) return -1;
  if (v > hi + kBandMargin) return 1;
  return 0;
}

bool PieceMeetsFatLine(const Cubic& piece, const FatLine& line) {
  const std::array<Point2D, 4> points{piece.p0, piece.p1, piece.p2, piece.p3};
  // Passes when the first point lies in the band or some later point lies on another side.
  auto straddles = [&](auto measure, double lo, double hi) {
    const int first = BandSide(measure(points[0]), lo, hi);
    if (first == 0) return true;
    return std::any_of(points.begin() + 1, points.end(),
                       [&](Point2D p) { return BandSide(measure(p), lo, hi) != first; });
  };
  return straddles([&](Point2D p) { return line.DistanceOf(p); }, line.dmin, line.dmax) &&
         straddles([&](Point2D p) { return line.ProjectionOf(p); }, line.smin, line.smax);
}

Cubic NextQuarter(const Cubic& q) {
  const Point2D p1 = 2.0 * q.p3 - q.p2;
  const Point2D p2 = 4.0 * q.p3 - 4.0 * q.p2 + q.p1;
  const Point2D p3 = q.p3 + 3.0 * (p2 - p1) + 3.0 * q.p1 - 3.0 * q.p2 + q.p3 - q.p0;
  return {q.p3, p1, p2, p3};
}

std::array<CurvePiece, 4> SplitIntoQuarters(const CurvePiece& piece) {
  const Cubic& c = piece.curve;
  Cubic quarter{c.p0, 0.75 * c.p0 + 0.25 * c.p1, 0.5625 * c.p0 + 0.375 * c.p1 + 0.0625 * c.p2,
                0.421875 * (c.p0 + c.p1) + 0.140625 * c.p2 + 0.015625 * c.p3};
  const double step = kQuarter * (piece.r1 - piece.r0);
  std::array<CurvePiece, 4> quarters;
  for (std::size_t k = 0; k < quarters.size(); ++k) {
    if (k > 0) quarter = NextQuarter(quarter);
    const double from = piece.r0 + static_cast<double>(k) * step;
    const double to = k + 1 == quarters.size() ? piece.r1 : from + step;
    quarters[k] = {quarter, from, to};
  }
  return quarters;
}

}  // namespace kelvra
