#pragma once
// The hatch lines of one region and where they really cross its outlines. All lines form one
// zig-zag path, the serpentine, laid from the top of the region's box down in the hatch frame
// (where the lines are horizontal), so every crossing has one position along it. Crossings
// are sorted along the serpentine, chained along each outline, and thinned: where a line only
// touches an outline the crossing goes, so that those left enter and leave the region in turn.

#include <optional>

#include "kelvra/effects/pen_fill/fill_crossing.h"
#include "kelvra/effects/pen_fill/fill_params.h"
#include "kelvra/kernel/path_record.h"
#include "kelvra/kernel/result.h"
#include "kelvra/regions/region_record.h"

namespace kelvra {

/// The lines reach this far beyond the box on both sides, so that the turns lie outside it.
inline constexpr double kSerpentineOverhang = 1.0;

/// The serpentine over the region's box, lines a spacing apart and centred in the box, held in
/// single precision; none when the box is narrower or lower than one spacing. kBadArgument for
/// a spacing of 1e-8 or less.
Result<std::optional<PathRecord>> BuildSerpentinePath(const FillPathParams& params,
                                                      const RegionRecord& region);

/// The crossings of the serpentine with the outlines of the region and of every region below
/// it, sorted along the serpentine, one record for each meeting. A region's `crossed` says
/// whether its outline was met. kBadArgument for a region without an outline path. `progress`
/// may stop a long search (kCancelled).
Result<FillCrossingList> CollectFillCrossings(const PathRecord& serpentine, RegionRecord& region,
                                              const Progress& progress);

/// Keeps the crossings whose outline neighbours lie on both sides of the line, drops those with
/// both on one side (the line grazes an extreme point) and leaves the rest undecided (free).
void ClassifyCrossingsByNeighbours(FillCrossingList& list);

/// Decides every undecided crossing with the crossing test, one stretch state carried through
/// the list from its second record round to its first, and drops those that only touch.
Code CheckUndecidedCrossings(FillCrossingList& list);

/// The classified crossings of the region's hatch lines, paired along each outline; an empty
/// list when the region gets no lines.
Result<FillCrossingList> BuildFillCrossings(const FillPathParams& params, RegionRecord& region);

}  // namespace kelvra
