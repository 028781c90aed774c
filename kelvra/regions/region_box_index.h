#pragma once
// An index of the boxes of many regions, for the walks that pair each region with the others
// whose boxes reach it. It answers in the order of the regions, so a walk through it meets the
// candidates as a plain scan of the list does, and reaches the same result.

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "kelvra/kernel/intersect/box_index.h"
#include "kelvra/regions/region_record.h"

namespace kelvra {

/// Fewer regions than this are scanned: the index would not pay for itself.
inline constexpr std::size_t kIndexedRegionCount = 16;
/// Coordinates beyond this many inches are not indexed: there the box tests' tolerances drown
/// in rounding, and a query grown by them could miss a box that the plain test counts as near.
inline constexpr double kIndexedCoordinateLimit = 1e6;

/// Whether a box can be indexed: not empty, and finite within kIndexedCoordinateLimit.
bool IndexableBox(const Box2D& box);

/// The regions of a list, taken out of it in order.
std::vector<std::unique_ptr<RegionRecord>> TakeRegions(RegionList& list);

/// The index of the regions' boxes, numbered by the regions' places; none when there are fewer
/// than kIndexedRegionCount, or when a box is empty, not finite or beyond
/// kIndexedCoordinateLimit, where the callers keep to the plain scan.
std::optional<BoxIndex> IndexRegionBoxes(const std::vector<std::unique_ptr<RegionRecord>>& regions);

}  // namespace kelvra
