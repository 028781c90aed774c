#pragma once
// Lengths of elements and of stretches of a path, and when two positions are one point.

#include <span>

#include "host/geometry.h"
#include "host/geometry_types.h"
#include "kelvra/kernel/path/element_walk.h"
#include "kelvra/kernel/path_record.h"
#include "kelvra/kernel/result.h"
#include "kelvra/kernel/segment/segment.h"

namespace kelvra {

/// The parameter tolerance of positions and lengths along a path.
inline constexpr double kPositionTolerance = 0.0001;

/// An estimate of a cubic's length: a blend of its control polygon and its chord, weighted
/// 0.42 when both control points lie on one side of the chord and 0.21 otherwise. Exact for a
/// straight cubic with evenly spaced controls.
double CubicLength(const Cubic& curve);

/// True unless the control points lie strictly on opposite sides of the chord.
bool ControlsOnOneSide(const Cubic& curve);

/// The cubic's coefficients in powers of t, cubic term first.
host::PowerBasis CubicCoefficients(const Cubic& curve);

/// A line's length, CubicLength for a cubic, radius times the absolute sweep for an arc.
double SegmentLength(const Segment& segment);
/// The same for the element that starts at `slot`.
Result<double> ElementLength(const PathRecord& path, std::int32_t slot);

/// True when the two positions are one point of the path: one element with parameters within
/// `tolerance`, or the end of one element and the start of the element that follows it.
bool PositionsCoincide(const PathRecord& path, PathPosition a, PathPosition b, double tolerance);

/// The length from position a forward to position b, through the path's end when b lies before
/// a (the path is taken as closed); 0 for coinciding positions. kBadArgument when the walk
/// cannot reach b.
Result<double> LengthBetweenPositions(const PathRecord& path, PathPosition a, PathPosition b);

/// True when the two places are one point of the path given by its segments: one segment with
/// parameters within `tolerance`, or the end of one segment and the start of the next; the
/// first segment follows the last when the path's ends meet (squared distance below 1e-10).
bool PlacesCoincide(std::span<const Segment> segments, PathPlace a, PathPlace b, double tolerance);

/// The length from place a forward to place b along the segments, through the path's end when
/// b lies before a (the path is taken as closed); 0 for coinciding places. kBadArgument for a
/// place outside the segments.
Result<double> LengthBetweenPlaces(std::span<const Segment> segments, PathPlace a, PathPlace b);

}  // namespace kelvra
