#include "kelvra/kernel/fit/element_merge.h"

#include <algorithm>
#include <cmath>

#include "kelvra/kernel/path/evaluation.h"
#include "kelvra/kernel/primitives/angles.h"
#include "kelvra/kernel/primitives/distances.h"
#include "kelvra/kernel/primitives/lines.h"
#include "kelvra/kernel/primitives/three_point_arc.h"
#include "kelvra/kernel/primitives/tolerances.h"
#include "kelvra/kernel/primitives/vectors.h"

namespace kelvra {

namespace {

/// Two lines merge only when they turn by less than 5 degrees at their joint.
constexpr double kStraightJunction = 3.054326191;
/// The arms from the joint to the outer ends must make an obtuse, not a straight, angle.
constexpr double kArmCrossMin = 0.001;
/// A merged arc may sweep less than this, counted with its sign.
constexpr double kLargestMergedSweep = 2.827433388;
/// End tangents may turn by at most 5 degrees.
constexpr double kTangentTolerance = 0.087266462;
constexpr double kSmallestArcRadius = 1e-8;
/// The weight of the arcs' middles in the blend point of two arcs.
constexpr double kBlendLimit = 0.7;
constexpr double kMiddle = 0.5;

constexpr std::int16_t kLineType = 1;
constexpr std::int16_t kArcType = 4;
constexpr std::int16_t kMergedArcType = 7;

struct StoredArc {
  Point2D start, middle, centre;
  double start_angle = 0.0;
  double sweep = 0.0;
  Point2D end;

  static StoredArc Of(std::span<const Point2D> slots) {
    return {slots[0], slots[1], slots[2], slots[3].x, slots[3].y, slots[4]};
  }
  double radius() const { return host::PointDistance(start, centre); }
  Result<Point2D> TangentAt(double t) const {
    return EvalArcSegment({centre, radius(), start_angle, sweep, start, middle, end}, t,
                          EvalOrder::kTangent);
  }
};

bool Meet(Point2D a, Point2D b) { return DistSquared(a, b) < kPointsMeetSq; }

MergedElement LineOf(Point2D s, Point2D e) { return {MergedType::kLine, {s, e}}; }

MergedElement ArcOf(const StoredArc& arc) {
  return {MergedType::kArc,
          {arc.start, arc.middle, arc.centre, {arc.start_angle, arc.sweep}, arc.end}};
}

bool TangentsAgree(Point2D reference, Point2D tangent) {
  return std::fabs(TurnAngle(reference, tangent)) <= kTangentTolerance;
}

/// The arc from s through `through` to e, when its circle passes within the tolerance of the
/// `checks` and its end tangents keep the references.
std::optional<MergedElement> TryArc(Point2D s, Point2D through, Point2D e,
                                    std::span<const Point2D> checks, Point2D start_reference,
                                    Point2D end_reference, double tolerance) {
  const Result<Point2D> u1 = UnitVectorBetween(through, s);
  const Result<Point2D> u2 = UnitVectorBetween(through, e);
  if (!u1 || !u2) return std::nullopt;
  if (!(std::fabs(Cross2D(*u1, *u2)) > kArmCrossMin && Dot2D(*u1, *u2) < 0.0)) return std::nullopt;
  const ThreePointArc fit = ArcFromThreePoints(s, through, e);
  // The sweep limit is signed, as stored paths were reduced with it.
  if (fit.status != Code::kDone || !(fit.sweep < kLargestMergedSweep)) return std::nullopt;
  for (const Point2D& check : checks) {
    if (std::fabs(fit.radius - host::PointDistance(fit.centre, check)) > tolerance)
      return std::nullopt;
  }
  // The fitted circle's radius, not the distance of s from its centre, is the arc's.
  const Arc arc{fit.centre, fit.radius, fit.start_angle, fit.sweep, s, through, e};
  auto eval = [&](double t, EvalOrder order) { return EvalArcSegment(arc, t, order); };
  const Result<Point2D> t0 = eval(0.0, EvalOrder::kTangent);
  const Result<Point2D> t1 = eval(1.0, EvalOrder::kTangent);
  const Result<Point2D> middle = eval(kMiddle, EvalOrder::kPoint);
  if (!t0 || !t1 || !middle) return std::nullopt;
  if (!TangentsAgree(start_reference, *t0) || !TangentsAgree(end_reference, *t1)) {
    return std::nullopt;
  }
  return ArcOf({s, *middle, fit.centre, fit.start_angle, fit.sweep, e});
}

/// The line from s to e, when the `checks` lie within the tolerance of it and its direction
/// keeps both references.
std::optional<MergedElement> TryLine(Point2D s, Point2D e, std::span<const Point2D> checks,
                                     Point2D start_reference, Point2D end_reference,
                                     double tolerance) {
  for (const Point2D& check : checks) {
    if (ProjectPointOnSegment(check, s, e).distance > tolerance) return std::nullopt;
  }
  const Result<Point2D> direction = UnitVectorBetween(s, e);
  if (!direction) return std::nullopt;
  if (!(std::fabs(TurnAngle(*direction, start_reference)) < kTangentTolerance &&
        std::fabs(TurnAngle(*direction, end_reference)) < kTangentTolerance)) {
    return std::nullopt;
  }
  return LineOf(s, e);
}

}  // namespace

MergeResult MergeLines(std::span<const Point2D> a, std::span<const Point2D> b, double tolerance) {
  const Point2D p0 = a[0];
  const Point2D p1 = a[1];
  const Point2D p2 = b[1];
  if (!Meet(p1, b[0])) return Code::kBadArgument;
  const Result<Point2D> back = UnitVectorBetween(p1, p0);
  const Result<Point2D> on = UnitVectorBetween(p1, p2);
  if (!back || !on) return std::optional{LineOf(p0, p2)};
  if (std::fabs(TurnAngle(*back, *on)) < kStraightJunction) return std::optional<MergedElement>{};
  if (ProjectPointOnSegment(p1, p0, p2).distance > tolerance) return std::optional<MergedElement>{};
  return std::optional{LineOf(p0, p2)};
}

MergeResult MergeLineAndArc(std::span<const Point2D> first, std::span<const Point2D> second,
                            bool line_first, double tolerance, bool allow_line) {
  const Point2D junction = first.back();
  if (!Meet(junction, second.front())) return Code::kBadArgument;
  const Point2D s = first.front();
  const Point2D e = second.back();
  const std::span<const Point2D> line = line_first ? first : second;
  const StoredArc arc = StoredArc::Of(line_first ? second : first);
  const Point2D line_middle = (line[0] + line[1]) * kMiddle;

  // The references are the outer ends' tangents. A line of no length leaves the arc, reaching
  // to the line's outer end.
  const Result<Point2D> line_direction = UnitVectorBetween(line[0], line[1]);
  if (!line_direction) {
    StoredArc stretched = arc;
    (line_first ? stretched.start : stretched.end) = line_first ? s : e;
    return std::optional{ArcOf(stretched)};
  }
  const Result<Point2D> arc_tangent = arc.TangentAt(line_first ? 1.0 : 0.0);
  if (!arc_tangent) {
    if (allow_line) return std::optional{LineOf(s, e)};
    return arc_tangent.code();
  }
  const Point2D start_reference = line_first ? *line_direction : *arc_tangent;
  const Point2D end_reference = line_first ? *arc_tangent : *line_direction;

  const std::array arc_checks{line_middle, arc.middle};
  if (auto merged = TryArc(s, junction, e, arc_checks, start_reference, end_reference, tolerance)) {
    return merged;
  }
  if (!allow_line) return std::optional<MergedElement>{};
  const std::array line_checks{junction, arc.middle};
  return TryLine(s, e, line_checks, start_reference, end_reference, tolerance);
}

MergeResult MergeArcs(std::span<const Point2D> a_slots, std::span<const Point2D> b_slots,
                      double tolerance, bool allow_line) {
  const StoredArc a = StoredArc::Of(a_slots);
  const StoredArc b = StoredArc::Of(b_slots);
  const Point2D junction = a.end;
  if (!Meet(junction, b.start)) return Code::kBadArgument;
  // An arc of no radius gives way to its neighbour, stretched over it.
  if (a.radius() < kSmallestArcRadius) {
    StoredArc stretched = b;
    stretched.start = a.start;
    return std::optional{ArcOf(stretched)};
  }
  const Result<Point2D> ta0 = a.TangentAt(0.0);
  const Result<Point2D> ta1 = a.TangentAt(1.0);
  if (!ta0) return ta0.code();
  if (!ta1) return ta1.code();
  if (b.radius() < kSmallestArcRadius) {
    StoredArc stretched = a;
    stretched.end = b.end;
    return std::optional{ArcOf(stretched)};
  }
  const Result<Point2D> tb0 = b.TangentAt(0.0);
  const Result<Point2D> tb1 = b.TangentAt(1.0);
  if (!tb0) return tb0.code();
  if (!tb1) return tb1.code();

  // Where the arcs meet at an angle, the new arc passes nearer their middles than the joint.
  const double h = std::min(Cross2D(*ta1, *tb0), kBlendLimit);
  const Point2D blend = h * (a.middle + b.middle) * kMiddle + (1.0 - h) * junction;
  const Point2D s = a.start;
  const Point2D e = b.end;
  if (!UnitVectorBetween(blend, s) || !UnitVectorBetween(blend, e)) return Code::kDegenerate;

  const std::array checks{a.middle, b.middle, junction};
  if (auto merged = TryArc(s, blend, e, checks, *ta0, *tb1, tolerance)) return merged;
  if (!allow_line) return std::optional<MergedElement>{};
  const std::array line_checks{a.middle, junction, b.middle};
  return TryLine(s, e, line_checks, *ta0, *tb1, tolerance);
}

MergeResult MergeElementPair(std::int16_t type_a, std::span<const Point2D> a, std::int16_t type_b,
                             std::span<const Point2D> b, double tolerance, bool allow_line) {
  auto is_arc = [](std::int16_t type) { return type == kArcType || type == kMergedArcType; };
  if (type_a == kLineType && type_b == kLineType) return MergeLines(a, b, tolerance);
  if (type_a == kLineType && is_arc(type_b)) {
    return MergeLineAndArc(a, b, true, tolerance, allow_line);
  }
  if (is_arc(type_a) && type_b == kLineType) {
    return MergeLineAndArc(a, b, false, tolerance, allow_line);
  }
  if (is_arc(type_a) && is_arc(type_b)) return MergeArcs(a, b, tolerance, allow_line);
  return Code::kBadElement;
}

}  // namespace kelvra
