#pragma once
// Joining the pieces of a contour chain into one path, and removing elements too short to
// matter.

#include <cstdint>
#include <span>

#include "kelvra/kernel/progress.h"
#include "kelvra/kernel/result.h"
#include "kelvra/regions/region_record.h"

namespace kelvra {

/// Joins all contours of the list into one path, in order: in the short form each contour after
/// the first adds its slots after its start point (the previous end), in the long form all of
/// them. The box covers every contour's box. A list of fewer than two contours is left as it is.
/// One busy step per join.
Code JoinContourList(ContourList& contours, const Progress& progress = {});

/// JoinContourList on every region of the tree, depth first.
Code JoinContoursInRegionTree(RegionList& list, const Progress& progress = {});

enum class ZeroLengthOutcome : std::int16_t {
  kNothingRemoved = 0,
  kRemoved = 1,
  kNothingLeft = 2,  // every element was shorter: the counts are left at 1 element and the old
                     // slots, for the caller to drop the path
};

/// Removes the elements whose points all lie within `tolerance` of their start (a line's end, a
/// cubic's controls and end, an arc's middle point). kBadElement for a type code that is not a
/// line, cubic or arc, with the elements removed so far gone.
Result<ZeroLengthOutcome> RemoveZeroLengthElements(double tolerance, PathRecord& path);

/// On every contour's path; contours left with nothing are dropped.
Code RemoveZeroLengthInContours(double tolerance, ContourList& contours);
/// The same, passing over the paths of `kept_whole`, which the contours' paths hold in their
/// order and in which it would find nothing to remove (as ContourArea notes them): unchanged
/// since, each is left as it stands.
Code RemoveZeroLengthInContours(double tolerance, ContourList& contours,
                                std::span<const PathRecord* const> kept_whole);

/// On every top-level region; a region left without contours is dropped with its subtree, then
/// the children of the kept regions are cleaned the same way.
Code RemoveZeroLengthInRegions(double tolerance, RegionList& list);

}  // namespace kelvra
