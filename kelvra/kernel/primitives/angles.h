#pragma once
// Angles in radians: guarded arc tangent and arc cosine, normalisation into the ranges the
// kernel uses, the signed turn between two directions, and a small sort of tagged angles.

#include <cmath>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>

#include "host/geometry_types.h"
#include "kelvra/kernel/primitives/tolerances.h"
#include "kelvra/kernel/result.h"

namespace kelvra {

using host::Point2D;

/// atan2(y, x), or `fallback` when x^2 + y^2 < 2e-13.
double Atan2Guarded(double y, double x, double fallback);
/// 0 for x >= 1, pi for x <= -1, else acos(x).
double AcosClamped(double x);
/// pi - a for a >= 0, -pi - a below.
double SupplementAngle(double a);
/// a + 2 pi below 0, else a - 2 pi.
inline double ShiftAngleByTurn(double a) { return a < 0.0 ? a + kTwoPi : a - kTwoPi; }
/// a + 2 pi below 0, else a.
inline double AngleTo0To2Pi(double a) { return a < 0.0 ? a + kTwoPi : a; }
/// a - 2 pi above 0, else a.
inline double AngleToMinus2PiTo0(double a) { return a > 0.0 ? a - kTwoPi : a; }
/// Into the open range (-2 pi, 2 pi), with a margin of 1e-13 at both ends.
inline double WrapAngle2Pi(double a) {
  while (a + kPointsMeetSq >= kTwoPi) a -= kTwoPi;
  while (a - kPointsMeetSq <= -kTwoPi) a += kTwoPi;
  return a;
}
/// ShiftAngleByTurn when |a| > pi, else a.
inline double AngleToMinusPiToPi(double a) { return std::fabs(a) > kPi ? ShiftAngleByTurn(a) : a; }
/// AngleTo0To2Pi, then WrapAngle2Pi: an angle brought into [0, 2 pi), up to the wrap's margin.
inline double NormalizeAngle(double a) { return WrapAngle2Pi(AngleTo0To2Pi(a)); }
/// The signed turn from direction u to direction v, in [-pi, pi]; a zero vector stands for
/// angle 0.
double TurnAngle(Point2D u, Point2D v);
/// Whether the size of the turn from u to v, as TurnAngle measures it, lies clearly above
/// (true) or below (false) a limit in (0, pi) whose cosine is given; none near the limit, or
/// for vectors too short for TurnAngle's arc tangents. Told by the cosine, without arc
/// tangents. Inline, as the fits and merges test a turn at every trial.
inline std::optional<bool> TurnClearlyBeyond(Point2D u, Point2D v, double limit_cosine) {
  // The arc tangents' error is far below this share of the cosine; closer calls go to them.
  constexpr double kCosineSlack = 1e-9;
  const double uu = host::Dot2D(u, u);
  const double vv = host::Dot2D(v, v);
  const double lengths = std::sqrt(uu * vv);
  if (!(uu >= 2.0 * kAtanZeroSq && vv >= 2.0 * kAtanZeroSq && std::isfinite(lengths))) {
    return std::nullopt;
  }
  const double cosine = host::Dot2D(u, v) / lengths;
  if (cosine < limit_cosine - kCosineSlack) return true;
  if (cosine > limit_cosine + kCosineSlack) return false;
  return std::nullopt;
}
/// |TurnAngle(u, v)| > limit, told by a cosine where that is clear. Inline, so that the cosine
/// of a fixed limit is worked out as the program is built.
inline bool TurnExceeds(Point2D u, Point2D v, double limit) {
  const std::optional<bool> beyond = TurnClearlyBeyond(u, v, std::cos(limit));
  return beyond ? *beyond : std::fabs(TurnAngle(u, v)) > limit;
}
/// |TurnAngle(u, v)| <= limit, told by a cosine where that is clear.
inline bool TurnWithin(Point2D u, Point2D v, double limit) {
  const std::optional<bool> beyond = TurnClearlyBeyond(u, v, std::cos(limit));
  return beyond ? !*beyond : std::fabs(TurnAngle(u, v)) <= limit;
}
/// |TurnAngle(u, v)| < limit, told by a cosine where that is clear.
inline bool TurnBelow(Point2D u, Point2D v, double limit) {
  const std::optional<bool> beyond = TurnClearlyBeyond(u, v, std::cos(limit));
  return beyond ? !*beyond : std::fabs(TurnAngle(u, v)) < limit;
}
/// The unsigned angle between u and v, in [0, pi]; kUndecided when either has no length.
Result<double> AngleBetweenVectors(Point2D u, Point2D v);

struct AngleTag {
  double key = 0.0;
  std::int16_t tag = 0;
};
/// Sorts by ascending key with a selection sort: each position in turn exchanges with the first
/// smallest key among the records from it on.
inline void SortAngleTags(std::span<AngleTag> records) {
  for (std::size_t position = 0; position < records.size(); ++position) {
    std::size_t smallest = position;
    for (std::size_t i = position + 1; i < records.size(); ++i) {
      if (records[i].key < records[smallest].key) smallest = i;
    }
    std::swap(records[position], records[smallest]);
  }
}

}  // namespace kelvra
