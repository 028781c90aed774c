#pragma once
// Questions about paths and their nodes.

#include <cstddef>
#include <optional>
#include <vector>

#include "host/entity.h"
#include "host/geometry_types.h"

namespace host {

/// True for a live path (sub-kind 1) only.
bool IsPathEntity(Handle object);
/// True for a path whose last node carries the closing flag.
bool IsClosedPath(Handle path);
/// Where a node ends: the point of a start or line node, a curve node's end.
Point2D GetNodePoint(Handle node);
/// The segment that ends at a node as a cubic from the previous node's point: a curve node's
/// four points; a line node gives its chord with the control points on its ends, a start node
/// its point four times.
Cubic GetCurveNodePoints(Handle node);
/// The length of a path, its segments' arc lengths added up; 0 for anything else.
double MeasurePath(Handle path);
/// The length of the segment that ends at a node, measured as MeasurePath measures it: a curve's
/// arc length, a line's chord; 0 for a start node.
double GetCurveNodeLength(Handle node);

/// Whether any node of a path carries the user's mark.
bool HasMarkedNodes(Handle path);
/// How many nodes of a path carry the mark.
std::size_t CountMarkedNodes(Handle path);

/// The node at a point on a path: `node` (the node that ends the segment under the point) or
/// the node before it, when its point lies within the view's near tolerance on both axes;
/// 0 when neither does.
Handle FindNodeNearPoint(Point2D point, Handle node);
/// Whether a point lies within the view's near tolerance (on both axes) of a path's start
/// point, or of its last node's point.
bool IsAtPathStart(Handle path, Point2D point);
bool IsAtPathEnd(Handle path, Point2D point);
/// Whether a point lies on the start point of the path that a node list belongs to (1e-8).
bool IsPathStartPoint(Handle head, Point2D point);

/// The earlier of two nodes of one path in list order; 0 when either is not a node of it.
Handle FindNodeHandle(Handle path, Handle first, Handle second);
/// The order of two points on one node's segment: 1 when the first comes first (or they are
/// the same place), 2 when the second does, 0 when the node is no node.
int OrderPointsOnNode(Point2D first, Point2D second, Handle node);

/// The unit tangent along a path at a point on a node's segment, with the point's parameter
/// on that segment (a line's parameter too). The start node answers for the first segment;
/// on a closed path the start node of a path of no segment answers none.
struct TangentLine {
  Point2D tangent;
  double t = 0.0;
};
std::optional<TangentLine> GetTangentLine(Point2D point, Handle head, Handle node, bool closed);

/// The part of a node's segment before a point on it (`before` true) or after it, as a cubic;
/// a line node's part is a line with its control points on its ends.
Cubic BuildNodeCurve(Point2D point, Handle node, bool before);
/// The part of a node's segment between two points on it, in the points' order.
Cubic BuildCornerCurve(Point2D first, Point2D second, Handle node);
/// Whether a node's segment is straight: a line, or a curve whose arms lie within `angle`
/// (radians) of its chord's direction, each control point between the ends along the chord (an
/// arm shorter than 1e-8 has no direction and counts as in line). Gives its end point.
std::optional<Point2D> GetSegmentPointAt(Handle node, double angle);

/// Where a finite segment crosses a path, in path order; a node that two segments share
/// counts once, and an overlap of a line with a line segment gives its two ends.
std::vector<Point2D> IntersectLineWithPath(Point2D a, Point2D b, Handle path);

}  // namespace host
