/*
 * Gives each slot of a path the direction it moves in when the path is offset. The path's codes
 * are checked and read into segments, each segment then fills its own slots, and a last pass lends
 * directions to point slots left without one. Segments carry no slot number, so a running index
 * places them: they must be in path order, and the slot count must cover them all.
 */
#include "kelvra/regions/offset/node_directions.h"

#include <optional>
#include <span>
#include <utility>

#include "kelvra/kernel/path/path_segments.h"
#include "kelvra/kernel/primitives/vectors.h"
#include "kelvra/regions/offset/offset_elements.h"

namespace kelvra {

namespace {

// Both ends get the same normal, so the line moves parallel to itself: from (0,0) to (2,0) it is
// (0,-1) on the right side and (0,1) on the left.
void LineDirections(const Line& line, std::size_t i, OffsetSide side,
                    std::vector<SlotDirection>& directions) {
  directions[i] = directions[i + 1] = LineSlotDirection(line, side);
}

void ArcDirections(const Arc& arc, std::size_t i, OffsetSide side,
                   std::vector<SlotDirection>& directions) {
  const std::array<SlotDirection, 3> nodes = ArcNodeDirections(arc, side);
  directions[i] = nodes[0];
  directions[i + kArcMiddleSlot] = nodes[1];
  directions[i + kArcEndSlot] = nodes[2];
  // Marked apart from kNone so that BorrowDirections passes over them; a centre or packed angles
  // must not be displaced like a point.
  directions[i + kArcCentreSlot] =
      directions[i + kArcAnglesSlot] = {SlotDirection::Kind::kNotAPoint, {}};
}

/// Gives every point slot without a direction the one it borrows.
void BorrowDirections(std::vector<SlotDirection>& directions) {
  const std::optional<std::size_t> first = FindFirstDirection(directions, 0);
  if (!first) return;
  // Slots ahead of the first direction have nothing before them to copy, so they look forward:
  // none, none, A, none, B becomes A, A, A, A, B.
  for (std::size_t slot = 0; slot < *first; ++slot) {
    if (directions[slot].kind == SlotDirection::Kind::kNone) directions[slot] = directions[*first];
  }
  const SlotDirection* last = &directions[*first];
  for (std::size_t slot = *first + 1; slot < directions.size(); ++slot) {
    if (directions[slot].has_direction()) {
      last = &directions[slot];
    } else if (directions[slot].kind == SlotDirection::Kind::kNone) {
      directions[slot] = *last;
    }
  }
}

}  // namespace

std::optional<std::size_t> FindFirstDirection(const std::vector<SlotDirection>& directions,
                                              std::size_t from) {
  for (std::size_t slot = from; slot < directions.size(); ++slot) {
    if (directions[slot].has_direction()) return slot;
  }
  return std::nullopt;
}

Result<std::vector<SlotDirection>> ComputeNodeDirections(const PathRecord& path, OffsetSide side) {
  std::vector<Segment> segments;
  return ComputeNodeDirections(path, side, segments);
}

Result<std::vector<SlotDirection>> ComputeNodeDirections(const PathRecord& path, OffsetSide side,
                                                         std::vector<Segment>& segments) {
  if (path.points.empty()) return std::vector<SlotDirection>{};
  // Each element's codes are checked for the long form, where an element's slots follow its
  // start and the next element starts after its end; the segments are read from them as they
  // are checked.
  std::vector<Segment> read;
  // The count only sizes the reservation, and the test keeps a negative one from turning into a
  // huge size; the loop itself runs on the points.
  if (path.element_count > 0) read.reserve(static_cast<std::size_t>(path.element_count));
  for (std::size_t slot = 0; slot < path.points.size();) {
    const Result<OffsetElementShape> shape = OffsetElementAt(path, slot);
    if (!shape) return shape.code();
    const bool line = *shape == OffsetElementShape::kLine;
    const std::size_t slots = SlotsOf(*shape);
    read.push_back(SegmentOf(
        ElementRef{static_cast<std::int32_t>(slot), line ? ElementType::kLine : ElementType::kArc,
                   std::span<const Point2D>(path.points).subspan(slot, slots)}));
    slot += slots;
  }
  // Handed over only after the last element has passed, so a bad element leaves the caller's
  // vector as it was.
  segments = std::move(read);
  return SegmentNodeDirections(segments, path.points.size(), side);
}

std::vector<SlotDirection> SegmentNodeDirections(const std::vector<Segment>& segments,
                                                 std::size_t slot_count, OffsetSide side) {
  std::vector<SlotDirection> directions(slot_count);
  std::size_t i = 0;
  for (const Segment& segment : segments) {
    if (const Line* line = segment.line()) {
      LineDirections(*line, i, side, directions);
      i += kLineSlots;
    } else {
      ArcDirections(*segment.arc(), i, side, directions);
      i += kArcSlots;
    }
  }
  BorrowDirections(directions);
  return directions;
}

}  // namespace kelvra
