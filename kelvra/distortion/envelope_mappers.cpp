/*
 * Bends single points of a drawing as an envelope record says. MapDistortPoint checks that the
 * kind agrees with the stored record, then std::visit picks the MapKindPoint overload for that
 * record type, which hands the point to its mapper. The quad, arc, side and side-curve mappers
 * turn the point into shares u and v of the box, shape those and scale back to world units. The
 * sphere, corner and cylinder mappers compute from world positions, and the view, corner and
 * cylinder mappers finish with a projection from an eye. Nothing is kept between calls, and
 * failures travel back as a Code.
 */
#include "kelvra/distortion/envelope_mappers.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "host/geometry.h"
#include "kelvra/distortion/box_local.h"
#include "kelvra/distortion/side_curve_points.h"

namespace kelvra {

using host::Box2D;
using host::Point2D;

namespace {

constexpr double kPi = std::numbers::pi;

// A tent over 0 ... 1 that is 0 at both ends and `peak` at `at`.
Result<double> TentFromZero(double s, double at, double peak) {
  // Equality is tested first so that a point at the handle gets the peak even when the handle sits
  // at 0 or 1, where a slope below would divide by zero. With at = 0.5 and peak = 0.2, both s =
  // 0.25 and s = 0.75 give 0.1.
  if (host::IsEqualReal(s, at)) return peak;
  if (s < at) {
    // With the handle at 0 this branch needs a negative s, a point before the start of the side,
    // where there is no rising slope to follow.
    if (at == 0.0) return Code::kDegenerate;
    return peak * s / at;
  }
  if (at == 1.0) return Code::kDegenerate;
  return peak * (1.0 - s) / (1.0 - at);
}

// A tent over 0 ... 1 that is 1 at both ends and `peak` at `at`.
Result<double> TentFromOne(double s, double at, double peak) {
  if (host::IsEqualReal(s, at)) return peak;
  if (s < at) {
    if (at == 0.0) return Code::kDegenerate;
    return 1.0 + (peak - 1.0) * (s / at);
  }
  if (at == 1.0) return Code::kDegenerate;
  // Only the peak's distance from 1 fades towards the end: at = 0.5, peak = 0.8 and s = 0.75 give
  // 1 - 0.2 * 0.25 / 0.5 = 0.9.
  return 1.0 + (peak - 1.0) * (1.0 - s) / (1.0 - at);
}

// The point of a side at the share s: on its curve, or between its ends when it is straight.
Result<Point2D> SidePoint(const std::vector<Point2D>& side, bool curved, bool by_parameter,
                          SideDirection direction, double s) {
  if (curved) return CurvePt(side, by_parameter, direction, s);
  // Reading front() or back() of an empty vector is undefined, and a straight side needs both its
  // ends.
  if (side.size() < 2) return Code::kBadArgument;
  return host::Lerp(side.front(), side.back(), s);
}

constexpr const char* kViewTrace = "viewing ray parallel to the projection plane!!!";
constexpr const char* kCornerTrace = "viewing ray parallel to the projection plane, can project!!!";

}  // namespace

Result<Point2D> MapQuadrilateral(Point2D p, const QuadEnvelope& record, const Box2D& box) {
  const Result<Point2D> local = WorldToLocal(p, box);
  if (!local) return local.code();
  const auto& q = record.corners;
  const Point2D bottom = host::Lerp(q[0], q[1], local->x);
  // The corners run counter-clockwise, so the top edge is read from 3 to 2 to go left to right
  // like the bottom one; the other order would cross the patch.
  const Point2D top = host::Lerp(q[3], q[2], local->x);
  return LocalToWorld(host::Lerp(bottom, top, local->y), box);
}

Result<Point2D> MapArc(Point2D p, const ArcEnvelope& record, const Box2D& box) {
  const Result<Point2D> local = WorldToLocal(p, box);
  if (!local) return local.code();
  const Point2D centre = LocalToWorld(record.centre, box);
  // The height scales the radius for both axes, so the ring stays circular in a box that is not
  // square.
  const double radius =
      box.Height() * (record.inner_radius + (record.outer_radius - record.inner_radius) * local->y);
  // The point on the circle's left, turned clockwise by the share of the sweep.
  const double turn = -2.0 * kPi * (record.start + record.sweep * local->x);
  // With start = 0 and sweep = 0.5, u = 0 lands left of the centre, u = 0.5 (turn = -pi / 2) above
  // it and u = 1 right of it.
  return centre + Point2D{-radius * std::cos(turn), -radius * std::sin(turn)};
}

Result<Point2D> MapSide(Point2D p, const SideEnvelope& record, const Box2D& box) {
  const Result<Point2D> local = WorldToLocal(p, box);
  if (!local) return local.code();
  const double u = local->x;
  const double v = local->y;
  const auto flagged = [&](unsigned side) { return (record.sides & side) != 0; };
  // An unflagged side keeps its plain edge value, 0 or 1, so with no side flagged the blend below
  // returns u and v unchanged.
  const Result<double> bottom = flagged(kBottomSide)
                                    ? TentFromZero(u, record.bottom_u, record.bottom_v)
                                    : Result<double>(0.0);
  const Result<double> right = flagged(kRightSide)
                                   ? TentFromOne(v, record.right_v, 1.0 - record.right_inset)
                                   : Result<double>(1.0);
  const Result<double> top = flagged(kTopSide)
                                 ? TentFromOne(u, record.top_u, 1.0 - record.top_inset)
                                 : Result<double>(1.0);
  const Result<double> left =
      flagged(kLeftSide) ? TentFromZero(v, record.left_v, record.left_u) : Result<double>(0.0);
  // The results are dereferenced in the blend, so each must be checked before it; when several
  // fail, the first in this order gives the code.
  for (const Result<double>* side : {&bottom, &right, &top, &left}) {
    if (!*side) return side->code();
  }
  // Each tent value is the new position of an edge, and the point keeps its share between the two:
  // left = 0.1, right = 1 and u = 0.25 give 0.325.
  return LocalToWorld({(1.0 - u) * *left + u * *right, (1.0 - v) * *bottom + v * *top}, box);
}

Result<Point2D> MapSideCurve(Point2D p, const SideCurveEnvelope& record, const Box2D& box) {
  const Result<Point2D> local = WorldToLocal(p, box);
  if (!local) return local.code();
  const double u = local->x;
  const double v = local->y;
  const auto side = [&](const std::vector<Point2D>& points, unsigned flag, SideDirection direction,
                        double s) {
    return SidePoint(points, (record.curved_sides & flag) != 0, record.by_parameter, direction, s);
  };
  const Result<Point2D> bottom = side(record.bottom, kBottomSide, SideDirection::kAlongX, u);
  if (!bottom) return bottom.code();
  const Result<Point2D> top = side(record.top, kTopSide, SideDirection::kAlongX, u);
  if (!top) return top.code();
  const Result<Point2D> left = side(record.left, kLeftSide, SideDirection::kAlongY, v);
  if (!left) return left.code();
  const Result<Point2D> right = side(record.right, kRightSide, SideDirection::kAlongY, v);
  if (!right) return right.code();
  // The corners come from the bottom and top sides alone, so the left and right sides must end on
  // the same points for the patch to follow all four edges. They are read only after the side
  // checks have passed.
  const Point2D b0 = record.bottom.front();
  const Point2D b1 = record.bottom.back();
  const Point2D t0 = record.top.front();
  const Point2D t1 = record.top.back();
  const auto patch = [&](double Point2D::*axis) {
    // The bottom-top blend and the left-right blend each carry the corners' bilinear patch, so it
    // is subtracted once. At u = v = 0 this leaves bottom(0) + left(0) - b0, which is the shared
    // corner.
    return (1.0 - v) * ((*bottom).*axis) + v * ((*top).*axis) + (1.0 - u) * ((*left).*axis) +
           u * ((*right).*axis) -
           ((1.0 - v) * (b0.*axis + u * (b1.*axis - b0.*axis)) +
            v * (t0.*axis + u * (t1.*axis - t0.*axis)));
  };
  return LocalToWorld({patch(&Point2D::x), patch(&Point2D::y)}, box);
}

Point2D MapSphere(Point2D p, const SphereEnvelope& record, const Box2D& box) {
  const double aw = record.horizontal_angle;
  const double ah = record.vertical_angle;
  // The angles fall as the coordinates grow because the cosine falls as its angle grows, which
  // keeps right on the right and top at the top. The middle of the box gives pi / 2 twice and
  // lands on the sphere's centre.
  const double theta = (kPi - aw) / 2.0 + aw * (box.max.x - p.x) / box.Width();
  const double phi = (kPi - ah) / 2.0 + ah * (box.max.y - p.y) / box.Height();
  return {record.centre.x + record.radius * std::cos(theta) * std::sin(phi),
          record.centre.y + record.radius * std::cos(phi)};
}

Result<Point2D> MapView(Point3D p, const Eye& eye, const Matrix4& matrix, const Box2D& box) {
  const WorldEye world_eye = EyeOverBox(eye, box, std::max(box.Width(), box.Height()));
  return ProjectFromEye(TransformPoint3D(p, matrix), world_eye, kViewTrace);
}

Result<Point2D> MapCorner(Point2D p, const CornerEnvelope& record, const Box2D& box) {
  const WorldEye eye = EyeOverBox({record.eye, record.depth}, box, box.Width());
  const double f = record.fold;
  // Moves the fold line to the middle of the box. Scaling from the edge on the wider side of the
  // fold keeps the divisor at 0.5 or more. For a box from 0 to 10 and f = 0.7, x = 7 becomes 5 and
  // x = 10 becomes about 7.14.
  const double x = f >= 0.5 ? box.min.x + 0.5 * (p.x - box.min.x) / f
                            : box.max.x - 0.5 * (box.max.x - p.x) / (1.0 - f);
  // Depth grows from 0 at either box edge to half the width at the middle, forming two planes that
  // meet at the moved fold line.
  const double z = x <= (box.min.x + box.max.x) / 2.0 ? x - box.min.x : box.max.x - x;
  return ProjectFromEye({x, p.y, z}, eye, kCornerTrace);
}

Result<Point2D> MapCylinder(Point2D p, double wrap_angle, const Eye& eye, const Box2D& box) {
  const double b = wrap_angle;
  const double theta =
      LineMapOrMidpoint(box.min.x, p.x, box.max.x, (kPi - b) / 2.0 + b, (kPi - b) / 2.0);
  const double half = box.Width() / 2.0;
  // The cylinder's diameter is the box width: theta = 0 gives box.max.x, theta = pi gives
  // box.min.x, both at depth 0, and theta = pi / 2 gives the middle at depth half.
  const Point3D wrapped{box.max.x + (std::cos(theta) - 1.0) * half, p.y, half * std::sin(theta)};
  return ProjectCylinder(wrapped, EyeOverBox(eye, box, std::max(box.Width(), box.Height())));
}

Result<Point2D> MapKindPoint(Point2D p, const QuadEnvelope& record, const Box2D& box,
                             const OutsideEnvelopeSink& /*outside*/) {
  return MapQuadrilateral(p, record, box);
}
Result<Point2D> MapKindPoint(Point2D p, const ArcEnvelope& record, const Box2D& box,
                             const OutsideEnvelopeSink& /*outside*/) {
  return MapArc(p, record, box);
}
Result<Point2D> MapKindPoint(Point2D p, const SideEnvelope& record, const Box2D& box,
                             const OutsideEnvelopeSink& /*outside*/) {
  return MapSide(p, record, box);
}
Result<Point2D> MapKindPoint(Point2D p, const SideCurveEnvelope& record, const Box2D& box,
                             const OutsideEnvelopeSink& outside) {
  // The negated form also sends a NaN x to the outside branch. The y coordinate is not tested.
  if (!(box.min.x <= p.x && p.x <= box.max.x)) {
    // Calling an empty std::function throws, and MapDistortPoint passes an empty sink by default.
    if (outside) outside();
    return Code::kBadArgument;
  }
  return MapSideCurve(p, record, box);
}
Result<Point2D> MapKindPoint(Point2D p, const PerspPlaneEnvelope& record, const Box2D& box,
                             const OutsideEnvelopeSink& /*outside*/) {
  return MapPerspectivePlane(p, record, box);
}
Result<Point2D> MapKindPoint(Point2D p, const SphereEnvelope& record, const Box2D& box,
                             const OutsideEnvelopeSink& /*outside*/) {
  return MapSphere(p, record, box);
}
Result<Point2D> MapKindPoint(Point2D p, const ViewEnvelope& record, const Box2D& box,
                             const OutsideEnvelopeSink& /*outside*/) {
  return MapView({p.x, p.y, 0.0}, record.eye, record.matrix, box);
}
Result<Point2D> MapKindPoint(Point2D p, const CornerEnvelope& record, const Box2D& box,
                             const OutsideEnvelopeSink& /*outside*/) {
  return MapCorner(p, record, box);
}
Result<Point2D> MapKindPoint(Point2D p, const CylinderEnvelope& record, const Box2D& box,
                             const OutsideEnvelopeSink& /*outside*/) {
  return MapCylinder(p, record.wrap_angle, record.eye, box);
}

Result<Point2D> MapDistortPoint(Point2D p, const Envelope& envelope, const Box2D& box,
                                const OutsideEnvelopeSink& outside) {
  // The enum values equal the variant's indices, so this catches a kind whose record is still
  // empty or belongs to another kind.
  if (static_cast<std::size_t>(envelope.kind) != envelope.record.index()) {
    return Code::kBadArgument;
  }
  return std::visit(
      [&](const auto& record) -> Result<Point2D> {
        // Kind kNone with an empty record passes the index check and ends here; no MapKindPoint
        // overload takes a monostate.
        if constexpr (std::is_same_v<std::decay_t<decltype(record)>, std::monostate>) {
          return Code::kBadArgument;
        } else {
          return MapKindPoint(p, record, box, outside);
        }
      },
      envelope.record);
}

}  // namespace kelvra
