#pragma once
// Whether one piece lies inside another: the container as a polygon whose curved segments are
// flattened to within 1e-5 of their own size (never coarser than 1e-4 inch), and a vote of the
// candidate's points by the even-odd rule.

#include <span>
#include <vector>

#include "tormid/arrange/cutting/curve_slot.h"

namespace tormid::cutting {

enum class PolygonSide : int { kOnEdge = -1, kOutside = 0, kInside = 1 };

/// Even-odd test of a closed polygon (its last point repeats its first) by a ray from the point
/// towards the upper right, one past the polygon's box. A point on an edge (within 1e-8 of the
/// ray's start) is on the edge; a ray through a vertex counts one crossing when the vertex's
/// neighbours lie strictly on opposite sides of the ray's line.
PolygonSide PointInPolygon(std::span<const Point2D> polygon, Point2D point);

/// False when a and b lie strictly on opposite sides of the line through the ray from p to r.
bool SameSideOfRay(Point2D p, Point2D r, Point2D a, Point2D b);

/// A container made ready for many containment questions.
struct Container {
  std::vector<Point2D> polygon;
  double box_area = 0.0;
};
/// The polygon of a piece's points: every vertex, with curved segments flattened between them.
Container MakeContainer(std::span<const Point2D> points, const Box2D& box);

/// What the vote of the candidate's points found.
enum class Vote : int {
  kOutside = 0,
  kInside = 1,
  kOnOutline = 2,  // every point lay on the container's outline: the two run together
};
/// The points of a candidate that the vote asks: the middle of every segment, then the start of
/// every segment (and, with `with_last`, the last point too).
std::vector<Point2D> VotePoints(std::span<const Point2D> points, bool with_last);
/// Two answers in a row decide; a disagreement starts over; points on the outline do not count.
/// A candidate whose box is larger than the container's is outside without a vote.
Vote VoteInside(const Container& container, std::span<const Point2D> candidate_points,
                double candidate_box_area, bool with_last);

double BoxArea(const Box2D& box);

/// Whether the candidate piece lies inside the container piece. Two pieces that run together
/// all along are one inside the other only as the subject's inside the cutter's.
bool CurveSlotInside(const Container& container, const CurveSlot& container_slot,
                     const CurveSlot& candidate);
bool CurveSlotInside(const CurveSlot& container, const CurveSlot& candidate);

}  // namespace tormid::cutting
