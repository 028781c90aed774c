#pragma once
// What the arrangement commands share beyond the walk: a point request, the selection's box
// with its corners in order, the reference points of a box, and the mirror of the object in the
// work buffer.

#include <optional>

#include "host/geometry_types.h"
#include "host/records.h"

namespace tormid::arrange {

/// A point request, after the prompt when one is given; none when it ended with anything but a
/// point.
std::optional<host::Point2D> AskPoint(host::FuncStatus& status,
                                      std::optional<int> prompt = std::nullopt);

/// The selection's box, corners ordered.
host::Box2D OrderedSelectionBox();
/// A reference point of a box: 0 to 8 by rows from the top left; above 8 the bottom left.
host::Point2D BoxReferencePoint(const host::Box2D& box, int reference);

/// Mirrors the object in the work buffer across the vertical (axis 0) or horizontal (axis 1)
/// line through the axis point.
void MirrorCurrentEntity(host::Point2D axis_point, int axis);
/// The reflection of a point across the line through two points: through the foot of its
/// perpendicular, on both axes.
host::Point2D MirrorAcrossLine(host::Point2D point, host::Point2D first, host::Point2D second);
/// Mirrors it across the line through two points, which must lie apart.
void MirrorCurrentEntityAcrossLine(host::Point2D first, host::Point2D second);

}  // namespace tormid::arrange
