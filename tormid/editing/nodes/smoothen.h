#pragma once
// Replacing the part of a path between two points by one cubic that leaves the first point and
// reaches the second along the path's tangents there.

#include "host/entity.h"
#include "host/geometry_types.h"
#include "tormid/editing/nodes/tangent_section.h"

namespace tormid::nodes {

/// The handles of the candidate curve that a drag can move.
enum class SmoothHandle : int {
  kCurve = 0,
  kFirst = 1,
  kFirstControl = 2,
  kSecondControl = 3,
  kSecond = 4
};

/// The candidate curve, shared by the command and its two bands: from the first point through
/// the two control points to the second.
struct SmoothenRecord {
  TangentPoint first;
  host::Point2D control1;
  host::Point2D control2;
  TangentPoint second;
  bool closed = false;
  /// Of a closed path, the part from the second point on through the start is replaced.
  bool wrapped = false;
  host::Handle head = host::kNoHandle;
  SmoothHandle dragged = SmoothHandle::kCurve;
  /// Tangents that cross farther than this many chords from both points are not used.
  double crossing_reach = 3.0;
  /// Without a usable crossing, the control points lie this many chords along the tangents.
  double handle_share = 0.4;
};

/// A cheap length: 0.96 of the larger coordinate plus 0.38 of the smaller (absolute values).
double ApproxLength(host::Point2D v);
/// Puts the two ends, with everything paired to them, in path order; false when the host
/// cannot tell it.
bool OrderSmoothEnds(SmoothenRecord& record);
/// The control points from the tangents: half-way to their crossing, or a share of the chord.
void DefaultSmoothHandles(SmoothenRecord& record);
/// The control points mirrored through their ends, for the other side of a closed path.
void ReflectSmoothHandles(SmoothenRecord& record);
/// Whether the part through the start point is the shorter one.
bool ShorterSideIsWrapped(const SmoothenRecord& record);
/// The handle that a click picks: an end within the near tolerance, the curve under the point,
/// else the nearer control point.
SmoothHandle PickSmoothHandle(host::Point2D point, const SmoothenRecord& record);
/// Moves a handle to the point: a control point along its tangent, the curve both of them, an
/// end along the path (with the control points anew).
void MoveSmoothHandle(host::Point2D point, SmoothHandle handle, SmoothenRecord& record);
/// Replaces the record's part of the path (in path order) by its curve; false when the host
/// refused an edit. Two points close together on one node, or on one line, change nothing.
bool BuildSmoothSection(const SmoothenRecord& record);

}  // namespace tormid::nodes
