/*
 * Turns region trees into plotter calls by walking children before their parent and handing each
 * region's contour list over as one run. A run reads its contours into segments and sends lines
 * and cubics straight on, while arcs are first split into cubics. Error codes pass back up and
 * stop the walk, so moves already sent stay sent.
 */
#include "kelvra/effects/pen_fill/plot_contours.h"

#include <vector>

#include "host/geometry.h"
#include "kelvra/kernel/path/path_segments.h"

namespace kelvra {

namespace {

// ArcToCurvePoints gives an unused point first; each cubic then takes three after its start.
constexpr std::size_t kFirstArcCubic = 1;
constexpr std::size_t kPointsPerCubic = 3;

bool PlotArc(const Arc& arc, const PenPlotter& plotter) {
  const double radius = PointDistance(arc.start, arc.centre);
  const std::vector<Point2D> points =
      host::ArcToCurvePoints(arc.centre, radius, arc.start_angle, arc.sweep);
  // Neighbouring cubics share a point: 8 points give cubics 1-4 and 4-7. Fewer than 5 points cut
  // nothing and still count as success.
  for (std::size_t i = kFirstArcCubic; i + kPointsPerCubic < points.size(); i += kPointsPerCubic) {
    if (!plotter.CurveTo({points[i], points[i + 1], points[i + 2], points[i + 3]})) {
      return false;
    }
  }
  return true;
}

Code PlotSegment(const Segment& segment, const PenPlotter& plotter) {
  bool plotted = false;
  if (const Line* line = segment.line()) {
    // Only the end is sent, so the pen must already stand at the line's start.
    plotted = plotter.PenDownTo(line->end);
  } else if (const Cubic* cubic = segment.cubic()) {
    plotted = plotter.CurveTo(*cubic);
  } else {
    plotted = PlotArc(*segment.arc(), plotter);
  }
  return plotted ? Code::kDone : Code::kUndecided;
}

Code PlotPath(const std::vector<Segment>& segments, const PenPlotter& plotter) {
  for (const Segment& segment : segments) {
    if (const Code code = PlotSegment(segment, plotter); Failed(code)) return code;
  }
  return Code::kDone;
}

}  // namespace

Code PlotContourList(ContourList contours, const PenPlotter& plotter) {
  if (contours.empty() || !contours.front()->path || contours.front()->path->points.empty()) {
    return Code::kDone;
  }
  const Result<std::vector<Segment>> first = ReadSegments(*contours.front()->path);
  if (!first.ok()) return first.code();
  if (!plotter.MoveTo(first->front().start())) return Code::kUndecided;
  // No pen-up move separates the contours, so a later one continues from wherever the previous one
  // ended.
  for (const ContourRecord* contour : contours) {
    if (!contour->path) continue;
    const Result<std::vector<Segment>> segments = ReadSegments(*contour->path);
    if (!segments.ok()) return segments.code();
    if (const Code code = PlotPath(*segments, plotter); Failed(code)) return code;
  }
  const Point2D end = first->back().end();
  if (!plotter.MoveTo({end.x + kClosingNudge, end.y}) || !plotter.MoveTo(end)) {
    return Code::kUndecided;
  }
  return Code::kDone;
}

Code PlotRegionTreeOutlines(RegionList& list, const PenPlotter& plotter) {
  for (RegionRecord* region : list) {
    if (const Code code = PlotRegionTreeOutlines(region->children, plotter); Failed(code)) {
      return code;
    }
    // The region stays in the list but gives up its contours, even when plotting them fails;
    // regions after a failure keep theirs.
    if (const Code code = PlotContourList(std::move(region->contours), plotter); Failed(code)) {
      return code;
    }
  }
  return Code::kDone;
}

}  // namespace kelvra
