#pragma once
// Making region nodes: an empty node around given contours and children, a rectangle, and a
// region around one path.

#include <cstdint>
#include <memory>

#include "kelvra/kernel/primitives/tolerances.h"
#include "kelvra/kernel/result.h"
#include "kelvra/regions/region_record.h"

namespace kelvra {

/// Squared distances below this between a path's first and last point close its region.
inline constexpr double kRegionClosesSq = kPointsMeetSq;

/// A node holding these contours and children, with the empty box, area 0, key 0 and walk mark 0.
/// The box is the caller's to set.
std::unique_ptr<RegionRecord> NewRegionNode(ContourList contours, RegionList children, bool open);

/// A node for one contour that takes the path over; the reserved fields are 0.
std::unique_ptr<ContourRecord> NewContourNode(PathRecord path);

/// The closed, counter-clockwise rectangle from its minimum to its maximum corner: four lines
/// from the minimum corner, area -(width x height).
Result<std::unique_ptr<RegionRecord>> MakeRectangleRegion(Point2D min, Point2D max);

/// A region of one contour around the path. It is open when the path's ends are 1e-13 apart
/// (squared) or more, and then has area 0; a closed one gets the signed area of ContourArea.
/// The box is the path's.
Result<std::unique_ptr<RegionRecord>> PathToRegion(PathRecord path);

}  // namespace kelvra
