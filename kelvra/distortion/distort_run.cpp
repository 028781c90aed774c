// The distortion command's road: the options, the preview copies, the change, the envelope by
// its type, and the clean-up of the scratch lists on every way out.

#include <array>

#include "host/command_frame.h"
#include "host/entities.h"
#include "host/geometry.h"
#include "host/messages.h"
#include "host/selection.h"
#include "host/view.h"
#include "kelvra/distortion/distort_command.h"
#include "kelvra/distortion/distort_options_dialog.h"
#include "kelvra/distortion/envelope_editors.h"
#include "kelvra/distortion/view_dialogs.h"
#include "kelvra/exports.h"
#include "kelvra/kernel/command_frame.h"
#include "kelvra/kernel/module.h"

namespace kelvra {
namespace {

constexpr double kEnvelopeMargin = 0.03;
constexpr int kViewRedrawMode = 5;
constexpr int kCancelledResult = 0;
constexpr int kNothingSelectedResult = -4;

// The frame's own redraw step is off; Distort calls RedrawAll itself before it reports the outcome
// to the frame.
constexpr host::FrameSteps kDistortSteps{
    .hide_marks = false, .redraw = false, .busy = false, .clear_selection = true};

/// Empties the transit, preview and build lists on every way out of the command.
class ScratchListsEmptied {
 public:
  // Has to be asked for, since declaring a copy constructor, even a deleted one, suppresses the
  // implicit default constructor.
  ScratchListsEmptied() = default;
  ScratchListsEmptied(const ScratchListsEmptied&) = delete;
  ScratchListsEmptied& operator=(const ScratchListsEmptied&) = delete;
  ~ScratchListsEmptied() {
    for (const host::Handle list : {kTransitList, kPreviewList, kBuildList}) {
      host::ClearEntityList(list);
    }
  }
};

/// How each curve type's sides are made and how its handles follow each other.
struct CurveType {
  CurveSides sides;  // bottom, right, top, left
  unsigned symmetry;
};
// Indexed by the type minus kFirstCurveType, so the order of the rows matters: the row labelled 15
// is index 5, with bottom and top made in way 1, right and left in way 0, and symmetry 6. A row
// left out would not stop compilation; the later rows would shift and the last would be zeros.
constexpr std::array<CurveType, 14> kCurveTypes = {{
    {{0, 0, 1, 0}, 0},   // 10
    {{1, 0, 0, 0}, 0},   // 11
    {{1, 0, 1, 0}, 2},   // 12
    {{0, 0, 1, 0}, 4},   // 13
    {{1, 0, 0, 0}, 4},   // 14
    {{1, 0, 1, 0}, 6},   // 15
    {{1, 0, 1, 0}, 12},  // 16
    {{1, 0, 1, 0}, 12},  // 17
    {{1, 0, 1, 0}, 2},   // 18
    {{1, 0, 1, 0}, 8},   // 19
    {{0, 0, 2, 0}, 0},   // 20
    {{2, 0, 0, 0}, 0},   // 21
    {{2, 0, 2, 0}, 2},   // 22
    {{1, 1, 1, 1}, 0},   // 23
}};

// Several types share a kind; what sets them apart stays in params.type, which goes on to the
// editors with the envelope. A number outside the known types, such as 0 or 27, gives kNone, which
// DistortByType answers with kBadData.
EnvelopeKind KindOfType(int type) {
  if (type >= 1 && type <= 3) return EnvelopeKind::kQuadrilateral;
  if (type == 4 || type == 5) return EnvelopeKind::kSide;
  if (type == 6 || type == 7) return EnvelopeKind::kPerspectivePlane;
  if (type == 8) return EnvelopeKind::kView;
  if (type == 9) return EnvelopeKind::kArc;
  if (type >= kFirstCurveType && type <= kLastCurveType) return EnvelopeKind::kSideCurve;
  if (type == kCornerType) return EnvelopeKind::kCorner;
  if (type == 25) return EnvelopeKind::kCylinder;
  if (type == 26) return EnvelopeKind::kSphere;
  return EnvelopeKind::kNone;
}

// Puts the editors' codes on the same integer scale as the view dialogs' 1 and 0, so Distort can
// judge both with one comparison.
int ResultOf(Code code) { return static_cast<int>(code); }

/// The view dialogs preview on the whole selection, which is redrawn round them.
int RunViewDialog(const DistortDialogs::ViewDialog& dialog, const host::Box2D& box,
                  const host::DistortParams& params, Envelope& envelope) {
  const bool selected = Bound().state->selection_count != 0;
  if (selected) host::RedrawWorldBox(host::GetSelectionBox(), kViewRedrawMode);
  // An empty function would throw when called, so a dialog that was not supplied counts as
  // cancelled.
  const int result = dialog ? dialog(box, params, envelope) : kCancelledResult;
  // The box is asked for again because the dialog may have applied the envelope and so changed
  // what the selection covers.
  if (selected) host::RedrawWorldBox(host::GetSelectionBox(), kViewRedrawMode);
  return result;
}

}  // namespace

int DistortByType(Envelope& envelope, const host::DistortParams& params, host::FuncStatus& status,
                  const DistortDialogs& dialogs) {
  const host::Box2D extent = host::GetSelectionExtent();
  // Tested before the margin is added: once grown, the extent of a straight horizontal or vertical
  // line would no longer look flat and would pass.
  if (extent.IsEmpty() || host::IsEqualReal(extent.min.x, extent.max.x) ||
      host::IsEqualReal(extent.min.y, extent.max.y)) {
    return ResultOf(Code::kDegenerate);
  }
  const host::Box2D box = extent.Grown(kEnvelopeMargin);
  const int type = params.type;
  // Set before any editor or dialog runs, as each of them receives the envelope with its kind
  // already chosen.
  envelope.kind = KindOfType(type);
  switch (envelope.kind) {
    case EnvelopeKind::kQuadrilateral:
    case EnvelopeKind::kSide:
    case EnvelopeKind::kPerspectivePlane:
    case EnvelopeKind::kCorner:
      return ResultOf(GetQuadPoints(box, status, params, envelope));
    case EnvelopeKind::kArc:
      return ResultOf(GetCircularPoints(box, status, params, envelope));
    case EnvelopeKind::kSideCurve: {
      // The index stays inside the table because KindOfType gives kSideCurve only for types from
      // kFirstCurveType to kLastCurveType.
      const CurveType& curve = kCurveTypes[static_cast<std::size_t>(type - kFirstCurveType)];
      return ResultOf(GetCurvePoints(box, status, curve.sides, curve.symmetry, params, envelope));
    }
    case EnvelopeKind::kSphere:
      return ResultOf(GetSphericalPatch(box, status, params, envelope));
    case EnvelopeKind::kView:
      return RunViewDialog(dialogs.perspective, box, params, envelope);
    case EnvelopeKind::kCylinder:
      return RunViewDialog(dialogs.cylinder, box, params, envelope);
    default:
      return ResultOf(Code::kBadData);
  }
}

int Distort(host::FuncStatus& status, host::DistortParams& params, const DistortDialogs& dialogs) {
  // Declared first and therefore destroyed last, after the command frame has ended. It also covers
  // the early returns for an empty selection and for cancelled options.
  const ScratchListsEmptied emptied;
  if (Bound().state->selection_count == 0) {
    host::ShowErrorNumber(host::ErrorMessage::kNothingToDistort);
    host::NothingDone(status);
    return kNothingSelectedResult;
  }
  if (!dialogs.options || dialogs.options(params) == 0) return kCancelledResult;
  // The copies are added to whatever the list holds, so leftovers would show up in this preview.
  // An object that cannot be copied does not stop the command.
  host::ClearEntityList(kPreviewList);
  for (host::Handle object : host::SelectedObjects()) CopySelectionForPreview(object, kPreviewList);

  // Opened only after the options are accepted, so cancelling them never starts a document change.
  host::CommandFrame frame(status, host::FailurePolicy::kCloseChange, kDistortSteps);
  Envelope envelope;
  const int code = DistortByType(envelope, params, status, dialogs);
  // Done on success and failure alike, since objects finished before a failure stay replaced and
  // the screen has to show them.
  host::UpdateSelectionState(0);
  host::RedrawAll();
  // A cancelled view dialog gives 0 and takes the same branch as the failure codes; just 1 and
  // above count as done.
  if (code >= 1) {
    frame.Done();
  } else {
    frame.Failed();
  }
  return code;
}

}  // namespace kelvra

// The exported entry: it supplies the real dialogs and runs the command inside RunCommand. params
// must point to a record, which the options dialog updates on OK, so the later steps see the type
// chosen there. The perspective dialog serves type 8 and the cylinder dialog type 25.
SARVELLO_EXPORT int HF_Distort(host::FuncStatus* status, host::DistortParams* params) {
  return kelvra::RunCommand(status, [&] {
    kelvra::DistortDialogs dialogs;
    dialogs.options = [](host::DistortParams& record) {
      return kelvra::RunDistortOptions(kelvra::Bound().state->frame_window, &record.type,
                                       &record.direction, &record.keep_lines, &record.preview);
    };
    dialogs.perspective = [](const host::Box2D& box, const host::DistortParams& record,
                             kelvra::Envelope& envelope) {
      return kelvra::RunPerspectiveDialog(kelvra::Bound().state->frame_window, box, record,
                                          envelope);
    };
    dialogs.cylinder = [](const host::Box2D& box, const host::DistortParams& record,
                          kelvra::Envelope& envelope) {
      return kelvra::RunCylinderDialog(kelvra::Bound().state->frame_window, box, record, envelope);
    };
    return kelvra::Distort(*status, *params, dialogs);
  });
}
