#pragma once
// A path of lines and arcs as a circular list of element nodes, the form in which neighbouring
// elements are merged; and the way back from such a list to a path record.
//
// All nodes of a path live in one block owned by the list; merging only relinks them, and a
// node merged away stays in the block, out of the list, until the list is destroyed.

#include <cassert>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "host/geometry_types.h"
#include "kelvra/kernel/fit/element_merge.h"
#include "kelvra/kernel/list.h"
#include "kelvra/kernel/path/element_walk.h"
#include "kelvra/kernel/path/path_segments.h"
#include "kelvra/kernel/path_record.h"
#include "kelvra/kernel/result.h"
#include "kelvra/kernel/segment/segment.h"

namespace kelvra {

using host::Box2D;
using host::Point2D;

struct ElementNode : ListNode {
  ElementNode() = default;
  ElementNode(const Segment& element, const Box2D& element_box)
      : segment(element), box(element_box) {}
  /// The node of a path's line or arc, read straight into it; its box is the caller's to set.
  explicit ElementNode(const ElementRef& element) : segment(SegmentOf(element)) {}

  Segment segment = Line{};  // a line or an arc
  bool changed = true;       // made or merged since it was last tried
  /// The segment's box; stale after a merge until the list is written, as a merged element is
  /// often merged again before then.
  Box2D box;
  bool box_stale = false;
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
  ElementNodeList(ElementNodeList&& other) noexcept
      : block_(std::move(other.block_)), head_(std::exchange(other.head_, nullptr)) {}
  ElementNodeList& operator=(ElementNodeList&& other) noexcept {
    block_ = std::move(other.block_);
    head_ = std::exchange(other.head_, nullptr);
    return *this;
  }
  ElementNodeList(const ElementNodeList&) = delete;
  ElementNodeList& operator=(const ElementNodeList&) = delete;

  /// Adds a node behind the last one; the block never grows past its capacity.
  ElementNode& Append(const ElementNode& node);
  /// Adds a changed node of the segment and its box behind the last one.
  ElementNode& Append(const Segment& segment, const Box2D& box);
  /// Adds a changed node of the path's line or arc behind the last one, its box not yet set.
  ElementNode& Append(const ElementRef& element);

  /// The head variable, for the list library.
  ListNode** head() { return &head_; }
  ElementNode* front() const { return static_cast<ElementNode*>(head_); }
  bool empty() const { return head_ == nullptr; }
  std::size_t size() const { return static_cast<std::size_t>(ListNumber(head_)); }
  /// The nodes in list order.
  std::vector<const ElementNode*> nodes() const;
  /// Hands each node to `visit(node)` in list order.
  template <class Visit>
  void ForEach(Visit visit) const {
    if (!head_) return;
    const ListNode* node = head_;
    do {
      visit(static_cast<const ElementNode&>(*node));
      node = node->next;
    } while (node != head_);
  }

 private:
  /// Builds a node of the arguments in the block and links it behind the last one.
  template <typename... Args>
  ElementNode& Emplace(const Args&... args) {
    // Links point into the block, so it must never move.
    assert(block_.size() < block_.capacity());
    ElementNode& added = block_.emplace_back(args...);
    ListAppend(&added, &head_);
    return added;
  }

  std::vector<ElementNode> block_;
  ListNode* head_ = nullptr;
};

/// The node list of a path of lines and arcs, each node changed and holding its element's box.
/// kBadElement for a cubic or for codes that do not form elements.
Result<ElementNodeList> BuildElementNodes(const PathRecord& path);
/// The same of the path's elements as listed, with the path's element boxes.
Result<ElementNodeList> BuildElementNodes(std::span<const ElementRef> elements,
                                          std::span<const Box2D> boxes);
/// The same of segments not yet written as a path, the boxes known for the first of them (the
/// others are measured). kBadElement for a cubic.
Result<ElementNodeList> BuildElementNodes(std::span<const Segment> segments,
                                          std::span<const Box2D> boxes);

/// Writes the list into the path in the short form. With `keep_boxes` the element boxes come
/// from the nodes and the path box is recomputed; without, the path keeps no element boxes.
/// kEmpty for an empty list.
Code ElementListToPath(const ElementNodeList& list, bool keep_boxes, PathRecord& path);

}  // namespace kelvra
