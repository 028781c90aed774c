#include "kelvra/kernel/intersect/box_index.h"

#include <algorithm>
#include <array>
#include <numeric>

namespace kelvra {

namespace {

using host::Point2D;

constexpr std::int32_t kLeafSize = 8;
/// Each level of the tree halves its boxes, so it is at most 31 levels deep, and a walk keeps
/// at most one waiting node a level and the one it stands on.
constexpr std::size_t kWalkDepth = 64;

/// BoxesOverlap for two boxes known not to be empty, as the index's are, without a branch for
/// each side: which boxes a query meets is hard to foretell.
bool Meets(const Box2D& a, const Box2D& b) {
  return static_cast<bool>(
      static_cast<int>(a.min.x <= b.max.x) & static_cast<int>(b.min.x <= a.max.x) &
      static_cast<int>(a.min.y <= b.max.y) & static_cast<int>(b.min.y <= a.max.y));
}

/// Twice a box's centre, which orders and spreads the boxes as their centres do.
Point2D Span(const Box2D& box) { return box.min + box.max; }

}  // namespace

BoxIndex::BoxIndex(std::vector<Box2D> boxes) : boxes_(std::move(boxes)) {
  order_.resize(boxes_.size());
  std::iota(order_.begin(), order_.end(), 0);
  // An empty box meets nothing: leave it out.
  order_.erase(std::remove_if(order_.begin(), order_.end(),
                              [&](std::int32_t i) { return boxes_[i].IsEmpty(); }),
               order_.end());
  if (!order_.empty()) {
    spans_.reserve(boxes_.size());
    for (const Box2D& box : boxes_) spans_.push_back(Span(box));
    nodes_.reserve(2 * order_.size() / kLeafSize + 2);
    Build(0, static_cast<std::int32_t>(order_.size()));
  }
  ordered_boxes_.reserve(order_.size());
  for (std::int32_t index : order_) ordered_boxes_.push_back(boxes_[index]);
  boxes_ = {};
  spans_ = {};
}

/// Splits the range at the median of the box centres along the wider spread of centres. An
/// inner node's box is its children's together, the same box as that of its whole range.
std::int32_t BoxIndex::Build(std::int32_t begin, std::int32_t end) {
  const auto node = static_cast<std::int32_t>(nodes_.size());
  nodes_.push_back({});
  if (end - begin <= kLeafSize) {
    Box2D box;
    for (std::int32_t i = begin; i < end; ++i) ExtendBBox(boxes_[order_[i]], box);
    nodes_[node] = {box, begin, end - begin};
    return node;
  }
  Box2D spans;
  for (std::int32_t i = begin; i < end; ++i) ExtendBBox(spans_[order_[i]], spans);
  const std::int32_t middle = begin + (end - begin) / 2;
  const auto first = order_.begin() + begin;
  const auto last = order_.begin() + end;
  if (spans.Width() >= spans.Height()) {
    std::nth_element(first, order_.begin() + middle, last,
                     [&](std::int32_t a, std::int32_t b) { return spans_[a].x < spans_[b].x; });
  } else {
    std::nth_element(first, order_.begin() + middle, last,
                     [&](std::int32_t a, std::int32_t b) { return spans_[a].y < spans_[b].y; });
  }
  // The left child follows its parent; the right child's place is stored once it is built.
  const std::int32_t left = Build(begin, middle);
  const std::int32_t right = Build(middle, end);
  Box2D box = nodes_[left].box;
  ExtendBBox(nodes_[right].box, box);
  nodes_[node].box = box;
  nodes_[node].first = right;
  return node;
}

void BoxIndex::Query(const Box2D& query, std::vector<std::int32_t>& found) const {
  found.clear();
  if (nodes_.empty() || query.IsEmpty() || !Meets(nodes_.front().box, query)) return;
  // Only nodes whose boxes meet the query are stood on or kept waiting.
  std::array<std::int32_t, kWalkDepth> pending;  // NOLINT(cppcoreguidelines-pro-type-member-init)
  std::size_t waiting = 0;
  std::int32_t at = 0;
  for (;;) {
    const Node& node = nodes_[at];
    if (node.count > 0) {
      for (std::int32_t i = node.first; i < node.first + node.count; ++i) {
        if (Meets(ordered_boxes_[i], query)) found.push_back(order_[i]);
      }
    } else {
      const std::int32_t left = at + 1;
      const std::int32_t right = node.first;
      const bool left_meets = Meets(nodes_[left].box, query);
      const bool right_meets = Meets(nodes_[right].box, query);
      if (left_meets && right_meets) pending[waiting++] = right;
      if (left_meets || right_meets) {
        at = left_meets ? left : right;
        continue;
      }
    }
    if (waiting == 0) break;
    at = pending[--waiting];
  }
  std::sort(found.begin(), found.end());
}

}  // namespace kelvra
