#include "kelvra/kernel/segment/arc.h"

#include <array>
#include <cmath>
#include <numbers>
#include <optional>

#include "host/geometry.h"
#include "kelvra/kernel/primitives/angles.h"
#include "kelvra/kernel/primitives/distances.h"

namespace kelvra {

namespace {

host::Point2D OnCircle(host::Point2D centre, double radius, double angle) {
  return centre + host::AngleToUnitVector(angle) * radius;
}

/// The arc's point at `angle` + `turn` / 2, where `from` and `to` are its points at `angle` and
/// `angle` + `turn`: HalfwayRound where it answers, else from the angle.
host::Point2D HalfwayPoint(host::Point2D centre, double radius, host::Point2D from,
                           host::Point2D to, double angle, double turn) {
  if (const std::optional<host::Point2D> halfway = HalfwayRound(centre, radius, from, to, turn)) {
    return *halfway;
  }
  return OnCircle(centre, radius, angle + 0.5 * turn);
}

}  // namespace

/// A turn this far from a half one leaves the bisector of the two directions a length of at
/// least 2 sin(0.25) (some 0.49), far above its rounding.
constexpr double kBisectorClearance = 0.5;

std::optional<host::Point2D> HalfwayRound(host::Point2D centre, double radius, host::Point2D from,
                                          host::Point2D to, double turn) {
  const double size = std::fabs(turn);
  if (!(std::fabs(size - std::numbers::pi) > kBisectorClearance && size <= host::kFullTurn)) {
    return std::nullopt;
  }
  const host::Point2D a = from - centre;
  const host::Point2D b = to - centre;
  const double aa = host::VectorLengthSquared(a);
  const double bb = host::VectorLengthSquared(b);
  if (!(aa > kPointsMeetSq && bb > kPointsMeetSq)) return std::nullopt;
  // A negative radius puts the points, and so their bisector, a half turn on from the angles.
  host::Point2D bisector = a / std::sqrt(aa) + b / std::sqrt(bb);
  if (size > std::numbers::pi) bisector = -bisector;
  return centre + bisector * (std::fabs(radius) / host::Length(bisector));
}

host::Box2D ArcBoxThrough(host::Point2D start, host::Point2D end, host::Point2D centre,
                          double radius, double start_angle, double sweep) {
  if (radius < 0.0) {  // the circle's points lie a half turn on from their angles
    radius = -radius;
    start_angle += std::numbers::pi;
  }
  if (sweep < 0.0) {
    start_angle += sweep;
    sweep = -sweep;
  }
  const host::Point2D reach{radius, radius};
  if (sweep >= host::kFullTurn) return host::MinMaxOfPoints(centre - reach, centre + reach);
  constexpr std::array<host::Point2D, 4> kQuarters = {{{1, 0}, {0, 1}, {-1, 0}, {0, -1}}};
  host::Box2D box = host::MinMaxOfPoints(start, end);
  for (std::size_t quarter = 0; quarter < kQuarters.size(); ++quarter) {
    // The quarter turn's remainder from the start: the difference itself within a turn.
    const double difference = static_cast<double>(quarter) * host::kQuarterTurn - start_angle;
    double offset = std::fabs(difference) < host::kFullTurn
                        ? difference
                        : std::fmod(difference, host::kFullTurn);
    if (offset < 0.0) offset += host::kFullTurn;
    if (offset <= sweep) host::ExtendBBox(centre + kQuarters[quarter] * radius, box);
  }
  return box;
}

host::Point2D Arc::DerivativeAt(double t) const {
  return host::Perpendicular(host::AngleToUnitVector(start_angle + t * sweep)) * (radius * sweep);
}

std::pair<Arc, Arc> Arc::SplitAt(double t) const { return SplitAt(t, At(t)); }

std::pair<Arc, Arc> Arc::SplitAt(double t, host::Point2D at) const {
  return {HeadAt(t, at), TailAt(t, at)};
}

Arc Arc::HeadAt(double t, host::Point2D at) const {
  return {centre,    radius, start_angle,
          t * sweep, start,  HalfwayPoint(centre, radius, start, at, start_angle, t * sweep),
          at};
}

Arc Arc::TailAt(double t, host::Point2D at) const {
  const double split_angle = start_angle + t * sweep;
  // The tail's middle lies on this arc's circle; its radius is read from its own start, as for
  // every arc read from its nodes.
  const double turn = (1.0 - t) * sweep;
  return Through(at, HalfwayPoint(centre, radius, at, end, split_angle, turn), centre, split_angle,
                 turn, end);
}

Arc Arc::Reversed() const {
  return {centre, radius, start_angle + sweep, -sweep, end, middle, start};
}

Arc Arc::EndingAt(host::Point2D to) const {
  const double turned = sweep + TurnAngle(end - centre, to - centre);
  return {centre, radius, start_angle,
          turned, start,  HalfwayPoint(centre, radius, start, to, start_angle, turned),
          to};
}

}  // namespace kelvra
