/*
 * Builds path records whose points, codes, element count and boxes agree from the start, and tests
 * how far a path's slots spread. The makers set these parts together because PathIsInvalid
 * compares their sizes. PathIsTiny runs that check first and then sums the squared steps between
 * neighbouring slots.
 */
#include "kelvra/kernel/path/path_lifetime.h"

#include <vector>

#include "kelvra/kernel/path/element_tables.h"
#include "kelvra/kernel/primitives/distances.h"

namespace kelvra {

Result<std::optional<PathRecord>> AllocPath(std::int32_t slots, std::int32_t elements) {
  if (slots < 0 || elements < 0) return Code::kBadArgument;
  if (slots == 0 && elements == 0) return std::optional<PathRecord>();
  PathRecord path;
  path.points.resize(static_cast<std::size_t>(slots));
  path.codes.resize(static_cast<std::size_t>(slots), ElementCode::kStart);
  path.element_boxes.resize(static_cast<std::size_t>(elements));
  path.element_count = elements;
  return std::optional<PathRecord>(std::move(path));
}

Result<bool> PathIsTiny(const PathRecord* path) {
  if (PathIsInvalid(path)) return Code::kBadArgument;
  double sum = 0.0;
  for (std::size_t i = 1; i < path->points.size(); ++i) {
    sum += DistSquared(path->points[i - 1], path->points[i]);
    // Squares only add to the sum, so the walk can stop at the first excess. Three steps of 5e-7
    // give 7.5e-13 and end it; a path of one slot has no steps and counts as tiny.
    if (sum > kTinyPathSq) return false;
  }
  return true;
}

PathRecord MakeLinePath(Point2D a, Point2D b) {
  PathRecord path;
  path.points = {a, b};
  path.codes = {ElementCode::kStart, ElementCode::kLineEnd};
  path.element_count = 1;
  path.element_boxes = {MinMaxOfPoints(a, b)};
  path.box = path.element_boxes.front();
  return path;
}

Result<PathRecord> MakeElementPath(Point2D at, ElementCode type_code, bool long_form) {
  std::vector<ElementCode> codes;
  switch (type_code) {
    case ElementCode::kLineEnd:
      codes = {ElementCode::kStart, ElementCode::kLineEnd};
      break;
    case ElementCode::kCubicEnd:
    case ElementCode::kControl:
      codes = {ElementCode::kStart, ElementCode::kControl, ElementCode::kControl,
               ElementCode::kCubicEnd};
      break;
    case ElementCode::kArcMiddle:
    case ElementCode::kArcEnd:
      codes = {ElementCode::kStart, ElementCode::kArcMiddle, ElementCode::kArcCentre,
               ElementCode::kArcAngles, ElementCode::kArcEnd};
      break;
    default:
      return Code::kGeometryError;
  }
  // The second code already tells the kind of element, so it picks the long start code: a line end
  // (1) gives 8.
  if (long_form) codes.front() = LongStartCodeTable[static_cast<std::size_t>(codes[1])];
  PathRecord path;
  path.points.assign(codes.size(), at);
  for (std::size_t i = 0; i < codes.size(); ++i) {
    // This slot holds the start angle and the sweep, not a place; `at` left here would be read as
    // angles.
    if (codes[i] == ElementCode::kArcAngles) path.points[i] = {0.0, 0.0};
  }
  path.codes = std::move(codes);
  path.element_count = 1;
  path.element_boxes = {MinMaxOfPoints(at, at)};
  path.box = path.element_boxes.front();
  return path;
}

}  // namespace kelvra
