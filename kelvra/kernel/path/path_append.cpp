#include "kelvra/kernel/path/path_append.h"

namespace kelvra {

Code AppendSlotsToPath(PathRecord& path, std::span<const Point2D> points,
                       std::span<const ElementCode> codes, std::span<const Box2D> boxes,
                       std::int32_t elements) {
  if (points.size() != codes.size() || elements < 0) return Code::kBadArgument;
  // A path that has elements but no boxes was made without them and stays so; a fresh one
  // takes the boxes it is given.
  const bool keeps_boxes = path.element_count == 0 || path.has_element_boxes();
  if (keeps_boxes && !boxes.empty() && boxes.size() != static_cast<std::size_t>(elements)) {
    return Code::kBadArgument;
  }
  if (keeps_boxes && boxes.empty() && elements > 0 && path.has_element_boxes()) {
    return Code::kBadArgument;
  }
  path.points.insert(path.points.end(), points.begin(), points.end());
  path.codes.insert(path.codes.end(), codes.begin(), codes.end());
  if (keeps_boxes) path.element_boxes.insert(path.element_boxes.end(), boxes.begin(), boxes.end());
  path.element_count += elements;
  return Code::kDone;
}

}  // namespace kelvra
