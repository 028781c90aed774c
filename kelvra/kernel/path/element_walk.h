#pragma once
// Finding elements in a path: the element at a start slot, the whole run of elements, the
// neighbours of an element, counts between slots and whether two elements follow each other.
// Every walk checks the codes it steps by, so a damaged path gives kBadElement or
// kBadArgument and is never read outside its slots.

#include <cstdint>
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
