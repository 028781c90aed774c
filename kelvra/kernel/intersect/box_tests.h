#pragma once
// Whether a line, a cubic or an arc lies in or meets an axis-aligned selection rectangle. The
// rectangle is (x0, y0) minimum and (x1, y1) maximum, bounds inclusive; the caller orders the
// corners. Ends are classified first; only an element with both ends outside is intersected
// with the rectangle's edges, and an edge crossing must lie strictly between its corners.

#include <cstdint>

#include "host/export.h"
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

/// The segment from p to q against the rectangle: 0, 4, 5, 6 or 7.
SARVELLO_EXPORT std::int16_t BZ_LNboxintersected(double x0, double y0, double x1, double y1,
                                                 double px, double py, double qx, double qy);
/// The cubic of four control points against the rectangle: 0, 4, 5, 6 or 7.
SARVELLO_EXPORT std::int16_t BZ_CVboxintersected(double x0, double y0, double x1, double y1,
                                                 const host::Point2D* controls);
/// The arc about (cx, cy) from `start` through `sweep` (radians): 1 when it meets the
/// rectangle, else 0.
SARVELLO_EXPORT std::int16_t BZ_ARCboxintersected(double x0, double y0, double x1, double y1,
                                                  double cx, double cy, double radius, double start,
                                                  double sweep);
/// Writes (x0, y0) to `first` and (x1, y1) to `second`, as given.
SARVELLO_EXPORT void AssigAM2DBox(double x0, double y0, double x1, double y1, double* first,
                                  double* second);
