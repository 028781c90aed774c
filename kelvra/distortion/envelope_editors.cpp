/*
 * Lets the user shape a distortion envelope by dragging its handles. The public functions prepare
 * a handle record and its callbacks, and RunEditor does the rest. The record is the shared state:
 * the host hands it to the rubber bands, the drag bands change its handles in place, and the build
 * callback turns it into the envelope. Its context has to be set before RunEditor starts, since
 * the hover bands read it.
 */
#include "kelvra/distortion/envelope_editors.h"

#include <span>

#include "host/geometry.h"
#include "host/messages.h"
#include "host/point_input.h"
#include "host/tool_context.h"
#include "host/windowing.h"
#include "kelvra/distortion/distort_command.h"
#include "kelvra/exports.h"
#include "kelvra/kernel/module.h"

namespace kelvra {
namespace {

constexpr int kPromptEnvelopeHandle = 33;

host::ToolContext& PreparedTool() {
  host::ShowPrompt(kPromptEnvelopeHandle);
  host::ToolContext& tool = *Bound().tool;
  tool.Init();
  return tool;
}

/// One editor: its handle record, its bands, and how the record becomes the envelope.
template <class Record>
struct Editor {
  Record& record;
  // Views the record's own handles, so a drag shows in the next hit test without any refresh.
  std::span<const host::Point2D> handles;
  host::RubberBandFn hover = nullptr;
  host::RubberBandFn drag = nullptr;
  // A plain function pointer takes a lambda only if it captures nothing, so whatever build needs
  // has to travel in the record.
  Code (*build)(const Record& record) = nullptr;
  void (*before_hover)(Record& record) = nullptr;
};

/// Hover requests until a handle is picked, then its drag, until the input ends (the envelope
/// is built and applied to the selection) or is cancelled. Every request takes one input, so
/// the loop ends with the input.
template <class Record>
Code RunEditor(host::FuncStatus& status, const Editor<Record>& editor) {
  Record& record = editor.record;
  while (true) {
    if (editor.before_hover != nullptr) editor.before_hover(record);
    host::ToolContext& hover = PreparedTool();
    hover.SetFlag30();
    hover.SetFlag64();
    hover.SetFlag62();
    hover.SetRubberBand(editor.hover, &record);
    const host::Point2D point = host::GetUserPoint(status);
    if (status.status == host::StatusWord::kEnded) {
      status.status = host::StatusWord::kDone;
      // The envelope is built once more, because the drag bands move handles without rebuilding it
      // and the input can end before another hover move.
      if (Code code = editor.build(record); Failed(code)) return code;
      const EditorContext& context = record.context;
      return ApplyDistortion(*context.params, *context.envelope, ApplyTarget::kSelection,
                             context.box);
    }
    // Leaving here drops the moved handles, but the caller's envelope may still hold what the last
    // preview wrote.
    if (status.status != host::StatusWord::kPoint) return Code::kUndecided;
    const std::optional<std::size_t> picked = host::HitTestHandles(point, editor.handles);
    if (!picked) continue;
    // The drag band receives nothing but the record, so the index has to be stored there before
    // the request.
    record.picked = static_cast<int>(*picked);
    host::ToolContext& drag = PreparedTool();
    drag.SetRubberBand(editor.drag, &record);
    drag.SetFlag2();
    // The returned point is not needed, as the drag band has already moved the handle in the
    // record. An end of the input at this request does not apply the envelope.
    host::GetUserPoint(status);
    if (status.status != host::StatusWord::kPoint) return Code::kUndecided;
  }
}

// Keeps the addresses of params and envelope, so both must outlive the editor run.
EditorContext ContextOf(const host::Box2D& box, const host::DistortParams& params,
                        Envelope& envelope) {
  return {box, &params, &envelope};
}

}  // namespace

Code GetQuadPoints(const host::Box2D& box, host::FuncStatus& status,
                   const host::DistortParams& params, Envelope& envelope) {
  QuadHandleRecord record;
  record.handles = StartQuadHandles(box, params.type);
  record.type = params.type;
  record.context = ContextOf(box, params, envelope);
  // The record type is spelled out because a braced Editor gives the compiler nothing to deduce it
  // from.
  return RunEditor<QuadHandleRecord>(
      status,
      {record, record.handles, &RubQuadHandle1, &RubQuadHandle,
       [](const QuadHandleRecord& r) {
         return SetQuadRecord(r.context.box, r.handles, r.type, *r.context.envelope);
       },
       [](QuadHandleRecord& r) { r.ctrl = host::GetKeyState(host::VirtualKey::kControl); }});
}

Code GetCircularPoints(const host::Box2D& box, host::FuncStatus& status,
                       const host::DistortParams& params, Envelope& envelope) {
  ArcHandleRecord record = StartArcHandles(box);
  record.context = ContextOf(box, params, envelope);
  return RunEditor<ArcHandleRecord>(
      status, {record, record.handles, &RubArcHandle, &RubDistortArc, [](const ArcHandleRecord& r) {
                 return SetCircularRecord(r.context.box, r, *r.context.envelope);
               }});
}

Code GetCurvePoints(const host::Box2D& box, host::FuncStatus& status, const CurveSides& sides,
                    unsigned symmetry, const host::DistortParams& params, Envelope& envelope) {
  CurveHandleRecord record;
  const std::optional<CurveStartShape> shape = GetEnvelopeCurvePoints(box, params.type);
  // A type without a start shape fails here, before any prompt is shown.
  if (!shape) return Code::kBadArgument;
  record.handles = shape->handles;
  record.curved_sides = shape->curved_sides;
  record.type = params.type;
  record.symmetry = symmetry;
  record.sides = sides;
  record.context = ContextOf(box, params, envelope);
  return RunEditor<CurveHandleRecord>(
      status,
      {record, record.handles, &RubCurveHandle, &RubDistortCurve, [](const CurveHandleRecord& r) {
         return SetSideCurveRecord(r.context.box, r.handles, r.context.params->direction == 1,
                                   r.curved_sides, r.sides, *r.context.envelope);
       }});
}

Code GetSphericalPatch(const host::Box2D& box, host::FuncStatus& status,
                       const host::DistortParams& params, Envelope& envelope) {
  SphereHandleRecord record = StartSphereHandles(box);
  record.context = ContextOf(box, params, envelope);
  return RunEditor<SphereHandleRecord>(
      status,
      {record, record.handles, &RubSphereBond1, &RubSphereBond, [](const SphereHandleRecord& r) {
         return SetSphericalRecord(r.context.box, r, *r.context.envelope);
       }});
}

}  // namespace kelvra
