#include "kelvra/kernel/fit/cubic_deviation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace kelvra {

namespace {

/// Rounding in a point of the curve and its distance stays far below this share of the size of
/// the coordinates involved.
constexpr double kRoundingShare = 1e-12;
/// Halvings of a bound that did not settle at the fit, tried once more against the largest.
constexpr int kSettleHalvings = 3;
/// Pending arcs up to this many are ordered without taking memory.
constexpr std::size_t kFewPending = 32;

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

namespace {

/// The largest of |t (1 - t) (1 - 2 t)| on 0..1, at t = 1/2 -+ 1/(2 sqrt 3): 1 / (6 sqrt 3),
/// rounded up.
constexpr double kLargestOfNodeFactor = 0.0962250448649377;
/// The rounding of the factored bound below, as a share of m^2 + r^2, m being the largest
/// coordinate of the controls about the centre and r the radius. With a coordinate of the
/// controls about the centre at most m, those of the powers' coefficients are at most 6 m,
/// 12 m and 8 m, and every coefficient of g, h, R and h's Bernstein form, either coordinate's
/// share or both, stays within 5000 m^2 plus r^2 (for g's lowest), below 2^13 (m^2 + r^2). The
/// bound takes fewer than 256 roundings, each moving a coefficient of g, or a quantity that
/// follows from them, by at most half a unit in the last place of 2^13 (m^2 + r^2) (a rounded
/// coordinate times the coordinates it meets); the division and the sum scale a change of g's
/// coefficients by at most 3.2 on the way to the bound on |g|. So the rounding stays within
/// 256 * 4 * 2^12 units, 2^22 epsilon, of m^2 + r^2, which this share covers twice over.
constexpr double kFactorRounding = 8388608.0 * std::numeric_limits<double>::epsilon();
/// The last few roundings of the bound from |g| to the distance, as a share of it.
constexpr double kFactorConversionRounding = 16.0 * std::numeric_limits<double>::epsilon();
/// Shares that move the squared radius down and the bound on |g| up by more than their
/// rounding, so that the root of their difference rounds no higher than the true one.
constexpr double kRootBelow = 1.0 - 8.0 * std::numeric_limits<double>::epsilon();
constexpr double kRootAbove = 1.0 + 8.0 * std::numeric_limits<double>::epsilon();
constexpr double kThird = 1.0 / 3.0;

}  // namespace

double FactoredCircleDeviationBound(const Cubic& curve, const Point2D& centre, double radius) {
  // Both coordinates side by side, as in the hull above.
  using deviation_detail::Lanes;
  const auto lanes = [](Point2D p) { return Lanes{p.x, p.y}; };
  const Lanes from = lanes(centre);
  const Lanes q0 = lanes(curve.p0) - from;
  const Lanes q1 = lanes(curve.p1) - from;
  const Lanes q2 = lanes(curve.p2) - from;
  const Lanes q3 = lanes(curve.p3) - from;
  // The cubic about the centre in powers of t.
  const Lanes a1 = 3.0 * (q1 - q0);
  const Lanes a2 = 3.0 * (q0 - 2.0 * q1 + q2);
  const Lanes a3 = q3 - q0 + 3.0 * (q1 - q2);
  // g's coefficients, and all that follows from them linearly, are kept for either coordinate
  // apart and added only at the end.
  const Lanes gx0 = q0 * q0;
  const Lanes gx1 = 2.0 * (q0 * a1);
  const Lanes gx2 = 2.0 * (q0 * a2) + a1 * a1;
  const Lanes gx3 = 2.0 * (q0 * a3 + a1 * a2);
  const Lanes gx4 = 2.0 * (a1 * a3) + a2 * a2;
  const Lanes gx5 = 2.0 * (a2 * a3);
  const Lanes gx6 = a3 * a3;
  // Division by 2 t^3 - 3 t^2 + t from the top: h in powers of t, and the remainder below t^3.
  const Lanes h3 = 0.5 * gx6;
  const Lanes h2 = 0.5 * (gx5 + 3.0 * h3);
  const Lanes h1 = 0.5 * (gx4 + 3.0 * h2 - h3);
  const Lanes h0 = 0.5 * (gx3 + 3.0 * h1 - h2);
  const Lanes r2 = gx2 + 3.0 * h0 - h1;
  const Lanes r1 = gx1 - h0;
  // h's Bernstein coefficients enclose it on 0..1, and |R| is at most its coefficients' sum.
  const Lanes b1 = h0 + kThird * h1;
  const Lanes b2 = h0 + kThird * (2.0 * h1 + h2);
  const Lanes b3 = h0 + h1 + h2 + h3;
  const auto sum = [](Lanes v) { return std::fabs(v[0] + v[1]); };
  const double square = radius * radius;
  const double g0 = std::fabs(gx0[0] + gx0[1] - square);
  const double largest_h = std::max(std::max(sum(h0), sum(b1)), std::max(sum(b2), sum(b3)));
  const auto size = [](Lanes v) { return std::max(std::fabs(v[0]), std::fabs(v[1])); };
  const double about = std::max(std::max(size(q0), size(q1)), std::max(size(q2), size(q3)));
  const double slack = kFactorRounding * (about * about + square);
  const double reach_g = kLargestOfNodeFactor * largest_h + g0 + sum(r1) + sum(r2) + slack;
  // |sqrt(r^2 + g) - r| = |g| / (sqrt(r^2 + g) + r), at most |g| / (sqrt(r^2 - |g|) + r). The
  // root is taken of a difference a little below r^2 - |g|, so that neither its own rounding
  // nor the squared radius's lifts it above the true one: the quotient only grows for it.
  const double root = square * kRootBelow - reach_g * kRootAbove;
  // NaN fails the test as well.
  if (!(root > 0.0)) return std::numeric_limits<double>::infinity();
  // The full measure's rounding, as CircleMeasureRounding bounds it: each control's coordinate
  // is at most its offset from the centre, a unit in the last place over, and the centre's.
  const double largest = about * (1.0 + kFactorConversionRounding) + size(from);
  const double measure_rounding = 2.0 * kRoundingShare * (1.0 + radius + largest);
  return reach_g / (radius + std::sqrt(root)) * (1.0 + kFactorConversionRounding) +
         measure_rounding;
}

double LargestWithPending(double largest, std::span<const CircleDeviationBounds> pending) {
  // Below the largest low, or below the largest so far, no measure is worth taking.
  for (const CircleDeviationBounds& arc : pending) largest = std::max(largest, arc.low);
  // The answer is the larger of `largest` and every full measure, in whatever order the arcs
  // are taken: an arc is passed over only where its bound, never below its measure, keeps within
  // the largest so far. Taken from the highest bound down, the largest rises soonest, and once a
  // bound keeps within it so do all after it. A NaN bound sorts first and is measured; arcs of
  // equal bounds may come in any order.
  // A path mostly leaves few arcs waiting: their order is then kept without taking memory.
  // Every slot in use is written before it is read.
  // NOLINTNEXTLINE(cppcoreguidelines-pro-type-member-init)
  std::array<const CircleDeviationBounds*, kFewPending> few;
  std::vector<const CircleDeviationBounds*> many;
  if (pending.size() > few.size()) many.resize(pending.size());
  const std::span<const CircleDeviationBounds*> room =
      many.empty() ? std::span<const CircleDeviationBounds*>(few) : std::span(many);
  std::size_t count = 0;
  for (const CircleDeviationBounds& arc : pending) {
    if (!(arc.high <= largest)) room[count++] = &arc;
  }
  const std::span<const CircleDeviationBounds*> order = room.first(count);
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

namespace {

/// The even samples between each end and its quarter point, t = 3/16 and 13/16.
constexpr std::array<int, 2> kBetweenEndsAndQuarters = {6, 26};

/// A sample that lies beyond `tolerance` between an end and its quarter point, where a piece
/// whose circle runs through its ends and middle and near its quarter points strays most; none
/// where neither does, or an input is not finite. With every input finite no sample is NaN, so
/// the worst of the even samples lies beyond the tolerance too.
std::optional<double> SampleBeyondNearTheEnds(const Cubic& curve, Point2D centre, double radius,
                                              double tolerance) {
  const double sum = curve.p0.x + curve.p0.y + curve.p1.x + curve.p1.y + curve.p2.x + curve.p2.y +
                     curve.p3.x + curve.p3.y + centre.x + centre.y + radius;
  if (!std::isfinite(sum)) return std::nullopt;
  for (const int i : kBetweenEndsAndQuarters) {
    const double value =
        std::fabs(host::PointDistance(deviation_detail::SamplePoint(curve, i), centre) - radius);
    if (value > tolerance) return value;
  }
  return std::nullopt;
}

}  // namespace

CircleDeviationWithin CubicDeviationFromCircleWithin(const Cubic& curve, Point2D centre,
                                                     double radius, double tolerance) {
  if (const std::optional<double> beyond =
          SampleBeyondNearTheEnds(curve, centre, radius, tolerance)) {
    return {*beyond, std::nullopt};
  }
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
