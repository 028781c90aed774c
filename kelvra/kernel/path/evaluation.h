#pragma once
// Points, unit tangents and second-order quantities of path elements, and of positions on a
// path seen from either side.
//
// Parameters within -0.0001 ... 1.0001 are accepted and clamped into 0 ... 1; beyond that is
// kBadArgument. The second order is a cubic's second derivative, a line's zero vector and an
// arc's unit vector towards its centre.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <span>

#include "host/geometry.h"
#include "host/geometry_types.h"
#include "kelvra/kernel/path/element_walk.h"
#include "kelvra/kernel/path/path_measure.h"
#include "kelvra/kernel/path_record.h"
#include "kelvra/kernel/primitives/eval_order.h"
#include "kelvra/kernel/primitives/tolerances.h"
#include "kelvra/kernel/primitives/vectors.h"
#include "kelvra/kernel/result.h"
#include "kelvra/kernel/segment/segment.h"

namespace kelvra {

/// From which side a position is looked at.
enum class ApproachSide : std::int16_t {
  kIncoming = 120,  // the direction in which the path arrives
  kOutgoing = 130,  // the direction in which it leaves
};
inline constexpr ApproachSide SideIncoming = ApproachSide::kIncoming;
inline constexpr ApproachSide SideOutgoing = ApproachSide::kOutgoing;

/// A line. No range test on t. The tangent is kDegenerate for a line of no length.
Result<Point2D> EvalLineSegment(const Line& line, double t, EvalOrder order);

/// The point at t of a cubic in its power basis, by Horner's rule. No range test on t.
inline Point2D PointOfPowerBasis(const host::PowerBasis& c, double t) {
  return ((t * c.a3 + c.a2) * t + c.a1) * t + c.a0;
}

/// The derivative at t of a cubic in its power basis. No range test on t.
inline Point2D DerivativeOfPowerBasis(const host::PowerBasis& c, double t) {
  return (3.0 * t * c.a3 + c.a2 + c.a2) * t + c.a1;
}

/// A cubic, from its power basis when given. No range test on t. A tangent where the derivative
/// stalls (squared length at most 1e-8) is the direction between the curve point and the
/// nearest control point that differs from it; kDegenerate when none does.
Result<Point2D> EvalCubicSegment(const Cubic& curve, const host::PowerBasis* coefficients, double t,
                                 EvalOrder order);

namespace evaluation_detail {

inline bool IsOrder(EvalOrder order) {
  return order == EvalOrder::kPoint || order == EvalOrder::kTangent || order == EvalOrder::kSecond;
}

inline bool InParameterWindow(double t) {
  return t >= -kPositionTolerance && t - 1.0 <= kPositionTolerance;
}

}  // namespace evaluation_detail

/// EvalArcSegment's tangent at `point`, the arc's point (Arc::At) where it is wanted, for a
/// caller that has the point already. kDegenerate for an arc of no radius.
inline Result<Point2D> ArcTangentAt(const Arc& arc, Point2D point) {
  const Result<Point2D> inward = UnitVectorBetween(point, arc.centre);
  if (!inward) return inward;
  const Point2D v = *inward;
  return arc.sweep > 0.0 ? Point2D{v.y, -v.x} : Point2D{-v.y, v.x};
}

/// An arc, from its circle: centre, radius, start angle and sweep (counter-clockwise when
/// positive); its stored nodes are not read. kDegenerate for a tangent or normal of an arc of
/// no radius. Defined here, as the fits and the nearest-point searches evaluate arcs in their
/// inner loops.
inline Result<Point2D> EvalArcSegment(const Arc& arc, double t, EvalOrder order) {
  using evaluation_detail::InParameterWindow;
  using evaluation_detail::IsOrder;
  if (!InParameterWindow(t) || !IsOrder(order)) return Code::kBadArgument;
  if (std::fabs(t) < kPositionTolerance) t = 0.0;
  if (std::fabs(t - 1.0) < kPositionTolerance) t = 1.0;
  const Point2D point = arc.At(t);
  if (order == EvalOrder::kPoint) return point;
  if (order == EvalOrder::kSecond) return UnitVectorBetween(point, arc.centre);
  return ArcTangentAt(arc, point);
}

namespace evaluation_detail {

/// A cubic's derivative with a squared length at or below this has stalled: its tangent is
/// then taken from the control points.
inline constexpr double kStalledDerivativeSq = 1e-8;

/// The cosine of a turn that lies this far from a limit's cosine, beyond the rounding that
/// separates a node's direction from an arc's, is told as the arc's own tangent tells it:
/// TurnClearlyBeyond leaves a band of 1e-9 to the arc tangents, and this stays outside it.
inline constexpr double kNodeCosineSlack = 1e-9;
/// Rounding in an arc's tangent, taken from its angle and radius, against the node's direction:
/// the angle's arc tangent, shift and sweep, its sine and cosine, and the point's coordinates
/// against the radius lose a few units in the last place (2.2e-16) each; this is some forty.
inline constexpr double kNodeRounding = 1e-14;
/// Beyond this the node's direction is not trusted, and the arc's tangent decides.
inline constexpr double kNodeLargestError = 1e-8;
/// Arcs of a smaller radius, or whose node lies off their circle by more than this share of
/// it, leave the decision to the arc's tangent.
inline constexpr double kNodeSmallestRadius = 1e-5;
inline constexpr double kNodeOffCircle = 1e-6;

}  // namespace evaluation_detail

/// TurnWithin(reference, EvalArcSegment(arc, t, kTangent), limit) for the end at t = 0 or 1,
/// told without sine and cosine where that is clear: `node` is the point of that end whose
/// direction from the centre the arc's angle was taken from, and the tangent lies across it.
/// None when the turn lies near the limit, the reference is short, or the arc is small beside
/// its centre's coordinates; the arc's own tangent then decides. Defined here, as the fits
/// test the tangents of every arc they try.
inline std::optional<bool> ArcEndTurnClearlyWithin(const Arc& arc, Point2D node, Point2D reference,
                                                   double limit_cosine) {
  using namespace evaluation_detail;
  const double radius = arc.radius;
  if (!(radius > kNodeSmallestRadius) || !std::isfinite(radius)) return std::nullopt;
  const double size = std::max({std::fabs(arc.centre.x), std::fabs(arc.centre.y), radius});
  const double error = kNodeRounding * (1.0 + size / radius);
  if (!(error < kNodeLargestError)) return std::nullopt;
  const Point2D out = node - arc.centre;
  const double out_length = std::sqrt(host::Dot2D(out, out));
  const double reference_sq = host::Dot2D(reference, reference);
  // The node must lie near the circle for its direction to stand for the angle's.
  if (!(std::fabs(out_length - radius) < kNodeOffCircle * radius)) return std::nullopt;
  if (!(reference_sq >= 2.0 * kAtanZeroSq) || !std::isfinite(reference_sq)) return std::nullopt;
  const Point2D across = arc.sweep > 0.0 ? Point2D{-out.y, out.x} : Point2D{out.y, -out.x};
  const double cosine = host::Dot2D(reference, across) / (out_length * std::sqrt(reference_sq));
  const double margin = kNodeCosineSlack + 4.0 * error;
  if (cosine < limit_cosine - margin) return false;
  if (cosine > limit_cosine + margin) return true;
  return std::nullopt;
}

/// Any segment, by its kind.
Result<Point2D> EvalSegment(const Segment& segment, double t, EvalOrder order);

/// The element of the path that starts at `slot`, at t. A tangent of an element that is a
/// point is taken from its neighbours: the start of the next ones for t < 0.5, the end of the
/// previous ones otherwise, round the closing point when the path is closed (long form, or
/// ends that meet); kDegenerate when none within reach has one.
Result<Point2D> EvalPathAt(const PathRecord& path, std::int32_t slot, double t, EvalOrder order);
inline Result<Point2D> EvalPathAt(const PathRecord& path, PathPosition at, EvalOrder order) {
  return EvalPathAt(path, at.slot, at.t, order);
}

/// The unit tangent at a position seen from one side: at an element's start the incoming side
/// is the end of the previous element, at its end the outgoing side is the start of the next,
/// provided `point` is that node (squared distance below 1e-12).
Result<Point2D> EvalPathAtSide(const PathRecord& path, PathPosition at, Point2D point,
                               ApproachSide side);

/// The unit tangents at a position seen from both sides, each as EvalPathAtSide gives it; a
/// position inside an element has one tangent, worked out once.
struct SideTangents {
  Result<Point2D> incoming;
  Result<Point2D> outgoing;
};
SideTangents EvalPathAtBothSides(const PathRecord& path, PathPosition at, Point2D point);

/// A place on a path given by its segments, at the place's parameter; `closed` when the path's
/// ends join (the long form, or ends that meet). A tangent of a segment that is a point is taken
/// from its neighbours as EvalPathAt takes it. kBadArgument for a place outside the segments.
Result<Point2D> EvalPlace(std::span<const Segment> segments, bool closed, PathPlace at,
                          EvalOrder order);

/// The unit tangent at a place seen from one side, as EvalPathAtSide sees a position; the
/// first segment follows the last when the path's ends meet.
Result<Point2D> EvalPlaceAtSide(std::span<const Segment> segments, bool closed, PathPlace at,
                                Point2D point, ApproachSide side);

}  // namespace kelvra
