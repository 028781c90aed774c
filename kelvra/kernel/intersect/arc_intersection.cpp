#include "kelvra/kernel/intersect/arc_intersection.h"

#include <cmath>
#include <vector>

#include "kelvra/kernel/intersect/arc_angles.h"
#include "kelvra/kernel/primitives/distances.h"
#include "kelvra/kernel/primitives/tolerances.h"

namespace kelvra {

namespace {

/// Radii and centre distances below this are zero.
constexpr double kCircleZero = 1e-8;
/// A parameter on an arc of one circle past this half is nearer its end.
constexpr double kHalfway = 0.5;

bool OnElement(double t) { return t >= 0.0 && t <= 1.0; }

double ParameterAt(const Arc& arc, Point2D point) {
  const Point2D from_centre = point - arc.centre;
  return ArcParameterOfAngle(arc.start_angle, arc.sweep, std::atan2(from_centre.y, from_centre.x));
}

}  // namespace

std::optional<std::array<double, 2>> LineCircleRootParameters(const Line& line, const Arc& arc) {
  const Point2D p0 = line.start;
  const Point2D d = line.end - p0;
  const double length_sq = VectorLengthSquared(d);
  if (length_sq < kPointsMeetSq) return std::nullopt;
  const double radius_sq = DistSquared(arc.start, arc.centre);
  if (radius_sq < kPointsMeetSq) return std::nullopt;
  const Point2D u = p0 - arc.centre;
  const double b = Dot2D(d, u);
  const double disc = b * b - (VectorLengthSquared(u) - radius_sq) * length_sq;
  if (disc < 0.0) return std::nullopt;
  const double s = SafeSqrt(disc);
  return std::array<double, 2>{(-b - s) / length_sq, (s - b) / length_sq};
}

CirclePoints CrossingPointsOfCircles(const Arc& a, const Arc& b) {
  const double ra = a.radius;
  const double rb = b.radius;
  if (ra < kCircleZero || rb < kCircleZero) return {};
  const double dr = std::fabs(ra - rb);
  const double d = SafeSqrt(DistSquared(a.centre, b.centre));
  if (d < kCircleZero) return {CircleMeeting::kCoincide, {}};
  if (ra + rb < d || d < dr) return {};
  const Point2D between = b.centre - a.centre;
  const Point2D normal{-between.y / d, between.x / d};
  const double h = 0.5 - 0.5 * (rb * rb - ra * ra) / (d * d);
  const double k = SafeSqrt(ra * ra - h * h * d * d);
  const Point2D first = a.centre + h * between + k * normal;
  return {CircleMeeting::kCrossing, {first, first - 2.0 * k * normal}};
}

namespace {

/// The roots of the infinite line through the line's ends with the arc's full circle, in the
/// order of the line parameter, each kept when `keep` takes its line parameter and then its arc
/// parameter. The arc parameter, an angle's worth of work, is only taken for a root whose line
/// parameter was kept.
template <class Keep>
ArcHits LineCircleRoots(const Line& line, const Arc& arc, const Keep& keep) {
  const std::optional<std::array<double, 2>> parameters = LineCircleRootParameters(line, arc);
  if (!parameters) return {};
  const Point2D p0 = line.start;
  const Point2D d = line.end - p0;
  ArcHits roots{{}, CircleMeeting::kCrossing};
  for (const double t : *parameters) {
    if (!keep(t)) continue;
    const Point2D point = p0 + t * d;
    const double on_arc = ParameterAt(arc, point);
    if (keep(on_arc)) roots.hits.push_back({t, on_arc, point});
  }
  return roots;
}

/// The crossing points of the two full circles, each kept when `keep` takes its parameter on
/// the first arc and then on the second, or for arcs of one circle their whole overlap.
template <class Keep>
ArcHits CircleCrossings(const Arc& a, const Arc& b, const Keep& keep) {
  const CirclePoints circles = CrossingPointsOfCircles(a, b);
  // One centre: arcs of one circle (radii equal up to rounding) or concentric ones.
  if (circles.found == CircleMeeting::kCoincide) {
    return std::fabs(a.radius - b.radius) < kCircleZero ? OverlapCocircularArcs(a, b) : ArcHits{};
  }
  if (circles.found != CircleMeeting::kCrossing) return {};
  ArcHits crossings{{}, CircleMeeting::kCrossing};
  for (const Point2D point : circles.points) {
    const double on_a = ParameterAt(a, point);
    if (!keep(on_a)) continue;
    const double on_b = ParameterAt(b, point);
    if (keep(on_b)) crossings.hits.push_back({on_a, on_b, point});
  }
  return crossings;
}

bool Always(double /*t*/) { return true; }

}  // namespace

ArcHits IntersectLineCircle(const Line& line, const Arc& arc) {
  return LineCircleRoots(line, arc, Always);
}

ArcHits IntersectLineArc(const Line& line, const Arc& arc) {
  ArcHits kept = LineCircleRoots(line, arc, OnElement);
  kept.found = kept.hits.empty() ? CircleMeeting::kNothing : CircleMeeting::kCrossing;
  return kept;
}

ArcHits IntersectArcCircles(const Arc& a, const Arc& b) { return CircleCrossings(a, b, Always); }

ArcHits OverlapCocircularArcs(const Arc& a, const Arc& b) {
  const double ua0 = ArcParameterOfAngle(a.start_angle, a.sweep, b.start_angle);
  const double ua1 = ArcParameterOfAngle(a.start_angle, a.sweep, b.end_angle());
  const double ub0 = ArcParameterOfAngle(b.start_angle, b.sweep, a.start_angle);
  const double ub1 = ArcParameterOfAngle(b.start_angle, b.sweep, a.end_angle());
  const bool fa0 = OnElement(ua0);
  const bool fa1 = OnElement(ua1);
  const bool fb0 = OnElement(ub0);
  const bool fb1 = OnElement(ub1);
  if (!fa0 && !fa1 && !fb0 && !fb1) return {{}, CircleMeeting::kApart};

  if (fa0 && fa1 && fb0 && fb1) {
    auto nearer_end = [](double u) { return u > kHalfway ? 1.0 : 0.0; };
    return {{{0.0, nearer_end(ub0), a.start}, {1.0, nearer_end(ub1), a.end}},
            CircleMeeting::kCoincide};
  }
  ArcHits overlap{{}, CircleMeeting::kOverlap};
  if (fb0) overlap.hits.push_back({0.0, ub0, a.start});
  if (fb1) overlap.hits.push_back({1.0, ub1, a.end});
  if (overlap.hits.size() < 2 && fa0) overlap.hits.push_back({ua0, 0.0, b.start});
  if (overlap.hits.size() < 2 && fa1) overlap.hits.push_back({ua1, 1.0, b.end});
  return overlap;
}

ArcHits IntersectArcArc(const Arc& a, const Arc& b) {
  ArcHits kept = CircleCrossings(a, b, OnElement);
  if (kept.found == CircleMeeting::kNothing || kept.found == CircleMeeting::kApart) return {};
  std::erase_if(kept.hits,
                [](const Hit& hit) { return !OnElement(hit.t_a) || !OnElement(hit.t_b); });
  if (kept.hits.empty()) kept.found = CircleMeeting::kNothing;
  return kept;
}

}  // namespace kelvra
