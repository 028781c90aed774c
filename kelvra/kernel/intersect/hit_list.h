#pragma once
// The ordered hit list of the curve intersection. Hits are kept in order of their parameter on
// the first curve; hits whose intervals overlap on the first curve, or whose ends agree within
// a merge tolerance on both curves, merge into one node, and touching runs become spans. The
// list thins itself to at most ten nodes when it is collected.

#include <memory>
#include <vector>

#include "kelvra/kernel/intersect/hits.h"
#include "kelvra/kernel/list.h"
#include "kelvra/kernel/result.h"

namespace kelvra {

/// A crossing, or a stretch that the two curves share (span), from its low end to its high
/// end as seen on the first curve.
struct HitNode : ListNode {
  double a_low = 0.0;
  double a_high = 0.0;
  double b_low = 0.0;
  double b_high = 0.0;
  Point2D point_low;
  Point2D point_high;
  bool span = false;

  Hit low() const { return {a_low, b_low, point_low}; }
  Hit high() const { return {a_high, b_high, point_high}; }
};
using HitList = List<HitNode>;

/// Hits closer than this on the first curve are one.
inline constexpr double kHitMergeTolerance = 0.001;
/// A parameter this close to 0 or 1 lies at a curve end.
inline constexpr double kCurveEndMargin = 1e-4;
/// Collecting thins the list until it holds no more nodes than this.
inline constexpr std::size_t kMaxHitNodes = 10;

/// A leaf's hits as one node: a crossing (its first hit at both ends) or, for an overlap, the
/// span from its first hit to its second.
std::unique_ptr<HitNode> FillHitNode(const Hits& leaf);

/// A hit waiting in the small buffer with the kind of the leaf that found it.
struct BufferedHit {
  Hit hit;
  HitKind kind = HitKind::kCrossing;
};
/// Files the buffer into the list: an overlap entry and the one after it make one span node,
/// any other entry a crossing node.
void MoveHitsToList(const std::vector<BufferedHit>& buffer, HitList& list);

/// The target reaches on over the stretch that it shares with the node after it, to that
/// node's high end, as a span.
void JoinIntoSpan(HitNode& target, const HitNode& next);

/// Files a node in order of its low end, merging it with the neighbours that it overlaps on
/// the first curve or touches within `merge`, so that the nodes stay ordered and apart.
void InsertHitMerging(std::unique_ptr<HitNode> node, HitList& list, double merge);

/// Joins each node with the next wherever `shared(from, to, before, after)` finds that the
/// curves run together from the one's high end to the other's low end: the two are ends of one
/// stretch, and the joined node is a span. Near a tangent contact the chords of neighbouring
/// pieces, each within the tolerance of its curve, cross a little away from the contact as well.
/// `before` is the node below the pair and `after` the one above it, null at the list's ends.
template <class Shared>
void JoinSharedStretches(HitList& list, Shared shared) {
  if (list.empty()) return;
  const HitNode* before = nullptr;
  for (HitNode* node = list.front(); HitNode* next = list.next_of(node);) {
    if (shared(node->high(), next->low(), before, list.next_of(next))) {
      JoinIntoSpan(*node, *list.remove(next));
    } else {
      before = node;
      node = next;
    }
  }
}

/// Files every node afresh at a coarser merge tolerance.
void RemergeHits(HitList& list, double merge);

/// The hits in list order, after thinning to at most ten nodes at merge tolerances 0.01, 0.1
/// and 1; undecided (-1) when even that leaves more.
Result<std::vector<Hit>> CollectHits(HitList& list);

/// Whether a parameter lies within kCurveEndMargin of either end of its curve.
bool AtCurveEnd(double t);

struct SpanEnds {
  bool low = false;
  bool high = false;
};
/// Which ends of a span are reported: an end at an end of either curve always; the other one
/// too when neither is, or when the span is longer than 0.02 in either parameter.
SpanEnds ChooseSpanEnds(const HitNode& node);

}  // namespace kelvra
