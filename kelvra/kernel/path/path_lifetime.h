#pragma once
// Making, copying and checking path records. A record owns its slots and element boxes; a
// fresh record holds the empty box, so that the first extension sets it.

#include <cstddef>
#include <cstdint>
#include <optional>

#include "host/geometry_types.h"
#include "kelvra/kernel/path_record.h"
#include "kelvra/kernel/result.h"

namespace kelvra {

/// A record of `slots` slots (zero points, code 0) and `elements` empty element boxes, with the
/// element count set and the empty box. None when both counts are 0; kBadArgument for a
/// negative count.
Result<std::optional<PathRecord>> AllocPath(std::int32_t slots, std::int32_t elements);

/// True for no record, no slots, no elements, codes that do not match the slots, or element
/// boxes that do not match the elements. A path without element boxes is valid.
inline bool PathIsInvalid(const PathRecord* path) {
  if (!path || path->points.empty() || path->element_count <= 0) return true;
  if (path->codes.size() != path->points.size()) return true;
  return path->has_element_boxes() &&
         path->element_boxes.size() != static_cast<std::size_t>(path->element_count);
}
inline bool PathIsInvalid(const PathRecord& path) { return PathIsInvalid(&path); }

/// The sum over consecutive slots of their squared distance at or below this is a tiny path.
inline constexpr double kTinyPathSq = 5e-13;
/// True when the sum over consecutive slots of the squared distance between their stored pairs
/// is at most 5e-13 (an arc's angle slot counts as a pair); kBadArgument for an invalid path.
Result<bool> PathIsTiny(const PathRecord* path);
inline Result<bool> PathIsTiny(const PathRecord& path) { return PathIsTiny(&path); }

/// One line element from a to b, with its boxes.
PathRecord MakeLinePath(Point2D a, Point2D b);

/// One element of zero size at `at`, of the type that `type_code` belongs to: a line (1), a
/// cubic (2 or 3) or an arc (4 or 7), whose angle slot is (0, 0). In the long form the first
/// code is the element's long start code. kGeometryError for another code.
Result<PathRecord> MakeElementPath(Point2D at, ElementCode type_code, bool long_form);

}  // namespace kelvra
