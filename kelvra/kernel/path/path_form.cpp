/*
 * Converts a path between its short form, where neighbouring elements share a node, and its long
 * form, where each element has a start slot of its own. Both conversions build new point and code
 * lists and move them into the path only on success, so a failure leaves it as it was. The element
 * count and boxes are untouched, as the elements stay the same.
 */
#include "kelvra/kernel/path/path_form.h"

#include <algorithm>
#include <vector>

#include "kelvra/kernel/path/element_tables.h"
#include "kelvra/kernel/trace.h"

namespace kelvra {

namespace {

constexpr std::size_t kFormProbeSlots = 6;

bool IsLongStart(ElementCode code) {
  return code == ElementCode::kLineStart || code == ElementCode::kCubicStart ||
         code == ElementCode::kArcStart;
}

/// The slots of the path's long form: its own and one more for each element after the first.
std::size_t LongFormSlots(const PathRecord& path) {
  // Three joined lines have 4 slots in short form and 4 + 3 - 1 = 6 in long form. The lower bound
  // of 1 keeps a count of zero from wrapping the unsigned sum.
  return path.points.size() + static_cast<std::size_t>(std::max(path.element_count, 1)) - 1;
}

bool IsElementEnd(ElementCode code) {
  return code == ElementCode::kLineEnd || code == ElementCode::kCubicEnd ||
         code == ElementCode::kArcEnd;
}

/// The long start code of an element whose type code follows a boundary.
std::optional<ElementCode> LongStartFor(ElementCode type_code) {
  // Only the first code after a boundary identifies an element; any other code there yields none,
  // and the conversion fails.
  switch (type_code) {
    case ElementCode::kLineEnd:
      return ElementCode::kLineStart;
    case ElementCode::kControl:
      return ElementCode::kCubicStart;
    case ElementCode::kArcMiddle:
      return ElementCode::kArcStart;
    default:
      return std::nullopt;
  }
}

}  // namespace

// A mismatch is only traced, and the conversion carries on.
void CheckLongFormNumbering(const PathRecord& path, std::size_t long_slots) {
  if (long_slots != LongFormSlots(path)) {
    Trace("numbering in new list is screwed up in short2long");
  }
}

// Two lines through A, B, C become the slots A, B, B, C.
Code short2long(PathRecord& path) {
  const std::size_t n = path.points.size();
  if (n < 2 || path.codes.size() != n) return Code::kBadElement;
  const std::size_t expected = LongFormSlots(path);
  std::vector<Point2D> points;
  std::vector<ElementCode> codes;
  points.reserve(expected);
  codes.reserve(expected);
  for (std::size_t i = 0; i < n; ++i) {
    const ElementCode code = path.codes[i];
    if (!IsKnownCode(code) || static_cast<int>(code) > static_cast<int>(ElementCode::kArcEnd)) {
      return Code::kBadElement;
    }
    points.push_back(path.points[i]);
    codes.push_back(code);
    // The last slot is left out because no element follows it.
    if (i + 1 < n && IsElementEnd(code)) {
      // The next element gets its own start slot, repeating this end point.
      const std::optional<ElementCode> start = LongStartFor(path.codes[i + 1]);
      if (!start) return Code::kBadElement;
      points.push_back(path.points[i]);
      codes.push_back(*start);
    }
  }
  CheckLongFormNumbering(path, points.size());
  if (!IsKnownCode(codes[1])) return Code::kBadElement;
  // The first slot has no end before it in the loop, so its start code is looked up from the code
  // of the second slot, which the length test at the top guarantees.
  codes.front() = LongStartCodeTable[static_cast<std::size_t>(codes[1])];
  path.points = std::move(points);
  path.codes = std::move(codes);
  return Code::kDone;
}

Code long2short(PathRecord& path) {
  const Result<bool> long_form = PathIsLongForm(path);
  if (!long_form) return long_form.code();
  if (!*long_form) return Code::kDone;
  std::vector<Point2D> points;
  std::vector<ElementCode> codes;
  points.reserve(path.points.size());
  codes.reserve(path.points.size());
  for (std::size_t i = 0; i < path.points.size(); ++i) {
    // The first slot is renamed before the test below, which would otherwise drop it along with
    // the repeated starts.
    const ElementCode code = i == 0 ? ElementCode::kStart : path.codes[i];
    if (!IsKnownCode(code)) return Code::kBadElement;
    // The point goes too, without being compared with the end before it.
    if (IsLongStart(code)) continue;
    points.push_back(path.points[i]);
    codes.push_back(code);
  }
  path.points = std::move(points);
  path.codes = std::move(codes);
  return Code::kDone;
}

Result<bool> PathIsLongForm(const PathRecord& path) {
  // Bounded by both lists, so an empty path counts as short.
  const std::size_t probe = std::min({kFormProbeSlots, path.codes.size(), path.points.size()});
  for (std::size_t i = 0; i < probe; ++i) {
    const ElementCode code = path.codes[i];
    if (!IsKnownCode(code)) return Code::kBadElement;
    if (IsLongStart(code)) return true;
  }
  return false;
}

}  // namespace kelvra
