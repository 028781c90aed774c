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

}  // namespace

BoxIndex::BoxIndex(std::vector<Box2D> boxes) : boxes_(std::move(boxes)) {
  order_.resize(boxes_.size());
  std::iota(order_.begin(), order_.end(), 0);
  // An empty box meets nothing: leave it out.
  order_.erase(std::remove_if(order_.begin(), order_.end(),
                              [&](std::int32_t i) { return boxes_[i].IsEmpty(); }),
               order_.end());
  if (!order_.empty()) {
    nodes_.reserve(2 * order_.size() / kLeafSize + 2);
    Build(0, static_cast<std::int32_t>(order_.size()));
  }
  ordered_boxes_.reserve(order_.size());
  for (std::int32_t index : order_) ordered_boxes_.push_back(boxes_[index]);
  boxes_ = {};
}

/// Splits the range at the median of the box centres along the wider spread of centres.
std::int32_t BoxIndex::Build(std::int32_t begin, std::int32_t end) {
  const auto node = static_cast<std::int32_t>(nodes_.size());
  nodes_.push_back({});
  Box2D box;
  Box2D centres;
  for (std::int32_t i = begin; i < end; ++i) {
    ExtendBBox(boxes_[order_[i]], box);
    ExtendBBox(boxes_[order_[i]].Centre(), centres);
  }
  nodes_[node].box = box;
  if (end - begin <= kLeafSize) {
    nodes_[node].first = begin;
    nodes_[node].count = end - begin;
    return node;
  }
  const bool along_x = centres.Width() >= centres.Height();
  const std::int32_t middle = begin + (end - begin) / 2;
  std::nth_element(order_.begin() + begin, order_.begin() + middle, order_.begin() + end,
                   [&](std::int32_t a, std::int32_t b) {
                     const Point2D ca = boxes_[a].Centre();
                     const Point2D cb = boxes_[b].Centre();
                     return along_x ? ca.x < cb.x : ca.y < cb.y;
                   });
  // The left child follows its parent; the right child's place is stored once it is built.
  Build(begin, middle);
  const std::int32_t right = Build(middle, end);
  nodes_[node].first = right;
  return node;
}

void BoxIndex::Query(const Box2D& query, std::vector<std::int32_t>& found) const {
  found.clear();
  if (nodes_.empty() || query.IsEmpty()) return;
  std::array<std::int32_t, kWalkDepth> pending{0};
  std::size_t waiting = 1;
  while (waiting > 0) {
    const std::int32_t at = pending[--waiting];
    const Node& node = nodes_[at];
    if (!Meets(node.box, query)) continue;
    if (node.count > 0) {
      for (std::int32_t i = node.first; i < node.first + node.count; ++i) {
        if (Meets(ordered_boxes_[i], query)) found.push_back(order_[i]);
      }
      continue;
    }
    pending[waiting++] = at + 1;
    pending[waiting++] = node.first;
  }
  std::sort(found.begin(), found.end());
}

}  // namespace kelvra
