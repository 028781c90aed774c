#pragma once
// Projection onto a line, the side of a line a point lies on, line crossings by kind, and a box
// overlap test with a margin.

#include <cstdint>

#include "host/geometry_types.h"
#include "kelvra/kernel/code.h"
#include "kelvra/kernel/path_record.h"
#include "kelvra/kernel/result.h"

namespace kelvra {

using host::Box2D;
using host::Point2D;

struct Projection {
  double distance = 0.0;  // from the point to its foot
  double t = 0.0;         // along start -> end, not clamped
  Point2D foot;
};
/// The foot of `point` on the infinite line through start and end. A line shorter than the
/// zero threshold (squared 1e-13) projects everything onto its end, with t = 1.
Projection ProjectPointOnSegment(Point2D point, Point2D start, Point2D end);

enum class LineSide : std::int16_t { kLeft = 0, kRight = 1, kOn = 2 };
/// Left when cross(end - start, point - start) > 1e-4, right when below -1e-4, else on the
/// line. The cross product is not normalised by the line's length.
LineSide SideOfLine(Point2D start, Point2D end, Point2D point);

/// The side of the first slot point of the path that is not on the line, or kOn when all are;
/// kEmpty for a null path.
Result<LineSide> PathSideOfLine(Point2D start, Point2D end, const PathRecord* path);

enum class LineMeeting : std::int16_t { kCrossing = 1, kParallel = 6, kCollinear = 7 };
struct LineIntersection {
  LineMeeting kind = LineMeeting::kCrossing;
  double t_first = 0.0;   // along a0 -> a1; 0 for parallel lines
  double t_second = 0.0;  // along b0 -> b1; 0 for parallel lines
  Point2D point;          // (0, 0) for parallel lines
};
/// Where the infinite lines through a0, a1 and b0, b1 cross. Parallel lines are collinear when
/// b0 lies within 1e-8 of line a.
LineIntersection IntersectLines(Point2D a0, Point2D a1, Point2D b0, Point2D b1);

/// True when the boxes meet once each is grown by `margin`.
bool BoxesWithinMargin(const Box2D& a, const Box2D& b, double margin);

}  // namespace kelvra
