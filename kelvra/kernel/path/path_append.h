#pragma once
// Appending slots and element boxes to a path under construction, and whether its ends meet.

#include <cstdint>
#include <span>

#include "host/geometry_types.h"
#include "kelvra/kernel/code.h"
#include "kelvra/kernel/path_record.h"

namespace kelvra {

/// Appends the slots with their codes, and adds `elements` to the element count. The boxes of
/// those elements are appended unless the path is kept without element boxes. kBadArgument
/// when the points and codes differ in number, or when boxes are kept and their number is not
/// `elements`. Storage grows geometrically.
Code AppendSlotsToPath(PathRecord& path, std::span<const Point2D> points,
                       std::span<const ElementCode> codes, std::span<const Box2D> boxes,
                       std::int32_t elements);

/// The same, for one element's slots.
inline Code AppendElementToPath(PathRecord& path, std::span<const Point2D> points,
                                std::span<const ElementCode> codes, std::span<const Box2D> boxes,
                                std::int32_t elements) {
  return AppendSlotsToPath(path, points, codes, boxes, elements);
}

}  // namespace kelvra
