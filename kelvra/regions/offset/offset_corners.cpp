#include "kelvra/regions/offset/offset_corners.h"

#include <algorithm>
#include <cmath>

#include "kelvra/kernel/path/evaluation.h"
#include "kelvra/kernel/path/path_boxes.h"
#include "kelvra/kernel/path/path_measure.h"
#include "kelvra/kernel/primitives/angles.h"
#include "kelvra/kernel/primitives/distances.h"
#include "kelvra/kernel/primitives/lines.h"
#include "kelvra/kernel/primitives/tolerances.h"
#include "kelvra/regions/offset/offset_elements.h"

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

constexpr std::array<ElementCode, 5> kLineCodes = {ElementCode::kLineStart, ElementCode::kLineEnd};
constexpr std::array<ElementCode, 5> kArcCodes = {ElementCode::kArcStart, ElementCode::kArcMiddle,
                                                  ElementCode::kArcCentre, ElementCode::kArcAngles,
                                                  ElementCode::kArcEnd};

double AngleAbout(Point2D centre, Point2D p) {
  return NormalizeAngle(std::atan2(p.y - centre.y, p.x - centre.x));
}

/// True when a mitre that reaches far turns so little (or so nearly back) that it is refused.
bool NearlyStraight(Point2D u, Point2D v) {
  const double a = std::fabs(TurnAngle(u, v));
  return std::min(a, kPi - a) < kFarMitreTurn;
}

/// The arc's unit tangent at t times its length.
Result<Point2D> ArcReach(const PathRecord& path, std::size_t slot, double t) {
  const Result<Point2D> tangent = OffsetElementTangent(path, slot, t);
  if (!tangent) return tangent;
  const Result<double> length = ElementLength(path, static_cast<std::int32_t>(slot));
  if (!length) return length.code();
  return *tangent * *length;
}

bool AtBothEnds(double ta, double tb) {
  return std::fabs(ta) < kMitreAtEnds && std::fabs(tb) < kMitreAtEnds;
}

}  // namespace

Connector BevelJoin(Point2D p1, Point2D p2) {
  Connector connector;
  connector.kind = ConnectorKind::kLine;
  connector.points[0] = p1;
  connector.points[1] = p2;
  connector.codes = kLineCodes;
  connector.box = MinMaxOfPoints(p1, p2);
  return connector;
}

Connector RoundJoin(Point2D p1, Point2D p2, Point2D t1, Point2D t2) {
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
  const double middle_angle = AngleTo0To2Pi(WrapAngle2Pi(start + sweep / 2.0));

  Connector connector;
  connector.kind = ConnectorKind::kArc;
  connector.points = {p1, centre + host::AngleToUnitVector(middle_angle) * radius, centre,
                      Point2D{start, sweep}, p2};
  connector.codes = kArcCodes;
  connector.box = ArcBox(connector.points);
  return connector;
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

Result<bool> MitreLineAndArc(PathRecord& path, std::size_t current, std::size_t next,
                             bool line_first) {
  if (line_first) {
    const Point2D start = path.points[current];
    Point2D& end = path.points[current + 1];
    const Result<Point2D> reach = ArcReach(path, next, 0.0);
    if (!reach) return reach.code();
    const Point2D arc_start = path.points[next];
    const LineIntersection x = IntersectLines(start, end, arc_start, arc_start + *reach);
    if (x.kind != LineMeeting::kCrossing || x.t_first < 1.0 || x.t_second > 0.0) return false;
    if (AtBothEnds(x.t_first - 1.0, x.t_second)) return false;
    const bool far = x.t_first > kFarAlongLine || x.t_second < kFarBehind;
    if (far && NearlyStraight(*reach, end - start)) return false;
    end = x.point;
    return true;
  }
  const std::size_t arc_end = current + kArcEndSlot;
  Point2D& start = path.points[next];
  const Point2D end = path.points[next + 1];
  const Result<Point2D> reach = ArcReach(path, current, 1.0);
  if (!reach) return reach.code();
  const Point2D from = path.points[arc_end];
  const LineIntersection x = IntersectLines(from, from + *reach, start, end);
  if (x.kind != LineMeeting::kCrossing || x.t_first < 0.0 || x.t_second > 0.0) return false;
  if (AtBothEnds(x.t_first, x.t_second)) return false;
  const bool far = x.t_first > kFarAlongArc || x.t_second < kFarBehind;
  if (far && NearlyStraight(*reach, end - start)) return false;
  start = x.point;
  return true;
}

Result<std::optional<Point2D>> MitreArcs(const PathRecord& path, std::size_t current,
                                         std::size_t next) {
  const Result<Point2D> reach1 = ArcReach(path, current, 1.0);
  if (!reach1) return reach1.code();
  const Result<Point2D> reach2 = ArcReach(path, next, 0.0);
  if (!reach2) return reach2.code();
  const Point2D end = path.points[current + kArcEndSlot];
  const Point2D start = path.points[next];
  const LineIntersection x = IntersectLines(end, end + *reach1, start, start + *reach2);
  std::optional<Point2D> none;
  if (x.kind != LineMeeting::kCrossing || x.t_first < 0.0 || x.t_second > 0.0) return none;
  if (AtBothEnds(x.t_first, x.t_second)) return none;
  const bool far = x.t_first > kFarAlongArc || x.t_second < kFarBehind;
  if (far && NearlyStraight(*reach1, *reach2)) return none;
  return std::optional<Point2D>(x.point);
}

Result<Point2D> OffsetElementTangent(const PathRecord& path, std::size_t slot, double t) {
  const Result<OffsetElementShape> shape = OffsetElementAt(path, slot);
  if (!shape) return shape.code();
  if (*shape == OffsetElementShape::kLine) {
    return EvalLineSegment({path.points[slot], path.points[slot + 1]}, t, EvalOrder::kTangent);
  }
  const Point2D centre = path.points[slot + kArcCentreSlot];
  const Point2D angles = path.points[slot + kArcAnglesSlot];
  const Point2D middle = path.points[slot + kArcMiddleSlot];
  // The radius is taken from the middle here.
  const Arc arc{centre, BZ_Distptpt(middle, centre),    angles.x, angles.y, path.points[slot],
                middle, path.points[slot + kArcEndSlot]};
  return EvalArcSegment(arc, t, EvalOrder::kTangent);
}

}  // namespace kelvra
