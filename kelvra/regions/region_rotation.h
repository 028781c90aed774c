#pragma once
// Moving contour lists and region trees into a turned and scaled frame and back, keeping region
// boxes and stored areas consistent with their points.

#include "kelvra/kernel/code.h"
#include "kelvra/kernel/path/rotation.h"
#include "kelvra/regions/region_record.h"

namespace kelvra {

/// RotatePath on every contour's path (contours without a path are skipped). The box of the
/// transformed paths is returned; with `skip_boxes` it stays empty. kUndecided for an empty list.
Result<Box2D> RotateContourList(RotateDirection direction, bool skip_boxes, Point2D centre,
                                const Matrix2& m, double k, ContourList& contours);

/// Transforms every region of the tree: its contours, its box (rebuilt, or left empty with
/// `skip_boxes`) and its area, times k squared forward and divided by it back. A factor of
/// magnitude 0.0001 or less changes nothing.
Code RotateRegionTree(RotateDirection direction, bool skip_boxes, Point2D centre, const Matrix2& m,
                      double k, RegionList& list);

}  // namespace kelvra
