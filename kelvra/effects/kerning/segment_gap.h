#pragma once
// The horizontal gap between two straight segments and between two polylines: how far apart
// they are along a horizontal line, at the height where they come closest. The left segment
// comes first; the gap itself is a distance, never negative.

#include <cstddef>
#include <optional>
#include <span>

#include "host/geometry_types.h"

namespace kelvra {

using host::Point2D;

/// Segment parameters this far outside 0 ... 1 still count as on the segment.
inline constexpr double kGapParameterSlack = 0.0001;
/// The length of the horizontal ray that finds the point across.
inline constexpr double kGapRayLength = 5.0;
/// The smallest gap starts here, so any measured gap is smaller.
inline constexpr double kNoGapYet = 4e8;

/// Where a gap was measured: a point on each side and its parameter there.
struct GapEnds {
  double gap = kNoGapYet;
  Point2D left;
  Point2D right;
  double t_left = 0.0;
  double t_right = 0.0;
};

/// The gap between segments p1 p2 (left) and q1 q2 (right): 0 at their crossing when they
/// cross, else the horizontal distance at the end of their common height range nearest to
/// where the lines through them meet, measured by a horizontal ray from the end point that
/// bounds the range. None when they share no height.
std::optional<GapEnds> SegmentHorizontalGap(Point2D p1, Point2D p2, Point2D q1, Point2D q2);

/// The smallest gap over every pair of segments of two polylines, with the segments' indexes
/// (segment i runs from point i to point i + 1).
struct PolylineGap {
  GapEnds ends;
  std::size_t left_segment = 0;
  std::size_t right_segment = 0;
};
std::optional<PolylineGap> PolylineHorizontalGap(std::span<const Point2D> left,
                                                 std::span<const Point2D> right);

}  // namespace kelvra
