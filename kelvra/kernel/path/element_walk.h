#pragma once
// Finding elements in a path: the element at a start slot, the whole run of elements, the
// neighbours of an element, counts between slots and whether two elements follow each other.
// Every walk checks the codes it steps by, so a damaged path gives kBadElement or
// kBadArgument and is never read outside its slots.

#include <cstdint>
#include <limits>
#include <span>
#include <vector>

#include "host/geometry_types.h"
#include "kelvra/kernel/path/element_tables.h"
#include "kelvra/kernel/path_record.h"
#include "kelvra/kernel/result.h"

namespace kelvra {

/// One element seen from its first slot: 2 points for a line, 4 for a cubic, 5 for an arc
/// (start, middle, centre, angles, end).
struct ElementRef {
  std::int32_t slot = 0;
  ElementType type = ElementType::kLine;
  std::span<const Point2D> points;

  Point2D start() const { return points.front(); }
  Point2D end() const { return points.back(); }
  /// The slot that holds the element's end point.
  std::int32_t last_slot() const { return slot + ShortElementSlots(type); }
  host::Cubic cubic() const { return {points[0], points[1], points[2], points[3]}; }
};

/// The element that starts at `slot`. kBadArgument for a slot outside the path or its last
/// slot; kBadElement for an inner slot or codes that do not form an element.
Result<ElementRef> ElementAt(const PathRecord& path, std::int32_t slot);

/// Every element in order, checked once; element numbers are the indexes.
Result<std::vector<ElementRef>> ListElements(const PathRecord& path);

namespace element_walk_detail {

/// What the codes of an element's first two slots say, once for every pair: the element's
/// type, the slots it reads from its first one, and the step to the next element's start,
/// which must land on the element's end (short form) or just after it (long form), so that the
/// element's slots are all that the step needs. A pair that starts no element reads more slots
/// than any path holds, so that the one check of the slots left refuses it.
struct ElementStart {
  std::int32_t span = std::numeric_limits<std::int32_t>::max();
  std::int16_t step = 0;
  ElementType type = ElementType::kLine;
};

/// The pair table's side: codes are looked up as 4-bit values, the unknown ones invalid.
inline constexpr std::size_t kCodeRange = 16;
static_assert(kElementCodeCount <= static_cast<int>(kCodeRange));

/// The table of every pair of leading codes, at first * kCodeRange + second.
const ElementStart* ElementStarts();

/// Whether the codes after an element's type code are those of its type.
inline bool TrailingCodesMatch(const ElementCode* codes, ElementType type) {
  switch (type) {
    case ElementType::kLine:
      return true;
    case ElementType::kCubic:
      return codes[2] == ElementCode::kControl && codes[3] == ElementCode::kCubicEnd;
    default:
      return codes[2] == ElementCode::kArcCentre && codes[3] == ElementCode::kArcAngles &&
             codes[4] == ElementCode::kArcEnd;
  }
}

}  // namespace element_walk_detail

/// Hands every element of the path to `visit` in order, with the checks of ListElements made
/// as the walk goes, for a reader that needs no list: kBadArgument where ListElements gives it,
/// kBadElement at the first slot that starts no element, once the elements before it have been
/// handed on, and kDone when every element has been.
template <class Visit>
Code VisitElements(const PathRecord& path, Visit&& visit) {
  // The checks of ElementAt and NextElementStart, made in one pass over the codes with what
  // each pair of leading codes allows looked up once: this walk runs for nearly every path
  // that the engines read.
  using element_walk_detail::kCodeRange;
  const std::int32_t n = path.slot_count();
  if (n < 2 || path.codes.size() != path.points.size()) return Code::kBadArgument;
  const element_walk_detail::ElementStart* starts = element_walk_detail::ElementStarts();
  const ElementCode* codes = path.codes.data();
  const Point2D* points = path.points.data();
  for (std::int32_t slot = 0; slot < n - 1;) {
    const ElementCode* at = codes + slot;
    const auto first = static_cast<std::uint16_t>(at[0]);
    const auto second = static_cast<std::uint16_t>(at[1]);
    if ((first | second) >= kCodeRange) return Code::kBadElement;
    const element_walk_detail::ElementStart& start = starts[first * kCodeRange + second];
    if (start.span > n - slot || !element_walk_detail::TrailingCodesMatch(at, start.type)) {
      return Code::kBadElement;
    }
    visit(
        ElementRef{slot, start.type,
                   std::span<const Point2D>(points + slot, static_cast<std::size_t>(start.span))});
    slot += start.step;
  }
  return Code::kDone;
}

/// Each element's first slot, indexed by element number: the one table that turns a segment
/// place into a slot position.
Result<std::vector<std::int32_t>> ElementStartSlots(const PathRecord& path);

/// The first slot of the element after the one at `slot`. A result at or past the path's last
/// slot means that there is none (the long form's last step lands on the slot count).
Result<std::int32_t> NextElementStart(const PathRecord& path, std::int32_t slot);
/// The first slot of the element before the one at `slot` (> 0).
Result<std::int32_t> PreviousElementStart(const PathRecord& path, std::int32_t slot);

/// The start slot of the last element, read from the last code (line, cubic or arc end).
Result<std::int32_t> LastElementStart(const PathRecord& path);

struct ElementInfo {
  std::int32_t number = 0;  // element number, from 0
  std::int32_t slot = 0;    // its first slot
  ElementType type = ElementType::kLine;
};
/// The element that starts at `slot`, found by walking from slot 0; kUndecided when no element
/// starts there.
Result<ElementInfo> ElementAtSlot(const PathRecord& path, std::int32_t slot);
/// Element `number`; kBadArgument when the path has no such element.
Result<ElementInfo> ElementStartSlot(const PathRecord& path, std::int32_t number);

/// The elements from the one at slot a to the one at slot b, both counted. For b < a the count
/// runs through the path's end, unless `no_wrap`, which refuses it with kBadArgument.
Result<std::int32_t> CountElementsBetween(const PathRecord& path, bool no_wrap, std::int32_t a,
                                          std::int32_t b);

/// True when the element at slot b directly follows the one at slot a; the first element
/// follows the last one when the path's ends meet.
bool ElementFollows(const PathRecord& path, std::int32_t a, std::int32_t b);

/// Squared distances below this between a path's first and last point close it.
inline constexpr double kPathEndsMeetSq = 1e-10;
/// True when the path's first and last points meet (squared distance below 1e-10).
bool PathEndsMeet(const PathRecord& path);

}  // namespace kelvra
