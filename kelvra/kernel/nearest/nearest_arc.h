#pragma once
// The point of an arc, or of a stretch of a path of lines and arcs, nearest to a given point.

#include <cstdint>
#include <optional>

#include "host/geometry_types.h"
#include "kelvra/kernel/path_record.h"
#include "kelvra/kernel/result.h"
#include "kelvra/kernel/segment/arc.h"

namespace kelvra {

using host::Point2D;

struct ArcNearest {
  Point2D point;
  double t = 0.0;  // arc parameter, 0 at the start point and 1 at the end point
  double distance = 0.0;
};

/// The nearest point of the arc. A direction off the arc answers the end node on its side: the
/// start (t = 0) on the start side, the end (t = 1) on the end side. The centre itself answers
/// the start at the radius; an arc without sweep answers t = 0 on it.
ArcNearest NearestPointOnArc(Point2D point, const Arc& arc);

struct PathNearest {
  std::int32_t slot = 0;  // first slot of the element that holds the point
  double t = 0.0;
  Point2D point;
  double distance = 0.0;
};

/// The nearest point of the elements that start from first_slot to last_slot. Without
/// `walk_from` every element is scanned and the first of equal distances wins. With it the
/// search starts at that element and walks to its neighbours while the nearest point lies at
/// the element's end that faces them, stopping inside an element, where the walk turns back,
/// or at the ends of the stretch. kBadArgument for an invalid path or slots outside it;
/// kBadElement for a cubic in the stretch or codes that do not form elements.
Result<PathNearest> NearestPointOnLineArcPath(Point2D point, const PathRecord& path,
                                              std::int32_t first_slot, std::int32_t last_slot,
                                              std::optional<std::int32_t> walk_from);

}  // namespace kelvra
