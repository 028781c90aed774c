#include "kelvra/kernel/fit/element_nodes.h"

#include "kelvra/kernel/path/element_walk.h"
#include "kelvra/kernel/path/path_boxes.h"
#include "kelvra/kernel/path/path_segments.h"

namespace kelvra {

ElementNode& ElementNodeList::Append(const ElementNode& node) { return Emplace(node); }

ElementNode& ElementNodeList::Append(const Segment& segment, const Box2D& box) {
  return Emplace(segment, box);
}

ElementNode& ElementNodeList::Append(const ElementRef& element) { return Emplace(element); }

std::vector<const ElementNode*> ElementNodeList::nodes() const {
  std::vector<const ElementNode*> in_order;
  if (!head_) return in_order;
  const ListNode* node = head_;
  do {
    in_order.push_back(static_cast<const ElementNode*>(node));
    node = node->next;
  } while (node != head_);
  return in_order;
}

Result<ElementNodeList> BuildElementNodes(const PathRecord& path) {
  const Result<std::vector<ElementRef>> elements = ListElements(path);
  if (!elements) return Code::kBadElement;
  return BuildElementNodes(*elements, path.element_boxes);
}

Result<ElementNodeList> BuildElementNodes(std::span<const ElementRef> elements,
                                          std::span<const Box2D> boxes) {
  // The path's elements go into the nodes as they are read.
  ElementNodeList list(elements.size());
  for (std::size_t i = 0; i < elements.size(); ++i) {
    if (elements[i].type == ElementType::kCubic) return Code::kBadElement;
    ElementNode& node = list.Append(elements[i]);
    node.box = i < boxes.size() ? boxes[i] : node.segment.Bounds();
  }
  return list;
}

Result<ElementNodeList> BuildElementNodes(std::span<const Segment> segments,
                                          std::span<const Box2D> boxes) {
  ElementNodeList list(segments.size());
  for (std::size_t i = 0; i < segments.size(); ++i) {
    const Segment& segment = segments[i];
    if (segment.is_cubic()) return Code::kBadElement;
    list.Append(segment, i < boxes.size() ? boxes[i] : segment.Bounds());
  }
  return list;
}

Code ElementListToPath(const ElementNodeList& list, bool keep_boxes, PathRecord& path) {
  if (list.empty()) return Code::kEmpty;
  std::vector<Segment> segments;
  std::vector<Box2D> boxes;
  const std::size_t count = list.size();
  segments.reserve(count);
  if (keep_boxes) boxes.reserve(count);
  const ListNode* head = list.front();
  const ListNode* node = head;
  do {
    const auto& element = static_cast<const ElementNode&>(*node);
    segments.push_back(element.segment);
    if (keep_boxes) boxes.push_back(element.box_stale ? element.segment.Bounds() : element.box);
    node = node->next;
  } while (node != head);
  // The nodes' boxes are kept as they were found or merged, not measured again.
  Result<PathRecord> written = WritePathWithBoxes(segments, std::move(boxes));
  if (!written) return written.code();
  written->box = path.box;
  path = std::move(*written);
  return keep_boxes ? RecomputePathBBox(path) : Code::kDone;
}

}  // namespace kelvra
