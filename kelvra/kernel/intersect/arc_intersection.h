#pragma once
// Closed-form meetings of a line element with an arc element and of two arc elements, with the
// parameter of each meeting point on both. Range tests include their bounds and have no margin.
// Degenerate elements meet nothing: a line shorter than sqrt(1e-13), an arc whose squared
// radius is below 1e-13 (against a line) or whose radius is below 1e-8 (against an arc).

#include <cstdint>
#include <vector>

#include "kelvra/kernel/intersect/arc_slots.h"
#include "kelvra/kernel/intersect/hits.h"

namespace kelvra {

/// How two circles, or a line and a circle, met.
enum class CircleMeeting : std::int16_t {
  kNothing = 0,
  kCrossing = 1,
  kCoincide = 3,  // two arcs of one circle, end to end
  kOverlap = 4,   // two arcs of one circle sharing a stretch; the hits are shared end points
  kApart = 8,     // two arcs of one circle that do not overlap
};

/// At most two meeting points: t_a on the first element, t_b on the second.
struct ArcHits {
  std::vector<Hit> hits;
  CircleMeeting found = CircleMeeting::kNothing;
};

/// Both roots of the infinite line through `p0`, `p1` with the arc's full circle, in the order
/// of the line parameter; a tangent gives two equal roots. t_a on the line, t_b on the arc.
ArcHits IntersectLineCircle(Point2D p0, Point2D p1, const ArcSlots& arc);
/// The roots that lie on the line element and on the arc.
ArcHits IntersectLineArc(Point2D p0, Point2D p1, const ArcSlots& arc);

/// Both crossing points of the two full circles, or for arcs of one circle their overlap.
ArcHits IntersectArcCircles(const ArcSlots& a, const ArcSlots& b);
/// The overlap of two arcs of one circle: their shared end points.
ArcHits OverlapCocircularArcs(const ArcSlots& a, const ArcSlots& b);
/// The points of the circles' meeting that lie on both arcs.
ArcHits IntersectArcArc(const ArcSlots& a, const ArcSlots& b);

}  // namespace kelvra
