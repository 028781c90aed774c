#pragma once
// The last pass of path smoothing: cubics that are circular within the tolerance become arcs,
// then neighbouring arcs and short lines merge into single arcs or lines, pass after pass with
// a tolerance 0.8 times the last, until a pass merges nothing. Nothing happens to a path none
// of whose cubics becomes an arc.

#include <vector>

#include "kelvra/kernel/code.h"
#include "kelvra/kernel/path_record.h"
#include "kelvra/kernel/result.h"
#include "kelvra/kernel/segment/segment.h"

namespace kelvra {

/// Each merging pass works with this share of the tolerance of the one before; the first with
/// this share of the pass's own.
inline constexpr double kArcMergeShrink = 0.8;

/// One element of the path while its neighbours merge. A candidate is tried against its
/// neighbours: a short line, an arc made from a cubic, or an element that has just absorbed its
/// neighbour; it stops being one when a try fails.
struct MergeNode {
  Segment segment = Line{};
  bool candidate = false;
};

/// The path with its arcs and merges, rewritten in the short form; left as it is when no cubic
/// becomes an arc. kBadElement for codes that are not lines, cubics or arcs; failures of the
/// arc fit and of the merges pass through, the path unchanged.
Code RefitCubicsAsArcs(double tolerance, PathRecord& path);

/// One merging pass: each node in turn, when it or the next one is a candidate, absorbs the
/// next one when they merge; a node that absorbed one is not tried again in the same pass.
/// True when a pair merged. Pairs with a cubic are not tried.
Result<bool> MergeNeighbourElements(double tolerance, std::vector<MergeNode>& nodes);

}  // namespace kelvra
