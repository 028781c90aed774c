#pragma once
// Merging two neighbouring elements of a path of lines and arcs into one line or one arc that
// stays within a tolerance of both and keeps their outer end tangents (within 5 degrees).
//
// Each routine answers the merged element, no element when the pair cannot be merged, or a
// failure: kBadArgument when the two do not meet (squared gap 1e-13 or more), kDegenerate when
// the blend point of two arcs has no direction to their ends, kBadElement for another type.

#include <optional>

#include "host/geometry_types.h"
#include "kelvra/kernel/result.h"
#include "kelvra/kernel/segment/segment.h"

namespace kelvra {

/// The merged line or arc; none when the pair cannot be merged.
using MergeResult = Result<std::optional<Segment>>;

/// The unit tangents at an arc's ends as the merges measure them: across each end node's
/// direction from the centre (the tangent at the end's angle up to rounding), or none where the
/// start meets the centre. An element tried with both its neighbours may have them worked out once
/// and handed to each merge; the merge then answers as it would have without them.
struct ArcEndTangents {
  Result<host::Point2D> start;
  Result<host::Point2D> end;
};
ArcEndTangents MergeTangentsOf(const Arc& arc);

/// True when no arc and no line from s to e can keep both references within the 5 degrees:
/// their turns from the chord add up to clearly more than 10 degrees, where a circle's tangents
/// at its two points turn from their chord by opposite angles and a line lies along it. False
/// where that is not clear, or for a chord or a reference next to no length.
bool EndReferencesRuleOutMerge(host::Point2D s, host::Point2D e, host::Point2D start_reference,
                               host::Point2D end_reference);

/// True when the circle through s, `through` and e passes further than the tolerance from
/// `check` by clearly more than rounding, worked out from the points alone: the circle that a
/// merge fits through them then misses the check too. False where that is not clear, and where
/// the angle at `through` lies near a straight one (a sine below 0.001) or the points coincide.
bool CircleClearlyMissesCheck(host::Point2D s, host::Point2D through, host::Point2D e,
                              host::Point2D check, double tolerance);

/// An element shorter than this many tolerances (a line by its length, any element by its box)
/// mostly merges with its neighbour, so the quick refusals are not worth asking for it.
constexpr double kShortElementTolerances = 16.0;

/// The shape of an element's start, middle and end (a line's middle lies halfway) by which
/// PairClearlyKeepsApart tells a pair; an element tried with both its neighbours has it worked
/// out once for both.
struct ElementTriple {
  ElementTriple() = default;
  /// The triple of a line or an arc; a cubic's is not sound.
  explicit ElementTriple(const Segment& element);

  host::Point2D start;
  host::Point2D middle;
  host::Point2D end;
  double chord = 0.0;  // |end - start|
  double size = 0.0;   // the largest coordinate of the three points
  bool is_arc = false;
  /// A line of more than next to no length, or an arc whose end tangents surely have a
  /// direction: its radius is clear of rounding and its angles are finite.
  bool sound = false;
};

/// True when MergeElementPair would answer no element for the pair, told from their triples
/// before any tangent is worked out: whatever merges them runs through the outer ends and keeps
/// the joint and both middles within the tolerance, and no circle or line through the ends
/// passes that near two of those three points. False where that is not clear,
/// for two lines, and wherever the trial could end in a failure instead (an element that is
/// not sound, ends that do not meet, a blend point of two arcs that may meet an end).
bool PairClearlyKeepsApart(const ElementTriple& a, const ElementTriple& b, double tolerance);

/// Two lines that continue each other within 5 degrees and whose joint lies within the
/// tolerance of the line between their outer ends; a line of no length always merges.
MergeResult MergeLines(const Line& a, const Line& b, double tolerance);

/// A line and an arc, in either order. An arc through the outer ends and the joint is tried
/// first; with `allow_line`, a line between the outer ends after it.
MergeResult MergeLineAndArc(const Segment& first, const Segment& second, double tolerance,
                            bool allow_line, const ArcEndTangents* arc_tangents = nullptr);

/// Two arcs: an arc through the outer ends and a blend of the joint with the arcs' middles,
/// then, with `allow_line`, a line between the outer ends.
MergeResult MergeArcs(const Arc& a, const Arc& b, double tolerance, bool allow_line,
                      const ArcEndTangents* a_tangents = nullptr,
                      const ArcEndTangents* b_tangents = nullptr);

/// Dispatches by the pair of kinds: lines and arcs in any order; kBadElement for a cubic. The
/// tangents, when given, are those of the element beside them that is an arc.
MergeResult MergeElementPair(const Segment& a, const Segment& b, double tolerance, bool allow_line,
                             const ArcEndTangents* a_tangents = nullptr,
                             const ArcEndTangents* b_tangents = nullptr);

}  // namespace kelvra
