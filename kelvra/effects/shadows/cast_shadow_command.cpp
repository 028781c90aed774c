// The cast shadow command: the closed shapes of the selection cast into the shadow's colour
// layer as one document change, and the exported point transform of the cast.
#include <cstdint>
#include <optional>
#include <vector>

#include "host/entity.h"
#include "host/export.h"
#include "host/messages.h"
#include "host/params/cast_shadow.h"
#include "host/selection.h"
#include "host/state.h"
#include "kelvra/effects/shadows/cast_shadow.h"
#include "kelvra/effects/shadows/shadow_colour_layer.h"
#include "kelvra/kernel/command_frame.h"
#include "kelvra/kernel/module.h"
#include "kelvra/kernel/report_status.h"
#include "kelvra/regions/conversion.h"
#include "kelvra/regions/region_measure.h"
#include "kelvra/regions/region_writers.h"

namespace kelvra {
namespace {

constexpr int kShadowFillWord = 0;

/// The closed regions of every selected shape; shapes that give only open paths are passed over.
Result<std::vector<RegionList>> CollectShapes() {
  std::vector<RegionList> shapes;
  for (host::Handle object : host::SelectedObjects()) {
    host::SetBusyState(host::BusyState::kStep);
    Result<EntityRegions> found = SplitEntityRegions(object, ConversionMode::kContainment);
    if (!found) return found.code();
    RegionList& regions = found->closed;
    if (regions.empty()) continue;
    if (HasOpenRegions(regions)) return Code::kBadArgument;
    shapes.push_back(std::move(regions));
  }
  return shapes;
}

Code WriteShadow(void* data, std::int32_t /*key*/, const RegionList& shadow) {
  const Result<host::Handle> written =
      WriteRegionsAsPath(shadow, *static_cast<const WriteTarget*>(data));
  return written.ok() ? Code::kDone : written.code();
}

/// Casts the selected shapes and writes the shadows into the layer; the box grows by the box of
/// every shadow. Reports its result.
Code BuildCastShadow(host::Handle shadow_layer, const host::CastShadowParams& params,
                     host::Box2D& box) {
  host::SetBusyState(host::BusyState::kStep);
  Code code = Code::kDone;
  if (Result<std::vector<RegionList>> shapes = CollectShapes(); !shapes.ok()) {
    code = shapes.code();
  } else {
    WriteTarget target{shadow_layer, true, kShadowFillWord};
    const CastShadowOptions options{params.heightRatio, params.castAngle, params.castType,
                                    params.castDistance, HostProgress()};
    code = CastShadows(std::move(*shapes), options, {&WriteShadow, &target}, box);
  }
  ReportStatus(code);
  return code;
}

}  // namespace
}  // namespace kelvra

/// The exported point transform: 10 and the point in out[0], out[1], or -4 with `out`
/// untouched for a degenerate frame.
SARVELLO_EXPORT std::int16_t CSH_CastXformPt(double ox, double oy, double ax, double ay, double sx,
                                             double sy, double ex, double ey, double px, double py,
                                             double* out) {
  const kelvra::CastFrame frame{{ox, oy}, {ax, ay}, {sx, sy}, {ex, ey}};
  const kelvra::Result<host::Point2D> mapped = kelvra::CastTransformPoint(frame, {px, py});
  if (!mapped.ok()) return static_cast<std::int16_t>(mapped.code());
  out[0] = mapped->x;
  out[1] = mapped->y;
  return static_cast<std::int16_t>(kelvra::Code::kDone);
}

SARVELLO_EXPORT int HF_CastShadow(host::FuncStatus* status, host::CastShadowParams* params) {
  return kelvra::RunCommand(status, [&] {
    host::TraceText("HF_CastShadow");
    if (kelvra::Bound().state->selection_count == 0) return kelvra::Refuse(*status);
    kelvra::CommandFrame frame(*status, kelvra::OnFailure::kAbortChange);
    const std::optional<host::Handle> layer = kelvra::ShadowColourLayer(params->colorId);
    if (!layer) {
      kelvra::ReportStatus(kelvra::Code::kBadArgument);
      return frame.Finish(kelvra::Code::kBadArgument, kelvra::Report::kNo);
    }
    const kelvra::Code code = kelvra::BuildCastShadow(*layer, *params, frame.redraw_box());
    return frame.Finish(code, kelvra::Report::kNo);
  });
}
