// The Digitize command and its options dialog.

#include "tormid/editing/pen/digitize.h"

#include "host/dialogs.h"
#include "host/entities.h"
#include "host/entity_offset.h"
#include "host/export.h"
#include "host/guards.h"
#include "host/path_queries.h"
#include "host/point_input.h"
#include "host/state.h"
#include "host/view.h"
#include "tormid/editing/pen/point_engine.h"
#include "tormid/exchange/command_frame.h"
#include "tormid/exchange/module.h"

namespace tormid::pen {

using host::DigitizeParams;
using host::FuncStatus;
using host::Handle;
using host::StatusWord;

namespace {

// What the outline and inline calls pass to the exact offset.
constexpr double kOffsetTolerance = 0.0001;
constexpr double kOffsetFitFactor = 0.1;
constexpr std::int16_t kOutline = 2;
constexpr std::int16_t kInline = 1;
constexpr std::int16_t kOneCopy = 1;
constexpr std::int16_t kOwnCompound = 0;
constexpr std::int16_t kNotNested = 0;

// OffsetEntity reports success as 0, turned here into true. The copy goes into the current list.
bool Offset(Handle path, const DigitizeParams& params, double distance, std::int16_t side) {
  return OffsetEntity(path, host::GetHostState().current_list, distance, kOffsetTolerance,
                      kOffsetFitFactor, side, kOneCopy, params.join_style, params.cap_style,
                      kOwnCompound, kNotNested) == 0;
}

/// Opens and starts the tablet; false (the tablet closed again) when it cannot be used.
bool StartTablet(DigitizeParams& params) {
  // Only a tablet that fails to open clears the flag. One that opens but does not start keeps it,
  // and is stopped and closed here because the caller returns at once without doing so.
  if (!host::OpenDigitizer(params)) {
    params.use_digitizer = 0;
    return false;
  }
  host::SetupDigitizer(params);
  if (!host::StartDigitizer(params.device, params.device_settings, params.device_value)) {
    host::StopDigitizer();
    host::CloseDigitizer();
    return false;
  }
  return true;
}

}  // namespace

// Runs in a fixed order: start the tablet, open the change, draw, release the tablet, make the
// offsets. The result is 1 after a drawing even if it gave no path; the status then stays as the
// point engine left it.
int Digitize(FuncStatus& status, DigitizeParams& params) {
  status.status = StatusWord::kNothingDone;
  const bool tablet = params.use_digitizer != 0;
  if (tablet && !StartTablet(params)) return host::kNotDoneResult;

  // Opened only after the tablet has started, so a tablet failure returns with no change begun.
  host::DocumentChangeScope change(host::FailurePolicy::kCloseChange);
  const Handle path = DrawPointByPoint(status, &params, tablet);
  // Released before the result is looked at, so the offset failures below need no tablet cleanup
  // of their own.
  if (tablet) {
    host::StopDigitizer();
    host::CloseDigitizer();
  }
  if (path != host::kNoHandle && params.offset != 0) {
    const host::BusyScope busy;  // the offsets step it
    const bool outline = params.outline_distance != 0.0;
    if (outline && !Offset(path, params, params.outline_distance, kOutline)) {
      change.Close();
      status.status = StatusWord::kNothingDone;
      return host::kNotDoneResult;
    }
    // The drawn path must still exist here and for the inline, which is why its deletion comes
    // last.
    const bool closed = host::IsClosedPath(path);
    // An open path gets an inline only when it has no outline. With outline 2 and inline 1, a
    // closed path gets both copies, an open one just the outline, and in both cases the drawn path
    // is then deleted.
    const bool inline_made = (closed || !outline) && params.inline_distance != 0.0;
    if (inline_made && !Offset(path, params, params.inline_distance, kInline)) {
      change.Close();
      status.status = StatusWord::kNothingDone;
      return host::kNotDoneResult;
    }
    // The offsets take the drawn path's place, unless a closed path got its outline alone.
    if (outline && (inline_made || !closed)) host::DeleteEntity(path);
    status.status = StatusWord::kDone;
  }
  // Closed by hand so that the redraw runs after the change has ended, not inside it.
  change.Close();
  host::RedrawAll();
  return host::kDoneResult;
}

}  // namespace tormid::pen

SARVELLO_EXPORT int HDH_Digitize(host::DigitizeParams* params) {
  return host::RunRoutine([&] {
    return host::RunDigitizeDialog(tormid::Bound().state->frame_window, *params, 0)
               ? host::kDoneResult
               : host::kNotDoneResult;
  });
}

SARVELLO_EXPORT int HF_Digitize(host::FuncStatus* status, host::DigitizeParams* params) {
  return tormid::RunCommand(status, [&] {
    // A missing record is answered as nothing done before anything is drawn.
    if (params == nullptr) return host::NothingDone(*status);
    return tormid::pen::Digitize(*status, *params);
  });
}
