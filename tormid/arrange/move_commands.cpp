// Moving, turning and duplicating the selection by numbers or clicks.

#include <cmath>
#include <numbers>
#include <optional>

#include "host/command_frame.h"
#include "host/dialogs.h"
#include "host/export.h"
#include "host/geometry.h"
#include "host/messages.h"
#include "host/params/arrange.h"
#include "host/point_input.h"
#include "host/selection.h"
#include "host/state.h"
#include "host/tool_context.h"
#include "tormid/arrange/arrange_frame.h"
#include "tormid/arrange/arrange_geometry.h"
#include "tormid/arrange/selection_walk.h"
#include "tormid/exchange/command_frame.h"

namespace tormid::arrange {

namespace {

using host::Box2D;
using host::FuncStatus;
using host::Point2D;

// Works out an offset or a turn for the selection from numbers, the page or clicks, then has the
// host or the selection helpers apply it. The commands measure the selection's ordered box first,
// because reference points, gaps and previews are derived from it. Input comes next, and an
// ArrangeFrame is opened once the values are known, so a cancelled click or dialog opens no
// change. Rotation can write angles back into its params, while moving and duplicating only read
// theirs here.
constexpr double kSamePoint = 1e-8;
constexpr int kPromptCentre = 21;
constexpr int kPromptDirection = 22;

// Any other value places the selection on the page, as MoveOffset handles it after its switch.
enum class MoveMode : int { kAbsolute = 0, kRelative = 1 };
// Any other value selects the align mode in Rotate.
enum class RotateMode : int { kTwoPoints = 0, kPlace = 1 };
// With any other value AlignTurn keeps the target_angle already in the params.
enum class AlignTarget : int { kHorizontal = 0, kVertical = 1 };
// Duplicate tests for the gap and place modes; any other value uses x and y as the plain offset.
enum class DuplicateMode : int { kOffset = 0, kGap = 1, kPlace = 2 };

namespace page_flag {
// The bottom and top bits are tested in page_y, the left and right bits in page_x. Both bits of a
// pair together mean centred.
constexpr int kBottom = 0x1;
constexpr int kTop = 0x2;
constexpr int kLeft = 0x4;
constexpr int kRight = 0x8;
}  // namespace page_flag

/// The offset along one axis that puts the reference point on the page: centred with both
/// flags, measured from the high edge with `high` alone, from the low edge with `low` alone.
double PageOffset(int flags, int low, int high, double value, double page, double reference,
                  double start) {
  // Take a page of 600, a box starting at 100, a reference 50 into it and a value of 20. Both
  // flags give 150, which brings the reference from 150 to 300; high alone gives 430, bringing it
  // to 580; low alone gives -130, bringing it to 20. With neither flag the axis does not move.
  const bool from_low = (flags & low) != 0;
  const bool from_high = (flags & high) != 0;
  if (from_low && from_high) return page * 0.5 - reference - start;
  if (from_high) return page - value - reference - start;
  if (from_low) return value - reference - start;
  return 0.0;
}

Point2D MoveOffset(const host::MoveParams& params, const Box2D& box) {
  // The reference offsets count from the box's low corner, which is why box.min is subtracted
  // along with them below.
  const double ox = host::ReferenceOffsetX(params.reference, box.min.x, box.max.x);
  const double oy = host::ReferenceOffsetY(params.reference, box.min.y, box.max.y);
  switch (static_cast<MoveMode>(params.mode)) {
    case MoveMode::kRelative:
      return {params.x, params.y};
    case MoveMode::kAbsolute:
      return {params.x - box.min.x - ox, params.y - box.min.y - oy};
  }
  // Reached for every mode that the switch does not name.
  const Box2D page = host::GetViewRecord().page_box;
  return {PageOffset(params.page_x, page_flag::kLeft, page_flag::kRight, params.x, page.Width(), ox,
                     box.min.x),
          PageOffset(params.page_y, page_flag::kBottom, page_flag::kTop, params.y, page.Height(),
                     oy, box.min.y)};
}

/// A band of the rotation, with the constraining flags of the status.
void InstallBand(host::ToolContext& tool, const FuncStatus& status, host::RubberBandFn band,
                 void* data) {
  // Init starts the setup, so callers add their readout and further flags after this call. The
  // data pointer must stay valid while the point is asked for; the callers keep their bands in
  // locals for that.
  tool.Init();
  tool.SetFlag60FromStatus(status);
  tool.SetFlag62FromStatus(status);
  tool.SetFlag64FromStatus(status);
  tool.SetRubberBand(band, data);
}

/// The box's corners turned about its low corner, as the placing band draws them.
host::PlaceRotatedRecord PlaceRotatedBand(const Box2D& box, double angle) {
  host::PlaceRotatedRecord band;
  band.box = box;
  const Point2D unit = host::AngleToUnitVector(angle);
  band.sine = unit.y;
  band.cosine = unit.x;
  // Corners are relative to the low corner, which stays at (0, 0). At 90 degrees a box 4 wide and
  // 2 high has its corner (4, 2) turned to (-2, 4).
  const double w = box.Width();
  const double h = box.Height();
  const Point2D corners[] = {{0.0, 0.0}, {0.0, h}, {w, h}, {w, 0.0}};
  for (std::size_t i = 0; i < band.corners.size(); ++i) {
    band.corners[i] = {corners[i].x * unit.x - corners[i].y * unit.y,
                       corners[i].x * unit.y + corners[i].y * unit.x};
  }
  // A box of no width turns as a line.
  if (host::IsNearlyEqual(w, 0.0, kSamePoint)) {
    band.corners[1].y = band.corners[0].y;
    band.corners[3].y = band.corners[2].y;
  }
  return band;
}

/// What a rotation does: about which point, by how much; none when the command is over.
struct Turn {
  Point2D centre;
  // In radians; typed degrees are converted before they get here.
  double angle = 0.0;
};

/// The rotation of the two-point mode: about the first click (or the box centre with the
/// from-centre flag), towards the second; clicks on one spot ask for the angle.
std::optional<Turn> TwoPointTurn(FuncStatus& status, host::RotateParams& params, const Box2D& box,
                                 bool& refused) {
  host::ToolContext& tool = host::GetToolContext();
  tool.Init();
  tool.SetFlag44();
  const std::optional<Point2D> first = AskPoint(status, kPromptCentre);
  if (!first) return std::nullopt;
  // Read between the two clicks, so that it reflects the first one.
  const bool from_centre = status.Has(host::status_flag::kFromCentre);
  const Point2D anchor = from_centre ? box.Centre() : *first;
  host::RotateRecord band{
      box.Centre(), {std::abs(box.Width()) * 0.5, std::abs(box.Height()) * 0.5}, anchor, *first};
  InstallBand(tool, status, &host::RubRotate, &band);
  tool.SetReadout(&host::ReadoutLine, &band.anchor);
  tool.SetFlag2();
  tool.SetFlag4();
  const std::optional<Point2D> second = AskPoint(status, kPromptDirection);
  if (!second) return std::nullopt;
  // Compares the clicks themselves, not the anchor, so clicking twice on one spot asks for the
  // angle in from-centre mode too.
  if (host::IsNearlyEqual(host::PointDistance(*first, *second), 0.0, kSamePoint)) {
    const std::optional<double> angle = host::AskAngle(params.angle);
    if (!angle) {
      // Sets a dismissed dialog apart from a cancelled click, as both return no turn.
      refused = true;
      return std::nullopt;
    }
    // Kept in the params, so the next question starts from this angle.
    params.angle = *angle;
    return Turn{anchor, host::DegreesToRadians(*angle)};
  }
  // The direction from the anchor to the second click is itself the turn: a click straight above
  // the anchor gives a quarter turn. Where the line has no angle, the turn is 0.
  return Turn{anchor, host::GetLineAngle(anchor, *second).value_or(0.0)};
}

/// The rotation of the align mode: the line of two clicks turned onto the target direction
/// about its first point.
std::optional<Turn> AlignTurn(FuncStatus& status, host::RotateParams& params, bool& refused) {
  host::ToolContext& tool = host::GetToolContext();
  tool.Init();
  tool.SetFlag44();
  const std::optional<Point2D> first = AskPoint(status, kPromptCentre);
  if (!first) return std::nullopt;
  // A changeable copy, since the band takes a non-const pointer and the click is const.
  Point2D from = *first;
  tool.Init();
  tool.SetRubberBand(&host::RubLine, &from);
  tool.SetFlag2();
  const std::optional<Point2D> second = AskPoint(status);
  if (!second) return std::nullopt;
  if (host::IsNearlyEqual(host::PointDistance(*first, *second), 0.0, kSamePoint)) {
    // The typed angle is the whole turn here; the target direction plays no part in it.
    const std::optional<double> angle = host::AskAngle(params.angle);
    if (!angle) {
      refused = true;
      return std::nullopt;
    }
    return Turn{*first, host::DegreesToRadians(*angle)};
  }
  const double line = host::GetLineAngle(*first, *second).value_or(0.0);
  if (params.target == static_cast<int>(AlignTarget::kHorizontal)) params.target_angle = 0.0;
  if (params.target == static_cast<int>(AlignTarget::kVertical)) {
    params.target_angle = std::numbers::pi / 2.0;
  }
  // The turn is the difference between the two directions: a line at 30 degrees with a vertical
  // target turns by 60.
  return Turn{*first, params.target_angle - line};
}

int Rotate(FuncStatus& status, host::RotateParams& params) {
  if (host::GetHostState().selection_count == 0) return host::NothingDone(status);
  const Box2D box = OrderedSelectionBox();
  // Place mode needs one click and takes its angle from the params.
  if (params.mode == static_cast<int>(RotateMode::kPlace)) {
    const double angle = host::DegreesToRadians(params.angle);
    host::PlaceRotatedRecord band = PlaceRotatedBand(box, angle);
    host::ToolContext& tool = host::GetToolContext();
    InstallBand(tool, status, &host::RubRotate1, &band);
    const std::optional<Point2D> click = AskPoint(status, kPromptCentre);
    if (!click) return host::NothingDone(status);
    ArrangeFrame frame(status);
    // The shift brings the box's low corner onto the click, which is also the centre of the turn,
    // matching the band's outline. With a low corner at (10, 20) and a click at (50, 60) the shift
    // is (40, 40).
    return frame.Finish(RotateSelectionShifted(*click - box.min, *click, angle, params.copy));
  }
  bool refused = false;
  const std::optional<Turn> turn = params.mode == static_cast<int>(RotateMode::kTwoPoints)
                                       ? TwoPointTurn(status, params, box, refused)
                                       : AlignTurn(status, params, refused);
  // Tested before the empty turn, because a dismissed dialog leaves the turn empty as well but
  // ends as Done.
  if (refused) return host::Done(status);
  if (!turn) return host::NothingDone(status);
  ArrangeFrame frame(status);
  return frame.Finish(RotateSelection(turn->centre, turn->angle, params.copy));
}

/// The offset of one gap-mode step along an axis: the gap beyond the box's size, by its sign.
double GapStep(double gap, double size) {
  // A gap of 0 means no step along this axis, not a step by the box's size. For a size of 20, a
  // gap of 5 gives 25 and a gap of -5 gives -25.
  if (host::IsNearlyEqual(gap, 0.0, kSamePoint)) return 0.0;
  return gap > 0.0 ? gap + size : gap - size;
}

int Duplicate(FuncStatus& status, const host::DuplicateParams& params) {
  if (host::GetHostState().selection_count == 0) {
    host::ShowErrorNumber(host::ErrorMessage::kNothingSelected);
    return host::Done(status, host::kNotDoneResult);
  }
  const Box2D box = OrderedSelectionBox();
  Point2D offset{params.x, params.y};
  int copies = params.copies;
  if (params.mode == static_cast<int>(DuplicateMode::kGap)) {
    offset = {GapStep(params.x, box.Width()), GapStep(params.y, box.Height())};
  } else if (params.mode == static_cast<int>(DuplicateMode::kPlace)) {
    // The target is one fixed spot, so the requested number of copies is ignored.
    copies = 1;
    offset = Point2D{params.x, params.y} - BoxReferencePoint(box, params.reference);
  }
  ArrangeFrame frame(status);
  // Each pass hands over the same offset, and the first refusal ends the command as failed. A
  // count of 0 or less copies nothing and still reports Done.
  for (int copy = 0; copy < copies; ++copy) {
    if (!CopySelectionByOffset(offset)) return frame.Failed();
  }
  return frame.Done();
}

}  // namespace

}  // namespace tormid::arrange

SARVELLO_EXPORT int HDH_Move(host::MoveParams* params) {
  return host::RunMoveDialog(*params) ? 1 : 0;
}

SARVELLO_EXPORT int HF_Move(host::FuncStatus* status, host::MoveParams* params) {
  return tormid::RunCommand(status, [&] {
    // The offset is worked out from the box before the frame opens and anything moves.
    const host::Point2D offset =
        tormid::arrange::MoveOffset(*params, tormid::arrange::OrderedSelectionBox());
    tormid::arrange::ArrangeFrame frame(*status);
    return frame.Finish(params->copy ? host::MoveSelectionCopy(offset)
                                     : host::MoveSelection(offset));
  });
}

SARVELLO_EXPORT int HDH_Rotate(host::RotateParams* params) {
  return host::RunRotateDialog(*params) ? 1 : 0;
}

SARVELLO_EXPORT int HF_Rotate(host::FuncStatus* status, host::RotateParams* params) {
  return tormid::RunCommand(status, [&] { return tormid::arrange::Rotate(*status, *params); });
}

SARVELLO_EXPORT int HF_Duplicate(host::FuncStatus* status, host::DuplicateParams* params) {
  return tormid::RunCommand(status, [&] { return tormid::arrange::Duplicate(*status, *params); });
}

// Shows no dialog and leaves the params alone; 1 is what the other dialog entries return on
// success.
SARVELLO_EXPORT int HDH_Duplicate(host::DuplicateParams* /*params*/) { return 1; }
