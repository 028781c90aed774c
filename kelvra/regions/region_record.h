#pragma once
// Closed shapes as region trees. A region is one outline, made of contour pieces joined end to
// start, with the regions directly inside it as children: the holes of an outline, and islands
// inside a hole as that hole's children. A group node (no contours) gathers the regions of one
// colour layer. Whoever holds a list owns everything beneath it.

#include <cstdint>
#include <memory>

#include "kelvra/kernel/list.h"
#include "kelvra/kernel/path_record.h"

namespace kelvra {

/// One piece of a region's outline; it starts where the previous piece ends.
struct ContourRecord : ListNode {
  std::unique_ptr<PathRecord> path;
  bool fill_stroke = false;  // made by the pen fill as one stroke; carried over by copies
};

using ContourList = List<ContourRecord>;

struct RegionRecord : ListNode {
  ContourList contours;         // empty for a group node
  List<RegionRecord> children;  // holes and islands; a group node's members
  Box2D box;                    // of the outline
  bool open = false;            // the outline does not close
  double area = 0.0;            // signed: negative for counter-clockwise; 0 when open
  std::int32_t key = 0;         // a group's attribute key: the layer handle
  std::int32_t source = 0;      // the object it was read from, numbered by its reader; 0 unknown
  std::uint32_t picture = 0;    // the compound whose own loops it is one of, as its reader found
                                // it; 0 for a loop read alone, or not read from the document
  // Working state that the operations keep on the regions they walk.
  std::int32_t walk_mark = 0;       // the Boolean walk's mark, then the nesting depth
  std::int32_t piece_list = 0;      // the Boolean run's piece list: its number in the store, or 0
  bool crossed = false;             // a fill line or knife segment crosses the outline
  std::int32_t group_position = 0;  // overlap removal: the group's place in the given list
};

using RegionList = List<RegionRecord>;

}  // namespace kelvra
