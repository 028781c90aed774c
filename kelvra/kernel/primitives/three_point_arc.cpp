#include "kelvra/kernel/primitives/three_point_arc.h"

#include <cmath>
#include <optional>

#include "kelvra/kernel/primitives/angles.h"
#include "kelvra/kernel/primitives/distances.h"
#include "kelvra/kernel/primitives/tolerances.h"
#include "kelvra/kernel/primitives/vectors.h"

namespace kelvra {

namespace {

/// The angle of `p` about `centre`, in [0, 2 pi).
double AngleAbout(Point2D centre, Point2D p) {
  return AngleTo0To2Pi(std::atan2(p.y - centre.y, p.x - centre.x));
}

/// A sine that lies this far from 0, beyond the rounding of the angles' arc tangents and of the
/// wrap at a full turn (1e-13), is told by its cross product as the angles would tell it.
constexpr double kClearSine = 1e-9;

/// Whether `v` lies clearly off the line of `u` through the centre: the squared sine of the turn
/// between them, by the cross product of the vectors from the centre, is clear of 0.
bool ClearlyOffLine(Point2D u, Point2D v, double cross) {
  return cross * cross > kClearSine * kClearSine * (Dot2D(u, u) * Dot2D(v, v));
}

/// Whether the angle of `middle` about the centre, counted counter-clockwise from `first`, is
/// larger than that of `last`, told by the sides on which the points lie; none where a side is
/// not clear, and the angles then decide. Every vector is the one the angles are taken of.
std::optional<bool> MiddleClearlyBeyondLast(Point2D centre, Point2D first, Point2D middle,
                                            Point2D last) {
  const Point2D a{first.x - centre.x, first.y - centre.y};
  const Point2D m{middle.x - centre.x, middle.y - centre.y};
  const Point2D l{last.x - centre.x, last.y - centre.y};
  const double am = Cross2D(a, m);
  const double al = Cross2D(a, l);
  const double lm = Cross2D(l, m);
  if (!ClearlyOffLine(a, m, am) || !ClearlyOffLine(a, l, al) || !ClearlyOffLine(l, m, lm)) {
    return std::nullopt;
  }
  // A point left of `first` lies within half a turn of it, one right of it beyond.
  const bool middle_beyond_half = am < 0.0;
  const bool last_beyond_half = al < 0.0;
  if (middle_beyond_half != last_beyond_half) return middle_beyond_half;
  // Within the same half turn the middle lies further when it is left of `last`.
  return lm > 0.0;
}

}  // namespace

void AddArcAngles(Point2D first, Point2D middle, Point2D last, ThreePointArc& arc) {
  const double theta_first = AngleAbout(arc.centre, first);
  const double to_last = AngleTo0To2Pi(WrapAngle2Pi(AngleAbout(arc.centre, last) - theta_first));
  // The counter-clockwise way from first to last misses the middle point: go clockwise.
  std::optional<bool> clockwise = MiddleClearlyBeyondLast(arc.centre, first, middle, last);
  if (!clockwise) {
    const double to_middle =
        AngleTo0To2Pi(WrapAngle2Pi(AngleAbout(arc.centre, middle) - theta_first));
    clockwise = to_middle > to_last;
  }
  arc.sweep = *clockwise ? ShiftAngleByTurn(to_last) : to_last;
  arc.start_angle = theta_first;
  arc.length = std::fabs(arc.sweep * arc.radius);
}

ThreePointArc ArcFromThreePoints(Point2D first, Point2D middle, Point2D last) {
  ThreePointArc arc = CircleFromThreePoints(first, middle, last);
  if (arc.status == Code::kDone) AddArcAngles(first, middle, last, arc);
  return arc;
}

}  // namespace kelvra
