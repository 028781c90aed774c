#pragma once
// Cutting a path at one position into the parts before and after it, joining two paths whose
// ends meet, and re-starting a closed path at a position. Results keep their source's form.

#include <cstdint>

#include "host/geometry_types.h"
#include "kelvra/kernel/path_record.h"
#include "kelvra/kernel/result.h"

namespace kelvra {

struct PathHalves {
  PathRecord before;  // from the path's start to the cut
  PathRecord after;   // from the cut to the path's end
};
/// Cuts the path at (slot, t), with `point` as the end of both parts. A cut at the path's start
/// or end gives a one-element part of no length there; a tiny path gives two. kBadArgument for
/// an invalid path or position.
Result<PathHalves> ExtractSubPaths(const PathRecord& path, PathPosition at, Point2D point);

/// b appended to a; b must start where a ends (squared distance below 1e-13), else
/// kBadArgument. A tiny path whose ends meet adds nothing: the other is copied. A tiny path
/// whose ends lie apart is joined like any other, so that the result still runs from a's start
/// to b's end. With one path missing or invalid the other is copied.
Result<PathRecord> JoinPaths(const PathRecord* a, const PathRecord* b);

/// The path re-started at a position: the part after it, then the part before. On a closed
/// path the result runs from the position round the whole path back to it; a path whose ends
/// do not meet is kBadArgument.
Result<PathRecord> CutPathBetween(const PathRecord& path, PathPosition at, Point2D point);

}  // namespace kelvra
