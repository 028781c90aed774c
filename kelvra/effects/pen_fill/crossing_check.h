#pragma once
// Whether a straight line really crosses an outline at a meeting point or only touches it: at
// an extreme point, or along a stretch where the outline runs on the line. A stretch is decided
// at its far end, from the sides on which the outline came to the line and left it again, so
// the caller carries the side of an open stretch from one meeting to the next.

#include <cstdint>
#include <optional>

#include "host/geometry_types.h"
#include "kelvra/effects/pen_fill/fill_crossing.h"
#include "kelvra/kernel/path/evaluation.h"
#include "kelvra/kernel/result.h"
#include "kelvra/regions/boolean/branch_directions.h"

namespace kelvra {

/// The side on which an open stretch along the line began (0 or 1); none when no stretch is
/// open. One value serves one pass over a list of meetings.
using LeftSide = std::optional<std::int16_t>;

/// The tolerance of the crossing decisions.
inline constexpr double kCrossingCheckTolerance = 0.0001;

/// kCross when the line with unit direction `line` crosses the outline at the meeting, kTouch
/// when it only touches it there. Failures of the direction services are passed on.
Result<MeetingKind> VC_CrossChkOnIntPt(const FillCrossing& crossing, Point2D line, double tolerance,
                                       LeftSide& left_side);

/// The outline's direction a short way from a position on one side, walking on into the
/// neighbouring contours of its list while the direction is degenerate; kDegenerate when the
/// whole list is.
Result<Point2D> DirectionNearCrossing(const ContourRecord& contour, PathPosition at, Point2D point,
                                      ApproachSide side);

}  // namespace kelvra
