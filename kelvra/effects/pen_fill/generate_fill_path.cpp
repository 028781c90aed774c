/*
 * Runs the fill of one object from its conversion into regions to the plotted strokes. Open paths
 * are plotted first; closed shapes are nested, oriented, put in order and only then filled.
 * Plotting goes straight to the host's driver, so a failure or a stop does not take back what was
 * already drawn. The exported entry wraps the work in a guard and turns the code into 1 or 0.
 */
#include "kelvra/effects/pen_fill/generate_fill_path.h"

#include "host/guards.h"
#include "host/messages.h"
#include "host/pen_fill.h"
#include "host/plot_driver.h"
#include "kelvra/effects/pen_fill/fill_order.h"
#include "kelvra/effects/pen_fill/fill_regions.h"
#include "kelvra/effects/pen_fill/plot_contours.h"
#include "kelvra/kernel/module.h"
#include "kelvra/kernel/report_status.h"
#include "kelvra/regions/boolean/containment.h"
#include "kelvra/regions/conversion.h"
#include "kelvra/regions/nesting.h"
#include "kelvra/regions/region_orient.h"

namespace kelvra {

// The lambdas capture nothing and ignore their data pointer, hence the null.
PenPlotter HostPenPlotter() {
  return {[](void* /*data*/, Point2D to) { return host::PlotMoveTo(to); },
          [](void* /*data*/, Point2D to) { return host::PlotPenDownTo(to); },
          [](void* /*data*/, const host::Cubic& curve) { return host::PlotCubicCurve(curve); },
          nullptr};
}

Code PenFillObject(host::Handle object, double pen_width, double angle) {
  Result<EntityRegions> found = SplitEntityRegions(object, ConversionMode::kFlat);
  if (!found) return found.code();
  RegionList& regions = found->closed;
  FillPathParams params = InitFillPathParams(angle, pen_width, kFillToleranceCeiling);
  params.progress = HostProgress();
  params.plotter = HostPenPlotter();
  if (const Code code = PlotRegionTreeOutlines(found->open, params.plotter); Failed(code)) {
    return code;
  }
  // Open paths alone are a complete fill.
  if (regions.empty()) return Code::kDone;
  // Nesting must come first: the orientation goes through the tree it builds, and the ordering
  // moves only the top level.
  if (const Code code = NestRegions({RegionRelation, params.progress}, regions); Failed(code)) {
    return code;
  }
  if (const Code code = OrientRegionTree(regions, Winding::kOutlinesCounterClockwise);
      Failed(code)) {
    return code;
  }
  params.progress.Step();
  if (const Code code = OrderFillRegions(regions); Failed(code)) return code;
  if (params.progress.StopRequested()) return Code::kCancelled;
  return FillRegions(params, regions);
}

}  // namespace kelvra

SARVELLO_EXPORT std::int16_t GenerateFillPath(host::Handle object, double pen_width, double angle) {
  using kelvra::Code;
  // The busy scope ends with the lambda, so the status is reported after it and outside the guard.
  const Code code = host::GuardExport(Code::kOutOfMemory, Code::kGeometryError, [&] {
    host::BusyScope busy;
    return kelvra::PenFillObject(object, pen_width, angle);
  });
  kelvra::ReportStatus(code);
  return kelvra::Succeeded(code) ? 1 : 0;
}
