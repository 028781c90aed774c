#pragma once
// Every meeting of two paths, element pair by element pair, and the quicker question whether
// they meet at all. Element pairs are taken in order (each element of the first path against
// each of the second whose box meets its box) and each pair's hits in the order its routine
// gives them. Nothing is merged: a meeting at a node shared by two elements comes once from
// each pair that finds it, with t = 1 on one element and t = 0 on the next.

#include <cstdint>
#include <vector>

#include "host/geometry_types.h"
#include "kelvra/kernel/path/element_walk.h"
#include "kelvra/kernel/path_record.h"
#include "kelvra/kernel/progress.h"
#include "kelvra/kernel/result.h"
#include "kelvra/kernel/segment/segment.h"

namespace kelvra {

/// The tolerance handed to every element routine.
inline constexpr double kPathIntersectionTolerance = 1e-6;

struct PathCrossing {
  PathPlace on_a;  // the segment of the first path (its element number) and its parameter
  PathPlace on_b;
  Point2D point;
};

/// All meetings, parameters clamped into 0..1; none when the path boxes are apart. Failures:
/// kBadArgument for a path without slots or elements, or a routine's parameter beyond
/// -0.0001 .. 1.0001; kBadElement for damaged codes or a cubic paired with an arc; any other
/// failure of an element routine. Coincident elements (and degenerate curves apart from the
/// other) count as no meeting; overlaps give their two ends. kCancelled once `progress` asks
/// the search of two curves to stop.
Result<std::vector<PathCrossing>> IntersectPaths(const PathRecord& a, const PathRecord& b,
                                                 const Progress& progress = {});

/// The meetings, and when there are any, each path's element start slots (those of
/// ElementStartSlots), which turn the meetings' element numbers into slots; none for a path
/// whose elements the caller listed, whose listing gives them.
struct PathMeetings {
  std::vector<PathCrossing> crossings;
  std::vector<std::int32_t> starts_a;
  std::vector<std::int32_t> starts_b;
};
Result<PathMeetings> IntersectPathsWithStarts(const PathRecord& a, const PathRecord& b,
                                              const Progress& progress = {});

/// A path with, where the caller has them, its elements as ListElements lists them without
/// fault; the search lists the others itself.
struct ListedPath {
  const PathRecord& path;
  const std::vector<ElementRef>* elements = nullptr;
};
/// The same over paths whose elements may be listed already.
Result<PathMeetings> IntersectPathsWithStarts(const ListedPath& a, const ListedPath& b,
                                              const Progress& progress = {});

/// Whether some element pair meets, stopping at the first one that does; coincident and
/// overlapping elements count. An invalid path meets nothing. kBadElement for damaged codes or
/// a cubic paired with an arc. `progress` may stop a search of two curves (kCancelled).
Result<bool> PathsIntersect(const PathRecord& a, const PathRecord& b,
                            const Progress& progress = {});

}  // namespace kelvra
