#pragma once
// Exact boxes of elements and paths.

#include <span>
#include <vector>

#include "host/geometry_types.h"
#include "kelvra/kernel/code.h"
#include "kelvra/kernel/path/element_walk.h"
#include "kelvra/kernel/path_record.h"

namespace kelvra {

using host::ExtendBBox;
using host::MinMaxOfPoints;

/// The exact box of a cubic, axis by axis.
Box2D CubicBBox(const Cubic& curve);

/// The exact box of an arc from its five slots: start, middle, centre, (start angle, sweep),
/// end. The radius is the distance from the start point to the centre.
Box2D ArcBox(std::span<const Point2D> arc);

/// The exact box of one element.
Box2D ElementBox(const ElementRef& element);

/// Recomputes every element box and then the path box. kBadElement when the codes do not form
/// the path's elements.
Code ComputeElementBBoxes(PathRecord& path);

/// The path box becomes the union of its element boxes; kBadArgument when it has none.
Code RecomputePathBBox(PathRecord& path);

/// Adds the box of a path's next element to `boxes` and grows `box`, the path's, by it as
/// RecomputePathBBox measures it: from the first element's box on, in path order.
inline void AppendElementBox(const Box2D& element_box, std::vector<Box2D>& boxes, Box2D& box) {
  boxes.push_back(element_box);
  if (boxes.size() == 1) {
    box = element_box;
  } else {
    ExtendBBox(element_box, box);
  }
}

}  // namespace kelvra
