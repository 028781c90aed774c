#include "kelvra/kernel/intersect/box_index.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <utility>

namespace kelvra {

namespace {

using host::Point2D;

constexpr std::int32_t kLeafSize = 8;
/// Each level of the tree halves its boxes, so it is at most 31 levels deep, and a walk keeps
/// at most one waiting node a level and the one it stands on.
constexpr std::size_t kWalkDepth = 64;

/// Twice a box's centre, which orders and spreads the boxes as their centres do.
Point2D Span(const Box2D& box) { return box.min + box.max; }

}  // namespace

BoxIndex::BoxIndex(std::vector<Box2D> boxes) : boxes_(std::move(boxes)), size_(boxes_.size()) {
  spanned_.reserve(boxes_.size());
  for (std::size_t i = 0; i < boxes_.size(); ++i) {
    // An empty box meets nothing: leave it out.
    if (!boxes_[i].IsEmpty()) spanned_.push_back({Span(boxes_[i]), static_cast<std::int32_t>(i)});
  }
  if (!spanned_.empty()) {
    nodes_.reserve(2 * spanned_.size() / kLeafSize + 2);
    Build(0, static_cast<std::int32_t>(spanned_.size()));
  }
  order_.reserve(spanned_.size());
  ordered_boxes_.reserve(spanned_.size());
  for (const Spanned& entry : spanned_) {
    order_.push_back(entry.index);
    ordered_boxes_.push_back(boxes_[entry.index]);
  }
  boxes_ = {};
  spanned_ = {};
}

/// Splits the range at the median of the box centres along the wider spread of centres. An
/// inner node's box is its children's together, the same box as that of its whole range.
std::int32_t BoxIndex::Build(std::int32_t begin, std::int32_t end) {
  const auto node = static_cast<std::int32_t>(nodes_.size());
  nodes_.push_back({});
  if (end - begin <= kLeafSize) {
    Box2D box;
    for (std::int32_t i = begin; i < end; ++i) ExtendBBox(boxes_[spanned_[i].index], box);
    nodes_[node] = {box, begin, end - begin};
    return node;
  }
  Box2D spans;
  for (std::int32_t i = begin; i < end; ++i) ExtendBBox(spanned_[i].span, spans);
  const std::int32_t middle = begin + (end - begin) / 2;
  const auto first = spanned_.begin() + begin;
  const auto last = spanned_.begin() + end;
  // The centres travel with their boxes' indexes, so the comparisons read them in a row.
  if (spans.Width() >= spans.Height()) {
    std::nth_element(first, spanned_.begin() + middle, last,
                     [](const Spanned& a, const Spanned& b) { return a.span.x < b.span.x; });
  } else {
    std::nth_element(first, spanned_.begin() + middle, last,
                     [](const Spanned& a, const Spanned& b) { return a.span.y < b.span.y; });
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
  if (nodes_.empty() || query.IsEmpty() || !BoxesMeet(nodes_.front().box, query)) return;
  // Only nodes whose boxes meet the query are stood on or kept waiting.
  std::array<std::int32_t, kWalkDepth> pending;  // NOLINT(cppcoreguidelines-pro-type-member-init)
  std::size_t waiting = 0;
  std::int32_t at = 0;
  for (;;) {
    const Node& node = nodes_[at];
    if (node.count > 0) {
      for (std::int32_t i = node.first; i < node.first + node.count; ++i) {
        if (BoxesMeet(ordered_boxes_[i], query)) found.push_back(order_[i]);
      }
    } else {
      const std::int32_t left = at + 1;
      const std::int32_t right = node.first;
      const bool left_meets = BoxesMeet(nodes_[left].box, query);
      const bool right_meets = BoxesMeet(nodes_[right].box, query);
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

BoxMeetings BoxIndex::QueryEach(const std::vector<Box2D>& queries) const {
  // The queries in leaf order, and for each node the box of the queries of its boxes. A query
  // that meets a box lies within its node's query box, which therefore meets that box's node:
  // a pair of nodes whose boxes do not meet holds no pair of a query and a box that meet.
  std::vector<Box2D> ordered_queries;
  ordered_queries.reserve(order_.size());
  for (const std::int32_t index : order_) ordered_queries.push_back(queries[index]);
  std::vector<Box2D> reach(nodes_.size());
  for (std::size_t at = nodes_.size(); at-- > 0;) {
    const Node& node = nodes_[at];
    Box2D box;
    if (node.count > 0) {
      for (std::int32_t i = node.first; i < node.first + node.count; ++i) {
        ExtendBBox(ordered_queries[i], box);
      }
    } else {
      box = reach[at + 1];
      ExtendBBox(reach[node.first], box);
    }
    reach[at] = box;
  }
  // Each pair is the query's index and the index of a box that it meets.
  std::vector<std::pair<std::int32_t, std::int32_t>> pairs;
  pairs.reserve(2 * order_.size());
  const auto reaches = [&](std::int32_t queries_at, std::int32_t boxes_at) {
    return !reach[queries_at].IsEmpty() && BoxesMeet(reach[queries_at], nodes_[boxes_at].box);
  };
  std::vector<std::pair<std::int32_t, std::int32_t>> pending;
  if (!nodes_.empty() && reaches(0, 0)) pending.emplace_back(0, 0);
  while (!pending.empty()) {
    const auto [a, b] = pending.back();
    pending.pop_back();
    const Node& queried = nodes_[a];
    const Node& boxed = nodes_[b];
    if (queried.count > 0 && boxed.count > 0) {
      for (std::int32_t i = queried.first; i < queried.first + queried.count; ++i) {
        const Box2D& query = ordered_queries[i];
        // Query turns an empty query away, whatever its corners; a query that misses the leaf's
        // box misses every box in it.
        if (query.IsEmpty() || !BoxesMeet(boxed.box, query)) continue;
        for (std::int32_t j = boxed.first; j < boxed.first + boxed.count; ++j) {
          if (BoxesMeet(ordered_boxes_[j], query)) pairs.emplace_back(order_[i], order_[j]);
        }
      }
      continue;
    }
    // A leaf meets the two children of the other side's node; two inner nodes, four pairs.
    const std::array<std::int32_t, 2> query_sides =
        queried.count > 0 ? std::array<std::int32_t, 2>{a, a}
                          : std::array<std::int32_t, 2>{a + 1, queried.first};
    const std::array<std::int32_t, 2> box_sides =
        boxed.count > 0 ? std::array<std::int32_t, 2>{b, b}
                        : std::array<std::int32_t, 2>{b + 1, boxed.first};
    const std::size_t query_count = queried.count > 0 ? 1 : 2;
    const std::size_t box_count = boxed.count > 0 ? 1 : 2;
    for (std::size_t q = 0; q < query_count; ++q) {
      for (std::size_t k = 0; k < box_count; ++k) {
        if (reaches(query_sides[q], box_sides[k])) {
          pending.emplace_back(query_sides[q], box_sides[k]);
        }
      }
    }
  }
  // A box left out of the tree, being empty, still has its query answered.
  if (order_.size() < size_) {
    std::vector<bool> in_tree(size_, false);
    for (const std::int32_t index : order_) in_tree[index] = true;
    std::vector<std::int32_t> found;
    for (std::size_t i = 0; i < size_; ++i) {
      if (in_tree[i]) continue;
      Query(queries[i], found);
      for (const std::int32_t j : found) pairs.emplace_back(static_cast<std::int32_t>(i), j);
    }
  }
  BoxMeetings meetings;
  meetings.first_.assign(size_ + 1, 0);
  for (const auto& pair : pairs) ++meetings.first_[pair.first + 1];
  std::partial_sum(meetings.first_.begin(), meetings.first_.end(), meetings.first_.begin());
  meetings.found_.resize(pairs.size());
  std::vector<std::int32_t> next(meetings.first_.begin(), meetings.first_.end() - 1);
  for (const auto& [query, box] : pairs) meetings.found_[next[query]++] = box;
  // Most answers hold one box or two: those need no call to the sort.
  for (std::size_t i = 0; i < size_; ++i) {
    const auto first = meetings.found_.begin() + meetings.first_[i];
    const auto last = meetings.found_.begin() + meetings.first_[i + 1];
    if (last - first == 2) {
      if (first[1] < first[0]) std::iter_swap(first, first + 1);
    } else if (last - first > 2) {
      std::sort(first, last);
    }
  }
  return meetings;
}

}  // namespace kelvra
