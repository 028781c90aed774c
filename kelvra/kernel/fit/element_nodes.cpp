#include "kelvra/kernel/fit/element_nodes.h"

#include <cassert>

#include "kelvra/kernel/path/element_tables.h"
#include "kelvra/kernel/path/element_walk.h"
#include "kelvra/kernel/path/path_boxes.h"

namespace kelvra {

namespace {

constexpr std::array kLineCodes{ElementCode::kLineEnd};
constexpr std::array kCubicCodes{ElementCode::kControl, ElementCode::kControl,
                                 ElementCode::kCubicEnd};
constexpr std::array kArcCodes{ElementCode::kArcMiddle, ElementCode::kArcCentre,
                               ElementCode::kArcAngles, ElementCode::kArcEnd};

std::span<const ElementCode> TrailingCodes(ElementType type) {
  switch (type) {
    case ElementType::kLine:
      return kLineCodes;
    case ElementType::kCubic:
      return kCubicCodes;
    default:
      return kArcCodes;
  }
}

}  // namespace

std::span<const Point2D> ElementNode::used_points() const {
  return std::span<const Point2D>(points).first(static_cast<std::size_t>(ElementSpan(type)));
}

ElementNode& ElementNodeList::Append(const ElementNode& node) {
  // Links point into the block, so it must never move.
  assert(block_.size() < block_.capacity());
  ElementNode& added = block_.emplace_back(node);
  ListAppend(&added, &head_);
  return added;
}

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
  ElementNodeList list(elements->size());
  for (std::size_t i = 0; i < elements->size(); ++i) {
    const ElementRef& element = (*elements)[i];
    if (element.type == ElementType::kCubic) return Code::kBadElement;
    ElementNode node;
    node.type = element.type;
    std::copy(element.points.begin(), element.points.end(), node.points.begin());
    node.box = path.has_element_boxes() && i < path.element_boxes.size() ? path.element_boxes[i]
                                                                         : ElementBox(element);
    list.Append(node);
  }
  return list;
}

ListSlotCount CountElementListSlots(const ElementNodeList& list) {
  ListSlotCount count{1, 0};
  for (const ElementNode* node : list.nodes()) {
    count.slots += ShortElementSlots(node->type);
    ++count.elements;
  }
  return count;
}

Code ElementListToPath(const ElementNodeList& list, bool keep_boxes, PathRecord& path) {
  if (list.empty()) return Code::kEmpty;
  const ListSlotCount count = CountElementListSlots(list);
  PathRecord written;
  written.points.reserve(static_cast<std::size_t>(count.slots));
  written.codes.reserve(static_cast<std::size_t>(count.slots));
  written.points.push_back(list.front()->start());
  written.codes.push_back(ElementCode::kStart);
  for (const ElementNode* node : list.nodes()) {
    const std::span<const Point2D> rest = node->used_points().subspan(1);
    const std::span<const ElementCode> codes = TrailingCodes(node->type);
    written.points.insert(written.points.end(), rest.begin(), rest.end());
    written.codes.insert(written.codes.end(), codes.begin(), codes.end());
    if (keep_boxes) written.element_boxes.push_back(node->box);
  }
  written.element_count = count.elements;
  written.box = path.box;
  path = std::move(written);
  return keep_boxes ? RecomputePathBBox(path) : Code::kDone;
}

}  // namespace kelvra
