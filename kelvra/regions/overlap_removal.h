#pragma once
// Removing the overlaps between colour groups, so that stacked colours cut cleanly. A group list
// holds one group node per colour (its regions as children), in the order in which overlaps are
// resolved: each group against every group after it. Regions are oriented, outlines
// counter-clockwise. In the trap and the spread, the narrow slivers left where two colours'
// edges cross at a shallow angle are cut off with trap wedges.

#include <cstdint>

#include "kelvra/kernel/code.h"
#include "kelvra/kernel/progress.h"
#include "kelvra/regions/region_record.h"

namespace kelvra {

enum class OverlapMode : std::int16_t {
  /// The earlier colour is cut away under each later one, but for a band of the width along
  /// the later colour's edge.
  kTrap = 0,
  /// The later colour grows over the earlier one by the width, which grows by a twentieth
  /// (at most 0.01) from colour to colour.
  kSpread = 1,
  /// Every overlap is cut away from the earlier colour.
  kKnockOut = 2,
};

/// Regions below this area are dropped from a grown overlap.
inline constexpr double kSmallestOverlapArea = 1e-4;

/// Resolves the overlaps of the group list in place. Groups left without regions are dropped;
/// each group that stays keeps, in group_position, its place in the given list. kBadArgument
/// for another mode. On failure the list is as it was.
Code RemoveRegionOverlaps(OverlapMode mode, double width, RegionList& groups,
                          const Progress& progress = {});

/// Masks the second group of the list by the first: the first loses the overlap, and the second
/// becomes the overlap, or with `spread` the overlap grown by the width into the first group's
/// shape. On failure the list is as it was.
Code MaskRegionGroups(bool spread, double width, RegionList& groups, const Progress& progress = {});

}  // namespace kelvra
