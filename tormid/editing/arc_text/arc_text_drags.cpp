#include "tormid/editing/arc_text/arc_text_drags.h"

#include <cmath>
#include <functional>
#include <numbers>

#include "host/entities.h"
#include "host/geometry.h"
#include "host/layers.h"
#include "host/point_input.h"
#include "host/selection.h"
#include "host/state.h"
#include "host/tool_context.h"
#include "host/view.h"
#include "tormid/exports.h"

namespace tormid::arc_text {

namespace {

using host::Point2D;
using host::TextBuild;

/// The scratch list that holds the previews.
constexpr host::Handle kPreviewList = host::lists::kFirstScratch + 1;

/// The pick tool's preview of an edited text: its box invalidated and the text drawn into the
/// scratch list in place of the last preview.
void Preview(const TextBuild& text) {
  const host::TextMeasure measure = host::MeasureTextLine(text);
  host::InvalidateScreenRect(host::WorldBoxToScreenRect(measure.box));
  host::ClearEntityList(kPreviewList);
  host::CreateArcTextEntity(kPreviewList, text);
}

/// The band's last phase takes the preview away.
constexpr int kBandDone = 5;
void EndPreview() { host::ClearEntityList(kPreviewList); }

bool PreviewPhase(int phase) { return phase != 0 && phase != 4 && phase != 5; }

/// The option callback of the host's tool context: an option value switches the adjustment on
/// (non-zero) or off, at the band's last position.
int OptionAdapter(void* data, int value) {
  auto* drag = static_cast<ArcTextDrag*>(data);
  const bool kerning = drag->type == static_cast<int>(KernType::kStart) ||
                       drag->type == static_cast<int>(KernType::kEnd);
  return kerning ? OptionArcTextKerning(drag->cursor.x, drag->cursor.y, data, value != 0)
                 : OptionArcTextScale(drag->cursor.x, drag->cursor.y, data, value != 0);
}

/// The loaded text as the host's text context holds it for one drag; closed on every way out.
class LoadedText {
 public:
  explicit LoadedText(ArcTextDrag& drag) : drag_(drag) {}
  ~LoadedText() {
    if (open_) host::EndTextBuild(drag_.text);
  }
  LoadedText(const LoadedText&) = delete;
  LoadedText& operator=(const LoadedText&) = delete;

  bool Load(host::Handle text) {
    if (!host::BeginTextBuild(drag_.text)) return false;
    open_ = true;
    if (!host::LoadTextEntity(text, drag_.text)) return false;
    drag_.count = host::GetTextLength(drag_.text);
    drag_.saved_start = drag_.text.layout.start_angle;
    return drag_.count > 0;
  }

 private:
  ArcTextDrag& drag_;
  bool open_ = false;
};

/// How a drag installs its band and takes its edit.
struct DragSteps {
  host::RubberBandFn band = nullptr;
  bool takes_option = false;
  std::function<void(TextBuild&, Point2D)> edit;
};

ArcTextDragResult RunDrag(host::Handle text, ArcTextDrag& drag, host::FuncStatus& status,
                          const DragSteps& steps) {
  const host::Handle layer = host::GetEntityLayer(text);
  host::ToolContext& tool = host::GetToolContext();
  tool.Init();
  tool.SetRubberBand(steps.band, &drag);
  // Kerning and scale take the option callback; the radius and the pendulum show the host's
  // readout about the arc's centre.
  if (steps.takes_option) {
    tool.SetOption(&OptionAdapter, &drag);
  } else {
    tool.SetReadout(&host::ReadoutArcText, &drag.text.layout.centre);
  }
  tool.SetFlag2();
  tool.SetFlag60FromStatus(status);
  tool.SetFlag62FromStatus(status);
  tool.SetFlag64FromStatus(status);
  const Point2D pointer = host::GetUserPoint(status);
  if (status.status != host::StatusWord::kPoint) return {};

  const host::Box2D before = host::MeasureTextLine(drag.text).box;
  host::MarkDocumentChange(host::ChangeMark::kOpen);
  if (steps.takes_option && status.Has(host::status_flag::kArcTextOption)) {
    ArcTextOptionShift(drag.text, drag.type, drag.saved_start, pointer);
  }
  steps.edit(drag.text, pointer);
  host::Box2D after = host::MeasureTextLine(drag.text).box;
  const host::Handle rebuilt = host::CreateTextEntity(layer, drag.text);
  if (rebuilt != host::kNoHandle) {
    host::ReplaceInSelection(text, rebuilt);
    host::DeleteEntity(text);
  }
  // The bracket closes on every way out, so that what was done stays one undo step.
  host::MarkDocumentChange(host::ChangeMark::kClose);
  if (rebuilt == host::kNoHandle) return {};
  host::ExtendBBox(before, after);
  host::RedrawWorldBox(after, 5);
  return {true, rebuilt};
}

/// The kerning and scale drags: the kind of either goes to the band, the option shift and the
/// edit.
template <class Kind>
ArcTextDragResult RunKindDrag(host::Handle text, Kind kind, host::RubberBandFn band,
                              void (*edit)(TextBuild&, Kind, Point2D), host::FuncStatus& status) {
  ArcTextDrag drag;
  LoadedText loaded(drag);
  if (!loaded.Load(text)) return {};
  drag.type = static_cast<int>(kind);
  return RunDrag(text, drag, status, {band, true, [&](TextBuild& edited, Point2D pointer) {
                                        edit(edited, kind, pointer);
                                      }});
}

}  // namespace

ArcTextDragResult DragArcTextRadius(host::Handle text, Point2D handle, host::FuncStatus& status) {
  (void)handle;
  ArcTextDrag drag;
  LoadedText loaded(drag);
  if (!loaded.Load(text)) return {};
  const std::optional<RadiusGrip> grip = GripRadius(drag.text);
  if (!grip) return {};
  drag.grip = *grip;
  return RunDrag(text, drag, status,
                 {&RubArcTextRadius, false, [&](TextBuild& edited, Point2D pointer) {
                    EditRadius(edited, drag.grip, pointer);
                  }});
}

ArcTextDragResult DragArcTextPendulum(host::Handle text, Point2D handle, host::FuncStatus& status) {
  ArcTextDrag drag;
  LoadedText loaded(drag);
  if (!loaded.Load(text)) return {};
  drag.grabbed_angle = host::GetLineAngle(drag.text.layout.centre, handle).value_or(0.0);
  return RunDrag(text, drag, status,
                 {&RubPendulumArcText, false, [&](TextBuild& edited, Point2D pointer) {
                    EditPendulum(edited, drag.grabbed_angle, pointer);
                  }});
}

ArcTextDragResult DragArcTextKerning(host::Handle text, Point2D handle, KernType kind,
                                     host::FuncStatus& status) {
  (void)handle;
  return RunKindDrag(text, kind, &RubKernArcText, &SpreadArcTextKerning, status);
}

ArcTextDragResult DragArcTextScale(host::Handle text, Point2D handle, ScaleType kind,
                                   host::FuncStatus& status) {
  (void)handle;
  return RunKindDrag(text, kind, &RubScaleArcText, &ScaleArcTextEdit, status);
}

std::optional<ArcTextDragResult> DragArcTextHandle(host::Handle text, int code, Point2D handle,
                                                   host::FuncStatus& status) {
  switch (code) {
    case 3:
    case 9:
      return DragArcTextKerning(text, handle, static_cast<KernType>(code - 1), status);
    case kRadiusHandle:
      return DragArcTextRadius(text, handle, status);
    case kPendulumHandle:
      return DragArcTextPendulum(text, handle, status);
    case 1:
    case 2:
    case 4:
    case 7:
    case 8:
      return DragArcTextScale(text, handle, static_cast<ScaleType>(code - 1), status);
    default:
      return std::nullopt;
  }
}

}  // namespace tormid::arc_text

using tormid::arc_text::ArcTextDrag;

namespace {

/// A band's preview: the drag's text edited for the cursor, on a copy.
template <class Edit>
int PreviewBand(host::ClientPoint cursor, void* data, int phase, Edit&& edit) {
  auto* drag = static_cast<ArcTextDrag*>(data);
  drag->cursor = host::ScreenToWorld(cursor);
  if (phase == tormid::arc_text::kBandDone) tormid::arc_text::EndPreview();
  if (!tormid::arc_text::PreviewPhase(phase)) return phase;
  host::TextBuild edited = drag->text;
  edit(edited, drag->cursor, *drag);
  tormid::arc_text::Preview(edited);
  return phase;
}

int OptionCallback(double x, double y, void* data, int on) {
  auto* drag = static_cast<ArcTextDrag*>(data);
  if (on != 0) {
    tormid::arc_text::ArcTextOptionShift(drag->text, drag->type, drag->saved_start, {x, y});
  } else {
    drag->text.layout.start_angle = drag->saved_start;
  }
  return 1;
}

}  // namespace

SARVELLO_EXPORT int RubArcText(host::ClientPoint cursor, void* data, int a, int phase) {
  auto* text = static_cast<host::TextBuild*>(data);
  const bool placing = (a != 0 && phase == 0) || (a == 0 && phase == 1);
  const bool ending = (a != 0 && phase == 5) || (a == 0 && phase == 4);
  if (ending) return phase;
  host::ArcTextRecord& layout = text->layout;
  const host::Point2D pointer = host::ScreenToWorld(cursor);
  // A text bound to a circle hangs from the pointer by its start angle's point.
  auto follow = [&] {
    layout.centre =
        pointer + host::AngleToUnitVector(layout.start_angle + std::numbers::pi) * layout.radius;
  };
  if (placing) {
    if (layout.on_arc) {
      follow();
    } else {
      layout.anchor = pointer;
    }
    return phase;
  }
  if (a != 0 || !layout.on_arc) {
    if (a != 0) {
      host::InvalidateScreenRect(host::WorldBoxToScreenRect(host::MeasureTextLine(*text).box));
    }
    return phase;
  }
  follow();
  return phase;
}

SARVELLO_EXPORT int RubArcTextRadius(host::ClientPoint cursor, void* data, int, int phase) {
  return PreviewBand(cursor, data, phase,
                     [](host::TextBuild& text, host::Point2D at, const ArcTextDrag& drag) {
                       tormid::arc_text::EditRadius(text, drag.grip, at);
                     });
}

SARVELLO_EXPORT int RubPendulumArcText(host::ClientPoint cursor, void* data, int, int phase) {
  return PreviewBand(cursor, data, phase,
                     [](host::TextBuild& text, host::Point2D at, const ArcTextDrag& drag) {
                       tormid::arc_text::EditPendulum(text, drag.grabbed_angle, at);
                     });
}

SARVELLO_EXPORT int RubKernArcText(host::ClientPoint cursor, void* data, int, int phase) {
  return PreviewBand(cursor, data, phase,
                     [](host::TextBuild& text, host::Point2D at, const ArcTextDrag& drag) {
                       tormid::arc_text::SpreadArcTextKerning(
                           text, static_cast<tormid::arc_text::KernType>(drag.type), at);
                     });
}

SARVELLO_EXPORT int RubScaleArcText(host::ClientPoint cursor, void* data, int, int phase) {
  return PreviewBand(cursor, data, phase,
                     [](host::TextBuild& text, host::Point2D at, const ArcTextDrag& drag) {
                       tormid::arc_text::ScaleArcTextEdit(
                           text, static_cast<tormid::arc_text::ScaleType>(drag.type), at);
                     });
}

SARVELLO_EXPORT int OptionArcTextKerning(double x, double y, void* data, int on) {
  return OptionCallback(x, y, data, on);
}

SARVELLO_EXPORT int OptionArcTextScale(double x, double y, void* data, int on) {
  return OptionCallback(x, y, data, on);
}
