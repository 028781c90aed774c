#include "kelvra/kernel/fit/cubic_to_arc.h"

#include <algorithm>
#include <cmath>

#include "host/geometry.h"
#include "kelvra/kernel/fit/cubic_deviation.h"
#include "kelvra/kernel/path/evaluation.h"
#include "kelvra/kernel/path/path_measure.h"
#include "kelvra/kernel/primitives/angles.h"
#include "kelvra/kernel/primitives/distances.h"
#include "kelvra/kernel/primitives/lines.h"
#include "kelvra/kernel/primitives/three_point_arc.h"
#include "kelvra/kernel/primitives/tolerances.h"

namespace kelvra {

namespace {

/// Flatness shares of the controls' largest offset from the chord.
constexpr double kOneSidedFlatness = 0.75;
constexpr double kOppositeSidesFlatness = 0.444444;
/// End tangents within 5 degrees of the chord.
constexpr double kAlignedCosine = 0.996194698;
/// Split parameters are drawn towards the middle: 0.6 t + 0.175.
constexpr double kSplitScale = 0.6;
constexpr double kSplitOffset = 0.175;
constexpr double kSplitMiddle = 0.5;
constexpr double kSmallestArms = 0.001;
/// An arc may sweep at most 0.9 pi, and its end tangents turn by at most 5 degrees.
constexpr double kLargestSweep = 2.827433388;
constexpr double kTangentTolerance = 0.087266462;
constexpr double kFirstCheck = 0.25;
constexpr double kSecondCheck = 0.75;

/// The first of the candidates that differs from `from`; none when every one meets it.
std::optional<Point2D> Arm(Point2D from, Point2D first, Point2D second) {
  if (VectorLengthSquared(first - from) >= kPointsMeetSq) return first - from;
  if (VectorLengthSquared(second - from) >= kPointsMeetSq) return second - from;
  return std::nullopt;
}

double MapSplit(double t) { return kSplitScale * t + kSplitOffset; }

}  // namespace

CubicClass ClassifyCubic(const Cubic& c, double tolerance) {
  CubicClass result;
  const std::optional<Point2D> u = Arm(c.p0, c.p1, c.p2);
  const std::optional<Point2D> v = Arm(c.p3, c.p2, c.p1);
  if (!u || !v) {
    result.is_line = true;
    return result;
  }
  const Point2D w = c.p3 - c.p0;
  if (VectorLengthSquared(w) < kPointsMeetSq) {
    // Ends that meet: a line of no length only when the controls stay near them, else the
    // loop would be lost from the outline.
    const bool small = host::PointDistance(c.p0, c.p1) <= tolerance &&
                       host::PointDistance(c.p0, c.p2) <= tolerance;
    (small ? result.is_line : result.loop) = true;
    return result;
  }

  const double length = host::Length(w);
  const double d1 = Cross2D(w, *u) / length;
  const double d2 = Cross2D(w, *v) / length;
  const double m = std::max(std::fabs(d1), std::fabs(d2));
  // Whether both end tangents lie along the chord, asked only of a cubic flat enough to be a
  // line, which few are.
  const auto aligned = [&] {
    const double c1 = Dot2D(*u, w) / (host::Length(*u) * length);
    const double c2 = -Dot2D(*v, w) / (host::Length(*v) * length);
    return c1 > kAlignedCosine && c2 > kAlignedCosine;
  };

  if (d1 * d2 < 0.0) {
    // An S: never one arc; a line when flat and aligned, else split.
    result.is_line = kOppositeSidesFlatness * m <= tolerance && aligned();
    return result;
  }
  result.one_sided = true;
  const double bound = kOneSidedFlatness * m;
  result.is_line = bound <= tolerance && aligned();
  if (!result.is_line) {
    result.try_arc = bound <= tolerance || (Dot2D(*u, w) >= 0.0 && Dot2D(*v, w) < 0.0);
  }
  return result;
}

double ChooseSplitParameter(const Cubic& c, std::optional<bool> one_sided) {
  // The sides are tested only when the caller has not told them.
  if (one_sided ? *one_sided : ControlsOnOneSide(c)) {
    const double a = host::PointDistance(c.p0, c.p1);
    const double b = host::PointDistance(c.p2, c.p3);
    return a + b > kSmallestArms ? MapSplit(b / (a + b)) : kSplitMiddle;
  }
  const LineIntersection crossing = IntersectLines(c.p0, c.p3, c.p1, c.p2);
  if (crossing.kind != LineMeeting::kCrossing) return kSplitMiddle;
  // The control line may cross the chord's line beyond the chord; the split stays on the curve.
  return MapSplit(std::clamp(crossing.t_first, 0.0, 1.0));
}

namespace {

/// No arc: the piece is split instead.
Result<std::optional<ArcFit>> NoFit() { return std::optional<ArcFit>{}; }

/// FitArcToCubic; with `pending`, an arc accepted on its samples alone reports their worst and
/// leaves them there, unrefined.
Result<std::optional<ArcFit>> FitArc(const Cubic& c, double tolerance, double known,
                                     std::vector<CircleDeviationBounds>* pending) {
  const host::PowerBasis basis = host::CopyCubic(c);
  const Point2D middle = PointOfPowerBasis(basis, kSplitMiddle);
  // The circle is tested at the quarter points before its angles are taken, which a piece that
  // strays from it never needs.
  ThreePointArc arc = CircleFromThreePoints(c.p0, middle, c.p3);
  if (arc.status != Code::kDone) return NoFit();
  double checked = 0.0;
  for (double t : {kFirstCheck, kSecondCheck}) {
    const double off = std::fabs(arc.radius - BZ_Distptpt(PointOfPowerBasis(basis, t), arc.centre));
    if (!(off <= tolerance)) return NoFit();
    checked = std::max(checked, off);
  }
  // The factored bound needs only the circle: worked out before the angles, it runs alongside
  // their arc tangents. The circle runs through the cubic's ends and middle, where it is close.
  const double bound = pending ? FactoredCircleDeviationBound(c, arc.centre, arc.radius) : 0.0;
  AddArcAngles(c.p0, middle, c.p3, arc);
  if (!(std::fabs(arc.sweep) <= kLargestSweep)) return NoFit();
  // The arc of the fitted circle through the cubic's ends and middle.
  const Arc fitted{arc.centre, arc.radius, arc.start_angle, arc.sweep, c.p0, middle, c.p3};
  for (double t : {0.0, 1.0}) {
    // The derivative at the end, as the evaluation works it out, so that it stalls where the
    // evaluation's does. Where it does not, the unit tangent is its direction to within a few
    // units in the last place, far inside the margin that the clear test keeps from the limit,
    // which reads a direction of any length: it answers as it would for the unit tangent.
    const Point2D derivative = DerivativeOfPowerBasis(basis, t);
    if (VectorLengthSquared(derivative) > evaluation_detail::kStalledDerivativeSq) {
      // The arc's angles were taken from the cubic's ends, whose directions mostly settle it.
      if (const std::optional<bool> within = ArcEndTurnClearlyWithin(
              fitted, t == 0.0 ? c.p0 : c.p3, derivative, std::cos(kTangentTolerance))) {
        if (!*within) return NoFit();
        continue;
      }
    }
    const Result<Point2D> along_curve = EvalCubicSegment(c, &basis, t, EvalOrder::kTangent);
    if (!along_curve) return along_curve.code();
    const Result<Point2D> along_arc = EvalArcSegment(fitted, t, EvalOrder::kTangent);
    if (!along_arc) return along_arc.code();
    if (!TurnWithin(*along_curve, *along_arc, kTangentTolerance)) return NoFit();
  }
  // The quarter points are where a near-circular cubic usually strays most, but not always:
  // a cubic that passes them can still bulge between them by a good part of the tolerance.
  const double settled = std::min(known, tolerance);
  double deviation = 0.0;
  if (pending) {
    // A deviation bounded within the settled one leaves every later comparison as the full
    // measure would, and the path's largest deviation with it; one bounded within the
    // tolerance waits, its quarter points, less their rounding, as what it is known to reach.
    if (bound <= settled) {
      deviation = settled;
    } else if (bound <= tolerance) {
      const double rounding = deviation_detail::CircleMeasureRounding(c, arc.centre, arc.radius);
      deviation = std::max(checked - rounding, 0.0);
      pending->push_back({c, arc.centre, arc.radius, deviation, bound});
    } else {
      // Its samples may show it within the tolerance; it then waits as well, to be refined
      // only if it may hold the path's largest deviation.
      const CircleDeviationWithin within =
          CubicDeviationFromCircleWithin(c, arc.centre, arc.radius, tolerance);
      deviation = within.deviation;
      if (within.bounds) pending->push_back(*within.bounds);
    }
  } else {
    deviation = CubicDeviationFromCircleAbove(c, arc.centre, arc.radius, settled);
  }
  if (!(deviation <= tolerance)) return NoFit();
  const Point2D halfway = host::AngleToUnitVector(arc.start_angle + kSplitMiddle * arc.sweep);
  const Point2D middle_node = arc.centre + arc.radius * halfway;
  // The circle's radius was taken from the start node, as Arc::Through takes it.
  return std::optional{ArcFit{
      Arc{arc.centre, arc.radius, arc.start_angle, arc.sweep, c.p0, middle_node, c.p3}, deviation}};
}

}  // namespace

Result<std::optional<ArcFit>> FitArcToCubic(const Cubic& c, double tolerance, double known) {
  return FitArc(c, tolerance, known, nullptr);
}

Result<std::optional<ArcFit>> FitArcToCubic(const Cubic& c, double tolerance, double known,
                                            std::vector<CircleDeviationBounds>& pending) {
  return FitArc(c, tolerance, known, &pending);
}

}  // namespace kelvra
