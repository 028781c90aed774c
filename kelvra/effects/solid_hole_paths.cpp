// Marking the selected paths as solid shapes or as holes, by their direction.

#include "host/export.h"
#include "host/geometry_types.h"
#include "host/path_builder.h"
#include "host/records.h"
#include "host/selection.h"
#include "host/state.h"
#include "host/view.h"
#include "kelvra/kernel/module.h"

namespace kelvra {
namespace {

constexpr int kRedrawMode = 5;

/// Turns every selected path (compounds down to their paths) counter-clockwise, so solid, or
/// clockwise, so a hole. Objects already turned stay turned when a later one fails.
int MarkSelectedPaths(host::FuncStatus& status, host::PathDirection direction) {
  const std::uint32_t count = Bound().state->selection_count;
  if (count == 0) {
    status.status = host::StatusWord::kNothingDone;
    return 0;
  }
  host::HideSelectionMarks();
  const host::Box2D redraw = host::GetSelectionBox();
  host::MarkDocumentChange(host::ChangeMark::kOpen);
  for (std::uint32_t slot = 0; slot < count; ++slot) {
    const host::Handle object = host::GetSelectionSlot(slot);
    if (!host::SetPathDirection(object, direction)) {
      host::MarkDocumentChange(host::ChangeMark::kClose);
      status.status = host::StatusWord::kNothingDone;
      return 0;
    }
    // The direction is set in place, so the slot keeps addressing the changed object.
    host::SetSelectionSlot(slot, object);
  }
  host::MarkDocumentChange(host::ChangeMark::kClose);
  host::RedrawWorldBox(redraw, kRedrawMode);
  status.status = host::StatusWord::kDone;
  return 1;
}

}  // namespace
}  // namespace kelvra

SARVELLO_EXPORT int HF_SolidPaths(host::FuncStatus* status) {
  return kelvra::MarkSelectedPaths(*status, host::PathDirection::kCounterClockwise);
}

SARVELLO_EXPORT int HF_HolePaths(host::FuncStatus* status) {
  return kelvra::MarkSelectedPaths(*status, host::PathDirection::kClockwise);
}
