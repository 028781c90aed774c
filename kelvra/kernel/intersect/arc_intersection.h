#pragma once
// Closed-form meetings of a line with an arc and of two arcs, with the
// parameter of each meeting point on both. Range tests include their bounds and have no margin.
// Degenerate elements meet nothing: a line shorter than sqrt(1e-13), an arc whose squared
// radius is below 1e-13 (against a line) or whose radius is below 1e-8 (against an arc).

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "kelvra/kernel/intersect/hits.h"
#include "kelvra/kernel/segment/arc.h"
#include "kelvra/kernel/segment/line.h"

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

/// The line parameters of the two roots of the infinite line through the line's ends with the
/// arc's full circle, in order, before either is read on the arc; none for a degenerate line or
/// circle or a line that misses the circle. Every line-arc meeting below is read from these.
std::optional<std::array<double, 2>> LineCircleRootParameters(const Line& line, const Arc& arc);

/// The two crossing points of the full circles of two arcs before either is read on the arcs
/// (kCrossing); kNothing for a degenerate circle or circles that miss each other, kCoincide for
/// circles about one centre, which are compared as arcs of one circle instead. Every arc-arc
/// meeting below is read from these.
struct CirclePoints {
  CircleMeeting found = CircleMeeting::kNothing;
  std::array<Point2D, 2> points{};
};
CirclePoints CrossingPointsOfCircles(const Arc& a, const Arc& b);

/// Both roots of the infinite line through the line's ends with the arc's full circle, in the
/// order of the line parameter; a tangent gives two equal roots. t_a on the line, t_b on the
/// arc. The circle's squared radius is the squared distance from the arc's start to its centre.
ArcHits IntersectLineCircle(const Line& line, const Arc& arc);
/// The roots that lie on the line and on the arc.
ArcHits IntersectLineArc(const Line& line, const Arc& arc);

/// Both crossing points of the two full circles, or for arcs of one circle their overlap.
ArcHits IntersectArcCircles(const Arc& a, const Arc& b);
/// The overlap of two arcs of one circle: their shared end points.
ArcHits OverlapCocircularArcs(const Arc& a, const Arc& b);
/// The points of the circles' meeting that lie on both arcs.
ArcHits IntersectArcArc(const Arc& a, const Arc& b);

}  // namespace kelvra
