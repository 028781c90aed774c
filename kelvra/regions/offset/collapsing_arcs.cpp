#include "kelvra/regions/offset/collapsing_arcs.h"

#include <cstddef>
#include <utility>
#include <vector>

#include "kelvra/kernel/path/path_boxes.h"
#include "kelvra/regions/offset/offset_elements.h"

namespace kelvra {

namespace {

/// How many elements at either end of an open path may lose a collapsing run.
constexpr std::size_t kEndReach = 3;

struct ElementSlots {
  std::size_t slot = 0;
  std::size_t slots = 0;
  std::size_t index = 0;  // element number
};

/// The elements of the offset path, walked by its codes.
Result<std::vector<ElementSlots>> ElementsOf(const PathRecord& path) {
  std::vector<ElementSlots> elements;
  for (std::size_t slot = 0; slot < path.points.size();) {
    const Result<OffsetElementShape> shape = OffsetElementAt(path, slot);
    if (!shape) return shape.code();
    elements.push_back({slot, SlotsOf(*shape), elements.size()});
    slot += SlotsOf(*shape);
  }
  return elements;
}

/// An arc of the source that bends towards the offset side more tightly than the distance.
bool Collapses(const PathRecord& source, const ElementSlots& element, OffsetSide side,
               double distance) {
  if (element.slots != kArcSlots || element.slot + kArcSlots > source.points.size()) return false;
  if (source.codes[element.slot + kArcMiddleSlot] != ElementCode::kArcMiddle) return false;
  const double sweep = source.points[element.slot + kArcAnglesSlot].y;
  const bool towards_side = IsRightSide(side) ? sweep <= 0.0 : sweep > 0.0;
  const Point2D start = source.points[element.slot];
  const Point2D centre = source.points[element.slot + kArcCentreSlot];
  return towards_side && VectorLengthSquared(start - centre) < distance * distance;
}

/// The marks of the elements to remove, by mode.
std::vector<bool> PickRemoved(CollapseMode mode, const std::vector<bool>& collapses) {
  const std::size_t n = collapses.size();
  std::vector<bool> removed(n, false);
  switch (mode) {
    case CollapseMode::kEverywhere:
      removed = collapses;
      break;
    case CollapseMode::kPathStart:
      for (std::size_t i = 0; i < n && i < kEndReach; ++i) {
        if (!collapses[i]) continue;
        for (std::size_t j = i; j < n && collapses[j]; ++j) removed[j] = true;
        break;
      }
      break;
    case CollapseMode::kPathEnd:
      for (std::size_t k = 0; k < n && k < kEndReach; ++k) {
        const std::size_t i = n - 1 - k;
        if (!collapses[i]) continue;
        for (std::size_t j = i + 1; j-- > 0 && collapses[j];) removed[j] = true;
        break;
      }
      break;
  }
  return removed;
}

/// The path with the marked elements left out; none when nothing would be left.
std::optional<PathRecord> WithoutElements(const PathRecord& path,
                                          const std::vector<ElementSlots>& elements,
                                          const std::vector<bool>& removed) {
  PathRecord kept;
  for (const ElementSlots& element : elements) {
    if (removed[element.index]) continue;
    const auto first = static_cast<std::ptrdiff_t>(element.slot);
    const auto last = static_cast<std::ptrdiff_t>(element.slot + element.slots);
    kept.points.insert(kept.points.end(), path.points.begin() + first, path.points.begin() + last);
    kept.codes.insert(kept.codes.end(), path.codes.begin() + first, path.codes.begin() + last);
    if (path.has_element_boxes()) kept.element_boxes.push_back(path.element_boxes[element.index]);
    ++kept.element_count;
  }
  if (kept.element_count == 0) return std::nullopt;
  const Code boxed =
      kept.has_element_boxes() ? RecomputePathBBox(kept) : ComputeElementBBoxes(kept);
  if (Failed(boxed)) return std::nullopt;
  return kept;
}

}  // namespace

Result<PathRecord> RemoveCollapsingArcs(CollapseMode mode, OffsetSide side, double distance,
                                        const PathRecord& source, PathRecord& offset) {
  const Result<std::vector<ElementSlots>> elements = ElementsOf(offset);
  if (!elements) return elements.code();
  std::vector<bool> collapses;
  collapses.reserve(elements->size());
  for (const ElementSlots& element : *elements) {
    collapses.push_back(Collapses(source, element, side, distance));
  }
  const std::vector<bool> removed = PickRemoved(mode, collapses);
  bool any = false;
  for (const bool r : removed) any = any || r;
  if (!any) return PathRecord(source);

  std::optional<PathRecord> rebuilt = WithoutElements(offset, *elements, removed);
  if (!rebuilt) return PathRecord(source);
  offset = std::move(*rebuilt);
  if (mode == CollapseMode::kPathEnd) return PathRecord(source);
  std::optional<PathRecord> reduced = WithoutElements(source, *elements, removed);
  return reduced ? std::move(*reduced) : PathRecord(source);
}

}  // namespace kelvra
