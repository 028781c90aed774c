#include "kelvra/kernel/fit/cubic_deviation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <utility>
#include <vector>

namespace kelvra {

namespace {

/// Rounding in a point of the curve and its distance stays far below this share of the size of
/// the coordinates involved.
constexpr double kRoundingShare = 1e-12;
/// Halvings of a bound that did not settle at the fit, tried once more against the largest.
constexpr int kSettleHalvings = 3;

double LargestMagnitude(std::initializer_list<Point2D> points) {
  double largest = 0.0;
  for (const Point2D& p : points) largest = std::max({largest, std::fabs(p.x), std::fabs(p.y)});
  return largest;
}

}  // namespace

double deviation_detail::PointRounding(const Cubic& curve) {
  return kRoundingShare * (1.0 + LargestMagnitude({curve.p0, curve.p1, curve.p2, curve.p3}));
}

namespace {

/// What bounds the bend of a cubic's distance from a circle: worked out once, and read for
/// samples of any spacing.
struct CircleBend {
  double radius = 0.0;
  double speed = 0.0;
  double bend = 0.0;
  double rounding = 0.0;

  CircleBend(const Cubic& curve, Point2D centre, double circle_radius) : radius(circle_radius) {
    using host::Length;
    // The hodographs' control points bound the curve's speed and its second derivative.
    speed = SpeedBound(curve);
    bend = 6.0 * std::max(Length(curve.p0 - 2.0 * curve.p1 + curve.p2),
                          Length(curve.p1 - 2.0 * curve.p2 + curve.p3));
    rounding = kRoundingShare *
               (1.0 + radius + LargestMagnitude({curve.p0, curve.p1, curve.p2, curve.p3, centre}));
  }

  /// How far above the larger of two samples `step` apart, the largest of all being `largest`,
  /// the distance can rise between them.
  double Rise(double largest, double step) const {
    // Within a sample step of a sample the curve keeps at least this far from the centre.
    const double nearest = radius - largest - rounding - speed * step;
    if (!(nearest > 0.0)) return std::numeric_limits<double>::infinity();
    // |d''| of the distance to the centre is at most |C''| + |C'|^2 / |C - centre|; between two
    // samples a smooth function rises above the larger of them by at most |f''| step^2 / 8.
    const double curvature = bend + speed * speed / nearest;
    return curvature * step * step / 8.0 + 2.0 * rounding;
  }
};

}  // namespace

double deviation_detail::CircleMeasureRounding(const Cubic& curve, Point2D centre, double radius) {
  const auto size = [](Point2D p) { return std::max(std::fabs(p.x), std::fabs(p.y)); };
  const double largest =
      std::max({size(curve.p0), size(curve.p1), size(curve.p2), size(curve.p3), size(centre)});
  return 2.0 * kRoundingShare * (1.0 + radius + largest);
}

double deviation_detail::CircleRefinementBound(const Cubic& curve, Point2D centre, double radius,
                                               double largest) {
  return CircleBend(curve, centre, radius).Rise(largest, 1.0 / kSamples);
}

double CubicDeviationFromCircle(const Cubic& curve, Point2D centre, double radius) {
  return LargestDistanceAlong(
      curve, [&](Point2D p) { return std::fabs(host::PointDistance(p, centre) - radius); });
}

namespace {

/// A cubic's even samples against a circle, and what refining the worst of them can add.
struct CircleDeviationSamples {
  deviation_detail::EvenSamples found;
  double bound = 0.0;
};

CircleDeviationSamples SampleCircleDeviation(const Cubic& curve, Point2D centre, double radius) {
  using namespace deviation_detail;
  CircleDeviationSamples samples;
  samples.found = SampleEvenly([&](int i) {
    return std::fabs(host::PointDistance(SamplePoint(curve, i), centre) - radius);
  });
  samples.bound = CircleRefinementBound(curve, centre, radius, samples.found.largest);
  return samples;
}

/// The full measure from the cubic's even samples, `found`, against the circle.
double RefineCircleDeviation(const Cubic& curve, Point2D centre, double radius,
                             const deviation_detail::EvenSamples& found) {
  const auto at = [&](double t) {
    return std::fabs(host::PointDistance(curve.At(t), centre) - radius);
  };
  return deviation_detail::RefineWorst(at, found);
}

/// The Bernstein coefficients of a polynomial of degree six on a piece of 0..1.
using Hull = std::array<double, 7>;

/// The two halves of a piece, by de Casteljau's construction: each row averages neighbours of
/// the row before, and the halves take the rows' first and last.
void Halve(const Hull& w, Hull& left, Hull& right) {
  Hull row = w;
  constexpr std::size_t kLast = row.size() - 1;
  left[0] = row[0];
  right[kLast] = row[kLast];
  for (std::size_t level = 1; level <= kLast; ++level) {
    for (std::size_t i = 0; i + level <= kLast; ++i) row[i] = 0.5 * (row[i] + row[i + 1]);
    left[level] = row[0];
    right[kLast - level] = row[kLast - level];
  }
}

/// The squared distance of a cubic from a circle's centre, less the squared radius, as a
/// polynomial of degree six, and how far the distance from the circle can reach on a piece.
class SquaredDistanceHull {
 public:
  SquaredDistanceHull(const Cubic& curve, Point2D centre, double radius) : radius_(radius) {
    // Both coordinates side by side: each lane rounds as the same expression on one
    // coordinate, so every dot product is Dot2D's bit for bit.
    using deviation_detail::Lanes;
    const auto lanes = [](Point2D p) { return Lanes{p.x, p.y}; };
    const Lanes from = lanes(centre);
    const std::array<Lanes, 4> q{lanes(curve.p0) - from, lanes(curve.p1) - from,
                                 lanes(curve.p2) - from, lanes(curve.p3) - from};
    const auto dot = [&](std::size_t i, std::size_t j) {
      const Lanes product = q[i] * q[j];
      return product[0] + product[1];
    };
    const double square = radius * radius;
    // The product of the cubic's Bernstein form with itself, its coefficients of equal degree
    // gathered with their binomial weights.
    whole_ = {dot(0, 0) - square,
              dot(0, 1) - square,
              (6.0 * dot(0, 2) + 9.0 * dot(1, 1)) / 15.0 - square,
              (dot(0, 3) + 9.0 * dot(1, 2)) / 10.0 - square,
              (6.0 * dot(1, 3) + 9.0 * dot(2, 2)) / 15.0 - square,
              dot(2, 3) - square,
              dot(3, 3) - square};
    double reach = 0.0;
    for (std::size_t i = 0; i < q.size(); ++i) reach = std::max(reach, dot(i, i));
    // Each coefficient is a few sums of products no larger than these squares, and every
    // halving rounds once more; the full measure's own rounding comes on top.
    slack_ = kCoefficientRounding * (reach + square);
    measure_rounding_ = deviation_detail::CircleMeasureRounding(curve, centre, radius);
  }

  const Hull& whole() const { return whole_; }

  /// How far from the circle the curve can lie on the piece: the distance from the centre is
  /// the root of the squared radius and the polynomial, which the piece's coefficients enclose.
  double Reach(const Hull& piece) const {
    double total = 0.0;
    for (const double value : piece) total += value;
    // A NaN may slip past the comparisons, never past the sum.
    if (std::isnan(total)) return total;
    // The least and the largest coefficient, two at a time: neither rounds, so the order of the
    // comparisons leaves them as they are.
    using deviation_detail::Lanes;
    Lanes low{piece[0], piece[1]};
    Lanes high = low;
    for (const Lanes pair :
         {Lanes{piece[2], piece[3]}, Lanes{piece[4], piece[5]}, Lanes{piece[6], piece[6]}}) {
      low = pair < low ? pair : low;
      high = pair > high ? pair : high;
    }
    const double least = std::min(low[0], low[1]);
    const double most = std::max(high[0], high[1]);
    const double outside = most + slack_;
    const double inside = least - slack_;
    const double square = radius_ * radius_;
    double reach = 0.0;
    // sqrt(r^2 + g) - r, and r - sqrt(r^2 + g), written so that nothing cancels.
    if (outside > 0.0) reach = outside / (radius_ + std::sqrt(square + outside));
    if (inside < 0.0) {
      const double root = square + inside;
      reach = std::max(reach, root > 0.0 ? -inside / (radius_ + std::sqrt(root)) : radius_);
    }
    return reach * (1.0 + kConversionRounding) + measure_rounding_;
  }

 private:
  static constexpr double kCoefficientRounding = 64.0 * std::numeric_limits<double>::epsilon();
  static constexpr double kConversionRounding = 16.0 * std::numeric_limits<double>::epsilon();
  double radius_ = 0.0;
  Hull whole_{};
  double slack_ = 0.0;
  double measure_rounding_ = 0.0;
};

}  // namespace

double CircleDeviationBound(const Cubic& curve, Point2D centre, double radius, double threshold,
                            int depth) {
  const SquaredDistanceHull hull(curve, centre, radius);
  struct Piece {
    Hull coefficients;
    int halvings;
  };
  // Depth first, the left half on top: never more than one piece waits at each level.
  // Every piece is written before it is read.
  // NOLINTNEXTLINE(cppcoreguidelines-pro-type-member-init)
  std::array<Piece, kMostHalvings + 1> waiting;
  std::size_t count = 0;
  waiting[count++] = {hull.whole(), 0};
  const int most = std::clamp(depth, 0, kMostHalvings);
  double bound = 0.0;
  while (count > 0) {
    const Piece& piece = waiting[--count];
    const double reach = hull.Reach(piece.coefficients);
    if (std::isnan(reach)) return reach;
    if (reach <= threshold || piece.halvings >= most) {
      bound = std::max(bound, reach);
      continue;
    }
    // The right half takes the whole's place, the left goes on top and comes off next.
    const int halvings = piece.halvings + 1;
    Hull whole = piece.coefficients;
    waiting[count + 1].halvings = halvings;
    waiting[count].halvings = halvings;
    Halve(whole, waiting[count + 1].coefficients, waiting[count].coefficients);
    count += 2;
  }
  return bound;
}

double LargestWithPending(double largest, std::span<const CircleDeviationBounds> pending) {
  // Below the largest low, or below the largest so far, no measure is worth taking.
  for (const CircleDeviationBounds& arc : pending) largest = std::max(largest, arc.low);
  // The answer is the larger of `largest` and every full measure, in whatever order the arcs
  // are taken: an arc is passed over only where its bound, never below its measure, keeps within
  // the largest so far. Taken from the highest bound down, the largest rises soonest, and once a
  // bound keeps within it so do all after it. A NaN bound sorts first and is measured; arcs of
  // equal bounds may come in any order.
  std::vector<const CircleDeviationBounds*> order;
  order.reserve(pending.size());
  for (const CircleDeviationBounds& arc : pending) {
    if (!(arc.high <= largest)) order.push_back(&arc);
  }
  const auto higher = [](const CircleDeviationBounds* a, const CircleDeviationBounds* b) {
    return std::isnan(a->high) ? !std::isnan(b->high) : a->high > b->high;
  };
  std::sort(order.begin(), order.end(), higher);
  for (const CircleDeviationBounds* arc : order) {
    // NaN never settles: the full measure answers it.
    if (arc->high <= largest) break;
    // Only the arcs after the first are worth a narrower bound, which may settle them below
    // the largest so far: the first mostly holds the largest itself, and a bound would not
    // settle it. An arc that carries its samples is refined from them straight away: its bound,
    // taken from them, already lies close to the measure. A bound left untried only leaves the
    // full measure to answer.
    if (arc != order.front() && arc->worst < 0 &&
        CircleDeviationBound(arc->curve, arc->centre, arc->radius, largest, kSettleHalvings) <=
            largest) {
      continue;
    }
    const double measure =
        arc->worst < 0
            ? CubicDeviationFromCircle(arc->curve, arc->centre, arc->radius)
            : RefineCircleDeviation(arc->curve, arc->centre, arc->radius, {arc->low, arc->worst});
    largest = std::max(largest, measure);
  }
  return largest;
}

double CubicDeviationFromCircleAbove(const Cubic& curve, Point2D centre, double radius,
                                     double settled) {
  const CircleDeviationSamples samples = SampleCircleDeviation(curve, centre, radius);
  // NaN never settles: the full measure answers it.
  if (samples.found.largest + samples.bound <= settled) return settled;
  return RefineCircleDeviation(curve, centre, radius, samples.found);
}

CircleDeviationWithin CubicDeviationFromCircleWithin(const Cubic& curve, Point2D centre,
                                                     double radius, double tolerance) {
  const CircleDeviationSamples samples = SampleCircleDeviation(curve, centre, radius);
  const double largest = samples.found.largest;
  // NaN is never beyond the tolerance here, nor bounded within it: the full measure answers it.
  if (largest > tolerance) return {largest, std::nullopt};
  const double high = largest + samples.bound;
  if (high <= tolerance) {
    return {largest,
            CircleDeviationBounds{curve, centre, radius, largest, high, samples.found.worst}};
  }
  return {RefineCircleDeviation(curve, centre, radius, samples.found), std::nullopt};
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
