#pragma once
// Writing new segments over a path in the form it has, for operations that move a path's
// points but keep its shape of elements (turns, shifts, projections).

#include <span>

#include "kelvra/kernel/code.h"
#include "kelvra/kernel/path_record.h"
#include "kelvra/kernel/segment/segment.h"

namespace kelvra {

/// Replaces the path by `segments`, each starting where the one before ends, in the path's own
/// form (short or long), with new element boxes and path box. kBadArgument for no segments,
/// kBadElement for a path whose form cannot be told; the path is then unchanged.
Code RewritePath(PathRecord& path, std::span<const Segment> segments);

}  // namespace kelvra
