#include "kelvra/kernel/fit/element_nodes.h"

#include <algorithm>

#include "kelvra/kernel/path/element_walk.h"
#include "kelvra/kernel/path/path_boxes.h"
#include "kelvra/kernel/path/path_segments.h"

namespace kelvra {

std::vector<const ElementNode*> ElementNodeList::nodes() const {
  std::vector<const ElementNode*> in_order;
  ForEach([&in_order](const ElementNode& node) { in_order.push_back(&node); });
  return in_order;
}

Result<ElementNodeList> BuildElementNodes(const PathRecord& path) {
  // The path's elements go into the nodes as the walk reads them; the count that the path
  // states is only room to start with.
  const std::span<const Box2D> boxes = path.element_boxes;
  ElementNodeList list(
      static_cast<std::size_t>(std::clamp(path.element_count, 0, path.slot_count())));
  std::size_t read = 0;
  bool cubic = false;
  const Code walked = VisitElements(path, [&](const ElementRef& element) {
    if (element.type == ElementType::kCubic) cubic = true;
    if (cubic) return;
    ElementNode& node = list.Append(element);
    node.box = read < boxes.size() ? boxes[read] : node.segment.Bounds();
    ++read;
  });
  if (Failed(walked) || cubic) return Code::kBadElement;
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
