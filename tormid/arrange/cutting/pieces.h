#pragma once
// One step of Difference or Intersect on the workspace: cut the pieces at their crossings,
// count for each piece the outlines and holes around it, and keep what the operation keeps.

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "tormid/arrange/cutting/crossing.h"
#include "tormid/arrange/cutting/curve_slot.h"

namespace tormid::cutting {

/// The workspace's flattenings, made on first use; cleared when they have grown large, so only
/// between the questions of two steps, while no container holds on to them.
std::shared_ptr<FlatteningCache> Flattenings(CurveWorkspace& workspace);

/// Turns the pieces from `first` on (one operand's contours) as their even-odd depth among them
/// says: outlines counter-clockwise, holes clockwise, islands in holes counter-clockwise; with
/// `reversed` (the cutter of Difference) the other way round. Gives each its direction and box.
/// `known`, where given, may answer whether the piece `candidate` lies inside the piece
/// `container` (both indexes of slots) in place of a vote, as the vote would.
using KnownNesting =
    std::function<std::optional<bool>(std::size_t candidate, std::size_t container)>;
void OrientByDepth(CurveWorkspace& workspace, std::size_t first, bool reversed,
                   const KnownNesting& known = {});

/// For every piece, the sum over the pieces around it of +1 for an outline and -1 for a hole.
/// Passive pieces take no part. A piece whose box lies within the box of one that it was cut
/// against, and that still crosses it, cannot be told to lie inside it or not: that one's share
/// is left out of `counters` and summed apart, so that the piece's sum lies between
/// `counters + unsure_holes` and `counters + unsure_outlines`.
struct Nesting {
  std::vector<int> counters;
  std::vector<int> unsure_holes;     // -1 for each hole that may lie around the piece
  std::vector<int> unsure_outlines;  // +1 for each outline that may lie around the piece
  /// Whether the piece's sum may be `wanted` and may be another: whether it is kept cannot be
  /// told.
  bool Doubtful(std::size_t k, int wanted) const {
    return unsure_holes[k] != unsure_outlines[k] && counters[k] + unsure_holes[k] <= wanted &&
           wanted <= counters[k] + unsure_outlines[k];
  }
};
Nesting NestingCounters(const CurveWorkspace& workspace);

/// Difference: the subject's pieces (tag 10) minus the cutter's (tag 20, loaded against the
/// subject's sense). Keeps an outline that lies in nothing and a hole inside exactly one outline;
/// the survivors become the subject (tag 10) and their box the new subject box.
CutFailure DifferencePieces(CurveWorkspace& workspace, Box2D& subject_box, const Box2D& cutter_box);

/// Intersect: keeps an outline inside exactly one outline and a hole with two around it; passive
/// pieces go.
CutFailure IntersectPieces(CurveWorkspace& workspace, const Box2D& other_box);

}  // namespace tormid::cutting
