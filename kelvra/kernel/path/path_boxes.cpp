/*
 * Measures the box of each element by its kind and joins these into the box of the path. The path
 * box is derived from the stored element boxes alone, so those must be up to date first.
 */
#include "kelvra/kernel/path/path_boxes.h"

#include "host/geometry.h"
#include "kelvra/kernel/primitives/distances.h"
#include "kelvra/kernel/segment/arc.h"

namespace kelvra {

Box2D CubicBBox(const Cubic& curve) { return curve.Bounds(); }

// Needs all five slots; the fourth holds two angles rather than a point.
Box2D ArcBox(std::span<const Point2D> arc) {
  const Point2D start = arc[0];
  const Point2D centre = arc[2];
  return ArcBoxThrough(start, arc[4], centre, BZ_Distptpt(start, centre), arc[3].x, arc[3].y);
}

Box2D ElementBox(const ElementRef& element) {
  switch (element.type) {
    case ElementType::kLine:
      return MinMaxOfPoints(element.start(), element.end());
    case ElementType::kCubic:
      return host::GetCurveBox(element.cubic());
    default:
      return ArcBox(element.points);
  }
}

Code ComputeElementBBoxes(PathRecord& path) {
  const Result<std::vector<ElementRef>> elements = ListElements(path);
  if (!elements) return elements.code() == Code::kBadArgument ? Code::kBadElement : elements.code();
  // Checked before the old boxes are cleared, so a path with a wrong count keeps them.
  if (elements->size() != static_cast<std::size_t>(path.element_count)) return Code::kBadElement;
  path.element_boxes.clear();
  path.element_boxes.reserve(elements->size());
  for (const ElementRef& element : *elements) path.element_boxes.push_back(ElementBox(element));
  return RecomputePathBBox(path);
}

Code RecomputePathBBox(PathRecord& path) {
  if (path.element_boxes.empty()) return Code::kBadArgument;
  // Starting from a zero box would pull the origin into the union.
  path.box = path.element_boxes.front();
  for (const Box2D& box : path.element_boxes) ExtendBBox(box, path.box);
  return Code::kDone;
}

}  // namespace kelvra
