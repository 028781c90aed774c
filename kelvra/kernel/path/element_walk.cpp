/*
 * Finds, lists and counts the elements of a path by stepping over its slot codes. Single steps
 * look up a pair of neighbouring codes in the step table, while whole-path listing uses a table of
 * leading code pairs, built once from the same steps. ElementAtSlot, ElementStartSlot and the
 * counts walk forward one element at a time, so their cost grows with the distance walked. The
 * elements handed out are views of the path's points and last only as long as that storage.
 */
#include "kelvra/kernel/path/element_walk.h"

#include <array>

#include "kelvra/kernel/primitives/distances.h"

namespace kelvra {

namespace {

/// Codes that may stand at an element's first slot: a path start, an end, or a long start.
bool IsBoundaryCode(ElementCode code) {
  switch (code) {
    case ElementCode::kStart:
    case ElementCode::kLineEnd:
    case ElementCode::kCubicEnd:
    case ElementCode::kArcEnd:
    case ElementCode::kLineStart:
    case ElementCode::kCubicStart:
    case ElementCode::kArcStart:
      return true;
    default:
      return false;
  }
}

// Compares with the code count as well, because a damaged path may have fewer codes than points
// and the callers read the code at this slot next.
bool InPath(const PathRecord& path, std::int32_t slot) {
  return slot >= 0 && slot < path.slot_count() &&
         static_cast<std::size_t>(slot) < path.codes.size();
}

}  // namespace

Result<ElementRef> ElementAt(const PathRecord& path, std::int32_t slot) {
  const std::size_t count = path.points.size();
  if (path.codes.size() != count) return Code::kBadArgument;
  if (slot < 0 || static_cast<std::size_t>(slot) + 1 >= count) return Code::kBadArgument;
  const ElementCode* codes = path.codes.data() + slot;
  if (!IsBoundaryCode(codes[0])) return Code::kBadElement;
  // The second code names the type, and is the first of the codes that the type asks for.
  const std::optional<ElementType> type = ElementTypeOf(codes[1]);
  if (!type) return Code::kBadElement;
  const std::int32_t span = ElementSpan(*type);
  // The length test comes first, so that the trailing codes are read only when the path has room
  // for the whole element.
  if (static_cast<std::size_t>(slot) + static_cast<std::size_t>(span) > count ||
      !element_walk_detail::TrailingCodesMatch(codes, *type)) {
    return Code::kBadElement;
  }
  ElementRef element;
  element.slot = slot;
  element.type = *type;
  // The points are not copied: a later change to a point in the path shows through the element,
  // and a reallocation of the path's points leaves it dangling.
  element.points =
      std::span<const Point2D>(path.points.data() + slot, static_cast<std::size_t>(span));
  return element;
}

Result<std::vector<std::int32_t>> ElementStartSlots(const PathRecord& path) {
  const Result<std::vector<ElementRef>> elements = ListElements(path);
  if (!elements.ok()) return elements.code();
  std::vector<std::int32_t> slots;
  slots.reserve(elements->size());
  for (const ElementRef& element : *elements) slots.push_back(element.slot);
  return slots;
}

Result<std::int32_t> NextElementStart(const PathRecord& path, std::int32_t slot) {
  if (!InPath(path, slot) || slot + 1 >= path.slot_count()) return Code::kBadArgument;
  const std::int16_t step = StepBetween(path.code(slot), path.code(slot + 1));
  // Landing exactly on the slot count is allowed, since a long-form path ends that way: codes 8,
  // 1, 8, 1 step from 0 to 2 to 4.
  if (step <= 0 || slot + step > path.slot_count()) return Code::kBadElement;
  return slot + step;
}

Result<std::int32_t> PreviousElementStart(const PathRecord& path, std::int32_t slot) {
  if (!InPath(path, slot) || slot < 1) return Code::kBadArgument;
  // In the short form the slot's own code ends the previous element, so 2 after 3 steps back 3. In
  // the long form the slot before does, so 8 after 2 steps back 4.
  const std::int16_t step = StepBetween(path.code(slot), path.code(slot - 1));
  if (step <= 0 || slot - step < 0) return Code::kBadElement;
  return slot - step;
}

namespace element_walk_detail {

namespace {

using ElementStartTable = std::array<ElementStart, kCodeRange * kCodeRange>;

ElementStartTable BuildElementStarts() {
  ElementStartTable starts{};
  for (int first = 0; first < kElementCodeCount; ++first) {
    for (int second = 0; second < kElementCodeCount; ++second) {
      const auto first_code = static_cast<ElementCode>(first);
      const std::optional<ElementType> type = ElementTypeOf(static_cast<ElementCode>(second));
      // Skipped pairs keep the default entry, whose huge span makes VisitElements refuse them.
      if (!IsBoundaryCode(first_code) || !type) continue;
      const std::int32_t span = ElementSpan(*type);
      const std::int16_t step =
          ElementStepTable[static_cast<std::size_t>(first)][static_cast<std::size_t>(second)];
      const std::int32_t last = span - 1;
      // For a cubic, last is 3: a short one after a path start steps 3, onto its own end, and a
      // long one steps 4, just past it. Any other step would skip slots or stop inside the
      // element.
      if (step <= 0 || (step != last && step != last + 1)) continue;
      starts[static_cast<std::size_t>(first) * kCodeRange + static_cast<std::size_t>(second)] = {
          span, step, *type};
    }
  }
  return starts;
}

}  // namespace

const ElementStart* ElementStarts() {
  // Built on the first call and only read afterwards; the language makes that first initialisation
  // safe between threads.
  static const ElementStartTable kStarts = BuildElementStarts();
  return kStarts.data();
}

}  // namespace element_walk_detail

namespace {

/// Paths of up to this many slots are listed into this thread's room, which stays as large as
/// the largest of them; a longer path is listed into room of its own.
constexpr std::size_t kMostSharedRoom = 4096;

}  // namespace

Result<std::vector<ElementRef>> ListElements(const PathRecord& path) {
  const std::int32_t n = path.slot_count();
  if (n < 2 || path.codes.size() != path.points.size()) return Code::kBadArgument;
  // Each step is at least one slot and no element starts at the last slot, so n slots hold at most
  // n - 1 elements.
  const auto most = static_cast<std::size_t>(n - 1);
  // A path that counts its elements, as nearly every one does, is listed straight into a list
  // of that length; a count that is wrong only costs the list's growing.
  if (path.element_count > 0 && static_cast<std::size_t>(path.element_count) <= most) {
    std::vector<ElementRef> listed;
    listed.reserve(static_cast<std::size_t>(path.element_count));
    if (Failed(VisitElements(
            path, [&listed](const ElementRef& element) { listed.push_back(element); }))) {
      return Code::kBadElement;
    }
    return listed;
  }
  // Else the walk writes into room for as many elements as the path could hold (every element
  // takes at least one slot), and the list is made from what it wrote at its true length.
  thread_local std::vector<ElementRef> shared_room;
  std::vector<ElementRef> own_room;
  std::vector<ElementRef>& room = most <= kMostSharedRoom ? shared_room : own_room;
  // The room only grows, and elements left from earlier calls are harmless because the result
  // stops at out.
  if (room.size() < most) room.resize(most);
  ElementRef* out = room.data();
  // Writing through a bare pointer needs no bounds test, as the walk visits at most `most`
  // elements.
  if (Failed(VisitElements(path, [&out](const ElementRef& element) { *out++ = element; }))) {
    return Code::kBadElement;
  }
  // The list is a copy, so the next call on this thread can reuse the room without touching it.
  return std::vector<ElementRef>(room.data(), out);
}

Result<std::int32_t> LastElementStart(const PathRecord& path) {
  const std::int32_t n = path.slot_count();
  if (n < 2 || path.codes.size() != path.points.size()) return Code::kBadElement;
  std::size_t slots = 0;
  switch (path.code(n - 1)) {
    case ElementCode::kLineEnd:
      slots = kLineSlots;
      break;
    case ElementCode::kCubicEnd:
      slots = kCubicSlots;
      break;
    case ElementCode::kArcEnd:
      slots = kArcSlots;
      break;
    default:
      return Code::kBadElement;
  }
  // Only the last code has been looked at; MoveLastElementEnd therefore passes the slot to
  // ElementAt, which checks the other codes.
  const std::int32_t start = n - static_cast<std::int32_t>(slots);
  // Negative when the last code names an element longer than the whole path.
  if (start < 0) return Code::kBadElement;
  return start;
}

Result<ElementInfo> ElementAtSlot(const PathRecord& path, std::int32_t slot) {
  std::int32_t at = 0;
  std::int32_t number = 0;
  // Codes 0, 3, 3, 2, 1 have starts at 0 and 3. Asking for slot 3 stops there with number 1;
  // asking for slot 2 steps past it to 3.
  while (at < slot && at < path.slot_count() - 1) {
    const Result<std::int32_t> next = NextElementStart(path, at);
    if (!next) return next.code();
    at = *next;
    ++number;
  }
  // This also catches a negative slot, for which the walk never moves, and the path's last slot,
  // where an element can only end.
  if (at != slot || slot >= path.slot_count() - 1) return Code::kUndecided;
  const Result<ElementRef> element = ElementAt(path, slot);
  if (!element) return element.code();
  return ElementInfo{number, slot, element->type};
}

Result<ElementInfo> ElementStartSlot(const PathRecord& path, std::int32_t number) {
  // The range is taken from the stored count; if that is too high, the walk or ElementAt refuses
  // once it runs out of slots.
  if (number < 0 || number >= path.element_count) return Code::kBadArgument;
  std::int32_t slot = 0;
  for (std::int32_t i = 0; i < number; ++i) {
    const Result<std::int32_t> next = NextElementStart(path, slot);
    if (!next) return next.code();
    slot = *next;
  }
  const Result<ElementRef> element = ElementAt(path, slot);
  if (!element) return element.code();
  return ElementInfo{number, slot, element->type};
}

namespace {

/// The element starts s with from <= s <= to, walking from `from`.
Result<std::int32_t> CountStarts(const PathRecord& path, std::int32_t from, std::int32_t to) {
  std::int32_t count = 0;
  std::int32_t slot = from;
  // The start at `to` is counted too, but the last slot never is, so passing the slot count as
  // `to` means up to the path's end.
  while (slot <= to && slot < path.slot_count() - 1) {
    ++count;
    const Result<std::int32_t> next = NextElementStart(path, slot);
    if (!next) return next.code();
    slot = *next;
  }
  return count;
}

}  // namespace

Result<std::int32_t> CountElementsBetween(const PathRecord& path, bool no_wrap, std::int32_t a,
                                          std::int32_t b) {
  if (!InPath(path, a) || !InPath(path, b)) return Code::kBadArgument;
  // One slot counts as one element without its codes being checked.
  if (a == b) return 1;
  if (a < b) return CountStarts(path, a, b);
  if (no_wrap) return Code::kBadArgument;
  // On five slots of short lines, starts 0 to 3, going from 3 to 1 counts one element to the end
  // and two from the start, so 3.
  const Result<std::int32_t> to_end = CountStarts(path, a, path.slot_count());
  if (!to_end) return to_end;
  const Result<std::int32_t> from_start = CountStarts(path, 0, b);
  if (!from_start) return from_start;
  return *to_end + *from_start;
}

bool ElementFollows(const PathRecord& path, std::int32_t a, std::int32_t b) {
  if (!InPath(path, a) || !InPath(path, b)) return false;
  // Looking back from b needs a single table lookup, with no walk from the path's start.
  if (b > 0) {
    const std::int16_t step = StepBetween(path.code(b), path.code(b - 1));
    return step > 0 && b - a == step;
  }
  // Slot 0 has nothing before it, so only a closed path lets the last element precede it. A closed
  // path of one element therefore follows itself, with a and b both 0.
  if (!PathEndsMeet(path)) return false;
  const Result<std::int32_t> last = LastElementStart(path);
  return last && *last == a;
}

bool PathEndsMeet(const PathRecord& path) {
  if (path.points.empty()) return false;
  // The limit on the squared distance means ends closer than 1e-5 meet. A path of one point
  // compares that point with itself and so counts as closed.
  return DistSquared(path.points.front(), path.points.back()) < kPathEndsMeetSq;
}

}  // namespace kelvra
