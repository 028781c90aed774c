#pragma once
// Segment reduction: neighbouring lines and arcs of a path are merged into single lines and
// arcs wherever the merged element stays within the tolerance of the two it replaces and keeps
// their outer end tangents.
//
// Passes run with the tolerance shrinking by 0.7 each time, while the previous pass merged
// something; a merged element is tried again with its new neighbour in the next pass. The
// last and the first element of a path are never merged with each other.

#include <span>
#include <vector>

#include "kelvra/kernel/code.h"
#include "kelvra/kernel/fit/element_nodes.h"
#include "kelvra/kernel/path_record.h"
#include "kelvra/kernel/result.h"
#include "kelvra/regions/region_record.h"

namespace kelvra {

/// Each pass tries again with this share of the previous tolerance. A merged element may be
/// merged again in a later pass, so the passes together may stray from the path they were
/// given by up to 1 / (1 - 0.7) of the first pass's tolerance.
inline constexpr double kReductionPassShrink = 0.7;

/// Reduces the path in place. A path where nothing merges is not rewritten. kBadArgument for an
/// invalid path, kBadElement for one that holds a cubic, or the failure of a merge (the path is
/// then left as it was).
Code ReduceSegments(double tolerance, PathRecord& path);

/// ReduceSegments on a path in either form, which it leaves in the short form: as long2short
/// and then ReduceSegments would, with the same answer, but a long-form path that merges is
/// written once, from its own elements, where each of them starts on the very point where the
/// one before it ends, so that it is read as the same segment as in the short form.
Code ReduceSegmentsToShortForm(double tolerance, PathRecord& path);

/// ReduceSegments on a path not yet written: its lines and arcs in order, each starting where
/// the one before ends, with their boxes. The path of the reduced elements with their boxes,
/// or of the segments as they are when nothing merges; its own box is the caller's to measure.
/// kBadArgument for no segments, kBadElement for a cubic, or the failure of a merge.
Result<PathRecord> WriteReducedPath(double tolerance, std::span<const Segment> segments,
                                    std::vector<Box2D> boxes);

/// True when WriteReducedPath writes the segments as they are, at this tolerance and at every
/// smaller one: no pair of the first pass merges or fails its trial. A smaller tolerance changes
/// no answer of that kind, as every test that depends on it rejects above it. False where a pair
/// merges, a trial fails or a segment is a cubic, and for no segments.
bool ReductionMergesNothing(double tolerance, std::span<const Segment> segments);

/// ReduceSegments on the path of every contour of every top-level region (children are not
/// visited), stopping at the first failure; the contours reduced before it stay reduced.
Code ReduceSegmentsInRegions(double tolerance, RegionList& list);

/// One pass over the list; true when at least one pair merged. kBadArgument for an empty list.
Result<bool> MergePass(double tolerance, ElementNodeList& list);

/// Merges `second` into `first` when the pair allows it; true when it did.
Result<bool> TryMergeNodes(ElementNode& first, ElementNode& second, double tolerance);

}  // namespace kelvra
