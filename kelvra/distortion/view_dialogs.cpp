/*
 * Runs the two view dialogs: scroll bar positions become an envelope record, which bends a wire
 * picture and the preview copies, and on OK the selection. The shared template class drives both
 * through UpdateImage, while each dialog supplies its ranges, its reading of the bars and its way
 * to draw and apply. Pictures are drawn in XOR, so each must be drawn again with exactly the
 * positions it was made from before a new one replaces it. The last drawn and last applied
 * positions are kept apart for that reason.
 */
#include "kelvra/distortion/view_dialogs.h"

#include <array>
#include <cmath>
#include <optional>
#include <stdexcept>

#include "host/view.h"
#include "host/windowing.h"
#include "kelvra/distortion/envelope_mappers.h"
#include "kelvra/distortion/interpolating_spline.h"
#include "kelvra/kernel/module.h"
#include "kelvra/resources/distortion_dialogs.h"

namespace kelvra {

namespace {

namespace id = resources::view_control;
using host::DialogMessage;
using host::Point2D;

constexpr int kAngleLimit = 90;
constexpr int kFullPosition = 100;
constexpr double kEyeCentre = 0.5;
// In world units, so the axes do not grow with the box.
constexpr double kAxisLength = 2.0;
constexpr int kSpanSteps = 10;
constexpr int kEdgePoints = 5;
/// The XOR pen with a white one-pixel line, and the drawing pen it replaces.
constexpr int kXorPen = 3;
constexpr int kCopyPen = 0;
constexpr int kXorDrawing = 3;
constexpr PerspectivePositions kPerspectiveReset{0, 0, 0, 100};
constexpr CylinderPositions kCylinderReset{50, 10, 90};

// Offsets from the first scroll bar's identifier; the order has to match the controls of the
// dialog template.
enum PerspectiveBar : int { kXBar = 0, kYBar = 1, kZBar = 2, kZoomBar = 3 };
enum CylinderBar : int { kViewBar = 0, kCylinderZoomBar = 1, kAngleBar = 2 };

/// The pen and raster operation of the XOR pictures, restored when the picture is done.
class XorPen {
 public:
  // Held as a local for the length of one picture. The destructor selects the copy pen, not
  // whichever pen was selected before, so these objects should not be nested.
  XorPen() { host::SelectDrawingPen(kXorPen); }
  ~XorPen() { host::SelectDrawingPen(kCopyPen); }
  XorPen(const XorPen&) = delete;
  XorPen& operator=(const XorPen&) = delete;
};

void DrawWorldLine(Point2D from, Point2D to) {
  host::DrawScreenLine(host::WorldToScreen(from), host::WorldToScreen(to));
}

// All or nothing: the first point that cannot be mapped drops the whole set, so that no half
// picture is drawn.
template <std::size_t N>
std::optional<std::array<Point2D, N>> MapAll(const std::array<Point2D, N>& points,
                                             const auto& map) {
  std::array<Point2D, N> mapped;
  for (std::size_t i = 0; i < N; ++i) {
    const Result<Point2D> image = map(points[i]);
    if (!image) return std::nullopt;
    mapped[i] = *image;
  }
  return mapped;
}

/// The corners of the box from the bottom left, counter-clockwise.
std::array<Point2D, 4> Corners(const host::Box2D& box) {
  // DrawCylinderPreview relies on this order: 3 to 0 is the left edge, 1 to 2 the right one.
  return {box.min, {box.max.x, box.min.y}, box.max, {box.min.x, box.max.y}};
}

}  // namespace

// The record is rebuilt from the positions on each call, so whatever view the envelope held
// before, preview or not, does not matter.
Code ApplyPerspectiveView(const host::Box2D& box, const PerspectivePositions& positions,
                          const host::DistortParams& params, Envelope& envelope,
                          ApplyTarget target) {
  if (const Code code = SetViewPerspRecord(box, PerspectiveViewValues(positions), envelope);
      Failed(code)) {
    return code;
  }
  return ApplyDistortion(params, envelope, target, box);
}

Code ApplyCylinderView(const host::Box2D& box, const CylinderPositions& positions,
                       const host::DistortParams& params, Envelope& envelope, ApplyTarget target) {
  if (const Code code = SetCylinderRecord(CylinderViewValues(positions), envelope); Failed(code)) {
    return code;
  }
  return ApplyDistortion(params, envelope, target, box);
}

void DrawPerspectivePreview(const host::Box2D& box, const PerspectivePositions& positions) {
  // A local envelope, so that drawing the wire picture leaves the record in the command's envelope
  // as it is.
  Envelope view{EnvelopeKind::kView, {}};
  if (Failed(SetViewPerspRecord(box, PerspectiveViewValues(positions), view))) return;
  const ViewEnvelope& record = std::get<ViewEnvelope>(view.record);
  const auto map = [&](Point3D p) { return MapView(p, record.eye, record.matrix, box); };
  const Point2D m = box.Centre();
  // The box lies in the plane z = 0; only the tip of the z axis leaves it.
  const auto corners = MapAll(Corners(box), [&](Point2D p) { return map({p.x, p.y, 0.0}); });
  const Result<Point2D> centre = map({m.x, m.y, 0.0});
  const Result<Point2D> x_axis = map({m.x + kAxisLength, m.y, 0.0});
  const Result<Point2D> y_axis = map({m.x, m.y + kAxisLength, 0.0});
  const Result<Point2D> z_axis = map({m.x, m.y, kAxisLength});
  // Tested before the pen is selected, so a view that cannot be projected changes neither the
  // drawing nor the pen.
  if (!corners || !centre || !x_axis || !y_axis || !z_axis) return;
  const XorPen pen;
  for (std::size_t i = 0; i < corners->size(); ++i) {
    // The remainder closes the outline: after corner 3 comes corner 0.
    DrawWorldLine((*corners)[i], (*corners)[(i + 1) % corners->size()]);
  }
  for (const Point2D axis : {*x_axis, *y_axis, *z_axis}) DrawWorldLine(*centre, axis);
}

void DrawSplineSpans(std::span<const Point2D> controls) {
  for (const host::PowerBasis& span : SplineSpans(controls)) {
    host::DrawCubicPolynomial(span.a3, span.a2, span.a1, span.a0, kSpanSteps, kXorDrawing);
  }
}

void DrawCylinderPreview(const host::Box2D& box, const CylinderPositions& positions) {
  namespace eye = cylinder_eye;
  const double w = box.Width();
  // The eye's distance as a multiple of the box width, growing with the zoom position.
  const double g = eye::kEyeSpan * positions.zoom / eye::kFullScale + eye::kNearestEye;
  const Eye view_eye{
      {kEyeCentre, eye::kEyeRise * positions.view / eye::kFullScale - eye::kLowestEye}, g};
  // The width cancels out, leaving acos(1 / (2g)): g = 1 gives 2 * acos(0.5), or 120 degrees, of
  // which the angle bar takes its share. The arc cosine needs g to be at least 0.5 and the box to
  // have a width.
  const double wrap_angle =
      2.0 * std::acos((w / 2.0) / (g * w)) * positions.angle / eye::kFullScale;
  const auto map = [&](Point2D p) { return MapCylinder(p, wrap_angle, view_eye, box); };
  const auto edge = [&](double y) {
    std::array<Point2D, kEdgePoints> points;
    // Five points make four equal steps: a box 8 wide is sampled at 0, 2, 4, 6 and 8 from its left
    // edge.
    for (int i = 0; i < kEdgePoints; ++i) points[i] = {box.min.x + i * w / (kEdgePoints - 1), y};
    return MapAll(points, map);
  };
  const auto top = edge(box.max.y);
  const auto bottom = edge(box.min.y);
  const auto corners = MapAll(Corners(box), map);
  if (!top || !bottom || !corners) return;
  const XorPen pen;
  // The bent edges are curves, so the mapped samples are joined by a spline; the sides are drawn
  // as straight lines between mapped corners.
  DrawSplineSpans(SplineThroughPoints(*top));
  DrawSplineSpans(SplineThroughPoints(*bottom));
  DrawWorldLine((*corners)[3], (*corners)[0]);
  DrawWorldLine((*corners)[1], (*corners)[2]);
}

void MoveDialogToCorner(host::TKVGenericDialog* dialog) {
  if (dialog == nullptr) return;
  const host::DialogRect& place = dialog->dialog_template().place;
  // The template's size is in dialog units and must be scaled to pixels before it is taken from
  // the screen size.
  const int width = host::ScaleX(place.right - place.left);
  const int height = host::ScaleY(place.bottom - place.top);
  host::MoveWindow(dialog->handle(), host::GetSystemMetrics(host::kCxFullScreen) - width,
                   host::GetSystemMetrics(host::kCyFullScreen) - height, width, height, false);
}

// ---------------------------------------------------------------------------------------------

template <class Positions>
TKVViewDialog<Positions>::TKVViewDialog(host::TWindow* parent,
                                        const host::DialogTemplate& dialog_template,
                                        const host::Box2D& box, const host::DistortParams& params,
                                        Envelope& envelope)
    : TKVGenericDialog(parent, dialog_template, {}),
      box_(box),
      params_(params),
      envelope_(envelope) {
  // Scrolling arrives by two ways: a child response redraws the wire picture alone, a horizontal
  // scroll message redraws the copies as well.
  Respond(host::CommandKey(id::kReset), &TKVViewDialog::HandleResetButtonMsg);
  Respond(host::CommandKey(host::kIdOk), &TKVViewDialog::Ok);
  Respond(host::dialog_message::kChildResponse, &TKVViewDialog::WMChildResponse);
  Respond(host::dialog_message::kSetRedraw, &TKVViewDialog::WMSetRedraw);
  Respond(host::dialog_message::kHScroll, &TKVViewDialog::DefChildProc);
}

template <class Positions>
host::TKVScrollBar& TKVViewDialog<Positions>::Bar(int index) const {
  // Throws when the template and the bar numbers disagree, so callers can use the reference
  // without a test.
  host::TKVScrollBar* bar = ScrollBarObject(id::kFirstBar + index);
  if (bar == nullptr) throw std::logic_error("a view dialog's template lacks a scroll bar");
  return *bar;
}

template <class Positions>
void TKVViewDialog<Positions>::SetupWindow() {
  // The base class sets up the window first. The bars must stand at their reset positions before
  // UpdateImage reads them, and that first draw also fills drawn_ and applied_, which later
  // erasing depends on.
  TKVGenericDialog::SetupWindow();
  MoveDialogToCorner(this);
  SetRanges();
  ResetPositions();
  UpdateImage(ImageUpdate::kDraw, ImagePart::kWithCopies);
}

template <class Positions>
void TKVViewDialog<Positions>::UpdateImage(ImageUpdate mode, ImagePart part) {
  const bool with_copies = part == ImagePart::kWithCopies;
  if (mode == ImageUpdate::kErase) {
    // Uses the stored positions, because the bars may already have moved on and a picture from new
    // positions would not cancel the old one.
    DrawPreview(drawn_);
    if (with_copies) Apply(applied_, ApplyTarget::kPreview);
    return;
  }
  // Drawing and redrawing take this same path; the caller is responsible for having erased the
  // earlier picture.
  drawn_ = ReadPositions();
  DrawPreview(drawn_);
  if (with_copies) {
    // Changes only when the copies are drawn. After a full draw at 0 and box-only steps to 5 and
    // 10, drawn_ is 10 and applied_ still 0, so the next full erase removes the box at 10 and the
    // copies at 0.
    applied_ = drawn_;
    Apply(applied_, ApplyTarget::kPreview);
  }
}

template <class Positions>
void TKVViewDialog<Positions>::HandleResetButtonMsg(DialogMessage& /*message*/) {
  // Erasing works from the stored positions, redrawing from the bars, so the reset has to come
  // between the two.
  UpdateImage(ImageUpdate::kErase, ImagePart::kWithCopies);
  ResetPositions();
  UpdateImage(ImageUpdate::kRedraw, ImagePart::kWithCopies);
}

template <class Positions>
void TKVViewDialog<Positions>::Ok(DialogMessage& /*message*/) {
  // Reads the bars afresh instead of using applied_, which may lag behind after box-only steps.
  const Code code = Apply(ReadPositions(), ApplyTarget::kSelection);
  // The dialog closes either way; a result other than kDone ends it with 0, which the caller sees
  // as not applied.
  EndDialog(code == Code::kDone ? host::kIdOk : 0);
}

template <class Positions>
void TKVViewDialog<Positions>::WMChildResponse(DialogMessage& message) {
  // Responses from other kinds of child controls leave the pictures alone.
  if (message.lparam_low != host::child_source::kScrollBar) return;
  UpdateImage(ImageUpdate::kErase, ImagePart::kBoxOnly);
  UpdateImage(ImageUpdate::kRedraw, ImagePart::kBoxOnly);
}

template <class Positions>
void TKVViewDialog<Positions>::WMSetRedraw(DialogMessage& /*message*/) {
  // Draws without erasing, so it counts on the old picture being gone already; over a picture
  // still there, XOR would remove it.
  UpdateImage(ImageUpdate::kDraw, ImagePart::kWithCopies);
}

template <class Positions>
void TKVViewDialog<Positions>::DefChildProc(DialogMessage& message) {
  const int bar = message.wparam - id::kFirstBar;
  // Looks the bar up directly and not through Bar, which would throw for an identifier that is no
  // scroll bar. Such messages skip the redraw and go to the default processing like the rest.
  if (bar >= 0 && ScrollBarObject(message.wparam) != nullptr) {
    UpdateImage(ImageUpdate::kErase, ImagePart::kWithCopies);
    UpdateImage(ImageUpdate::kRedraw, ImagePart::kWithCopies);
  }
  DefaultProcessing(message);
}

// The member definitions are in this source file, so a dialog with another positions type needs
// its own instantiation here.
template class TKVViewDialog<PerspectivePositions>;
template class TKVViewDialog<CylinderPositions>;

// ---------------------------------------------------------------------------------------------

TKVPerspectiveDialog::TKVPerspectiveDialog(host::TWindow* parent, const host::Box2D& box,
                                           const host::DistortParams& params, Envelope& envelope)
    : TKVViewDialog(parent, resources::PerspectiveTemplate(), box, params, envelope) {}

void TKVPerspectiveDialog::SetRanges() {
  for (const int bar : {kXBar, kYBar, kZBar}) Bar(bar).SetRange(-kAngleLimit, kAngleLimit);
  Bar(kZoomBar).SetRange(0, kFullPosition);
}

// Moves the bars only; a caller that wants the picture to follow must erase and redraw around it,
// as the Reset button does.
void TKVPerspectiveDialog::ResetPerspective() {
  Bar(kXBar).SetPosition(kPerspectiveReset.x);
  Bar(kYBar).SetPosition(kPerspectiveReset.y);
  Bar(kZBar).SetPosition(kPerspectiveReset.z);
  Bar(kZoomBar).SetPosition(kPerspectiveReset.zoom);
}

PerspectivePositions TKVPerspectiveDialog::ReadPositions() const {
  // The values fill the struct by position, so this order must stay that of its fields.
  return {Bar(kXBar).position(), Bar(kYBar).position(), Bar(kZBar).position(),
          Bar(kZoomBar).position()};
}

void TKVPerspectiveDialog::DrawPreview(const PerspectivePositions& positions) const {
  DrawPerspectivePreview(box(), positions);
}

Code TKVPerspectiveDialog::Apply(const PerspectivePositions& positions, ApplyTarget target) {
  return ApplyPerspectiveView(box(), positions, params(), envelope(), target);
}

TKVCylinderDialog::TKVCylinderDialog(host::TWindow* parent, const host::Box2D& box,
                                     const host::DistortParams& params, Envelope& envelope)
    : TKVViewDialog(parent, resources::CylinderTemplate(), box, params, envelope) {}

void TKVCylinderDialog::SetRanges() {
  // The angle bar is a share of the widest wrap angle, not degrees, unlike the bars of the
  // perspective dialog.
  for (const int bar : {kViewBar, kCylinderZoomBar, kAngleBar}) Bar(bar).SetRange(0, kFullPosition);
}

void TKVCylinderDialog::ResetCylinderValue() {
  Bar(kViewBar).SetPosition(kCylinderReset.view);
  Bar(kCylinderZoomBar).SetPosition(kCylinderReset.zoom);
  Bar(kAngleBar).SetPosition(kCylinderReset.angle);
}

CylinderPositions TKVCylinderDialog::ReadPositions() const {
  return {Bar(kViewBar).position(), Bar(kCylinderZoomBar).position(), Bar(kAngleBar).position()};
}

void TKVCylinderDialog::DrawPreview(const CylinderPositions& positions) const {
  DrawCylinderPreview(box(), positions);
}

Code TKVCylinderDialog::Apply(const CylinderPositions& positions, ApplyTarget target) {
  return ApplyCylinderView(box(), positions, params(), envelope(), target);
}

// ---------------------------------------------------------------------------------------------

namespace {

template <class Dialog>
int RunViewDialog(int frame_window, const host::Box2D& box, const host::DistortParams& params,
                  Envelope& envelope) {
  host::TModule* module = Bound().module.get();
  if (module == nullptr) return 0;
  // The dialog keeps references to the box, the parameters and the envelope; they stay valid
  // because it runs modally and ends within this call.
  Dialog dialog(module->GetParentObject(frame_window), box, params, envelope);
  // Ok passes kIdOk only after a successful apply, so 1 means that the selection was changed and
  // not just that the button was pressed.
  return module->ExecDialog(dialog) == host::kIdOk ? 1 : 0;
}

}  // namespace

int RunPerspectiveDialog(int frame_window, const host::Box2D& box,
                         const host::DistortParams& params, Envelope& envelope) {
  return RunViewDialog<TKVPerspectiveDialog>(frame_window, box, params, envelope);
}

int RunCylinderDialog(int frame_window, const host::Box2D& box, const host::DistortParams& params,
                      Envelope& envelope) {
  return RunViewDialog<TKVCylinderDialog>(frame_window, box, params, envelope);
}

}  // namespace kelvra
