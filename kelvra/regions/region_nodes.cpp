/*
 * Builds region nodes around contours. MakeRectangleRegion and PathToRegion wrap their path with
 * NewContourNode, hand it to NewRegionNode as a chain of one contour, and then fill in the box and
 * area, which NewRegionNode leaves at their defaults.
 */
#include "kelvra/regions/region_nodes.h"

#include <array>
#include <utility>

#include "kelvra/kernel/primitives/distances.h"
#include "kelvra/regions/region_measure.h"

namespace kelvra {

std::unique_ptr<RegionRecord> NewRegionNode(ContourList contours, RegionList children, bool open) {
  auto region = std::make_unique<RegionRecord>();
  region->contours = std::move(contours);
  region->children = std::move(children);
  region->open = open;
  return region;
}

std::unique_ptr<ContourRecord> NewContourNode(PathRecord path) {
  auto contour = std::make_unique<ContourRecord>();
  contour->path = std::make_unique<PathRecord>(std::move(path));
  return contour;
}

Result<std::unique_ptr<RegionRecord>> MakeRectangleRegion(Point2D min, Point2D max) {
  PathRecord path;
  const Point2D lower_right{max.x, min.y};
  const Point2D upper_left{min.x, max.y};
  // The minimum corner is repeated as the last point, so that the outline closes: four lines take
  // five points and five codes.
  path.points = {min, lower_right, max, upper_left, min};
  path.codes = {ElementCode::kStart, ElementCode::kLineEnd, ElementCode::kLineEnd,
                ElementCode::kLineEnd, ElementCode::kLineEnd};
  path.element_count = 4;
  // One box per line, in the order of the lines. The top and left sides run towards smaller
  // coordinates, so their end point is passed first.
  path.element_boxes = {MinMaxOfPoints(min, lower_right), MinMaxOfPoints(lower_right, max),
                        MinMaxOfPoints(upper_left, max), MinMaxOfPoints(min, upper_left)};
  path.box = MinMaxOfPoints(min, max);

  auto region = NewRegionNode(ContourList(NewContourNode(std::move(path))), {}, false);
  region->box = MinMaxOfPoints(min, max);
  // Equals the integral of y dx: for a width of 3 and y from 0 to 2, the bottom adds 0, the top -6
  // and the upright sides nothing.
  region->area = -(max.y - min.y) * (max.x - min.x);
  return region;
}

Result<std::unique_ptr<RegionRecord>> PathToRegion(PathRecord path) {
  // The box and the open test are read before the path is moved into its contour.
  const Box2D box = path.box;
  const bool open = path.points.empty() ||
                    DistSquared(path.points.front(), path.points.back()) >= kRegionClosesSq;
  auto region = NewRegionNode(ContourList(NewContourNode(std::move(path))), {}, open);
  region->box = box;
  // A path without points counts as open, so it is never measured and keeps area 0 instead of
  // failing in ContourArea.
  if (!open) {
    const Result<ContourMeasure> measure = ContourArea(region->contours);
    if (Failed(measure.code())) return measure.code();
    region->area = measure->area;
  }
  return region;
}

}  // namespace kelvra
