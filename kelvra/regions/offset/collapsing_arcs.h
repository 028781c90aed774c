#pragma once
// Arcs that an offset turns inside out: an arc of the source that bends towards the offset side
// with a radius below the distance has no offset of its own, and its raw offset is removed
// before the corners are joined. Paths are in the long form; the source and its raw offset have
// the same slot layout.

#include <cstdint>

#include "kelvra/kernel/path_record.h"
#include "kelvra/kernel/result.h"
#include "kelvra/regions/offset/offset_modes.h"

namespace kelvra {

enum class CollapseMode : std::int16_t {
  kPathEnd = 1,    // the last collapsing run among the last three elements
  kPathStart = 2,  // the first collapsing run among the first three elements
  kEverywhere = 3,
};

/// Removes the collapsing elements that the mode picks from `offset` and gives back the source
/// without the same elements (a copy when nothing was removed; the source itself, unchanged,
/// for kPathEnd, which rebuilds only the offset). When nothing collapses, or nothing would be
/// left, the offset stays as it was. kBadArgument for an element other than a long-form line
/// or arc.
Result<PathRecord> RemoveCollapsingArcs(CollapseMode mode, OffsetSide side, double distance,
                                        const PathRecord& source, PathRecord& offset);

}  // namespace kelvra
