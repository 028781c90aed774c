#pragma once
// A static index of boxes: which of them meet a query box, answered in the order of their
// indexes, so a search that walks candidate pairs through it meets them in the order of a
// plain double loop. Built in O(n log n); a query costs O(log n) plus the boxes it meets.

#include <cstdint>
#include <vector>

#include "host/geometry_types.h"

namespace kelvra {

using host::Box2D;

class BoxIndex {
 public:
  explicit BoxIndex(std::vector<Box2D> boxes);

  /// The indexes of the boxes that meet `query` (touching counts), ascending, into `found`.
  void Query(const Box2D& query, std::vector<std::int32_t>& found) const;

 private:
  struct Node {
    Box2D box;
    std::int32_t first = 0;  // a leaf's range in order_, or an inner node's left child
    std::int32_t count = 0;  // boxes in a leaf; 0 for an inner node
  };
  std::int32_t Build(std::int32_t begin, std::int32_t end);

  std::vector<Box2D> boxes_;
  std::vector<std::int32_t> order_;
  std::vector<Node> nodes_;
};

}  // namespace kelvra
