/*
 * Edits region trees in place: one half concatenates the paths of a contour list into a single
 * path, the other drops elements that do not get away from their start. Both work down from
 * regions to contours to paths, and a failure code from any level stops the walk with earlier
 * changes kept. Paths come in a long and a short coding; in the short one an element takes its
 * start from the end before it, a link both halves must preserve when they leave slots out.
 * Points, codes, element boxes and the element count describe the same elements, so they are
 * replaced together when elements go.
 */
#include "kelvra/regions/contour_join.h"

#include <span>
#include <utility>
#include <vector>

#include "kelvra/kernel/path/path_boxes.h"
#include "kelvra/kernel/path/path_form.h"
#include "kelvra/kernel/path/path_segments.h"
#include "kelvra/kernel/primitives/distances.h"
#include "kelvra/regions/region_nodes.h"
#include "kelvra/regions/slot_keeping.h"

namespace kelvra {

namespace {

template <class T>
void AppendFrom(std::vector<T>& into, const std::vector<T>& from, std::size_t first) {
  // A vector shorter than `first` adds nothing; without the test the range would begin past its
  // end.
  if (first < from.size())
    into.insert(into.end(), from.begin() + static_cast<std::ptrdiff_t>(first), from.end());
}

bool AllHaveElementBoxes(const ContourList& contours) {
  for (const ContourRecord* contour : contours) {
    // A path without elements has no boxes to lack, so it does not force the joined boxes to be
    // measured again.
    if (contour->path->element_count > 0 && !contour->path->has_element_boxes()) return false;
  }
  return true;
}

/// True when the segment's points that lie away from its start (a line's end, a cubic's controls
/// and end, an arc's middle) are all nearer than `tolerance` to `start`.
bool SegmentIsZero(const Segment& segment, Point2D start, double tolerance) {
  auto near = [&](Point2D at) { return BZ_Distptpt(start, at) < tolerance; };
  if (const Line* line = segment.line()) return near(line->end);
  if (const Cubic* cubic = segment.cubic()) {
    return near(cubic->p1) && near(cubic->p2) && near(cubic->p3);
  }
  // Whatever is neither line nor cubic is taken as an arc. Its end is not looked at, so a full
  // circle that returns to its start is kept as long as its middle lies away.
  return near(segment.arc()->middle);
}

/// The segment from `start` on: the short form writes a segment from the end before it.
Segment StartingAt(const Segment& segment, Point2D start) {
  if (const Line* line = segment.line()) return Line{start, line->end};
  if (const Cubic* cubic = segment.cubic()) return Cubic{start, cubic->p1, cubic->p2, cubic->p3};
  Arc arc = *segment.arc();
  arc.start = start;
  return arc;
}

}  // namespace

Code JoinContourList(ContourList& contours, const Progress& progress) {
  // The same node at both ends means a single contour; it returns before the busy step and before
  // its path is checked.
  if (contours.empty() || contours.front() == contours.back()) return Code::kDone;
  // All paths are checked before anything is built, because the reads of slot 0 below need at
  // least one point.
  for (const ContourRecord* contour : contours) {
    if (!contour->path || contour->path->points.empty()) return Code::kBadArgument;
  }
  progress.Step();

  const PathRecord& first = *contours.front()->path;
  // The first contour decides the coding for the whole list: `skip` is applied to every contour,
  // so all of them have to share it.
  const bool short_coded = first.code(0) == ElementCode::kStart;
  const std::size_t skip = short_coded ? 1 : 0;
  const bool keep_boxes = AllHaveElementBoxes(contours);

  PathRecord joined;
  std::size_t slots = 1;
  std::size_t elements = 0;
  for (const ContourRecord* contour : contours) {
    slots += contour->path->points.size();
    elements += contour->path->element_boxes.size();
  }
  joined.points.reserve(slots);
  joined.codes.reserve(slots);
  if (keep_boxes) joined.element_boxes.reserve(elements);
  joined.box = first.box;
  // The start slot is written once here and then skipped in every contour, the first included.
  // Short-coded paths of 4 and 3 slots give 1 + 3 + 2 = 6.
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
  // The list is replaced only at the end, so a failure above leaves the old contours in place.
  // `first` refers into the old list and must not be used from here on.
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

// Works in two passes: a walk that only finds out whether every slot stays, then, if not, a
// rebuild into `kept`. The path is not written to before the rebuild loop has ended, so a failure
// leaves it as it was.
Result<ZeroLengthOutcome> RemoveZeroLengthElements(double tolerance, PathRecord& path) {
  if (path.slot_count() < 2 || path.codes.size() != path.points.size()) {
    return ZeroLengthOutcome::kNothingRemoved;
  }
  const Result<bool> long_form = PathIsLongForm(path);
  if (!long_form) return Code::kBadElement;
  // Most paths have nothing to remove: they are only walked, without a list.
  SlotKeeping keeping(*long_form, tolerance);
  if (Failed(
          VisitElements(path, [&keeping](const ElementRef& element) { keeping.Add(element); }))) {
    return Code::kBadElement;
  }
  if (keeping.KeepsEvery(path.points.size())) return ZeroLengthOutcome::kNothingRemoved;
  const Result<std::vector<ElementRef>> elements = ListElements(path);
  if (!elements) return Code::kBadElement;
  std::vector<Segment> segments;
  segments.reserve(elements->size());
  for (const ElementRef& element : *elements) segments.push_back(SegmentOf(element));
  const bool keep_boxes = path.has_element_boxes();

  // The kept elements are written in order, each keeping its box; in the short form a removed
  // element's start point stays and becomes the start of the element after it.
  PathRecord kept;
  std::vector<Box2D> boxes;
  Point2D start = segments.front().start();
  std::int32_t count = 0;
  for (std::size_t element = 0; element < segments.size(); ++element) {
    const Segment& segment = segments[element];
    if (*long_form) start = segment.start();
    // In the short form `start` is the end of the last kept element, so short steps add up. With
    // tolerance 0.1 and line ends at x = 0.06, 0.12 and 5 from 0, the first is dropped, and the
    // second is measured as 0.12 from 0 and kept.
    if (SegmentIsZero(segment, start, tolerance)) continue;
    if (*long_form) {
      AppendLongSegment(kept, segment);
    } else {
      AppendSegment(kept, StartingAt(segment, start));
      start = segment.end();
    }
    // `element` counts removed elements too, so it still finds the box that belongs to this one.
    if (keep_boxes && element < path.element_boxes.size()) {
      boxes.push_back(path.element_boxes[element]);
    }
    ++count;
  }

  if (count == 0) {
    path.element_count = 1;
    return ZeroLengthOutcome::kNothingLeft;
  }
  // Equal slot counts mean the rebuild dropped nothing, whatever the first walk said.
  if (kept.points.size() == path.points.size()) return ZeroLengthOutcome::kNothingRemoved;
  path.points = std::move(kept.points);
  path.codes = std::move(kept.codes);
  path.element_boxes = std::move(boxes);
  path.element_count = count;
  return ZeroLengthOutcome::kRemoved;
}

Code RemoveZeroLengthInContours(double tolerance, ContourList& contours) {
  return RemoveZeroLengthInContours(tolerance, contours, {});
}

Code RemoveZeroLengthInContours(double tolerance, ContourList& contours,
                                std::span<const PathRecord* const> kept_whole) {
  std::size_t next_kept = 0;
  for (ContourRecord* contour : contours) {
    if (!contour->path) continue;
    // One cursor runs through `kept_whole` beside the contours. An entry that matches no contour
    // holds the cursor there, and the contours after it are then all checked in the ordinary way.
    if (next_kept < kept_whole.size() && kept_whole[next_kept] == contour->path.get()) {
      ++next_kept;
      continue;
    }
    const Result<ZeroLengthOutcome> outcome = RemoveZeroLengthElements(tolerance, *contour->path);
    if (!outcome) return outcome.code();
    // The contour is taken out while the loop stands on it, which the list's iteration has to
    // allow.
    if (*outcome == ZeroLengthOutcome::kNothingLeft) contours.remove(contour);
  }
  return Code::kDone;
}

Code RemoveZeroLengthInRegions(double tolerance, RegionList& list) {
  for (RegionRecord* region : list) {
    if (const Code code = RemoveZeroLengthInContours(tolerance, region->contours); Failed(code)) {
      return code;
    }
    // This does not ask whether anything was removed: a region that came in without contours is
    // dropped too.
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
