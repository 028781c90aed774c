#include "kelvra/effects/pen_fill/plot_contours.h"

#include <vector>

#include "host/geometry.h"
#include "host/plot_driver.h"
#include "kelvra/kernel/path/element_walk.h"

namespace kelvra {

namespace {

constexpr std::size_t kArcStartSlot = 0;
constexpr std::size_t kArcCentreSlot = 2;
constexpr std::size_t kArcAnglesSlot = 3;
// ArcToCurvePoints gives an unused point first; each cubic then takes three after its start.
constexpr std::size_t kFirstArcCubic = 1;
constexpr std::size_t kPointsPerCubic = 3;

bool PlotArc(const ElementRef& arc) {
  const Point2D centre = arc.points[kArcCentreSlot];
  const Point2D angles = arc.points[kArcAnglesSlot];
  const double radius = PointDistance(arc.points[kArcStartSlot], centre);
  const std::vector<Point2D> points = host::ArcToCurvePoints(centre, radius, angles.x, angles.y);
  for (std::size_t i = kFirstArcCubic; i + kPointsPerCubic < points.size(); i += kPointsPerCubic) {
    if (!host::PlotCubicCurve({points[i], points[i + 1], points[i + 2], points[i + 3]})) {
      return false;
    }
  }
  return true;
}

Code PlotElement(const ElementRef& element) {
  bool plotted = false;
  switch (element.type) {
    case ElementType::kLine:
      plotted = host::PlotPenDownTo(element.end());
      break;
    case ElementType::kCubic:
      plotted = host::PlotCubicCurve(element.cubic());
      break;
    case ElementType::kArc:
      plotted = PlotArc(element);
      break;
  }
  return plotted ? Code::kDone : Code::kUndecided;
}

Code PlotPath(const PathRecord& path) {
  const Result<std::vector<ElementRef>> elements = ListElements(path);
  if (!elements.ok()) return elements.code();
  for (const ElementRef& element : *elements) {
    if (const Code code = PlotElement(element); Failed(code)) return code;
  }
  return Code::kDone;
}

}  // namespace

Code PlotContourList(ContourList contours) {
  if (contours.empty() || !contours.front()->path || contours.front()->path->points.empty()) {
    return Code::kDone;
  }
  const PathRecord& first = *contours.front()->path;
  if (!host::PlotMoveTo(first.points.front())) return Code::kUndecided;
  for (const ContourRecord* contour : contours) {
    if (!contour->path) continue;
    if (const Code code = PlotPath(*contour->path); Failed(code)) return code;
  }
  const Point2D end = first.points.back();
  if (!host::PlotMoveTo({end.x + kClosingNudge, end.y}) || !host::PlotMoveTo(end)) {
    return Code::kUndecided;
  }
  return Code::kDone;
}

Code PlotRegionTreeOutlines(RegionList& list) {
  for (RegionRecord* region : list) {
    if (const Code code = PlotRegionTreeOutlines(region->children); Failed(code)) return code;
    if (const Code code = PlotContourList(std::move(region->contours)); Failed(code)) return code;
  }
  return Code::kDone;
}

}  // namespace kelvra
