/*
 * Turns a region so that its hatch lines are horizontal, finds the crossings there, and plots one
 * stroke after another until no crossing is free. Region and strokes are turned with the same
 * centre, matrix and scale, forward for the one and inverse for the others, so the strokes land
 * back on the drawing. The crossings refer to the region's outlines, so the region must live until
 * the last stroke is done.
 */
#include "kelvra/effects/pen_fill/hatch_region.h"

#include <cmath>

#include "kelvra/effects/pen_fill/fill_crossings.h"
#include "kelvra/effects/pen_fill/fill_stroke.h"
#include "kelvra/effects/pen_fill/plot_contours.h"
#include "kelvra/kernel/path/path_boxes.h"
#include "kelvra/kernel/path/rotation.h"
#include "kelvra/regions/contour_join.h"
#include "kelvra/regions/region_rotation.h"

namespace kelvra {

namespace {

constexpr Point2D kHatchCentre{0.0, 0.0};
constexpr double kHatchScale = 1.0;

/// The turn into the frame in which the hatch lines are horizontal, when there is one.
struct HatchFrame {
  bool turned = false;
  Matrix2 matrix;
};

HatchFrame FrameFor(double angle) {
  if (std::fabs(angle) < kSmallestFillAngle) return {};
  return {true, RotationMatrix(angle)};
}

/// A finished stroke back in the drawing's frame, with its boxes, plotted.
Code PlotStroke(const HatchFrame& frame, std::unique_ptr<ContourRecord> stroke,
                const PenPlotter& plotter) {
  PathRecord& path = *stroke->path;
  if (frame.turned) {
    const Code code =
        RotatePath(RotateDirection::kInverse, true, kHatchCentre, frame.matrix, kHatchScale, &path);
    if (Failed(code)) return code;
  }
  // Boxes come after the turn, since those of the hatch frame would not fit the turned path.
  // StrokeBuilder::Take cleared them, so the array is first sized to the elements.
  path.element_boxes.resize(static_cast<std::size_t>(path.element_count));
  if (const Code code = ComputeElementBBoxes(path); Failed(code)) return code;
  return PlotContourList(ContourList(std::move(stroke)), plotter);
}

Code PlotStrokes(const FillPathParams& params, const HatchFrame& frame,
                 FillCrossingList& crossings) {
  // The stroke builder steps only onto free crossings, so whatever state the classification left
  // is replaced.
  for (FillCrossing* crossing : crossings) crossing->set(CrossingState::kFree);
  FillCrossing* from = crossings.front();
  while (FillCrossing* start = NextFreeCrossing(from)) {
    Result<std::unique_ptr<ContourRecord>> stroke = AssembleFillStroke(params, start, crossings);
    if (!stroke.ok()) return stroke.code();
    params.progress.Step();
    if (*stroke) {
      if (const Code code = PlotStroke(frame, std::move(*stroke), params.plotter); Failed(code)) {
        return code;
      }
    }
    // Searching on from the last start misses nothing: NextFreeCrossing goes round the whole list,
    // and each successful stroke uses up at least its start.
    from = start;
  }
  return Code::kDone;
}

}  // namespace

Code HatchRegion(const FillPathParams& params, std::unique_ptr<RegionRecord> region) {
  RegionList single(std::move(region));
  // The crossings are found on each outline's first contour: one contour holds it all.
  if (const Code code = JoinContoursInRegionTree(single, params.progress); Failed(code)) {
    return code;
  }
  const HatchFrame frame = FrameFor(params.fill_angle);
  if (frame.turned) {
    const Code code = RotateRegionTree(RotateDirection::kForward, false, kHatchCentre, frame.matrix,
                                       kHatchScale, single);
    if (Failed(code)) return code;
  }
  Result<FillCrossingList> crossings = BuildFillCrossings(params, *single.front());
  if (!crossings.ok()) return crossings.code();
  params.progress.Step();
  // A lone crossing starts no stroke.
  if (crossings->empty() || crossings->front() == crossings->back()) return Code::kDone;
  return PlotStrokes(params, frame, *crossings);
}

}  // namespace kelvra
