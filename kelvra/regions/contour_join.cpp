#include "kelvra/regions/contour_join.h"

#include <utility>
#include <vector>

#include "kelvra/kernel/path/element_tables.h"
#include "kelvra/kernel/path/path_boxes.h"
#include "kelvra/kernel/primitives/distances.h"
#include "kelvra/regions/region_nodes.h"

namespace kelvra {

namespace {

template <class T>
void AppendFrom(std::vector<T>& into, const std::vector<T>& from, std::size_t first) {
  if (first < from.size())
    into.insert(into.end(), from.begin() + static_cast<std::ptrdiff_t>(first), from.end());
}

bool AllHaveElementBoxes(const ContourList& contours) {
  for (const ContourRecord* contour : contours) {
    if (contour->path->element_count > 0 && !contour->path->has_element_boxes()) return false;
  }
  return true;
}

/// The element's points that lie away from its start, and the distance each must exceed for the
/// element to count.
bool ElementIsZero(ElementType type, Point2D start, const PathRecord& path, std::int32_t slot,
                   double tolerance) {
  auto near = [&](std::int32_t at) { return BZ_Distptpt(start, path.point(at)) < tolerance; };
  switch (type) {
    case ElementType::kLine:
      return near(slot + 1);
    case ElementType::kCubic:
      return near(slot + 1) && near(slot + 2) && near(slot + 3);
    case ElementType::kArc:
      return near(slot + 1);
  }
  return false;
}

}  // namespace

Code JoinContourList(ContourList& contours, const Progress& progress) {
  if (contours.empty() || contours.front() == contours.back()) return Code::kDone;
  for (const ContourRecord* contour : contours) {
    if (!contour->path || contour->path->points.empty()) return Code::kBadArgument;
  }
  progress.Step();

  const PathRecord& first = *contours.front()->path;
  const bool short_coded = first.code(0) == ElementCode::kStart;
  const std::size_t skip = short_coded ? 1 : 0;
  const bool keep_boxes = AllHaveElementBoxes(contours);

  PathRecord joined;
  joined.box = first.box;
  if (short_coded) {
    joined.points.push_back(first.points.front());
    joined.codes.push_back(first.codes.front());
  }
  for (const ContourRecord* contour : contours) {
    const PathRecord& path = *contour->path;
    AppendFrom(joined.points, path.points, skip);
    AppendFrom(joined.codes, path.codes, skip);
    if (keep_boxes) AppendFrom(joined.element_boxes, path.element_boxes, 0);
    joined.element_count += path.element_count;
    ExtendBBox(path.box, joined.box);
  }
  // Pieces kept without element boxes get fresh ones, so the joined path stays whole.
  if (!keep_boxes) {
    if (const Code code = ComputeElementBBoxes(joined); Failed(code)) return code;
  }
  contours = ContourList(NewContourNode(std::move(joined)));
  return Code::kDone;
}

Code JoinContoursInRegionTree(RegionList& list, const Progress& progress) {
  for (RegionRecord* region : list) {
    if (const Code code = JoinContoursInRegionTree(region->children, progress); Failed(code))
      return code;
    if (const Code code = JoinContourList(region->contours, progress); Failed(code)) return code;
  }
  return Code::kDone;
}

Result<ZeroLengthOutcome> RemoveZeroLengthElements(double tolerance, PathRecord& path) {
  const std::int32_t n = path.slot_count();
  if (n < 2 || path.codes.size() != path.points.size()) return ZeroLengthOutcome::kNothingRemoved;
  const bool short_coded = path.code(0) == ElementCode::kStart;
  const bool keep_boxes = path.has_element_boxes();

  // The kept elements are copied forward; in the short form a removed element's start point
  // stays and becomes the start of the element after it.
  PathRecord kept;
  if (short_coded) {
    kept.points.push_back(path.point(0));
    kept.codes.push_back(path.code(0));
  }
  std::int32_t element = 0;
  for (std::int32_t s = 0; s < n - 1; ++element) {
    const std::optional<ElementType> type = ElementTypeOf(path.code(s + 1));
    const std::int16_t step = StepBetween(path.code(s), path.code(s + 1));
    if (!type || step <= 0 || s + ShortElementSlots(*type) >= n) return Code::kBadElement;
    const Point2D start = short_coded ? kept.points.back() : path.point(s);
    if (!ElementIsZero(*type, start, path, s, tolerance)) {
      const std::size_t from = static_cast<std::size_t>(short_coded ? s + 1 : s);
      const std::size_t to = std::min(from + static_cast<std::size_t>(step), path.points.size());
      kept.points.insert(kept.points.end(), path.points.begin() + static_cast<std::ptrdiff_t>(from),
                         path.points.begin() + static_cast<std::ptrdiff_t>(to));
      kept.codes.insert(kept.codes.end(), path.codes.begin() + static_cast<std::ptrdiff_t>(from),
                        path.codes.begin() + static_cast<std::ptrdiff_t>(to));
      if (keep_boxes && static_cast<std::size_t>(element) < path.element_boxes.size()) {
        kept.element_boxes.push_back(path.element_boxes[static_cast<std::size_t>(element)]);
      }
      ++kept.element_count;
    }
    s += step;
  }

  if (kept.element_count == 0) {
    path.element_count = 1;
    return ZeroLengthOutcome::kNothingLeft;
  }
  if (kept.points.size() == path.points.size()) return ZeroLengthOutcome::kNothingRemoved;
  path.points = std::move(kept.points);
  path.codes = std::move(kept.codes);
  path.element_boxes = std::move(kept.element_boxes);
  path.element_count = kept.element_count;
  return ZeroLengthOutcome::kRemoved;
}

Code RemoveZeroLengthInContours(double tolerance, ContourList& contours) {
  for (ContourRecord* contour : contours) {
    if (!contour->path) continue;
    const Result<ZeroLengthOutcome> outcome = RemoveZeroLengthElements(tolerance, *contour->path);
    if (!outcome) return outcome.code();
    if (*outcome == ZeroLengthOutcome::kNothingLeft) contours.remove(contour);
  }
  return Code::kDone;
}

Code RemoveZeroLengthInRegions(double tolerance, RegionList& list) {
  for (RegionRecord* region : list) {
    if (const Code code = RemoveZeroLengthInContours(tolerance, region->contours); Failed(code)) {
      return code;
    }
    if (region->contours.empty()) list.remove(region);
  }
  for (RegionRecord* region : list) {
    if (const Code code = RemoveZeroLengthInRegions(tolerance, region->children); Failed(code)) {
      return code;
    }
  }
  return Code::kDone;
}

}  // namespace kelvra
