/*
 * Translates between a path record's slots and codes and the segments that algorithms work on.
 * Reading goes through the element walk, either copied out by ReadSegments or one at a time by
 * SegmentRange. Writing goes through ForEachSlot, which alone lays out a segment's slots; the
 * appenders, SlotsOf and ShortFormWriter all draw on it. In the short form a segment's start is
 * stored only for the first segment, so the writers rely on each segment starting where the one
 * before ends.
 */
#include "kelvra/kernel/path/path_segments.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <utility>

#include "kelvra/kernel/path/element_walk.h"
#include "kelvra/kernel/path/path_boxes.h"

namespace kelvra {

namespace {

/// The slot after an element that starts at `slot`, or -1 when there is no further element.
std::int32_t FollowingStart(const PathRecord& path, std::int32_t slot) {
  const Result<std::int32_t> next = NextElementStart(path, slot);
  // An element needs at least two slots, so none can start in the last one; in the short form that
  // slot is the end point of the last element.
  if (!next || *next >= path.slot_count() - 1) return -1;
  if (!ElementAt(path, *next)) return -1;
  return *next;
}

/// Hands each of the segment's slots to `slot(point, code)`, in path order, with the codes of the
/// short form: the start (code 0) first when `with_start`.
template <class Slot>
void ForEachSlot(const Segment& segment, bool with_start, Slot slot) {
  if (const Line* line = segment.line()) {
    if (with_start) slot(line->start, ElementCode::kStart);
    slot(line->end, ElementCode::kLineEnd);
  } else if (const Cubic* cubic = segment.cubic()) {
    if (with_start) slot(cubic->p0, ElementCode::kStart);
    slot(cubic->p1, ElementCode::kControl);
    slot(cubic->p2, ElementCode::kControl);
    slot(cubic->p3, ElementCode::kCubicEnd);
  } else {
    const Arc& arc = *segment.arc();
    if (with_start) slot(arc.start, ElementCode::kStart);
    slot(arc.middle, ElementCode::kArcMiddle);
    slot(arc.centre, ElementCode::kArcCentre);
    // The pair is not a point: x carries the start angle and y the sweep, as SegmentOf reads them
    // back.
    slot({arc.start_angle, arc.sweep}, ElementCode::kArcAngles);
    slot(arc.end, ElementCode::kArcEnd);
  }
}

/// Hands each slot after the segment's start to `slot(point, code)`, in path order.
template <class Slot>
void ForEachSlotAfterStart(const Segment& segment, Slot slot) {
  ForEachSlot(segment, false, slot);
}

void AppendSlot(PathRecord& path, Point2D point, ElementCode code) {
  path.points.push_back(point);
  path.codes.push_back(code);
}

/// Counts the segment just written into the path, with its box when the path keeps them.
void CountSegment(PathRecord& path, const Box2D& box) {
  // This has to be compared before the count goes up. An empty path has 0 boxes for 0 elements and
  // so begins to keep them, while a path with 3 elements and no boxes stays without.
  const bool keeps_boxes =
      path.element_boxes.size() == static_cast<std::size_t>(path.element_count);
  ++path.element_count;
  if (keeps_boxes) path.element_boxes.push_back(box);
  // The first box replaces the path's box instead of extending it, so nothing the box held before
  // is carried along.
  if (path.element_count == 1) {
    path.box = box;
  } else {
    ExtendBBox(box, path.box);
  }
}

}  // namespace

SegmentRange::iterator::iterator(const PathRecord* path, std::int32_t slot)
    : path_(path), slot_(slot) {
  // A path with no readable element at slot 0 gives a begin() equal to end(), so loops over it do
  // nothing.
  if (slot_ >= 0 && !ElementAt(*path_, slot_)) slot_ = -1;
}

// The constructor and ++ leave `slot_` on a readable element or at -1, which is why the element is
// taken unchecked. It must not be called at the end, and the path's codes must not change during
// the walk.
Segment SegmentRange::iterator::operator*() const { return SegmentOf(*ElementAt(*path_, slot_)); }

SegmentRange::iterator& SegmentRange::iterator::operator++() {
  slot_ = FollowingStart(*path_, slot_);
  // The index also rises on the step to the end: after 3 segments it is 3 while end() holds 0.
  // Equality leaves it out for that reason.
  ++index_;
  return *this;
}

Result<std::vector<Segment>> ReadSegments(const PathRecord& path) {
  std::vector<Segment> segments;
  // A negative count would turn into a huge size in the cast, so it is raised to 0 first.
  segments.reserve(static_cast<std::size_t>(std::max(path.element_count, 0)));
  const Code code = VisitElements(
      path, [&segments](const ElementRef& element) { segments.push_back(SegmentOf(element)); });
  if (Failed(code)) return code;
  return segments;
}

bool PathEndsJoin(const PathRecord& path) {
  return path.code(0) != ElementCode::kStart || PathEndsMeet(path);
}

SegmentSlots SlotsOf(const Segment& segment) {
  SegmentSlots slots;
  ForEachSlot(segment, true, [&](Point2D point, ElementCode code) { slots.Add(point, code); });
  return slots;
}

Result<Segment> SegmentAt(const PathRecord& path, std::int32_t index) {
  // Each call walks from the path's start, so a loop over all segments is better served by
  // SegmentRange or ReadSegments, which pass over the path once.
  const Result<ElementInfo> info = ElementStartSlot(path, index);
  if (!info) return info.code();
  const Result<ElementRef> element = ElementAt(path, info->slot);
  if (!element) return element.code();
  return SegmentOf(*element);
}

Code OverwriteSegment(PathRecord& path, std::int32_t slot, const Segment& segment) {
  const Result<ElementRef> element = ElementAt(path, slot);
  // The two enums are different types and are compared by number, so the values of ElementType and
  // the segment kinds have to stay in step.
  if (!element ||
      static_cast<std::int16_t>(element->type) != static_cast<std::int16_t>(segment.kind())) {
    return Code::kBadElement;
  }
  const SegmentSlots slots = SlotsOf(segment);
  // Equal kinds take equal numbers of slots, so the copy ends with the element. In the short form
  // its first and last slots are shared, so the neighbouring elements' ends move too.
  std::copy(slots.points().begin(), slots.points().end(),
            path.points.begin() + static_cast<std::ptrdiff_t>(slot));
  return Code::kDone;
}

std::size_t SlotsAfterStart(const Segment& segment) {
  // Gives 1 for a line, 3 for a cubic and 4 for an arc.
  return (segment.is_line() ? kLineSlots : segment.is_cubic() ? kCubicSlots : kArcSlots) - 1;
}

namespace {

/// The slots of the segments written as one path in the short form: the first start, then
/// each segment's slots after its start.
std::size_t ShortFormSlots(std::span<const Segment> segments) {
  // A line, a cubic and an arc take 1 + 1 + 3 + 4 = 9 slots.
  std::size_t slots = 1;
  for (const Segment& segment : segments) slots += SlotsAfterStart(segment);
  return slots;
}

/// The segment's slots behind the path's, in the short form.
void AppendShortSlots(PathRecord& path, const Segment& segment) {
  if (path.points.empty()) AppendSlot(path, segment.start(), ElementCode::kStart);
  ForEachSlotAfterStart(segment,
                        [&](Point2D point, ElementCode code) { AppendSlot(path, point, code); });
}

}  // namespace

ShortFormWriter::ShortFormWriter(std::size_t slots) {
  path_.points.resize(slots);
  path_.codes.resize(slots);
}

void ShortFormWriter::Put(Point2D point, ElementCode code) {
  // The count given to the constructor must cover each slot written, because the arrays do not
  // grow here.
  assert(next_slot_ < path_.points.size());
  path_.points[next_slot_] = point;
  path_.codes[next_slot_] = code;
  ++next_slot_;
}

void ShortFormWriter::Append(const Segment& segment) {
  if (next_slot_ == 0) Put(segment.start(), ElementCode::kStart);
  ForEachSlotAfterStart(segment, [&](Point2D point, ElementCode code) { Put(point, code); });
  ++path_.element_count;
}

PathRecord ShortFormWriter::Finish() && {
  // With fewer slots written than counted, the record would end in slots that hold no segment.
  assert(next_slot_ == path_.points.size());
  return std::move(path_);
}

void AppendSegment(PathRecord& path, const Segment& segment) {
  // The slots drop the segment's own start on a path that has slots already, yet the box is
  // measured with it; the two agree only when that start is the path's end.
  AppendShortSlots(path, segment);
  CountSegment(path, segment.Bounds());
}

void AppendLongSegment(PathRecord& path, const Segment& segment) {
  AppendLongSegment(path, segment, segment.Bounds());
}

void AppendLongSegment(PathRecord& path, const Segment& segment, const Box2D& box) {
  constexpr ElementCode kLongStarts[] = {ElementCode::kLineStart, ElementCode::kCubicStart,
                                         ElementCode::kArcStart};
  const ElementCode start = kLongStarts[segment.is_line() ? 0 : segment.is_cubic() ? 1 : 2];
  ForEachSlot(segment, true, [&](Point2D point, ElementCode code) {
    // Only the first slot handed over carries the start code, so this swaps that one and passes
    // the others through.
    AppendSlot(path, point, code == ElementCode::kStart ? start : code);
  });
  CountSegment(path, box);
}

Result<PathRecord> WritePath(std::span<const Segment> segments) {
  if (segments.empty()) return Code::kBadArgument;
  ShortFormWriter writer(ShortFormSlots(segments));
  std::vector<Box2D> boxes;
  boxes.reserve(segments.size());
  Box2D box;
  for (const Segment& segment : segments) {
    writer.Append(segment);
    AppendElementBox(segment.Bounds(), boxes, box);
  }
  PathRecord path = std::move(writer).Finish();
  path.element_boxes = std::move(boxes);
  path.box = box;
  return path;
}

Result<PathRecord> WritePathWithBoxes(std::span<const Segment> segments, std::vector<Box2D> boxes) {
  if (segments.empty()) return Code::kBadArgument;
  ShortFormWriter writer(ShortFormSlots(segments));
  for (const Segment& segment : segments) writer.Append(segment);
  PathRecord path = std::move(writer).Finish();
  // The boxes should be one for each segment or none at all; PathIsInvalid rejects a record with
  // another number of them.
  path.element_boxes = std::move(boxes);
  return path;
}

}  // namespace kelvra
