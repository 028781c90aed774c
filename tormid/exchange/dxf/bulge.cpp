/*
 * Turns a bulge between two vertices into a counter-clockwise circle arc. BulgeToArc first makes
 * the sweep positive, swapping the ends for a negative bulge, because ArcCentreFromChord tests on
 * which side of the chord the centre lets that sweep run from p1 to p2.
 */
#include "tormid/exchange/dxf/bulge.h"

#include <cmath>
#include <utility>

#include "host/geometry.h"

namespace tormid::dxf {

namespace {

constexpr double kQuarterSweepsPerBulge = 4.0;

/// True when the arc from the centre through p1 and the sweep ends in the direction of p2.
bool IsArcEndAngle(host::Point2D centre, host::Point2D p1, host::Point2D p2, double sweep) {
  const auto start = host::GetLineAngle(centre, p1);
  const auto end = host::GetLineAngle(centre, p2);
  if (!start || !end) return false;
  double reached = *start + sweep;
  if (reached > host::kFullTurn) reached -= host::kFullTurn;
  return host::IsNearlyEqual(reached, *end, kReaderTolerance);
}

}  // namespace

std::optional<host::Point2D> ArcCentreFromChord(host::Point2D p1, host::Point2D p2, double sweep) {
  const double chord = host::PointDistance(p1, p2);
  if (chord < kReaderTolerance) return std::nullopt;
  const double s = std::sin(sweep * 0.5);
  const double k = std::cos(sweep * 0.5);
  if (std::fabs(s) < kReaderTolerance) return std::nullopt;
  // Distance from the chord's middle to the centre, half the chord over tan(sweep / 2): a chord of
  // 2 and a quarter turn give 1. Past a half turn the cosine, and with it d, is negative.
  const double d = chord * 0.5 * k / s;
  const host::Point2D middle = (p1 + p2) * 0.5;
  const host::Point2D normal{p2.y - p1.y, p1.x - p2.x};
  const host::Point2D centre = host::PointTowards(middle, middle + normal, d);
  if (IsArcEndAngle(centre, p1, p2, sweep)) return centre;
  return host::PointTowards(middle, middle - normal, d);
}

std::optional<host::CircleArc> BulgeToArc(host::Point2D p1, double bulge, host::Point2D p2) {
  // A bulge of -1 gives a sweep of -pi, so the ends trade places and a half circle runs from p2 to
  // p1.
  double sweep = kQuarterSweepsPerBulge * std::atan(bulge);
  if (sweep < 0.0) std::swap(p1, p2);
  sweep = std::fabs(sweep);
  if (sweep < kReaderTolerance) return std::nullopt;
  const auto centre = ArcCentreFromChord(p1, p2, sweep);
  if (!centre) return std::nullopt;
  const auto start = host::GetLineAngle(*centre, p1);
  if (!start) return std::nullopt;
  return host::CircleArc{*centre, host::PointDistance(*centre, p1), *start, sweep};
}

}  // namespace tormid::dxf
