#pragma once
// Path sections: the part of one path between two points on it. A closed path is split along
// the chord between them into two closed paths; a section is straightened by replacing it with
// its chord. Both build their pieces in scratch lists first, so that a failed build leaves the
// path as it was.

#include <optional>

#include "host/entity.h"
#include "host/geometry_types.h"
#include "tormid/editing/nodes/node_frame.h"

namespace tormid::nodes {

/// The section record that the section bands read and move: both ends, the nodes whose
/// segments hold them and the path, handles as their unsigned values; the last value is the
/// knife's end selector.
struct PathSectionRecord {
  host::Point2D first;
  host::Point2D second;
  double first_node = 0.0;
  double second_node = 0.0;
  double path = 0.0;
  double moving_end = 0.0;
};
PathSectionRecord ToRecord(const PathSection& section);
PathSection FromRecord(const PathSectionRecord& record);

/// Piece A is the path with the section replaced by its chord; piece B, for a closed path, is
/// the section closed by the chord. The section must be in path order.
struct SectionPieces {
  host::Handle a = host::kNoHandle;
  host::Handle b = host::kNoHandle;
};
std::optional<SectionPieces> BuildSectionPieces(const PathSection& section, host::Handle list_a,
                                                host::Handle list_b, bool closed, int style);

/// Splits a closed path along the section's chord into two closed paths that take its place;
/// an open path shows message 40. True when done or nothing needed doing.
bool SplitClosedPath(const PathSection& section);

/// Replaces the section by its chord: the new path that took the path's place, or the path
/// itself when nothing needed doing; none on failure.
std::optional<host::Handle> StraightenSection(const PathSection& section);

/// Whether the two ends of a section lie on one node and within the hit tolerance of each
/// other, so that there is nothing to do.
bool IsEmptySection(const PathSection& section);

/// The section's ends moved along the path by the user, from the two points of `section`:
/// prompts 45 and 46 with the section bands until the input ends (`end`). None when it ended
/// otherwise; the status is then the input's.
std::optional<PathSection> AdjustSection(host::FuncStatus& status, PathSection section);

}  // namespace tormid::nodes
