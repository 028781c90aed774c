#pragma once
// The point of a line segment, or of a polyline, nearest to a given point.

#include <cstdint>
#include <optional>
#include <span>

#include "host/geometry_types.h"
#include "kelvra/kernel/segment/line.h"

namespace kelvra {

using host::Point2D;

struct SegmentProjection {
  double s = 0.0;  // along the line from its start, not clamped
  Point2D foot;
};
/// The foot of q on the infinite line through the line's ends. A line shorter than the zero
/// threshold (squared 1e-13) projects everything onto its end with s = 1.
SegmentProjection ProjectOnSegmentLine(Point2D q, const Line& line);

struct SegmentNearest {
  Point2D point;
  double t = 0.0;                 // in 0..1
  double distance_squared = 0.0;  // from q to the point
};
/// The point of the line nearest to q; a line of no length answers its end, t = 1.
SegmentNearest NearestPointOnSegment(Point2D q, const Line& line);

struct LooseNearest {
  Point2D point;
  double t = 0.0;  // unclamped within -0.0001 .. 1.0001, else exactly 0 or 1
  double distance = 0.0;
};
/// Like NearestPointOnSegment, but a foot that falls less than 0.0001 beyond an end is kept
/// with its parameter; farther out the end itself answers.
LooseNearest NearestPointOnSegmentLoose(Point2D q, const Line& line);

struct PolylineNearest {
  Point2D point;
  double distance = 0.0;
  std::int32_t segment = 0;  // index of the first point of the segment that holds the point
  double s = 0.0;            // its parameter on that segment, as NearestPointOnSegmentLoose
};
/// The nearest point of the polyline through `points`, the first segment winning among equal
/// distances; none for fewer than two points.
std::optional<PolylineNearest> NearestPointOnPolyline(std::span<const Point2D> points, Point2D q);

}  // namespace kelvra
