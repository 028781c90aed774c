// Cubics refitted as arcs, and the merging of neighbouring arcs and short lines.

#include "kelvra/tracing/smoothing/arc_refit.h"

#include <optional>

#include "kelvra/kernel/fit/cubic_to_arc.h"
#include "kelvra/kernel/fit/element_merge.h"
#include "kelvra/kernel/path/path_measure.h"
#include "kelvra/kernel/path/path_segments.h"
#include "kelvra/kernel/primitives/distances.h"

namespace kelvra {

namespace {

/// The arc that replaces a cubic whose controls lie on one side of its chord, if one does.
Result<std::optional<Arc>> ArcForCubic(const Cubic& curve, double tolerance) {
  // An arc bends one way only, so a cubic with controls on both sides of its chord is dropped
  // before the fit is attempted.
  if (!ControlsOnOneSide(curve)) return std::optional<Arc>{};
  const Result<std::optional<ArcFit>> fit = FitArcToCubic(curve, tolerance);
  if (!fit) return fit.code();
  // Two kinds of "no" are kept apart here: a failed fit returns its code and ends the refit, while
  // an empty optional only means that this cubic stays a cubic.
  if (!*fit) return std::optional<Arc>{};
  return std::optional<Arc>{(*fit)->arc};
}

/// The merged element of two neighbours, or none; a pair with a cubic is not tried.
Result<std::optional<Segment>> MergePair(const Segment& r, const Segment& q, double tolerance) {
  if (r.is_cubic() || q.is_cubic()) return std::optional<Segment>{};
  if (r.is_line() && q.is_line()) return MergeLines(*r.line(), *q.line(), tolerance);
  if (r.is_arc() && q.is_arc()) return MergeArcs(*r.arc(), *q.arc(), tolerance, false);
  // With cubics and equal types handled above, exactly one of the two is a line and the other an
  // arc, in path order.
  return MergeLineAndArc(r, q, tolerance, false);
}

}  // namespace

Result<bool> MergeNeighbourElements(double tolerance, std::vector<MergeNode>& nodes) {
  if (nodes.empty()) return Code::kBadArgument;
  bool changed = false;
  std::vector<MergeNode> merged;
  merged.reserve(nodes.size());
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    MergeNode r = nodes[i];
    if (i + 1 < nodes.size()) {
      const MergeNode& q = nodes[i + 1];
      // One candidate is enough, so a long line or an arc that was already in the path can still
      // be absorbed by a candidate next to it.
      if (r.candidate || q.candidate) {
        const Result<std::optional<Segment>> pair = MergePair(r.segment, q.segment, tolerance);
        if (!pair) return pair.code();
        if (*pair) {
          r.segment = **pair;
          // The merged element meets its next neighbour in the following pass only. With A, B, C,
          // D and A+B merging, this pass goes on with C and D.
          r.candidate = true;
          changed = true;
          ++i;  // q is absorbed
        } else {
          // Only the left node loses its flag; q keeps its own and is tried with its successor in
          // the next step.
          r.candidate = false;
        }
      }
    }
    merged.push_back(r);
  }
  // The list is replaced only here, so a failed merge leaves the caller's nodes as they were.
  nodes = std::move(merged);
  return changed;
}

Code RefitCubicsAsArcs(double tolerance, PathRecord& path) {
  Result<std::vector<Segment>> segments = ReadSegments(path);
  if (!segments) return segments.code();

  std::vector<MergeNode> nodes;
  nodes.reserve(segments->size());
  bool any_arc = false;
  for (const Segment& segment : *segments) {
    MergeNode node{segment, false};
    if (const Cubic* cubic = segment.cubic()) {
      const Result<std::optional<Arc>> arc = ArcForCubic(*cubic, tolerance);
      if (!arc) return arc.code();
      if (*arc) {
        node = {**arc, true};
        any_arc = true;
      }
    } else if (const Line* line = segment.line()) {
      // Lengths are compared squared: with a tolerance of 2, a line of length 1.5 gives 2.25 <= 4
      // and is a candidate. Arcs already in the path match neither branch and start as
      // non-candidates.
      node.candidate = DistSquared(line->start, line->end) <= tolerance * tolerance;
    }
    nodes.push_back(node);
  }
  if (!any_arc) return Code::kDone;

  double pass_tolerance = tolerance;
  // The loop ends because a pass that reports a change has shortened the list by at least one
  // node. For a tolerance of 1 the passes use 0.8, 0.64, 0.512 and so on.
  for (;;) {
    pass_tolerance = kArcMergeShrink * pass_tolerance;
    const Result<bool> changed = MergeNeighbourElements(pass_tolerance, nodes);
    if (!changed) return changed.code();
    if (!*changed) break;
  }

  std::vector<Segment> result;
  result.reserve(nodes.size());
  for (const MergeNode& node : nodes) result.push_back(node.segment);
  Result<PathRecord> written = WritePath(result);
  if (!written) return written.code();
  path = std::move(*written);
  return Code::kDone;
}

}  // namespace kelvra
