// A run of lines fitted by the tracer's point-list fitter with the smoothing's settings.

#include "kelvra/tracing/smoothing/line_run_fit.h"

#include "kelvra/tracing/fitting/fit_pipeline.h"

namespace kelvra {

namespace {

constexpr int kNoiseLevel = 2;
constexpr int kCurveJoin = 1;
constexpr bool kLimitCorners = true;

}  // namespace

Result<PathRecord> FitLineRun(std::span<const host::Point2D> points, bool closed,
                              double tolerance) {
  PolylineFit fit;
  fit.noise_level = kNoiseLevel;
  fit.curve_join = kCurveJoin;
  fit.limit_corners = kLimitCorners;
  fit.tolerance = tolerance;
  fit.closed = closed;
  return FitPolylineCurves(fit, points);
}

}  // namespace kelvra
