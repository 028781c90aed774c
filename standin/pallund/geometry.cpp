#include "host/geometry.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "host/state.h"

namespace host {

namespace {

/// Lines whose directions' cross product is below this share of their lengths are parallel.
constexpr double kParallelRatio = 1e-12;
/// A sweep is cut into quarter turns; this much over a quarter still counts as one.
constexpr double kSweepSlack = 1e-9;

/// The direction of an angle: its cosine and sine, which the compiler works out in one call.
Point2D UnitVectorOf(double angle) { return {std::cos(angle), std::sin(angle)}; }

constexpr int kNearestSamples = 64;
constexpr int kGoldenSteps = 80;

/// The roots in [0, 1] of a t^2 + b t + c.
std::array<double, 2> QuadraticRoots01(double a, double b, double c, int& count) {
  std::array<double, 2> roots{};
  count = 0;
  auto keep = [&](double t) {
    if (t >= 0.0 && t <= 1.0 && count < 2) roots[static_cast<std::size_t>(count++)] = t;
  };
  const double scale = std::max({std::fabs(a), std::fabs(b), std::fabs(c)});
  if (scale == 0.0) return roots;
  if (std::fabs(a) <= 1e-14 * scale) {
    if (std::fabs(b) > 1e-14 * scale) keep(-c / b);
    return roots;
  }
  const double discriminant = b * b - 4.0 * a * c;
  if (discriminant < 0.0) return roots;
  const double root = std::sqrt(discriminant);
  const double q = -0.5 * (b + std::copysign(root, b));
  keep(q / a);
  if (q != 0.0) keep(c / q);
  return roots;
}

/// True when `angle` lies on the counter-clockwise sweep from `start`.
bool IsOnSweep(double angle, double start, double sweep) {
  // Within a turn the remainder is the difference itself, exactly as fmod gives it.
  const double difference = angle - start;
  double offset = std::fabs(difference) < kFullTurn ? difference : std::fmod(difference, kFullTurn);
  if (offset < 0.0) offset += kFullTurn;
  return offset <= sweep;
}

}  // namespace

bool IsNearlyEqual(double a, double b, double tolerance) { return std::fabs(a - b) <= tolerance; }

bool IsEqualReal(double a, double b) { return IsNearlyEqual(a, b, kEqualRealTolerance); }

bool IsSamePoint(Point2D a, Point2D b) { return IsEqualReal(a.x, b.x) && IsEqualReal(a.y, b.y); }

bool CornerNodeGeometry(Point2D before, Point2D at, Point2D after, double angle) {
  if (IsSamePoint(before, at) || IsSamePoint(at, after)) return true;
  const Point2D in = at - before;
  const Point2D out = after - at;
  const double turn = std::atan2((in.x * out.y) - (in.y * out.x), (in.x * out.x) + (in.y * out.y));
  return std::fabs(turn) <= angle;
}

Point2D AngleToUnitVector(double angle) { return UnitVectorOf(angle); }

double DegreesToRadians(double degrees) {
  constexpr double kHalfTurnDegrees = 180.0;
  return degrees * std::numbers::pi / kHalfTurnDegrees;
}

double AngleFromCosine(double cosine) { return std::acos(std::clamp(cosine, -1.0, 1.0)); }

std::optional<LineCrossing> IntersectSegments(Point2D a0, Point2D a1, Point2D b0, Point2D b1) {
  const Point2D da = a1 - a0;
  const Point2D db = b1 - b0;
  const double denominator = Cross2D(da, db);
  if (std::fabs(denominator) <= kParallelRatio * Length(da) * Length(db) || denominator == 0.0) {
    return std::nullopt;
  }
  const Point2D offset = b0 - a0;
  LineCrossing crossing;
  crossing.t_first = Cross2D(offset, db) / denominator;
  crossing.t_second = Cross2D(offset, da) / denominator;
  crossing.point = a0 + da * crossing.t_first;
  return crossing;
}

Box2D Cubic::Bounds() const {
  const Interval x = CubicCoordinateRange(p0.x, p1.x, p2.x, p3.x);
  const Interval y = CubicCoordinateRange(p0.y, p1.y, p2.y, p3.y);
  return {{x.min, y.min}, {x.max, y.max}};
}

std::pair<Cubic, Cubic> SplitCubic(const Cubic& curve, double t) { return curve.SplitAt(t); }

Point2D EvalCurvePoint(const Cubic& curve, double t) { return curve.At(t); }

Point2D GetCurveEndTangent(const Cubic& curve, bool at_end) {
  const std::array<Point2D, 3> arms =
      at_end
          ? std::array<Point2D, 3>{curve.p3 - curve.p2, curve.p3 - curve.p1, curve.p3 - curve.p0}
          : std::array<Point2D, 3>{curve.p1 - curve.p0, curve.p2 - curve.p0, curve.p3 - curve.p0};
  for (Point2D arm : arms) {
    if (VectorLengthSquared(arm) > 0.0) return arm;
  }
  return {};
}

Interval CubicCoordinateRange(double c0, double c1, double c2, double c3) {
  Interval range{std::min(c0, c3), std::max(c0, c3)};
  // A curve lies within its control points' range, so with both handles between the ends the
  // ends give the range; most curves of lettering are so in both coordinates.
  if (range.min <= std::min(c1, c2) && std::max(c1, c2) <= range.max) return range;
  // The derivative's roots: (a - 2b + c) t^2 + 2 (b - a) t + a = 0 for the control differences.
  const double a = c1 - c0;
  const double b = c2 - c1;
  const double c = c3 - c2;
  int count = 0;
  const auto roots = QuadraticRoots01(a - 2.0 * b + c, 2.0 * (b - a), a, count);
  for (int i = 0; i < count; ++i) {
    const double t = roots[static_cast<std::size_t>(i)];
    const double s = 1.0 - t;
    const double value =
        c0 * s * s * s + 3.0 * c1 * s * s * t + 3.0 * c2 * s * t * t + c3 * t * t * t;
    range.min = std::min(range.min, value);
    range.max = std::max(range.max, value);
  }
  return range;
}

Box2D GetCurveBox(const Cubic& curve) { return curve.Bounds(); }

namespace {

/// Whether two directions lie in the same quadrant, each coordinate further than `margin` from 0.
bool InOneClearQuadrant(Point2D a, Point2D b, double margin) {
  auto same_clear_side = [margin](double u, double v) {
    return (u > margin && v > margin) || (u < -margin && v < -margin);
  };
  return same_clear_side(a.x, b.x) && same_clear_side(a.y, b.y);
}

/// The directions of the quarter turns, worked out once as KeptDirection would, when the host is
/// loaded, so that a box asks for them without a test of whether they are there yet.
const std::array<Point2D, 4> kQuarters = [] {
  std::array<Point2D, 4> directions;
  for (int quarter = 0; quarter < 4; ++quarter) {
    const double angle = quarter * kQuarterTurn;
    directions[static_cast<std::size_t>(quarter)] = {std::cos(angle), std::sin(angle)};
  }
  return directions;
}();

}  // namespace

Box2D GetArcEndPoints(Point2D centre, double radius, double start, double sweep) {
  if (radius < 0.0) {
    radius = -radius;
    start += std::numbers::pi;
  }
  if (sweep < 0.0) {
    start += sweep;
    sweep = -sweep;
  }
  const Point2D from = UnitVectorOf(start);
  const Point2D to = UnitVectorOf(start + sweep);
  Box2D box = MinMaxOfPoints(centre + from * radius, centre + to * radius);
  if (sweep >= kFullTurn)
    return MinMaxOfPoints(centre - Point2D{radius, radius}, centre + Point2D{radius, radius});
  // From a start inside this range every quarter turn lies less than a turn from it either way,
  // with room to spare for the rounding of the difference, which is then its own remainder:
  // the test of IsOnSweep without the remainder.
  constexpr double kSlack = 1e-9;
  constexpr double kLowestPlainStart = 3 * kQuarterTurn - kFullTurn + kSlack;
  constexpr double kHighestPlainStart = kFullTurn - kSlack;
  const bool plain = start > kLowestPlainStart && start < kHighestPlainStart;
  // A sweep of less than a quarter turn whose ends lie clearly inside one quadrant passes no
  // quarter turn: every quarter turn's difference from the start then lies further than the
  // slack outside the sweep, far beyond what rounding the difference can move it.
  if (plain && sweep < kQuarterTurn - kSlack && InOneClearQuadrant(from, to, kSlack)) return box;
  for (int quarter = 0; quarter < 4; ++quarter) {
    const double angle = quarter * kQuarterTurn;
    double offset = angle - start;
    if (offset < 0.0) offset += kFullTurn;
    if (plain ? offset <= sweep : IsOnSweep(angle, start, sweep)) {
      ExtendBBox(centre + kQuarters[static_cast<std::size_t>(quarter)] * radius, box);
    }
  }
  return box;
}

PowerBasis CopyCubic(const Cubic& curve) {
  return {-1.0 * curve.p0 + 3.0 * curve.p1 - 3.0 * curve.p2 + curve.p3,
          3.0 * curve.p0 - 6.0 * curve.p1 + 3.0 * curve.p2, 3.0 * (curve.p1 - curve.p0), curve.p0};
}

namespace {

/// How many cubics ArcToCurvePoints gives an arc: one to each 90 degrees, or part of them.
int ArcCurvePieces(double sweep) {
  return std::max(1, static_cast<int>(std::ceil(std::fabs(sweep) / kQuarterTurn - kSweepSlack)));
}

/// The length of the handles of a piece of the circle that turns by `step`.
double ArcHandle(double step, double radius) { return 4.0 / 3.0 * std::tan(step / 4.0) * radius; }

bool SameBits(double a, double b) {
  return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

}  // namespace

std::vector<Point2D> ArcToCurvePoints(Point2D centre, double radius, double start, double sweep) {
  const int pieces = ArcCurvePieces(sweep);
  const double step = sweep / pieces;
  const double handle = ArcHandle(step, radius);
  const auto at = [&](Point2D unit) { return centre + unit * radius; };
  // Each angle's direction gives both its point and its tangent, and a piece's end is the next
  // one's start, bit for bit. The points are written in place: 3 to each piece after the start.
  std::vector<Point2D> points(3 * static_cast<std::size_t>(pieces) + 3);
  Point2D* out = points.data();
  double angle = start;
  Point2D unit = UnitVectorOf(start);
  *out++ = at(unit);  // unused
  *out++ = at(unit);
  for (int piece = 0; piece < pieces; ++piece) {
    // An angle whose bits equal the one before keeps its direction.
    const double from = start + piece * step;
    const Point2D from_unit = SameBits(from, angle) ? unit : UnitVectorOf(from);
    const double to = piece + 1 == pieces ? start + sweep : from + step;
    const Point2D to_unit = SameBits(to, from) ? from_unit : UnitVectorOf(to);
    *out++ = at(from_unit) + Perpendicular(from_unit) * handle;
    *out++ = at(to_unit) - Perpendicular(to_unit) * handle;
    *out++ = at(to_unit);
    angle = to;
    unit = to_unit;
  }
  *out = at(unit);  // unused: the last piece's end is start + sweep already
  return points;
}

std::optional<Cubic> ArcToSingleCurve(Point2D centre, double radius, double start, double sweep,
                                      Point2D start_unit, Point2D end_unit) {
  if (ArcCurvePieces(sweep) != 1) return std::nullopt;
  const double handle = ArcHandle(sweep, radius);
  const auto at = [&](Point2D unit) { return centre + unit * radius; };
  // As ArcToCurvePoints reads its one piece: from start + 0 * sweep, whose bits are the start's
  // but where that sum moves them, to start + sweep, whose direction is the end's.
  const double from = start + 0 * sweep;
  const Point2D from_unit = SameBits(from, start) ? start_unit : UnitVectorOf(from);
  return Cubic{at(start_unit), at(from_unit) + Perpendicular(from_unit) * handle,
               at(end_unit) - Perpendicular(end_unit) * handle, at(end_unit)};
}

NearestPoint NearestPointOnCurve(const Cubic& curve, Point2D p) {
  auto distance_squared = [&](double t) { return VectorLengthSquared(curve.At(t) - p); };
  int best = 0;
  double best_distance = distance_squared(0.0);
  for (int i = 1; i <= kNearestSamples; ++i) {
    const double d = distance_squared(static_cast<double>(i) / kNearestSamples);
    if (d < best_distance) {
      best_distance = d;
      best = i;
    }
  }
  // Golden-section search in the bracket round the best sample.
  double lo = std::max(0.0, static_cast<double>(best - 1) / kNearestSamples);
  double hi = std::min(1.0, static_cast<double>(best + 1) / kNearestSamples);
  const double ratio = (std::sqrt(5.0) - 1.0) / 2.0;
  double a = hi - ratio * (hi - lo);
  double b = lo + ratio * (hi - lo);
  double fa = distance_squared(a);
  double fb = distance_squared(b);
  for (int step = 0; step < kGoldenSteps && hi - lo > 1e-12; ++step) {
    if (fa < fb) {
      hi = b;
      b = a;
      fb = fa;
      a = hi - ratio * (hi - lo);
      fa = distance_squared(a);
    } else {
      lo = a;
      a = b;
      fa = fb;
      b = lo + ratio * (hi - lo);
      fb = distance_squared(b);
    }
  }
  NearestPoint nearest;
  nearest.t = 0.5 * (lo + hi);
  for (double end : {0.0, 1.0}) {
    if (distance_squared(end) < distance_squared(nearest.t)) nearest.t = end;
  }
  nearest.point = curve.At(nearest.t);
  nearest.distance = PointDistance(nearest.point, p);
  const ViewRecord& view = GetViewRecord();
  nearest.hit = nearest.distance <= view.hit_tolerance    ? HitResult::kHit
                : nearest.distance <= view.near_tolerance ? HitResult::kNear
                                                          : HitResult::kMiss;
  return nearest;
}

// Meetings of straight segments.

namespace {

/// Parameters this little outside 0 ... 1 are rounding and count as the segment's end.
constexpr double kSegmentEndSlack = 1e-9;
/// A point this near a line lies on it, for the collinear case.
constexpr double kOnLineDistance = 1e-8;

bool InUnitWindow(double t) { return t >= -kSegmentEndSlack && t <= 1.0 + kSegmentEndSlack; }

double ClampUnit(double t) { return std::clamp(t, 0.0, 1.0); }

/// The parameter of p projected onto the segment a0 -> a1 (of non-zero length).
double ProjectedParameter(Point2D p, Point2D a0, Point2D a1) {
  const Point2D d = a1 - a0;
  return Dot2D(p - a0, d) / VectorLengthSquared(d);
}

/// The stretch that two segments on one line share: its two ends, or one point where they only
/// touch.
std::vector<SegmentHit> CollinearOverlap(Point2D a0, Point2D a1, Point2D b0, Point2D b1) {
  std::vector<SegmentHit> hits;
  const double s0 = ProjectedParameter(b0, a0, a1);
  const double s1 = ProjectedParameter(b1, a0, a1);
  const double low = std::max(0.0, std::min(s0, s1));
  const double high = std::min(1.0, std::max(s0, s1));
  if (low > high + kSegmentEndSlack) return hits;
  const bool b_has_length = VectorLengthSquared(b1 - b0) > 0.0;
  auto add = [&](double t) {
    const Point2D point = Lerp(a0, a1, t);
    const double u = b_has_length ? ClampUnit(ProjectedParameter(point, b0, b1)) : 0.0;
    hits.push_back({t, u, point});
  };
  add(ClampUnit(low));
  if (high - low > kSegmentEndSlack) add(ClampUnit(high));
  return hits;
}

}  // namespace

std::vector<SegmentHit> IntersectCubicPair(Point2D a0, Point2D a1, Point2D b0, Point2D b1,
                                           double tolerance) {
  std::vector<SegmentHit> hits;
  if (!BoxesOverlap(MinMaxOfPoints(a0, a1).Grown(tolerance),
                    MinMaxOfPoints(b0, b1).Grown(tolerance)))
    return hits;
  const Point2D da = a1 - a0;
  const Point2D db = b1 - b0;
  const double length_a = Length(da);
  const double length_b = Length(db);
  if (length_a == 0.0 || length_b == 0.0) {
    // A segment that is a point meets the other where it lies on it.
    const bool a_is_point = length_a == 0.0;
    const Point2D p = a_is_point ? a0 : b0;
    const Point2D s0 = a_is_point ? b0 : a0;
    const Point2D s1 = a_is_point ? b1 : a1;
    const double t = (s0 == s1) ? 0.0 : ProjectedParameter(p, s0, s1);
    if (!InUnitWindow(t) || PointDistance(Lerp(s0, s1, ClampUnit(t)), p) > kOnLineDistance)
      return hits;
    const double u = ClampUnit(t);
    hits.push_back(a_is_point ? SegmentHit{0.0, u, p} : SegmentHit{u, 0.0, p});
    return hits;
  }
  const double denominator = Cross2D(da, db);
  if (std::fabs(denominator) <= kParallelRatio * length_a * length_b) {
    if (std::fabs(Cross2D(da, b0 - a0)) / length_a > kOnLineDistance) return hits;
    return CollinearOverlap(a0, a1, b0, b1);
  }
  const Point2D offset = b0 - a0;
  const double t = Cross2D(offset, db) / denominator;
  const double u = Cross2D(offset, da) / denominator;
  if (!InUnitWindow(t) || !InUnitWindow(u)) return hits;
  hits.push_back({ClampUnit(t), ClampUnit(u), a0 + da * ClampUnit(t)});
  return hits;
}

}  // namespace host
