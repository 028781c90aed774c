/*
 * Turns and scales region trees in place, depth first: a region's contours go first, then its box
 * and area are brought into line, then its children follow.
 */
#include "kelvra/regions/region_rotation.h"

#include <cmath>

namespace kelvra {

Result<Box2D> RotateContourList(RotateDirection direction, bool skip_boxes, Point2D centre,
                                const Matrix2& m, double k, ContourList& contours) {
  if (contours.empty()) return Code::kUndecided;
  Box2D box;
  for (ContourRecord* contour : contours) {
    if (!contour->path) continue;
    const Code code = RotatePath(direction, skip_boxes, centre, m, k, contour->path.get());
    if (Failed(code)) return code;
    if (!skip_boxes) ExtendBBox(contour->path->box, box);
  }
  return box;
}

Code RotateRegionTree(RotateDirection direction, bool skip_boxes, Point2D centre, const Matrix2& m,
                      double k, RegionList& list) {
  if (std::fabs(k) <= kSmallestScale) return Code::kDone;
  // Squaring keeps the area's sign even for a negative k: with k = 2 an area of 3 becomes 12
  // forward, and the inverse factor 0.25 takes it back to 3.
  const double area_factor = direction == RotateDirection::kInverse ? 1.0 / (k * k) : k * k;
  for (RegionRecord* region : list) {
    const Result<Box2D> box =
        RotateContourList(direction, skip_boxes, centre, m, k, region->contours);
    if (Failed(box.code())) return box.code();
    region->box = box.value_or(Box2D::Empty());
    region->area *= area_factor;
    // A failure ends the walk at once; regions already transformed, this one included, stay so.
    if (const Code code = RotateRegionTree(direction, skip_boxes, centre, m, k, region->children);
        Failed(code)) {
      return code;
    }
  }
  return Code::kDone;
}

}  // namespace kelvra
