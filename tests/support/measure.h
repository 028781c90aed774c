#pragma once
// Measures of document objects for tests, read from the nodes themselves: areas with cubics
// integrated exactly, boxes, closure and node counts.

#include <cstddef>
#include <vector>

#include "host/entity.h"
#include "host/geometry_types.h"

namespace sarvello::test {

/// The signed area of a path (closed by its chord) or the sum over a compound's paths, nested
/// compounds included; counter-clockwise is positive. 0 for anything else.
double SignedArea(host::Handle object);
/// The absolute value of SignedArea: the covered area of a compound whose holes run against
/// its outlines.
double AbsoluteArea(host::Handle object);
/// The length of a path's segments (what a blade cuts), or the sum over a compound's paths,
/// nested compounds included; cubics to about 1e-9 of their length. 0 for anything else.
double OutlineLength(host::Handle object);
/// The length of the object's outline that runs within `reach` of the other's outline: each
/// segment is measured in pieces about a two-hundredth of an inch long, and a piece counts when
/// its midpoint lies within `reach` of a chord of the other's segments cut the same way, but not
/// on one (a stretch that both draw alike runs with no gap).
double LengthNear(host::Handle object, host::Handle other, double reach);
/// The length of the shortest segment of a path, or over a compound's paths, nested compounds
/// included; cubics measured as OutlineLength does. Infinite when there is no segment.
double ShortestSegment(host::Handle object);
/// The exact box (host::GetEntityBox).
host::Box2D BoxOf(host::Handle object);
/// Closed exactly when the last node carries the closing flag.
bool IsClosed(host::Handle path);
/// The nodes of a path, the start node included.
std::size_t NodeCount(host::Handle path);
/// The points of a path's nodes (host::GetNodePoint), the start node first.
std::vector<host::Point2D> NodePoints(host::Handle path);
/// The members of a list (a layer, a compound, a group, a path's nodes), first to last.
std::vector<host::Handle> MembersOf(host::Handle list);
/// The one object of a layer; 0, and a failed expectation, when it holds none or several.
host::Handle OnlyObject(host::Handle layer);

/// Whether two of the closed polylines' chords cross at a point inside both: a loop that crosses
/// itself or another loop. Chords that only touch, or share an end, do not cross.
bool LoopsCross(const std::vector<std::vector<host::Point2D>>& loops);

/// Whether two chords of the closed polylines cross or come within `within` of each other,
/// except neighbours on one loop: a loop that crosses, touches or runs back over itself, or
/// meets another loop. Points within 1e-9 of the one before are taken as it.
bool LoopsMeet(const std::vector<std::vector<host::Point2D>>& loops, double within);

/// Expects each side of the box within `tolerance` of the expected box's.
void ExpectBox(const host::Box2D& box, const host::Box2D& expected, double tolerance);

}  // namespace sarvello::test
