// Runs of spline pieces merged into single cubics through the run's middle joint, tested
// against samples of the pieces by the distance to the candidate's implicit curve.

#include "kelvra/tracing/spline/bezier_merge.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <optional>

#include "host/geometry.h"
#include "kelvra/kernel/primitives/angles.h"
#include "kelvra/kernel/primitives/vectors.h"

namespace kelvra {

namespace {

constexpr double kDegreesPerRadian = 180.0 / 3.141592653589793;
/// A run whose end tangents differ by more than this does not merge.
constexpr double kMostRunTurnDegrees = 125.0;
/// A handle must lie within this of its piece's chord.
constexpr double kMostHandleDegrees = 70.0;
constexpr double kSingularDeterminant = 1e-13;
constexpr double kVanishingGradientSq = 1e-16;
/// Where a pair of pieces is sampled, as shares of its knot span: the fifths, divided out once.
constexpr std::array<double, 4> kPairSamples{1.0 / 5.0, 2.0 / 5.0, 3.0 / 5.0, 4.0 / 5.0};
/// The parameters of the two samples that each added piece gives.
constexpr double kFirstSample = 0.33;
constexpr double kSecondSample = 0.66;

std::size_t Index(std::int32_t i) { return static_cast<std::size_t>(i); }

/// The reach of the control polygon from its first point, on either axis.
double CubicSize(const Cubic& c) {
  double size = 0.0;
  for (const Point2D& p : {c.p1, c.p2, c.p3}) {
    size = std::max({size, std::fabs(p.x - c.p0.x), std::fabs(p.y - c.p0.y)});
  }
  return size;
}

/// A cubic's implicit equation, ready to be evaluated at many samples: the terms that depend on
/// the cubic alone are worked out once.
class ImplicitCurve {
 public:
  explicit ImplicitCurve(const Cubic& candidate)
      : size_(CubicSize(candidate)), origin_(candidate.p0) {
    // The implicit equation has degree six in the coordinates and its gradient degree five, so
    // a fixed bound on the gradient would refuse every sample of a small curve, even one on it.
    // Measured in units of the candidate's own size, the bound is the same at every scale.
    if (!(size_ > 0.0)) return;
    const Cubic c{Local(candidate.p0), Local(candidate.p1), Local(candidate.p2),
                  Local(candidate.p3)};
    c0_ = c.p0;
    a3_ = (c.p3.x - c.p2.x) - 2.0 * (c.p2.x - c.p1.x) + (c.p1.x - c.p0.x);
    a2_ = 3.0 * ((c.p2.x - c.p1.x) - (c.p1.x - c.p0.x));
    a1_ = 3.0 * (c.p1.x - c.p0.x);
    b3_ = (c.p3.y - c.p2.y) - 2.0 * (c.p2.y - c.p1.y) + (c.p1.y - c.p0.y);
    b2_ = 3.0 * ((c.p2.y - c.p1.y) - (c.p1.y - c.p0.y));
    b1_ = 3.0 * (c.p1.y - c.p0.y);
    m12_ = a1_ * b2_ - a2_ * b1_;
    m13_ = a1_ * b3_ - a3_ * b1_;
    m23_ = a2_ * b3_ - a3_ * b2_;
  }

  ImplicitDistance Test(Point2D sample, double tolerance) const {
    if (!(size_ > 0.0))
      return {false, std::fabs(origin_.x - sample.x) + std::fabs(origin_.y - sample.y)};
    const Point2D s = Local(sample);
    const double a0 = c0_.x - s.x;
    const double b0 = c0_.y - s.y;

    const double m01 = a0 * b1_ - a1_ * b0;
    const double m02 = a0 * b2_ - a2_ * b0;
    const double m03 = a0 * b3_ - a3_ * b0;
    const double n = m12_ + m03;

    const double k1 = n * m23_ - m13_ * m13_;
    const double k2 = m02 * m23_ - m03 * m13_;
    const double k3 = m02 * m13_ - m03 * n;
    const double k4 = m01 * m23_ - m03 * m03;
    // The resultant: the curve's implicit equation evaluated at the sample.
    const double resultant = m01 * k1 - m02 * k2 + m03 * k3;
    const double gx = a1_ * k1 - 2.0 * a2_ * k2 + 2.0 * a3_ * k3 + a3_ * k4;
    const double gy = b1_ * k1 - 2.0 * b2_ * k2 + 2.0 * b3_ * k3 + b3_ * k4;
    const double gradient_sq = gx * gx + gy * gy;
    if (gradient_sq >= kVanishingGradientSq) {
      const double distance = std::fabs(resultant) / std::sqrt(gradient_sq) * size_;
      return {distance <= tolerance, distance};
    }
    return {false, (std::fabs(a0) + std::fabs(b0)) * size_};
  }

 private:
  Point2D Local(Point2D p) const { return (p - origin_) / size_; }

  double size_;
  Point2D origin_;
  Point2D c0_;
  double a1_ = 0, a2_ = 0, a3_ = 0, b1_ = 0, b2_ = 0, b3_ = 0;
  double m12_ = 0, m13_ = 0, m23_ = 0;
};

Cubic PieceOf(std::span<const Point2D> run, std::int32_t piece) {
  const std::size_t k = Index(3 * piece);
  return {run[k], run[k + 1], run[k + 2], run[k + 3]};
}

/// A limit on an angle, with its cosine, so that most angles are judged without an arc cosine.
struct AngleLimit {
  double degrees;
  double cosine;
};
const AngleLimit kRunTurnLimit{kMostRunTurnDegrees,
                               std::cos(kMostRunTurnDegrees / kDegreesPerRadian)};
const AngleLimit kHandleLimit{kMostHandleDegrees, std::cos(kMostHandleDegrees / kDegreesPerRadian)};
/// Cosines this far from a limit's lie on their side of it whatever the rounding of the arc
/// cosine and of the conversion to degrees, which err by less than 1e-13 degrees.
constexpr double kCosineMargin = 1e-9;

enum class SideOfLimit { kBelow, kAbove, kNear };

/// Where the angle of the given cosine lies against the limit: below it, above it, or too near
/// it for the cosine to tell.
SideOfLimit SideOf(double cosine, const AngleLimit& limit) {
  if (cosine > limit.cosine + kCosineMargin) return SideOfLimit::kBelow;
  if (cosine < limit.cosine - kCosineMargin) return SideOfLimit::kAbove;
  return SideOfLimit::kNear;
}

/// The direction from b to a, given the one from a to b: the same length, the unit vector
/// turned round (exactly, since only its signs change).
UnitDirectionResult Reversed(const UnitDirectionResult& d) {
  UnitDirectionResult reversed = d;
  if (d.ok) reversed.direction = -d.direction;
  return reversed;
}

/// Whether the angle between two directions exceeds the limit; an angle of 0 when either has no
/// length.
bool TurnsPast(const UnitDirectionResult& a, const UnitDirectionResult& b,
               const AngleLimit& limit) {
  if (!a.ok || !b.ok) return false;
  const double cosine = Dot2D(a.direction, b.direction);
  const SideOfLimit side = SideOf(cosine, limit);
  if (side != SideOfLimit::kNear) return side == SideOfLimit::kAbove;
  // Rounding can push the dot product of parallel unit vectors past 1.
  return AcosClamped(cosine) * kDegreesPerRadian > limit.degrees;
}

/// Whether the handle's unit direction makes less than 70 degrees with the piece's chord.
bool HandleWithinLimit(const Cubic& piece, Point2D handle) {
  const Point2D chord = UnitDirection(piece.p0, piece.p3).direction;
  const double cosine = Dot2D(chord, handle);
  const SideOfLimit side = SideOf(cosine, kHandleLimit);
  if (side != SideOfLimit::kNear) return side == SideOfLimit::kBelow;
  // Rounding may push the dot product of parallel unit vectors past 1.
  const double degrees = AcosClamped(cosine) * kDegreesPerRadian;
  return std::fabs(degrees) < kMostHandleDegrees;
}

/// The joint passes within the tighter tolerance of the two samples beside it.
bool SamplesPass(const ImplicitCurve& candidate, const MergeSamples& samples, std::int32_t count) {
  for (std::int32_t i = 0; i < count; ++i) {
    if (!candidate.Test(samples.points[Index(i)], samples.tolerances[Index(i)]).within) {
      return false;
    }
  }
  return true;
}

/// The cubic from the run's ends along its tangents through the middle joint at parameter d;
/// none when the handles cannot be solved, point backwards or overlap along the chord.
std::optional<Cubic> CandidateThroughJoint(Point2D q0, Point2D q3, Point2D joint, double d,
                                           Point2D t0, Point2D t1) {
  const double s = 1.0 - d;
  const double b0 = s * s * s;
  const double b1 = 3.0 * d * s * s;
  const double b2 = 3.0 * d * d * s;
  const double b3 = d * d * d;
  const Point2D r = joint - (b0 + b1) * q0 - (b2 + b3) * q3;
  const double det = (b1 * t0.x) * (b2 * t1.y) - (b1 * t0.y) * (b2 * t1.x);
  if (host::IsNearlyEqual(det, 0.0, kSingularDeterminant)) return std::nullopt;
  const double alpha = (r.x * b2 * t1.y - r.y * b2 * t1.x) / det;
  if (alpha < 0.0) return std::nullopt;
  const double beta = (b1 * t0.x * r.y - b1 * t0.y * r.x) / det;
  if (beta < 0.0) return std::nullopt;
  const Cubic candidate{q0, q0 + alpha * t0, q3 + beta * t1, q3};
  const UnitDirectionResult chord = UnitDirection(q0, q3);
  if (Dot2D(candidate.p1 - q0, chord.direction) + Dot2D(q3 - candidate.p2, chord.direction) >
      chord.length) {
    return std::nullopt;
  }
  return candidate;
}

/// Two pieces: both outer handles near their chords, four samples spread over the pair by knot.
/// The run's tangents are those that MergeFitTest takes.
bool TwoPiecesFit(const ImplicitCurve& candidate, std::span<const Point2D> run,
                  std::span<const double> u, const UnitDirectionResult& start,
                  const UnitDirectionResult& end, double tolerance, MergeSamples& samples) {
  const UnitDirectionResult end_handle = Reversed(end);
  if (TurnsPast(start, end_handle, kRunTurnLimit)) return false;
  const Cubic first = PieceOf(run, 0);
  const Cubic second = PieceOf(run, 1);
  if (!HandleWithinLimit(first, start.direction) ||
      !HandleWithinLimit(second, end_handle.direction)) {
    return false;
  }
  // Each piece's allowance is measured once, when its first sample needs it.
  std::optional<double> first_allowed;
  std::optional<double> second_allowed;
  for (std::size_t i = 0; i < kPairSamples.size(); ++i) {
    const double k = u[0] + kPairSamples[i] * (u[2] - u[0]);
    const bool on_first = k <= u[1];
    const Cubic& piece = on_first ? first : second;
    const double t = on_first ? (k - u[0]) / (u[1] - u[0]) : (k - u[1]) / (u[2] - u[1]);
    samples.points[i] = host::EvalCurvePoint(piece, t);
    std::optional<double>& allowed = on_first ? first_allowed : second_allowed;
    if (!allowed) allowed = SampleTolerance(piece.p0, piece.p3, tolerance);
    samples.tolerances[i] = *allowed;
    if (!candidate.Test(samples.points[i], samples.tolerances[i]).within) {
      return false;
    }
  }
  return true;
}

/// Three or more pieces: the last piece adds its two samples to the run's; every sample and
/// every inner joint but the middle one must lie near the candidate.
bool LongerRunFits(const ImplicitCurve& candidate, std::span<const Point2D> run,
                   std::int32_t pieces, const UnitDirectionResult& start,
                   const UnitDirectionResult& end, double tolerance, MergeSamples& samples) {
  const UnitDirectionResult end_handle = Reversed(end);
  if (TurnsPast(start, end_handle, kRunTurnLimit)) return false;
  const Cubic last = PieceOf(run, pieces - 1);
  if (!HandleWithinLimit(last, end_handle.direction)) return false;
  const double allowed = SampleTolerance(last.p0, last.p3, tolerance);
  samples.points[Index(2 * pieces - 2)] = host::EvalCurvePoint(last, kFirstSample);
  samples.points[Index(2 * pieces - 1)] = host::EvalCurvePoint(last, kSecondSample);
  samples.tolerances[Index(2 * pieces - 2)] = allowed;
  samples.tolerances[Index(2 * pieces - 1)] = allowed;
  if (!SamplesPass(candidate, samples, 2 * pieces)) return false;

  const std::int32_t middle = pieces / 2;
  for (std::int32_t j = 1; j < pieces; ++j) {
    if (j == middle) continue;
    const double joint_tolerance =
        std::min(samples.tolerances[Index(2 * j - 1)], samples.tolerances[Index(2 * j)]);
    if (!candidate.Test(run[Index(3 * j)], joint_tolerance).within) return false;
  }
  return true;
}

}  // namespace

MergeFit MergeFitTest(std::span<const Point2D> run, std::span<const double> knots,
                      std::int32_t pieces, const UnitDirectionResult& start,
                      const UnitDirectionResult& end, double tolerance, MergeSamples& samples) {
  MergeFit fit;
  const Point2D q0 = run[0];
  const Point2D q3 = run[Index(3 * pieces)];
  const std::int32_t middle = pieces / 2;
  const double d = (knots[Index(middle)] - knots[0]) / (knots[Index(pieces)] - knots[0]);
  if (!(d >= 0.0 && d <= 1.0)) {
    fit.verdict = MergeVerdict::kKnotOutside;
    return fit;
  }
  const std::optional<Cubic> candidate =
      CandidateThroughJoint(q0, q3, run[Index(3 * middle)], d, start.direction, end.direction);
  if (!candidate) return fit;
  fit.candidate = *candidate;
  const ImplicitCurve curve(*candidate);
  const bool fits = pieces == 2 ? TwoPiecesFit(curve, run, knots, start, end, tolerance, samples)
                                : LongerRunFits(curve, run, pieces, start, end, tolerance, samples);
  if (fits) fit.verdict = MergeVerdict::kAccepted;
  return fit;
}

void MergeBezierPieces(std::vector<Point2D>& points, std::span<const double> knots,
                       double tolerance) {
  if (points.empty()) return;
  const auto count = static_cast<std::int32_t>((points.size() - 1) / 3);  // N
  if (knots.size() < Index(count) + 1) return;
  MergeSamples samples;
  std::int32_t q = 0;
  std::int32_t r = 1;
  std::size_t out = 1;
  while (q < count) {
    const UnitDirectionResult t0 = UnitDirection(points[Index(3 * q)], points[Index(3 * q + 1)]);
    Cubic merged;
    while (r < count && r - q < kMostMergedPieces) {
      const UnitDirectionResult t1 =
          UnitDirection(points[Index(3 * r + 3)], points[Index(3 * r + 2)]);
      const auto run =
          std::span<const Point2D>(points).subspan(Index(3 * q), Index(3 * (r - q + 1) + 1));
      const MergeFit fit =
          MergeFitTest(run, knots.subspan(Index(q)), r - q + 1, t0, t1, tolerance, samples);
      if (fit.verdict != MergeVerdict::kAccepted) break;
      merged = fit.candidate;
      ++r;
    }
    if (r - q < 2) {
      // Forward copying is safe: the output never passes the points still to be read.
      for (std::size_t i = 1; i <= 3; ++i) points[out + i - 1] = points[Index(3 * q) + i];
    } else {
      points[out] = merged.p1;
      points[out + 1] = merged.p2;
      points[out + 2] = merged.p3;
    }
    out += 3;
    q = r;
    r = q + 1;
  }
  points.resize(out);
}

ImplicitDistance ImplicitDistanceTest(const Cubic& candidate, Point2D sample, double tolerance) {
  return ImplicitCurve(candidate).Test(sample, tolerance);
}

double SampleTolerance(Point2D first, Point2D last, double tolerance) {
  const double k = host::PointDistance(first, last);
  const double t = tolerance;
  if (3.0 * t >= k) return std::min(0.2 * k, 0.35 * t);
  if (k < 40.0 * t) return ((k - 2.0 * t) * 0.65 / (38.0 * t) + 0.35) * t;
  return t;
}

bool HandleAngleOk(const Cubic& piece, HandleEnd end) {
  const Point2D handle = end == HandleEnd::kStart ? UnitDirection(piece.p0, piece.p1).direction
                                                  : UnitDirection(piece.p2, piece.p3).direction;
  return HandleWithinLimit(piece, handle);
}

}  // namespace kelvra
