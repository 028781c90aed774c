#include "kelvra/kernel/intersect/hit_list.h"

#include <cmath>

namespace kelvra {

namespace {

constexpr double kMaxRemergeTolerance = 0.1;
constexpr double kRemergeGrowth = 10.0;
/// A span longer than this in either parameter reports both ends.
constexpr double kShortSpan = 0.02;

void MergeSpanFlag(HitNode& target, const HitNode& source) {
  target.span = target.span || source.span;
}

void TakeLowEnd(HitNode& target, const HitNode& source) {
  target.a_low = source.a_low;
  target.b_low = source.b_low;
  target.point_low = source.point_low;
  MergeSpanFlag(target, source);
}

/// The target reaches as far up as the source: it takes the higher of the two high ends.
void ExtendHighEnd(HitNode& target, const HitNode& source) {
  if (source.a_high > target.a_high) {
    target.a_high = source.a_high;
    target.b_high = source.b_high;
    target.point_high = source.point_high;
  }
  MergeSpanFlag(target, source);
}

/// Two ends are one hit when they agree on both curves: on the first alone, two crossings of
/// one curve by a long segment (a containment ray) that lie close along the segment would
/// become one, and a crossing would be lost.
bool Touch(double a, double b, double other_a, double other_b, double merge) {
  return std::fabs(a - other_a) <= merge && std::fabs(b - other_b) <= merge;
}

/// Whether a node reaches the one that starts at or above it: its stretch on the first curve
/// runs past that node's low end, or its high end touches that low end.
bool Reaches(const HitNode& lower, const HitNode& upper, double merge) {
  return upper.a_low < lower.a_high ||
         Touch(lower.a_high, lower.b_high, upper.a_low, upper.b_low, merge);
}

}  // namespace

bool AtCurveEnd(double t) { return t < kCurveEndMargin || t > 1.0 - kCurveEndMargin; }

std::unique_ptr<HitNode> FillHitNode(const Hits& leaf) {
  auto node = std::make_unique<HitNode>();
  const Hit& low = leaf.hits.front();
  const bool span = leaf.kind == HitKind::kOverlap && leaf.hits.size() > 1;
  const Hit& high = span ? leaf.hits[1] : low;
  node->a_low = low.t_a;
  node->b_low = low.t_b;
  node->point_low = low.point;
  node->a_high = high.t_a;
  node->b_high = high.t_b;
  node->point_high = high.point;
  node->span = span;
  return node;
}

void MoveHitsToList(const std::vector<BufferedHit>& buffer, HitList& list) {
  for (std::size_t i = 0; i < buffer.size(); ++i) {
    Hits leaf{{buffer[i].hit}, HitKind::kCrossing};
    if (buffer[i].kind == HitKind::kOverlap && i + 1 < buffer.size()) {
      leaf.hits.push_back(buffer[++i].hit);
      leaf.kind = HitKind::kOverlap;
    }
    InsertHitMerging(FillHitNode(leaf), list, kHitMergeTolerance);
  }
}

void InsertHitMerging(std::unique_ptr<HitNode> node, HitList& list, double merge) {
  // The successor is the first node that does not start below the new node.
  HitNode* successor = nullptr;
  for (HitNode* held : list) {
    if (held->a_low >= node->a_low) {
      successor = held;
      break;
    }
  }
  HitNode* predecessor = successor == list.front() ? nullptr
                         : successor               ? HitList::wrap_prev(successor)
                                                   : list.back();
  HitNode* target = nullptr;
  if (predecessor && Reaches(*predecessor, *node, merge)) {
    target = predecessor;
    ExtendHighEnd(*target, *node);
  } else if (successor && Reaches(*node, *successor, merge)) {
    target = successor;
    if (node->a_low < target->a_low) TakeLowEnd(*target, *node);
    ExtendHighEnd(*target, *node);
  } else if (predecessor) {
    list.insert_after(predecessor, std::move(node));
    return;
  } else {
    list.push_front(std::move(node));
    return;
  }
  // A node that grew upwards may now reach the nodes above it.
  while (HitNode* above = list.next_of(target)) {
    if (!Reaches(*target, *above, merge)) break;
    ExtendHighEnd(*target, *above);
    list.remove(above);
  }
}

void JoinIntoSpan(HitNode& target, const HitNode& next) {
  ExtendHighEnd(target, next);
  target.span = true;
}

void RemergeHits(HitList& list, double merge) {
  HitList refiled;
  while (auto node = list.pop_front()) InsertHitMerging(std::move(node), refiled, merge);
  list = std::move(refiled);
}

Result<std::vector<Hit>> CollectHits(HitList& list) {
  std::vector<Hit> hits;
  if (list.empty()) return hits;
  double merge = kHitMergeTolerance;
  while (list.size() > kMaxHitNodes) {
    if (merge > kMaxRemergeTolerance) return Code::kUndecided;
    merge *= kRemergeGrowth;
    RemergeHits(list, merge);
  }
  for (const HitNode* node : list) {
    if (!node->span) {
      hits.push_back(node->low());
      continue;
    }
    const SpanEnds ends = ChooseSpanEnds(*node);
    if (ends.low) hits.push_back(node->low());
    if (ends.high) hits.push_back(node->high());
  }
  return hits;
}

SpanEnds ChooseSpanEnds(const HitNode& node) {
  SpanEnds ends{AtCurveEnd(node.a_low) || AtCurveEnd(node.b_low),
                AtCurveEnd(node.a_high) || AtCurveEnd(node.b_high)};
  if (!ends.low && !ends.high) return {true, true};
  if (ends.low != ends.high) {
    const bool long_span =
        node.a_high - node.a_low > kShortSpan || std::fabs(node.b_high - node.b_low) > kShortSpan;
    if (long_span) ends = {true, true};
  }
  return ends;
}

}  // namespace kelvra
