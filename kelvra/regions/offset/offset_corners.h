#pragma once
// The corners of a contour offset: the connector that bridges the gap between two displaced
// elements (a straight bevel or a round arc) and the mitres that extend the elements until
// they meet. The mitres move the ends of the segments they are given; tangents are unit vectors.

#include <optional>

#include "host/geometry_types.h"
#include "kelvra/kernel/result.h"
#include "kelvra/kernel/segment/segment.h"

namespace kelvra {

using host::Point2D;

/// The straight connector from p1 to p2.
Segment BevelJoin(Point2D p1, Point2D p2);

/// The arc from p1 (where the current element ends, with tangent t1) to p2 (where the next
/// starts, with tangent t2) about the meeting of their normals, or about the middle of the gap
/// when the normals are parallel. A bevel when p1 and p2 are not equally far from that centre
/// (within 1e-8).
Segment RoundJoin(Point2D p1, Point2D p2, Point2D t1, Point2D t2);

/// Turns of a far-reaching mitre closer than this to straight or to reversed are refused.
inline constexpr double kFarMitreTurn = 0.34906585;

/// The mitre of two lines a0 -> a1 and b0 -> b1: where the lines meet ahead of a1 and behind
/// b0, a1 and b0 move there. True when applied. A far-reaching mitre (three lengths of the first
/// line ahead, or two of the second behind) at a turn within kFarMitreTurn of straight or
/// reversed is refused, as for lines and arcs.
bool MitreLines(Point2D a0, Point2D& a1, Point2D& b0, Point2D b1);

/// The mitre between a line and an arc, in path order (`line_first`), at the line's end or
/// start: the line is extended to the arc's tangent line. True when applied; a failed
/// evaluation gives its code.
Result<bool> MitreLineAndArc(Line& line, const Arc& arc, bool line_first);

/// Where the tangent lines of two consecutive arcs meet, when they meet ahead of the first arc
/// and behind the second; none when refused. A failed evaluation gives its code.
Result<std::optional<Point2D>> MitreArcs(const Arc& current, const Arc& next);

/// The unit tangent of a line or an arc at t (0 or 1); an arc's radius is taken here as the
/// distance from its middle to its centre.
Result<Point2D> OffsetElementTangent(const Segment& segment, double t);

}  // namespace kelvra
