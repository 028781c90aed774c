#pragma once
// The geometry of single exact offset elements: points and unit tangents at a parameter, the
// sideways move of one element, reversal, end points, the extent of an element buffer and the
// signed area of a closed chain. Parameters run from 0 at the start to 1 at the end; on an
// arc the angle at t is start + t sweep. A positive distance moves to the left of the
// direction of travel.

#include <cstddef>
#include <optional>
#include <span>

#include "host/geometry_types.h"
#include "kelvra/regions/exact_offset/offset_element.h"

namespace kelvra {

/// The direction of the vector from `from` to `to`, counter-clockwise from the x axis in
/// [0, 2 pi); none when the points are one.
std::optional<double> GetLineAngle(Point2D from, Point2D to);
/// GetLineAngle from the origin to `direction`, 0 for no direction.
double LineAngleOf(Point2D direction);

struct ElementPoint {
  Point2D point;
  /// Unit length, except where the element has no direction (squared length at most 1e-16):
  /// then as computed.
  Point2D tangent;
};
/// The point and unit tangent at t. A line's tangent is its end minus its start; an arc's is
/// clockwise for a radius of 0 or more and counter-clockwise for a negative one.
ElementPoint EvalOffsetElement(const OffsetElement& element, double t);

/// The element moved sideways by `distance`: a line by its left normal, an arc about the same
/// centre with the radius grown by the distance. An arc that the move carries through its
/// centre turns its start angle by pi. The run flag is copied but means nothing.
OffsetElement OffsetOneElement(const OffsetElement& element, double distance);

/// The same element run the other way. An arc starts at its old end angle, kept in
/// (-2 pi, 2 pi), with radius and sweep negated.
OffsetElement ReverseOffsetElement(const OffsetElement& element);

/// The part of an element between t0 and t1; none when it is shorter than 1e-8 in t.
std::optional<OffsetElement> OffsetElementPiece(const OffsetElement& element, double t0, double t1);

enum class ElementEnd { kStart = 0, kEnd = 1 };
Point2D ElementEndPoint(const OffsetElement& element, ElementEnd which);

/// The exact box of an element. (An arc's points lie at |radius| whatever its sign, while the
/// host reads a negative radius as the opposite side of the centre.)
host::Box2D OffsetElementBox(const OffsetElement& element);

struct Extent {
  double width = 0.0;
  double height = 0.0;
};
/// The size of the box of all elements, arcs by their exact box.
Extent ElementBufferExtent(std::span<const OffsetElement> elements);

/// The signed area of the chain taken as closed, counter-clockwise positive: the shoelace sum
/// of the end points plus, for every arc, the circular segment between its chord and the arc.
/// 0 (with a trace) for no elements.
double OFP_PathArea(std::span<const OffsetElement> elements);

}  // namespace kelvra
