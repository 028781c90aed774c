// Marking the selected paths as solid shapes or as holes, by their direction.

#include "host/command_frame.h"
#include "host/export.h"
#include "host/path_builder.h"
#include "host/records.h"
#include "host/selection.h"
#include "host/state.h"
#include "kelvra/kernel/command_frame.h"
#include "kelvra/kernel/module.h"

namespace kelvra {
namespace {

/// Turning a path keeps it selected, and the change is short enough to need no busy state.
constexpr host::FrameSteps kTurnSteps{.busy = false, .clear_selection = false};

/// Turns every selected path (compounds down to their paths) counter-clockwise, so solid, or
/// clockwise, so a hole. Objects already turned stay turned when a later one fails.
int MarkSelectedPaths(host::FuncStatus& status, host::PathDirection direction) {
  const std::uint32_t count = Bound().state->selection_count;
  if (count == 0) return Refuse(status);
  host::CommandFrame frame(status, host::FailurePolicy::kCloseChange, kTurnSteps);
  for (std::uint32_t slot = 0; slot < count; ++slot) {
    const host::Handle object = host::GetSelectionSlot(slot);
    if (!host::SetPathDirection(object, direction)) return frame.Failed();
    // The direction is set in place, so the slot keeps addressing the changed object.
    host::SetSelectionSlot(slot, object);
  }
  return frame.Done();
}

}  // namespace
}  // namespace kelvra

SARVELLO_EXPORT int HF_SolidPaths(host::FuncStatus* status) {
  return kelvra::RunCommand(status, [&] {
    return kelvra::MarkSelectedPaths(*status, host::PathDirection::kCounterClockwise);
  });
}

SARVELLO_EXPORT int HF_HolePaths(host::FuncStatus* status) {
  return kelvra::RunCommand(
      status, [&] { return kelvra::MarkSelectedPaths(*status, host::PathDirection::kClockwise); });
}
