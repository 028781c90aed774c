#pragma once
// Turning a rounded part of a path into a sharp corner: the part between two points is replaced
// by the two lines along the path's tangents there, meeting where the tangents cross.

#include "host/entity.h"
#include "host/geometry_types.h"
#include "tormid/editing/nodes/tangent_section.h"

namespace tormid::nodes {

/// The corner under construction, shared by the command and its two bands.
struct CornerRecord {
  TangentPoint first;
  TangentPoint second;
  /// Where the tangents cross; the middle of the two points while that is no valid corner.
  host::Point2D corner;
  bool closed = false;
  bool valid = false;
  host::Handle head = host::kNoHandle;
  /// The drawn half-length of the tangent lines, in pixels.
  double half_length = 3.0;
  /// Whether the corner lies ahead of each point along its tangent.
  bool ahead_of_first = false;
  bool ahead_of_second = false;
  /// Which end the moving band drags: 1 the first, 2 the second.
  int moving_end = 1;
  /// The corner is valid at most this far from the nearer of the two points.
  double max_distance = 8.0;
};

/// Where the tangents cross, and whether that is a corner that can be built, with its sides.
void TestCornerPoint(CornerRecord& record);
/// Which end a click is nearer: 1 unless it is farther from the first than from the second.
int PickNearerEnd(host::Point2D point, const CornerRecord& record);
/// Slides end 1 or 2 to the place on the path nearest to the point and tests the corner again;
/// a miss, or the place the end already has, changes nothing.
void MoveCornerEnd(host::Point2D point, int which, CornerRecord& record);
/// Puts the two ends, with everything paired to them, in path order; false when the host
/// cannot tell it.
bool OrderCornerPoints(CornerRecord& record);
/// Builds the corner of a record in path order on its side; false when the host refused an
/// edit. Two points close together on one node, or on one line, change nothing.
bool BuildCornerLines(const CornerRecord& record);

}  // namespace tormid::nodes
