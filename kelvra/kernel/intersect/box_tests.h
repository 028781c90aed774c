#pragma once
// Whether a line, a cubic or an arc lies in or meets an axis-aligned selection rectangle. The
// rectangle is (x0, y0) minimum and (x1, y1) maximum, bounds inclusive; the caller orders the
// corners. Ends are classified first; only an element with both ends outside is intersected
// with the rectangle's edges, and an edge crossing must lie strictly between its corners.

#include <cstdint>

#include "host/geometry_types.h"
#include "kelvra/kernel/segment/arc.h"
#include "kelvra/kernel/segment/line.h"

namespace kelvra {

using host::Point2D;

/// What the line and cubic tests answer.
enum class BoxMeeting : std::int16_t {
  kApart = 0,
  kCrosses = 4,  // both ends outside, the element crosses the boundary
  kFirstInside = 5,
  kSecondInside = 6,
  kBothInside = 7,
};

/// Bits of a point's position against the rectangle; 0 inside or on its boundary.
enum OutcodeBit : std::int16_t {
  kLeftOf = 1,
  kRightOf = 2,
  kBelow = 4,
  kAbove = 8,
};

std::int16_t BoxOutcode(Point2D corner0, Point2D corner1, Point2D point);
BoxMeeting LineBoxTest(Point2D corner0, Point2D corner1, const Line& line);
Point2D PointOnCircle(Point2D centre, double radius, double angle);
/// A curve with both ends outside meets the rectangle when it crosses one of its four edges.
/// A degenerate curve apart from an edge crosses nothing; other failures count as a meeting.
BoxMeeting CurveBoxTest(Point2D c0, Point2D c1, const host::Cubic& curve);
/// Whether the arc meets the rectangle.
bool ArcBoxTest(Point2D c0, Point2D c1, const Arc& arc);

}  // namespace kelvra
