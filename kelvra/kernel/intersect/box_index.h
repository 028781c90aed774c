#pragma once
// A static index of boxes: which of them meet a query box, answered in the order of their
// indexes, so a search that walks candidate pairs through it meets them in the order of a
// plain double loop. Built in O(n log n); a query costs O(log n) plus the boxes it meets.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "host/geometry_types.h"

namespace kelvra {

using host::Box2D;

/// BoxesOverlap for two boxes known not to be empty, without a branch for each side: which
/// boxes a query meets is hard to foretell.
inline bool BoxesMeet(const Box2D& a, const Box2D& b) {
  return static_cast<bool>(
      static_cast<int>(a.min.x <= b.max.x) & static_cast<int>(b.min.x <= a.max.x) &
      static_cast<int>(a.min.y <= b.max.y) & static_cast<int>(b.min.y <= a.max.y));
}

/// For each box of an index, the indexes of the boxes that meet the query given for it.
class BoxMeetings {
 public:
  BoxMeetings() = default;
  /// `first` holds where each box's answer starts in `found`, and then the end.
  BoxMeetings(std::vector<std::int32_t> first, std::vector<std::int32_t> found)
      : first_(std::move(first)), found_(std::move(found)) {}

  /// What the query for the box of index `i` meets, ascending.
  std::span<const std::int32_t> Of(std::size_t i) const {
    return {found_.data() + first_[i], found_.data() + first_[i + 1]};
  }

 private:
  friend class BoxIndex;
  std::vector<std::int32_t> first_;  // where each index's answer starts in found_, and the end
  std::vector<std::int32_t> found_;
};

class BoxIndex {
 public:
  explicit BoxIndex(std::vector<Box2D> boxes);

  /// The indexes of the boxes that meet `query` (touching counts), ascending, into `found`.
  void Query(const Box2D& query, std::vector<std::int32_t>& found) const;

  /// Query for every box at once, `queries` holding one query box for each box of the index, by
  /// index: each answer is what Query(queries[i]) gives. The tree is walked against itself once,
  /// opening only pairs of nodes where the queries of one meet the boxes of the other.
  BoxMeetings QueryEach(const std::vector<Box2D>& queries) const;

  /// The indexes of the boxes that `meets` accepts, ascending, into `found`. `meets` must
  /// accept every box that holds a box it accepts: a group's box that it refuses is not opened.
  template <class Meets>
  void QueryWhere(Meets meets, std::vector<std::int32_t>& found) const {
    found.clear();
    if (nodes_.empty()) return;
    std::vector<std::int32_t>& pending = pending_;
    pending.assign(1, 0);
    while (!pending.empty()) {
      const Node& node = nodes_[static_cast<std::size_t>(pending.back())];
      const std::int32_t at = pending.back();
      pending.pop_back();
      if (!meets(node.box)) continue;
      if (node.count > 0) {
        for (std::int32_t i = node.first; i < node.first + node.count; ++i) {
          if (meets(ordered_boxes_[static_cast<std::size_t>(i)])) {
            found.push_back(order_[static_cast<std::size_t>(i)]);
          }
        }
        continue;
      }
      pending.push_back(at + 1);
      pending.push_back(node.first);
    }
    std::sort(found.begin(), found.end());
  }

 private:
  struct Node {
    Box2D box;
    std::int32_t first = 0;  // a leaf's range in order_, or an inner node's left child
    std::int32_t count = 0;  // boxes in a leaf; 0 for an inner node
  };
  std::int32_t Build(std::int32_t begin, std::int32_t end);

  /// A box's index with twice its centre, which orders and spreads the boxes as their centres do.
  struct Spanned {
    host::Point2D span;
    std::int32_t index = 0;
  };

  std::vector<Box2D> boxes_;      // by index, while the tree is built
  std::vector<Spanned> spanned_;  // the boxes not empty, put in leaf order as the tree is built
  std::vector<std::int32_t> order_;
  std::vector<Box2D> ordered_boxes_;  // the box of each entry of order_, so leaves read in a row
  std::vector<Node> nodes_;
  std::size_t size_ = 0;                       // the boxes given, empty ones included
  mutable std::vector<std::int32_t> pending_;  // the walk's waiting nodes, kept between queries
};

}  // namespace kelvra
