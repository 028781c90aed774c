#include "kelvra/distortion/envelope_editors.h"

#include <span>

#include "host/geometry.h"
#include "host/messages.h"
#include "host/point_input.h"
#include "host/tool_context.h"
#include "kelvra/distortion/distort_command.h"
#include "kelvra/exports.h"
#include "kelvra/kernel/module.h"

namespace kelvra {
namespace {

constexpr int kPromptEnvelopeHandle = 33;

// Stand-ins until the host's handle hit test and key state are declared.
std::optional<int> HitTestHandles(host::Point2D p, std::span<const host::Point2D> handles) {
  const double near = Bound().view->near_tolerance;
  std::optional<int> best;
  double best_distance = 0.0;
  for (std::size_t i = 0; i < handles.size(); ++i) {
    const host::Point2D d = handles[i] - p;
    if (std::abs(d.x) > near || std::abs(d.y) > near) continue;
    const double distance = host::VectorLengthSquared(d);
    if (!best || distance < best_distance) {
      best = static_cast<int>(i);
      best_distance = distance;
    }
  }
  return best;
}
bool IsControlDown() { return false; }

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
  std::span<const host::Point2D> handles;
  host::RubberBandFn hover;
  host::RubberBandFn drag;
  Code (*build)(const Record& record);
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
      if (Code code = editor.build(record); Failed(code)) return code;
      const EditorContext& context = record.context;
      return ApplyDistortion(*context.params, *context.envelope, ApplyTarget::kSelection,
                             context.box);
    }
    if (status.status != host::StatusWord::kPoint) return Code::kUndecided;
    const std::optional<int> picked = kelvra::HitTestHandles(point, editor.handles);
    if (!picked) continue;
    record.picked = *picked;
    host::ToolContext& drag = PreparedTool();
    drag.SetRubberBand(editor.drag, &record);
    drag.SetFlag2();
    host::GetUserPoint(status);
    if (status.status != host::StatusWord::kPoint) return Code::kUndecided;
  }
}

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
  return RunEditor<QuadHandleRecord>(
      status, {record, record.handles, &RubQuadHandle1, &RubQuadHandle,
               [](const QuadHandleRecord& r) {
                 return SetQuadRecord(r.context.box, r.handles, r.type, *r.context.envelope);
               },
               [](QuadHandleRecord& r) { r.ctrl = IsControlDown(); }});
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
