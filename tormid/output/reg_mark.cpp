// Registration marks: a cross or a circled cross at a click, or a rectangle over a dragged box.

#include "host/command_frame.h"
#include "host/dialogs.h"
#include "host/entities.h"
#include "host/export.h"
#include "host/geometry.h"
#include "host/guards.h"
#include "host/messages.h"
#include "host/params/panel_commands.h"
#include "host/path_builder.h"
#include "host/point_input.h"
#include "host/view.h"
#include "tormid/exchange/command_frame.h"
#include "tormid/exchange/module.h"

namespace tormid {

namespace {

constexpr int kPromptFirstCorner = 18;
constexpr int kPromptOppositeCorner = 19;
constexpr int kPromptPlaceMark = 20;

// These are the values kept in `params->mode`. They run in a different order from the dialog's
// buttons, so a mode must pass through `ButtonOfMode` before it is used as a button index, and
// back through `ModeOfButton`.
constexpr int kModeCross = 0;
constexpr int kModeCircledCross = 1;
constexpr int kModeRectangle = 2;

// The dialog lists the styles as rectangle, cross, circled cross.
constexpr int kButtonRectangle = 0;
constexpr int kButtonCross = 1;
constexpr int kButtonCircledCross = 2;

// Mode 2, the rectangle, gives button 0, while modes 0 and 1 give buttons 1 and 2. A value outside
// the three modes also falls through to the rectangle button.
int ButtonOfMode(int mode) {
  if (mode == kModeCross) return kButtonCross;
  if (mode == kModeCircledCross) return kButtonCircledCross;
  return kButtonRectangle;
}

// Undoes `ButtonOfMode` for the three known styles: button 1 gives mode 0, button 2 gives mode 1,
// and anything else gives mode 2. A style added to one function needs its counterpart in the
// other.
int ModeOfButton(int button) {
  if (button == kButtonCross) return kModeCross;
  if (button == kButtonCircledCross) return kModeCircledCross;
  return kModeRectangle;
}

host::RegMarkStyle StyleOfMode(int mode) {
  if (mode == kModeCross) return host::RegMarkStyle::kCross;
  if (mode == kModeCircledCross) return host::RegMarkStyle::kCircledCross;
  return host::RegMarkStyle::kRectangle;
}

}  // namespace

}  // namespace tormid

// The dialog works on local copies, so `params` keeps its old mode and size when the result is
// `kNotDoneResult`.
SARVELLO_EXPORT int HDH_RegMark(host::RegMarkParams* params) {
  return host::RunRoutine([&] {
    int button = tormid::ButtonOfMode(params->mode);
    double size = params->size;
    const int result = host::RunRegMarkDialog(button, size);
    if (result == host::kNotDoneResult) return result;
    params->mode = tormid::ModeOfButton(button);
    params->size = size;
    return result;
  });
}

SARVELLO_EXPORT int HF_RegMark(host::FuncStatus* status, host::RegMarkParams* params) {
  return tormid::RunCommand(status, [&] {
    host::ToolContext& tool = *tormid::Bound().tool;
    // Decides whether the command takes one click or two.
    const bool box = params->mode == tormid::kModeRectangle;
    tool.Init();
    host::ShowPrompt(box ? tormid::kPromptFirstCorner : tormid::kPromptPlaceMark);
    host::Point2D first = host::GetUserPoint(*status);
    if (status->status != host::StatusWord::kPoint) return host::kNotDoneResult;
    // Only the rectangle fills this from a click. For the crosses it goes to `CreateRegMarkEntity`
    // as constructed.
    host::Point2D second;
    if (box) {
      tool.Init();
      // The rubber band and the readout are both given the address of `first`, so it has to stay
      // in place and unchanged until the second click is in.
      tool.SetRubberBand(&host::RubPlacePoint, &first);
      tool.SetReadout(&host::ReadoutBox, &first);
      tool.SetFlag2();
      host::ShowPrompt(tormid::kPromptOppositeCorner);
      second = host::GetUserPoint(*status);
      if (status->status != host::StatusWord::kPoint) return host::kNotDoneResult;
      // Two clicks on one spot end the command, though no mark is made.
      if (host::IsNearlyEqual(host::PointDistance(first, second), 0.0, host::kEqualRealTolerance)) {
        return host::Done(*status, host::kNotDoneResult);
      }
      // The box may be dragged in any direction. From here on `first` is the minimum corner and
      // `second` the maximum.
      const host::Box2D corners = host::OrderBoxCorners(first, second);
      first = corners.min;
      second = corners.max;
    }
    // The frame is opened only once all input is in, so the early returns above leave with no
    // frame to close.
    host::CommandFrame frame(*status, host::FailurePolicy::kCloseChange, host::kChangeOnly);
    const host::Handle mark =
        host::CreateRegMarkEntity(first, second, params->size, tormid::StyleOfMode(params->mode));
    if (mark == host::kNoHandle) return frame.Failed();
    host::FinishEntity(mark);
    host::DrawEntity(mark, 1, 0, 1);
    return frame.Done();
  });
}
