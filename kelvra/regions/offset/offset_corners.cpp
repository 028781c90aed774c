#include "kelvra/regions/offset/offset_corners.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "kelvra/kernel/path/evaluation.h"
#include "kelvra/kernel/path/path_measure.h"
#include "kelvra/kernel/primitives/angles.h"
#include "kelvra/kernel/primitives/distances.h"
#include "kelvra/kernel/primitives/lines.h"
#include "kelvra/kernel/primitives/tolerances.h"

namespace kelvra {

namespace {

/// A mitre point this near both ends is no mitre at all.
constexpr double kMitreAtEnds = 1e-8;
/// The ends of a round join must be this equally far from its centre.
constexpr double kRoundRadiusMatch = 1e-8;
/// A sweep this near a half turn takes its sense from the chord.
constexpr double kNearHalfTurn = 0.1;
/// A line-arc mitre reaches far beyond three lengths of the line, or two of the arc.
constexpr double kFarAlongLine = 3.0;
constexpr double kFarAlongArc = 2.0;
constexpr double kFarBehind = -2.0;

double AngleAbout(Point2D centre, Point2D p) {
  return NormalizeAngle(std::atan2(p.y - centre.y, p.x - centre.x));
}

/// True when a mitre that reaches far turns so little (or so nearly back) that it is refused.
bool NearlyStraight(Point2D u, Point2D v) {
  const double a = std::fabs(TurnAngle(u, v));
  return std::min(a, kPi - a) < kFarMitreTurn;
}

/// The arc's unit tangent at t times its length.
Result<Point2D> ArcReach(const Arc& arc, double t) {
  const Result<Point2D> tangent = OffsetElementTangent(arc, t);
  if (!tangent) return tangent;
  return *tangent * SegmentLength(arc);
}

bool AtBothEnds(double ta, double tb) {
  return std::fabs(ta) < kMitreAtEnds && std::fabs(tb) < kMitreAtEnds;
}

}  // namespace

Segment BevelJoin(Point2D p1, Point2D p2) { return Line{p1, p2}; }

Segment RoundJoin(Point2D p1, Point2D p2, Point2D t1, Point2D t2) {
  const LineIntersection normals =
      IntersectLines(p1, p1 + Point2D{t1.y, -t1.x}, p2 + Point2D{t2.y, -t2.x}, p2);
  const Point2D centre = normals.kind == LineMeeting::kCrossing ? normals.point : (p1 + p2) * 0.5;
  const double start = AngleAbout(centre, p1);
  const double end = AngleAbout(centre, p2);
  double sweep = WrapAngle2Pi(AngleToMinusPiToPi(end - start));
  if (std::fabs(std::fabs(sweep) - kPi) < kNearHalfTurn) {
    // Near a half turn either way round would do: go round on the side the chord turns to.
    sweep = Cross2D(t1, p2 - p1) < 0.0 ? AngleToMinus2PiTo0(sweep) : AngleTo0To2Pi(sweep);
  }
  const double radius = host::PointDistance(p2, centre);
  if (std::fabs(host::PointDistance(p1, centre) - radius) > kRoundRadiusMatch)
    return BevelJoin(p1, p2);
  const std::optional<Point2D> halfway = HalfwayRound(centre, radius, p1, p2, sweep);
  const Point2D middle =
      halfway ? *halfway
              : centre + host::AngleToUnitVector(AngleTo0To2Pi(WrapAngle2Pi(start + sweep / 2.0))) *
                             radius;
  return Arc::Through(p1, middle, centre, start, sweep, p2);
}

bool MitreLines(Point2D a0, Point2D& a1, Point2D& b0, Point2D b1) {
  const LineIntersection x = IntersectLines(a0, a1, b0, b1);
  if (x.kind != LineMeeting::kCrossing || x.t_first <= 0.0 || x.t_second > 0.0) return false;
  if (std::fabs(x.t_first - 1.0) < kMitreAtEnds && std::fabs(x.t_second) < kMitreAtEnds) {
    return false;
  }
  // A spike turning back on itself would send the mitre arbitrarily far out.
  const bool far = x.t_first > kFarAlongLine || x.t_second < kFarBehind;
  if (far && NearlyStraight(b1 - b0, a1 - a0)) return false;
  a1 = b0 = x.point;
  return true;
}

Result<bool> MitreLineAndArc(Line& line, const Arc& arc, bool line_first) {
  if (line_first) {
    const Point2D start = line.start;
    Point2D& end = line.end;
    const Result<Point2D> reach = ArcReach(arc, 0.0);
    if (!reach) return reach.code();
    const Point2D arc_start = arc.start;
    const LineIntersection x = IntersectLines(start, end, arc_start, arc_start + *reach);
    if (x.kind != LineMeeting::kCrossing || x.t_first < 1.0 || x.t_second > 0.0) return false;
    if (AtBothEnds(x.t_first - 1.0, x.t_second)) return false;
    const bool far = x.t_first > kFarAlongLine || x.t_second < kFarBehind;
    if (far && NearlyStraight(*reach, end - start)) return false;
    end = x.point;
    return true;
  }
  Point2D& start = line.start;
  const Point2D end = line.end;
  const Result<Point2D> reach = ArcReach(arc, 1.0);
  if (!reach) return reach.code();
  const Point2D from = arc.end;
  const LineIntersection x = IntersectLines(from, from + *reach, start, end);
  if (x.kind != LineMeeting::kCrossing || x.t_first < 0.0 || x.t_second > 0.0) return false;
  if (AtBothEnds(x.t_first, x.t_second)) return false;
  const bool far = x.t_first > kFarAlongArc || x.t_second < kFarBehind;
  if (far && NearlyStraight(*reach, end - start)) return false;
  start = x.point;
  return true;
}

Result<std::optional<Point2D>> MitreArcs(const Arc& current, const Arc& next) {
  const Result<Point2D> reach1 = ArcReach(current, 1.0);
  if (!reach1) return reach1.code();
  const Result<Point2D> reach2 = ArcReach(next, 0.0);
  if (!reach2) return reach2.code();
  const Point2D end = current.end;
  const Point2D start = next.start;
  const LineIntersection x = IntersectLines(end, end + *reach1, start, start + *reach2);
  std::optional<Point2D> none;
  if (x.kind != LineMeeting::kCrossing || x.t_first < 0.0 || x.t_second > 0.0) return none;
  if (AtBothEnds(x.t_first, x.t_second)) return none;
  const bool far = x.t_first > kFarAlongArc || x.t_second < kFarBehind;
  if (far && NearlyStraight(*reach1, *reach2)) return none;
  return std::optional<Point2D>(x.point);
}

Result<Point2D> OffsetElementTangent(const Segment& segment, double t) {
  if (const Line* line = segment.line()) return EvalLineSegment(*line, t, EvalOrder::kTangent);
  const Arc* stored = segment.arc();
  if (stored == nullptr) return Code::kBadArgument;
  // The radius is taken from the middle here.
  Arc arc = *stored;
  arc.radius = BZ_Distptpt(arc.middle, arc.centre);
  return EvalArcSegment(arc, t, EvalOrder::kTangent);
}

}  // namespace kelvra
