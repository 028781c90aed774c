// The gradient stripe command: the selection cut colour by colour into stripes that widen or
// narrow across it, in place of the selected objects; and the selection's turned extent, as
// the host asks for it while it lays out the band.
#include <cstdint>

#include "host/export.h"
#include "host/guards.h"
#include "host/messages.h"
#include "host/params/stripes.h"
#include "kelvra/effects/stripes/gradient_stripes.h"
#include "kelvra/effects/stripes/stripe_command.h"
#include "kelvra/exports.h"
#include "kelvra/kernel/command_frame.h"
#include "kelvra/kernel/module.h"
#include "kelvra/kernel/primitives/angles.h"

namespace kelvra {

namespace {

constexpr std::int16_t kDirectionUp = 0;
constexpr std::int16_t kDirectionDown = 1;

void TraceRecord(const host::GradientStripeParams& p) {
  host::TraceText("hf para:");
  host::TraceText("firstOffset=%f", p.firstOffset);
  host::TraceText("lastOffset=%f", p.lastOffset);
  host::TraceText("gapSize=%f", p.gapSize);
  host::TraceText("gapPercent=%f", p.gapPercent);
  host::TraceText("angle=%f", p.angle);
  host::TraceText("nStripes=%d", p.nStripes);
  host::TraceText("gradientDirection=%d", p.gradientDirection);
  host::TraceText("gradientMode=%d", p.gradientMode);
  host::TraceText("hStripeFlag=%d", p.hStripeFlag);
  host::TraceText("byPercent=%d", p.byPercent);
  host::TraceText("invertFlag=%d", p.invertFlag);
}

// Writes into the caller's own record, so the replaced angle is still there after the command. A
// direction other than 0 or 1 matches neither test and keeps the angle it came with.
void SetAngleByDirection(host::GradientStripeParams& params) {
  if (params.gradientDirection == kDirectionUp) params.angle = kGradientUpAngle;
  if (params.gradientDirection == kDirectionDown) params.angle = -kGradientUpAngle;
}

/// Cuts the selection colour by colour and writes one compound per colour into its layer. Sets
/// the record's angle for directions 0 and 1.
Code GradientStripeObjects(host::GradientStripeParams& params) {
  // Comes first so that an unreadable selection, or one with an open shape, returns before the
  // record's angle is changed.
  Result<RegionList> groups = StripeGroupsOfSelection();
  if (!groups) return groups.code();
  // Must precede the options below, which copy the angle by value.
  SetAngleByDirection(params);
  // Filled by position, so the order of these values has to follow the members of
  // GradientBandParams.
  const GradientBandParams band{params.nStripes,     params.firstOffset,       params.lastOffset,
                                params.gradientMode, params.gradientDirection, params.gapSize,
                                params.gapPercent};
  const GradientStripeOptions options{band, params.angle, params.invertFlag != 0, HostProgress()};
  return GradientStripeGroups(options, *groups, GroupLayerWriter());
}

}  // namespace

}  // namespace kelvra

SARVELLO_EXPORT int STP_GradientStripe(host::FuncStatus* status,
                                       host::GradientStripeParams* params) {
  using namespace kelvra;
  return RunCommand(status, [&] {
    return RunStripeCommand(*status, [&] {
      // Runs before the worker overwrites the angle, so the log shows the value the host passed;
      // an empty selection is refused earlier and logs nothing.
      TraceRecord(*params);
      return GradientStripeObjects(*params);
    });
  });
}

// The centre is given in the drawing's frame, but the two extent corners in the frame turned by
// the angle. The outputs are written only once every step has succeeded; on an earlier return they
// keep the caller's values.
SARVELLO_EXPORT std::int16_t Getlinkrotatedextend(double* centreX, double* centreY, double angle,
                                                  host::Point2D* extentMin,
                                                  host::Point2D* extentMax) {
  using namespace kelvra;
  constexpr auto kOutOfMemory = static_cast<std::int16_t>(Code::kOutOfMemory);
  constexpr auto kFailure = static_cast<std::int16_t>(Code::kGeometryError);
  return host::GuardExport(kOutOfMemory, kFailure, [&]() -> std::int16_t {
    if (Bound().state->selection_count == 0) return 0;
    Result<RegionList> groups = StripeGroupsOfSelection();
    if (!groups) return static_cast<std::int16_t>(groups.code());
    // Turns the regions in place, which is harmless to later calls because the list is local and
    // read anew each time.
    const Result<StripeFrame> frame = TurnIntoStripeFrame(*groups, angle);
    if (!frame) return static_cast<std::int16_t>(frame.code());
    // The extent's centre lies in the turned frame, so the same matrix takes it back about the
    // origin. With a quarter turn, shapes centred on (10, 0) have their turned centre on the y
    // axis, and this step returns (10, 0).
    const Result<Point2D> centre =
        InverseRotatePoint({0.0, 0.0}, frame->back.m, 1.0, frame->extent.Centre());
    if (!centre) return static_cast<std::int16_t>(centre.code());
    *centreX = centre->x;
    *centreY = centre->y;
    *extentMin = frame->extent.min;
    *extentMax = frame->extent.max;
    return static_cast<std::int16_t>(Code::kDone);
  });
}
