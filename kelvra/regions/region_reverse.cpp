#include "kelvra/regions/region_reverse.h"

#include <algorithm>
#include <span>
#include <utility>
#include <vector>

#include "kelvra/kernel/path/element_tables.h"
#include "kelvra/kernel/path/path_form.h"
#include "kelvra/kernel/path/path_segments.h"
#include "kelvra/kernel/primitives/angles.h"

namespace kelvra {

namespace {

/// The segment run the other way. An arc starts at its old end and turns back, its start angle
/// brought into one turn.
Segment Backwards(const Segment& segment) {
  const Arc* arc = segment.arc();
  if (arc == nullptr) return segment.Reversed();
  return Arc::Through(arc->end, arc->middle, arc->centre,
                      NormalizeAngle(arc->start_angle + arc->sweep), -arc->sweep, arc->start);
}

/// The slots of the element run the other way: a line's or a cubic's points in reverse order,
/// an arc's those of its segment backwards.
SegmentSlots BackwardSlots(const ElementRef& element) {
  const std::span<const Point2D> p = element.points;
  SegmentSlots slots;
  switch (element.type) {
    case ElementType::kLine:
      slots.Add(p[1], ElementCode::kStart);
      slots.Add(p[0], ElementCode::kLineEnd);
      return slots;
    case ElementType::kCubic:
      slots.Add(p[3], ElementCode::kStart);
      slots.Add(p[2], ElementCode::kControl);
      slots.Add(p[1], ElementCode::kControl);
      slots.Add(p[0], ElementCode::kCubicEnd);
      return slots;
    default:
      return SlotsOf(Backwards(SegmentOf(element)));
  }
}

}  // namespace

Code ReversePath(PathRecord& path) {
  if (path.codes.size() != path.points.size()) return Code::kBadElement;
  if (path.points.empty()) return Code::kDone;
  if (path.points.size() == 1) {
    return path.codes.front() == ElementCode::kStart ? Code::kDone : Code::kBadElement;
  }
  const Result<bool> long_form = PathIsLongForm(path);
  if (!long_form) return Code::kBadElement;
  const Result<std::vector<ElementRef>> elements = ListElements(path);
  if (!elements) return Code::kBadElement;
  PathRecord reversed;
  reversed.points.reserve(path.points.size());
  reversed.codes.reserve(path.codes.size());
  // Only the slots are written: the elements keep their boxes, in the new order, and the path
  // its box, so none is measured again.
  for (auto element = elements->rbegin(); element != elements->rend(); ++element) {
    const SegmentSlots slots = BackwardSlots(*element);
    const std::span<const Point2D> points = slots.points();
    const std::span<const ElementCode> codes = slots.codes();
    if (*long_form) {
      reversed.points.push_back(points[0]);
      reversed.codes.push_back(LongStartCodeTable[static_cast<std::size_t>(codes[1])]);
    } else if (reversed.points.empty()) {
      reversed.points.push_back(points[0]);
      reversed.codes.push_back(ElementCode::kStart);
    }
    reversed.points.insert(reversed.points.end(), points.begin() + 1, points.end());
    reversed.codes.insert(reversed.codes.end(), codes.begin() + 1, codes.end());
  }
  path.points = std::move(reversed.points);
  path.codes = std::move(reversed.codes);
  std::reverse(path.element_boxes.begin(), path.element_boxes.end());
  return Code::kDone;
}

Code ReverseContourList(ContourList& contours) {
  for (ContourRecord* contour : contours) {
    if (!contour->path) return Code::kBadArgument;
    if (const Code code = ReversePath(*contour->path); Failed(code)) return code;
  }
  // Reversed, the chain runs backwards through the contours; the first contour stays first.
  ContourRecord* first = contours.front();
  contours.reverse();
  if (first && contours.front() != first) {
    ContourList tail = contours.split_before(first);
    tail.splice(std::move(contours));
    contours = std::move(tail);
  }
  return Code::kDone;
}

Code ReverseRegionTree(RegionRecord& region) {
  if (const Code code = ReverseRegionList(region.children); Failed(code)) return code;
  if (const Code code = ReverseContourList(region.contours); Failed(code)) return code;
  region.area = -region.area;
  return Code::kDone;
}

Code ReverseRegionList(RegionList& list) {
  for (RegionRecord* region : list) {
    if (const Code code = ReverseRegionTree(*region); Failed(code)) return code;
  }
  return Code::kDone;
}

}  // namespace kelvra
