#pragma once
// A path of lines and arcs as the run of element nodes in which neighbouring elements are
// merged; and the way back from such a run to a path record.
//
// The nodes of a path lie in one vector in path order. A merge marks the node that it takes
// in as merged away and leaves it where it lies, so that no node moves while the passes walk
// the run: the path is the nodes not merged away, in their order.

#include <optional>
#include <span>
#include <vector>

#include "host/geometry_types.h"
#include "kelvra/kernel/fit/element_merge.h"
#include "kelvra/kernel/path/element_walk.h"
#include "kelvra/kernel/path/path_segments.h"
#include "kelvra/kernel/path_record.h"
#include "kelvra/kernel/result.h"
#include "kelvra/kernel/segment/segment.h"

namespace kelvra {

using host::Box2D;
using host::Point2D;

struct ElementNode {
  ElementNode() = default;
  ElementNode(const Segment& element, const Box2D& element_box)
      : segment(element), box(element_box) {}
  /// The node of a path's line or arc, read straight into it; its box is the caller's to set.
  explicit ElementNode(const ElementRef& element) : segment(SegmentOf(element)) {}

  Segment segment = Line{};  // a line or an arc
  /// The segment's box; stale after a merge until the list is written, as a merged element is
  /// often merged again before then.
  Box2D box;
  bool changed = true;  // made or merged since it was last tried
  bool box_stale = false;
  bool merged_away = false;  // taken into the node before it, and no longer in the path
  /// An arc's end tangents for its merges, once worked out; cleared when the segment changes.
  std::optional<ArcEndTangents> tangents;
  /// The element's triple for its merges, once worked out; cleared when the segment changes.
  std::optional<ElementTriple> triple;

  Point2D start() const { return segment.start(); }
  Point2D end() const { return segment.end(); }
};

class ElementNodeList {
 public:
  explicit ElementNodeList(std::size_t capacity) { block_.reserve(capacity); }

  /// Adds a changed node of the segment and its box behind the last one.
  ElementNode& Append(const Segment& segment, const Box2D& box) {
    return block_.emplace_back(segment, box);
  }
  /// Adds a changed node of the path's line or arc behind the last one, its box not yet set.
  ElementNode& Append(const ElementRef& element) { return block_.emplace_back(element); }

  /// Every node in path order, those merged away among them, for the passes to walk.
  std::span<ElementNode> all_nodes() { return block_; }

  bool empty() const { return block_.empty(); }
  /// The nodes in the path, in order.
  std::vector<const ElementNode*> nodes() const;
  /// Hands each node in the path to `visit(node)` in order.
  template <class Visit>
  void ForEach(Visit visit) const {
    for (const ElementNode& node : block_) {
      if (!node.merged_away) visit(node);
    }
  }

 private:
  std::vector<ElementNode> block_;
};

/// The node list of a path of lines and arcs in either form, each node changed and holding its
/// element's box. kBadElement for a cubic or for codes that do not form elements.
Result<ElementNodeList> BuildElementNodes(const PathRecord& path);
/// The same of segments not yet written as a path, the boxes known for the first of them (the
/// others are measured). kBadElement for a cubic.
Result<ElementNodeList> BuildElementNodes(std::span<const Segment> segments,
                                          std::span<const Box2D> boxes);

/// Writes the list into the path in the short form. With `keep_boxes` the element boxes come
/// from the nodes and the path box is recomputed; without, the path keeps no element boxes.
/// kEmpty for an empty list.
Code ElementListToPath(const ElementNodeList& list, bool keep_boxes, PathRecord& path);

}  // namespace kelvra
