#pragma once
// The exact line-and-arc offset of region lists: every top-level region and each of its holes
// is offset on its own, its curves through lines and arcs and back to cubics, and the loops
// that come out are nested into regions again. This is what the stroke and the cast shadow
// draw their bands with.

#include <cstdint>
#include <span>

#include "kelvra/kernel/code.h"
#include "kelvra/kernel/progress.h"
#include "kelvra/regions/exact_offset/exact_offset.h"
#include "kelvra/regions/exact_offset/offset_element.h"
#include "kelvra/regions/region_record.h"

namespace kelvra {

/// Which way every region of a list is offset.
enum class OffsetSign : std::int16_t {
  kAsGiven = 1,  // by +d; any value other than kNegated does the same
  kNegated = 2,  // by -d
};

/// The distance below which an offset is a copy.
inline constexpr double kNoOffsetDistance = 1e-4;

/// The signed distance of one region's offset, and its orientation for the offset:
/// counter-clockwise when its area is at or below 0, else clockwise.
struct RegionOffsetSign {
  double distance = 0.0;
  PathTurn turn = PathTurn::kCounterClockwise;
};
RegionOffsetSign RegionOffsetSignOf(const RegionRecord& region, OffsetSign sign, double distance);

/// Offsets one region's outline `count` times, each pass `distance` further on, and appends the
/// loops of every pass as regions (not nested) to `result`. The outline is its first contour's
/// path, of lines and cubics; it is closed when the chain's ends meet within 1e-13 (squared).
/// The step factor scales the joint tolerance of each pass, capped at 0.01. kBadArgument for
/// other elements, kUndecided when an offset fails; on failure `result` may hold regions of
/// earlier passes.
Code OffsetContourExact(const ContourList& contours, double distance, double step_factor,
                        PathTurn turn, int count, JoinStyle join_style, CapStyle cap_style,
                        RegionList& result);

/// The loops of a result buffer as regions of one cubic contour each, appended to `result` in
/// order: closed ones with their signed area, a loop whose ends stay apart open.
Code BuildOffsetRegions(std::span<const OffsetElement> results, double curve_tolerance,
                        RegionList& result);

/// Offsets every top-level region of `list` and its direct holes (not their islands), each by
/// the distance signed by `sign` and in its own direction, `count` times, and appends the
/// results to `result`, nested two levels by size. A distance within 1e-4 of 0 appends a copy
/// of the whole tree. The step factor of the passes is min(0.2 d, factor_limit). `progress`
/// starts anew after each top-level region. On failure nothing is appended; `list` is never
/// changed.
Code OffsetRegionList(const RegionList& list, double distance, double factor_limit, OffsetSign sign,
                      int count, JoinStyle join_style, CapStyle cap_style, RegionList& result,
                      const Progress& progress);

}  // namespace kelvra
