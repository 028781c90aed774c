// The stroke command: after its options dialog, the outlines of the objects are turned into
// cuttable strokes, and the objects replaced, as one step of the document's undo. A failure
// keeps what was written so far in that step, and the source objects, and shows no message.

#include "host/export.h"
#include "host/params/stroke.h"
#include "host/selection.h"
#include "kelvra/kernel/command_frame.h"
#include "kelvra/kernel/module.h"
#include "kelvra/regions/region_writers.h"
#include "kelvra/regions/stroke/stroke_dialog.h"
#include "kelvra/regions/stroke/stroke_selection.h"

namespace kelvra {

namespace {

int Stroke(host::FuncStatus& status, host::StrokeParams& params) {
  if (!StrokeOptionsDialog(params)) return Refuse(status);
  const double h = params.width / 2.0;
  CommandFrame frame(status, OnFailure::kCloseChange);
  const Code code = StrokeSelection(params);
  // With the all-objects flag the selection is what was stroked only now.
  host::Box2D box = frame.redraw_box();
  ExtendBBox(host::GetSelectionBox(), box);
  frame.redraw_box() = box.Grown(h);
  return frame.FinishReplacing(code, Report::kNo, [] { return !Failed(DeleteSelectedObjects()); });
}

}  // namespace

}  // namespace kelvra

SARVELLO_EXPORT int HF_Stroke(host::FuncStatus* status, host::StrokeParams* params) {
  return kelvra::RunCommand(status, [&] { return kelvra::Stroke(*status, *params); });
}
