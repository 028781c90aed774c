// A cubic as joined lines and arcs: each piece of the curve is tried as the chord, then as the
// circle through its ends and its middle, and halved until one of them follows it.

#include <cmath>
#include <optional>
#include <vector>

#include "host/geometry.h"

namespace host {

namespace {

/// An arc piece turns by at most a quarter, so that its circle is checked densely enough.
constexpr double kLongestArcSweep = kQuarterTurn;
/// Points of a piece checked against the chord or the circle, evenly between its ends.
constexpr int kChecksPerPiece = 7;
/// Pieces halved this often are taken as lines whatever they look like.
constexpr int kDeepestSplit = 18;
/// Three points this near to collinear (relative to the chord's length) have no circle.
constexpr double kCollinearRatio = 1e-12;

double DistanceToChord(Point2D p, Point2D a, Point2D b) {
  const Point2D d = b - a;
  const double length_sq = VectorLengthSquared(d);
  if (length_sq == 0.0) return PointDistance(p, a);
  double t = Dot2D(p - a, d) / length_sq;
  t = t < 0.0 ? 0.0 : (t > 1.0 ? 1.0 : t);
  return PointDistance(p, a + d * t);
}

std::optional<Point2D> CentreThrough(Point2D a, Point2D m, Point2D b) {
  const Point2D u = m - a;
  const Point2D v = b - a;
  const double d = 2.0 * Cross2D(u, v);
  if (std::fabs(d) <= kCollinearRatio * VectorLengthSquared(v)) return std::nullopt;
  const double uu = VectorLengthSquared(u);
  const double vv = VectorLengthSquared(v);
  return a + Point2D{(v.y * uu - u.y * vv) / d, (u.x * vv - v.x * uu) / d};
}

double AngleOf(Point2D centre, Point2D p) {
  const double angle = std::atan2(p.y - centre.y, p.x - centre.x);
  return angle < 0.0 ? angle + kFullTurn : angle;
}

/// The arc from a through m to b about the centre; its sweep is signed by its direction.
CurvePiece ArcPiece(Point2D centre, Point2D a, Point2D m, Point2D b) {
  const bool counter_clockwise = Cross2D(m - a, b - m) > 0.0;
  const double start = AngleOf(centre, a);
  double sweep = AngleOf(centre, b) - start;
  if (counter_clockwise && sweep < 0.0) sweep += kFullTurn;
  if (!counter_clockwise && sweep > 0.0) sweep -= kFullTurn;
  CurvePiece piece;
  piece.is_arc = true;
  piece.start = a;
  piece.end = b;
  piece.centre = centre;
  const double radius = PointDistance(centre, a);
  piece.radius = counter_clockwise ? -radius : radius;
  piece.start_angle = start;
  piece.sweep = sweep;
  return piece;
}

template <class Deviation>
bool ChecksWithin(const Cubic& curve, double t0, double t1, double tolerance, Deviation deviation) {
  for (int i = 1; i <= kChecksPerPiece; ++i) {
    const double t = t0 + (t1 - t0) * i / (kChecksPerPiece + 1);
    if (deviation(curve.At(t)) > tolerance) return false;
  }
  return true;
}

void AppendPieces(const Cubic& curve, double t0, double t1, double tolerance, int depth,
                  std::vector<CurvePiece>& out) {
  const Point2D a = curve.At(t0);
  const Point2D b = curve.At(t1);
  const auto chord = [&](Point2D p) { return DistanceToChord(p, a, b); };
  if (depth >= kDeepestSplit || ChecksWithin(curve, t0, t1, tolerance, chord)) {
    CurvePiece line;
    line.start = a;
    line.end = b;
    out.push_back(line);
    return;
  }
  const double middle = 0.5 * (t0 + t1);
  const Point2D m = curve.At(middle);
  if (const std::optional<Point2D> centre = CentreThrough(a, m, b)) {
    const double radius = PointDistance(*centre, a);
    const auto off_circle = [&](Point2D p) {
      return std::fabs(PointDistance(*centre, p) - radius);
    };
    const CurvePiece arc = ArcPiece(*centre, a, m, b);
    if (std::fabs(arc.sweep) <= kLongestArcSweep &&
        ChecksWithin(curve, t0, t1, tolerance, off_circle)) {
      out.push_back(arc);
      return;
    }
  }
  AppendPieces(curve, t0, middle, tolerance, depth + 1, out);
  AppendPieces(curve, middle, t1, tolerance, depth + 1, out);
}

}  // namespace

std::vector<CurvePiece> CurveToOffsetElements(double tolerance, const Cubic& curve) {
  std::vector<CurvePiece> pieces;
  AppendPieces(curve, 0.0, 1.0, tolerance, 0, pieces);
  // Neighbours share their ends exactly, whatever rounding the circles brought.
  pieces.front().start = curve.p0;
  pieces.back().end = curve.p3;
  return pieces;
}

}  // namespace host
