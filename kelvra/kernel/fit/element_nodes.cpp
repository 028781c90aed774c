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
  // The slots are counted first, so that the nodes are written straight into the path.
  std::size_t slots = 1;
  std::size_t count = 0;
  list.ForEach([&](const ElementNode& element) {
    slots += SlotsAfterStart(element.segment);
    ++count;
  });
  ShortFormWriter writer(slots);
  std::vector<Box2D> boxes;
  if (keep_boxes) boxes.reserve(count);
  // The path box grows over the element boxes in path order from the first one, as
  // RecomputePathBBox measures it.
  Box2D box = path.box;
  list.ForEach([&](const ElementNode& element) {
    writer.Append(element.segment);
    if (!keep_boxes) return;
    // The nodes' boxes are kept as they were found or merged, not measured again.
    AppendElementBox(element.box_stale ? element.segment.Bounds() : element.box, boxes, box);
  });
  PathRecord written = std::move(writer).Finish();
  written.element_boxes = std::move(boxes);
  written.box = box;
  path = std::move(written);
  return Code::kDone;
}

}  // namespace kelvra
