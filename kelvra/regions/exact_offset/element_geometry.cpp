/*
 * Computes on single lines and arcs and on chains of them, returning new values and leaving the
 * input unchanged. An arc is a centre, a start angle, a signed sweep and a signed radius; its
 * points lie at the absolute radius, while the sign tells which way it turns. Functions branch on
 * line or arc, and the boxes and end points of single elements feed the extent and area of whole
 * buffers.
 */
#include "kelvra/regions/exact_offset/element_geometry.h"

#include <algorithm>
#include <cmath>

#include "host/geometry.h"
#include "kelvra/kernel/primitives/tolerances.h"
#include "kelvra/kernel/trace.h"

namespace kelvra {

namespace {

/// Tangents and normals whose squared length is at most this have no direction.
constexpr double kNoDirectionSq = 1e-16;
/// The box of no elements starts from these.
constexpr double kExtentStart = 1e7;
/// Pieces this short in parameter are no piece.
constexpr double kNoPiece = 1e-8;

// A signed radius would put the point half a turn away from the angle asked for.
Point2D ArcPointAt(const OffsetElement& arc, double angle) {
  return arc.centre + host::AngleToUnitVector(angle) * std::fabs(arc.radius);
}

}  // namespace

std::optional<double> GetLineAngle(Point2D from, Point2D to) {
  if (from == to) return std::nullopt;
  double angle = std::atan2(to.y - from.y, to.x - from.x);
  if (angle < 0.0) angle += kTwoPi;
  // A tiny negative angle comes back from the wrap as a whole turn.
  return angle >= kTwoPi ? 0.0 : angle;
}

double LineAngleOf(Point2D direction) { return kelvra::GetLineAngle({}, direction).value_or(0.0); }

ElementPoint EvalOffsetElement(const OffsetElement& element, double t) {
  ElementPoint at;
  if (element.is_line()) {
    at.point = element.start + (element.end - element.start) * t;
    at.tangent = element.end - element.start;
  } else {
    at.point = ArcPointAt(element, element.start_angle + t * element.sweep);
    const Point2D radial = at.point - element.centre;
    // The direction follows the sign of the radius, not of the sweep: radial (1, 0) gives (0, -1),
    // clockwise. It points along the travel while radius and sweep have opposite signs, which
    // reversal preserves by negating both.
    at.tangent = Point2D{radial.y, -radial.x};
    if (element.radius < 0.0) at.tangent = -at.tangent;
  }
  const double length_sq = host::VectorLengthSquared(at.tangent);
  if (length_sq > kNoDirectionSq) at.tangent = at.tangent / std::sqrt(length_sq);
  return at;
}

std::optional<OffsetElement> OffsetElementPiece(const OffsetElement& element, double t0,
                                                double t1) {
  // This also catches t1 before t0, so a piece never runs backwards.
  if (t1 - t0 <= kNoPiece) return std::nullopt;
  OffsetElement piece = element;
  if (element.is_line()) {
    const Point2D d = element.end - element.start;
    piece.start = element.start + d * t0;
    piece.end = element.start + d * t1;
  } else {
    // Start angle 1 and sweep -2, cut from 0.25 to 0.75, give start 0.5 and sweep -1. The new
    // angle is not reduced to one turn.
    piece.start_angle = element.start_angle + t0 * element.sweep;
    piece.sweep = element.sweep * (t1 - t0);
  }
  return piece;
}

OffsetElement OffsetOneElement(const OffsetElement& element, double distance) {
  OffsetElement moved = element;
  if (element.is_line()) {
    const Point2D normal = host::Perpendicular(element.end - element.start);
    // Below the limit the factor is the squared length itself, at most 1e-16, on a normal at most
    // 1e-8 long; `distance` then plays no part.
    const double length_sq = host::VectorLengthSquared(normal);
    // A line without direction moves by a negligible amount rather than by nothing.
    const double factor = length_sq > kNoDirectionSq ? distance / std::sqrt(length_sq) : length_sq;
    moved.start = element.start + normal * factor;
    moved.end = element.end + normal * factor;
    return moved;
  }
  // The signed radius lets one addition serve both turning directions: moved by 2, radius 5
  // becomes 7 and radius -5 becomes -3.
  moved.radius = element.radius + distance;
  // Radius -2 moved by 3 becomes 1 and the start turns by pi. An arc moved exactly onto its
  // centre, to radius 0, is not turned.
  if (element.radius * distance < 0.0 && std::fabs(element.radius) < std::fabs(distance)) {
    // The move carries the arc through its centre: it comes out on the other side.
    moved.start_angle = element.start_angle + kPi;
    if (moved.start_angle > kTwoPi) moved.start_angle -= kTwoPi;
  }
  return moved;
}

OffsetElement ReverseOffsetElement(const OffsetElement& element) {
  OffsetElement reversed = element;
  if (element.is_line()) {
    reversed.start = element.end;
    reversed.end = element.start;
    return reversed;
  }
  // The old end angle: start 6 with sweep 2 gives 8, kept as 8 - 2 pi, about 1.72. One turn of
  // correction is enough while start and sweep each stay within a whole turn.
  double start = element.start_angle + element.sweep;
  if (start >= kTwoPi) start -= kTwoPi;
  if (start <= -kTwoPi) start += kTwoPi;
  reversed.start_angle = start;
  reversed.radius = -element.radius;
  reversed.sweep = -element.sweep;
  return reversed;
}

Point2D ElementEndPoint(const OffsetElement& element, ElementEnd which) {
  if (element.is_line()) return which == ElementEnd::kStart ? element.start : element.end;
  const double angle =
      which == ElementEnd::kStart ? element.start_angle : element.start_angle + element.sweep;
  return ArcPointAt(element, angle);
}

host::Box2D OffsetElementBox(const OffsetElement& element) {
  if (element.is_line()) return host::MinMaxOfPoints(element.start, element.end);
  return host::GetArcEndPoints(element.centre, std::fabs(element.radius), element.start_angle,
                               element.sweep);
}

Extent ElementBufferExtent(std::span<const OffsetElement> elements) {
  // The limits start crossed over, so the first box within them replaces both. An empty buffer
  // keeps them and gives -2e7 for width and height.
  Point2D low{kExtentStart, kExtentStart};
  Point2D high{-kExtentStart, -kExtentStart};
  auto widen = [&](Point2D p) {
    low = {std::min(low.x, p.x), std::min(low.y, p.y)};
    high = {std::max(high.x, p.x), std::max(high.y, p.y)};
  };
  for (const OffsetElement& element : elements) {
    const host::Box2D box = OffsetElementBox(element);
    widen(box.min);
    widen(box.max);
  }
  return {high.x - low.x, high.y - low.y};
}

double OFP_PathArea(std::span<const OffsetElement> elements) {
  if (elements.empty()) {
    Trace("Wrong number in OFP_PathArea");
    return 0.0;
  }
  Point2D p = ElementEndPoint(elements.front(), ElementEnd::kStart);
  double sum = 0.0;
  for (const OffsetElement& element : elements) {
    const Point2D q = ElementEndPoint(element, ElementEnd::kEnd);
    // Each chord starts at the end of the element before. No chord leads from the last end back to
    // the first start, so the chain has to close itself.
    sum += host::Cross2D(p, q);
    if (element.is_arc()) {
      // Together with the next line this adds twice the area between chord and arc, signed by the
      // sweep. A half circle of radius 1 about the origin adds pi - 0, and with its closing line
      // the result is pi / 2.
      sum += element.radius * element.radius * element.sweep;
      sum -= host::Cross2D(p - element.centre, q - element.centre);
    }
    p = q;
  }
  return 0.5 * sum;
}

}  // namespace kelvra
