/*
 * Maps points so that a plane recedes towards its shorter side. InitPerspective must run first: it
 * measures the sides of the corner quadrilateral and leaves flags, near sides and ramps in the
 * record. MapPerspectivePlane then only reads them, crowding one box-local coordinate and fitting
 * the other between two edges.
 */
#include "kelvra/distortion/perspective_plane.h"

#include <algorithm>
#include <cmath>

#include "host/geometry.h"
#include "kelvra/distortion/box_local.h"

namespace kelvra {

using host::Point2D;

namespace {

// The ramp between two opposite sides of lengths a and b; sets `longer_a` or `longer_b`.
Code SetRamp(double a, double b, unsigned longer_a, unsigned longer_b, double depth,
             unsigned& flags, PerspectiveRamp& ramp) {
  if (host::IsNearlyEqual(a, b, kEqualSideTolerance)) {
    ramp = {1.0, 1.0, 1.0};
    return Code::kDone;
  }
  flags |= a > b ? longer_a : longer_b;
  const double longer = std::max(a, b);
  if (longer == 0.0 || depth == 0.0) return Code::kDegenerate;
  const double g = std::fabs(a - b) / longer;
  // Lengths 1 and 0.5 with depth 0.5 give g = 0.5, bend = 2 and, below, slope = 3.
  ramp.bend = g / std::fabs(depth) + 1.0;
  ramp.end = 1.0;
  ramp.slope = 1.0 + 4.0 * g;
  return Code::kDone;
}

// A position s crowded towards the far side, `start` being the near one.
double Crowd(double s, double start, const PerspectiveRamp& ramp) {
  // At a near side of 0, `far` would also come out as 0 and leave an empty range.
  if (host::IsEqualReal(s, start)) return s;
  const double far = start >= s ? 0.0 : 1.0;
  const double r = LineMapOrMidpoint(start, s, far, ramp.slope, ramp.end);
  // The factor runs from `bend` at the near side to 1 at the far one, so both ends stay put. With
  // slope 3, bend 2 and start 0, s = 0.5 gives r = 2, f = 1.375 and the result 0.6875.
  const double f =
      LineMapOrMidpoint(ramp.slope * ramp.slope, r * r, ramp.end * ramp.end, ramp.bend, 1.0);
  return start + (s - start) * f;
}

}  // namespace

Result<PerspPlaneEnvelope> InitPerspective(PerspPlaneEnvelope record) {
  record.flags = 0;
  const auto& p = record.corners;
  const double left = std::fabs(p[3].y - p[0].y);
  const double right = std::fabs(p[2].y - p[1].y);
  const double top = std::fabs(p[3].x - p[2].x);
  const double bottom = std::fabs(p[0].x - p[1].x);
  if (const Code code = SetRamp(left, right, kLeftTaller, kRightTaller, record.depth, record.flags,
                                record.horizontal);
      Failed(code)) {
    return code;
  }
  if (const Code code = SetRamp(top, bottom, kTopWider, kBottomWider, record.depth, record.flags,
                                record.vertical);
      Failed(code)) {
    return code;
  }
  record.u_start = (record.flags & kLeftTaller) != 0 ? 0.0 : 1.0;
  record.v_start = (record.flags & kBottomWider) != 0 ? 0.0 : 1.0;
  // Must follow both ramps, which divide by the caller's depth; a second run on the result would
  // compute from this constant instead.
  record.depth = kPerspectiveDepth;
  return record;
}

Result<Point2D> MapPerspectivePlane(Point2D p, const PerspPlaneEnvelope& record,
                                    const host::Box2D& box) {
  const Result<Point2D> local = WorldToLocal(p, box);
  if (!local) return local.code();
  const double u = local->x;
  const double v = local->y;
  const auto& c = record.corners;
  if ((record.flags & (kLeftTaller | kRightTaller)) != 0) {
    const double along = Crowd(u, record.u_start, record.horizontal);
    // Only the corners' y values count in this branch; the crowded u itself becomes the new x.
    const double bottom = c[0].y + along * (c[1].y - c[0].y);
    const double top = c[3].y + along * (c[2].y - c[3].y);
    return LocalToWorld({along, (1.0 - v) * bottom + v * top}, box);
  }
  if ((record.flags & (kTopWider | kBottomWider)) != 0) {
    const double along = Crowd(v, record.v_start, record.vertical);
    const double left = c[0].x + along * (c[3].x - c[0].x);
    const double right = c[1].x + along * (c[2].x - c[1].x);
    return LocalToWorld({(1.0 - u) * left + u * right, along}, box);
  }
  return p;
}

}  // namespace kelvra
