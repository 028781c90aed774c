#include "kelvra/regions/offset/collapsing_arcs.h"

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "kelvra/kernel/path/path_boxes.h"
#include "kelvra/kernel/path/path_segments.h"
#include "kelvra/regions/offset/offset_elements.h"

namespace kelvra {

namespace {

/// How many elements at either end of an open path may lose a collapsing run.
constexpr std::size_t kEndReach = 3;

/// The elements of a long-form path of lines and arcs, checked by their codes.
Result<std::vector<Segment>> ElementsOf(const PathRecord& path) {
  for (std::size_t slot = 0; slot < path.points.size();) {
    const Result<OffsetElementShape> shape = OffsetElementAt(path, slot);
    if (!shape) return shape.code();
    slot += SlotsOf(*shape);
  }
  if (path.points.empty()) return std::vector<Segment>();
  return ReadSegments(path);
}

/// An arc of the source that bends towards the offset side more tightly than the distance.
bool Collapses(const Segment& source, OffsetSide side, double distance) {
  const Arc* arc = source.arc();
  if (arc == nullptr) return false;
  const double sweep = arc->sweep;
  const bool towards_side = IsRightSide(side) ? sweep <= 0.0 : sweep > 0.0;
  const Point2D start = arc->start;
  const Point2D centre = arc->centre;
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

/// The path with the marked elements left out, each keeping its box when the path has them;
/// none when nothing would be left.
std::optional<PathRecord> WithoutElements(const PathRecord& path,
                                          const std::vector<Segment>& elements,
                                          const std::vector<bool>& removed) {
  PathRecord kept;
  std::vector<Box2D> boxes;
  for (std::size_t index = 0; index < elements.size(); ++index) {
    if (removed[index]) continue;
    AppendLongSegment(kept, elements[index]);
    if (path.has_element_boxes()) boxes.push_back(path.element_boxes[index]);
  }
  if (kept.element_count == 0) return std::nullopt;
  if (path.has_element_boxes()) kept.element_boxes = std::move(boxes);
  if (Failed(RecomputePathBBox(kept))) return std::nullopt;
  return kept;
}

}  // namespace

Result<PathRecord> RemoveCollapsingArcs(CollapseMode mode, OffsetSide side, double distance,
                                        const PathRecord& source, PathRecord& offset) {
  const Result<std::vector<Segment>> elements = ElementsOf(offset);
  if (!elements) return elements.code();
  if (elements->empty()) return PathRecord(source);
  // A source whose elements are not the offset's has none that collapse.
  const Result<std::vector<Segment>> source_elements = ReadSegments(source);
  if (!source_elements || source_elements->size() != elements->size()) return PathRecord(source);
  std::vector<bool> collapses;
  collapses.reserve(elements->size());
  for (std::size_t index = 0; index < elements->size(); ++index) {
    collapses.push_back((*elements)[index].is_arc() &&
                        Collapses((*source_elements)[index], side, distance));
  }
  const std::vector<bool> removed = PickRemoved(mode, collapses);
  bool any = false;
  for (const bool r : removed) any = any || r;
  if (!any) return PathRecord(source);

  std::optional<PathRecord> rebuilt = WithoutElements(offset, *elements, removed);
  if (!rebuilt) return PathRecord(source);
  offset = std::move(*rebuilt);
  if (mode == CollapseMode::kPathEnd) return PathRecord(source);
  std::optional<PathRecord> reduced = WithoutElements(source, *source_elements, removed);
  return reduced ? std::move(*reduced) : PathRecord(source);
}

}  // namespace kelvra
