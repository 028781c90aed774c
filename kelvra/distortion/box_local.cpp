/*
 * Scales points between world coordinates and the box's unit square, and carries a value linearly
 * from one range to another.
 */
#include "kelvra/distortion/box_local.h"

#include "host/geometry.h"
#include "kelvra/kernel/trace.h"

namespace kelvra {

using host::Box2D;
using host::Point2D;

// A point outside the box is not clamped: with x running from 2 to 6, x = 8 gives 1.5.
Result<Point2D> WorldToLocal(Point2D p, const Box2D& box) {
  if (host::IsEqualReal(box.min.x, box.max.x) || host::IsEqualReal(box.min.y, box.max.y)) {
    return Code::kDegenerate;
  }
  return Point2D{(p.x - box.min.x) / box.Width(), (p.y - box.min.y) / box.Height()};
}

Point2D LocalToWorld(Point2D local, const Box2D& box) {
  return {box.min.x + box.Width() * local.x, box.min.y + box.Height() * local.y};
}

Result<double> LineMap(double s0, double s, double s1, double t0, double t1) {
  if (host::IsEqualReal(s0, s1)) {
    Trace("Linemap return FALSE");
    return Code::kDegenerate;
  }
  return t0 + (t1 - t0) * (s - s0) / (s1 - s0);
}

// For t0 = 2 and t1 = 6 a range without length gives 4, whatever s is.
double LineMapOrMidpoint(double s0, double s, double s1, double t0, double t1) {
  return LineMap(s0, s, s1, t0, t1).value_or(t0 + 0.5 * (t1 - t0));
}

}  // namespace kelvra
