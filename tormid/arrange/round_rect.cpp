// Rectangles with rounded corners: a box dragged with the mouse (a click without a drag asks
// for the size), or a box of the stored size placed by one of nine reference points.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

#include "host/command_frame.h"
#include "host/dialogs.h"
#include "host/entities.h"
#include "host/export.h"
#include "host/geometry.h"
#include "host/messages.h"
#include "host/params/arrange.h"
#include "host/point_input.h"
#include "host/state.h"
#include "host/tool_context.h"
#include "host/view.h"
#include "tormid/exchange/command_frame.h"
#include "tormid/exports.h"

namespace tormid::arrange {

namespace {

using host::FuncStatus;
using host::Point2D;
using host::StatusWord;

constexpr double kZeroSize = 1e-8;
constexpr double kClickWithoutDragPixels = 3.0;
constexpr int kPromptFirstCorner = 31;
constexpr int kPromptOppositeCorner = 6;
constexpr int kPromptPlaceBox = 32;
constexpr int kRedrawMode = 5;

/// What the shape is made of: its centre, half sizes and corner radii.
struct RoundBox {
  Point2D centre;
  Point2D half_sizes;
  Point2D radii;
  bool rounded = false;
};

/// Makes the shape in the list for new objects and redraws it; nothing for a box of no width
/// or height. False when the host refuses the shape.
bool MakeRoundBox(const RoundBox& box, const host::RoundRectParams& params) {
  if (host::IsNearlyEqual(box.half_sizes.x, 0.0, kZeroSize) ||
      host::IsNearlyEqual(box.half_sizes.y, 0.0, kZeroSize)) {
    return true;
  }
  host::RectangleDetail detail;
  detail.corner_width = box.radii.x;
  detail.corner_height = box.radii.y;
  detail.shape_value = params.shape_value;
  detail.rounded = box.rounded ? 1 : 0;
  detail.corner_style = params.corner_style;
  const host::Handle shape = host::CreateRectangleEntity(host::GetHostState().current_list,
                                                         box.centre, box.half_sizes, 0.0, detail);
  if (shape == host::kNoHandle) return false;
  host::RedrawWorldBox(host::GetEntityBox(shape), kRedrawMode);
  return true;
}

/// The centre of a box of these half sizes whose reference point is at the click: 1 top left,
/// 2 bottom left, 3 centre, 4 top right, 5 bottom right, 6 top centre, 7 bottom centre, 8 middle
/// left, 9 middle right; any other number the top left.
Point2D CentreFromReference(Point2D click, Point2D half, int reference) {
  switch (static_cast<host::Anchor>(reference)) {
    case host::Anchor::kBottomLeft:
      return {click.x + half.x, click.y + half.y};
    case host::Anchor::kCentre:
      return click;
    case host::Anchor::kTopRight:
      return {click.x - half.x, click.y - half.y};
    case host::Anchor::kBottomRight:
      return {click.x - half.x, click.y + half.y};
    case host::Anchor::kTopCentre:
      return {click.x, click.y - half.y};
    case host::Anchor::kBottomCentre:
      return {click.x, click.y + half.y};
    case host::Anchor::kLeftCentre:
      return {click.x + half.x, click.y};
    case host::Anchor::kRightCentre:
      return {click.x - half.x, click.y};
    case host::Anchor::kTopLeft:
    default:
      return {click.x + half.x, click.y - half.y};
  }
}

/// A box of the stored size, placed by its reference point; Tab takes the next reference, and
/// an end places the box centred on the point it gives.
int PlaceStoredBox(FuncStatus& status, const host::RoundRectParams& params) {
  int reference = host::kFirstAnchor;
  host::PlacementRecord placement{&reference, {{0.0, 0.0}, {params.width, params.height}}};
  host::ShowPrompt(kPromptPlaceBox);
  Point2D point;
  while (true) {
    host::ToolContext& tool = host::GetToolContext();
    tool.Init();
    tool.AcceptTab();
    tool.SetRubberBand(&host::RubBox, &placement);
    point = host::GetUserPoint(status);
    if (status.status != StatusWord::kKey) break;
    reference = reference % host::kLastAnchor + 1;
  }
  if (status.status != StatusWord::kEnded && status.status != StatusWord::kPoint) {
    return host::kNotDoneResult;
  }
  const Point2D half{params.width * 0.5, params.height * 0.5};
  RoundBox box;
  box.centre =
      status.status == StatusWord::kEnded ? point : CentreFromReference(point, half, reference);
  box.half_sizes = half;
  box.radii = params.proportional ? Point2D{params.factor * half.x, params.factor * half.y}
                                  : Point2D{params.radius, params.radius};
  box.rounded = params.rounded;
  if (!MakeRoundBox(box, params)) return host::kNotDoneResult;
  return host::Done(status);
}

/// The size prompt of a click without a drag: the box centred on the click.
int TypedBox(FuncStatus& status, host::RoundRectParams& params, Point2D centre) {
  status.status = StatusWord::kDone;
  double width = params.width;
  double height = params.height;
  double radius = params.rounded ? params.radius : 0.0;
  const bool accepted = params.rounded ? host::AskRoundRectSize(width, height, radius)
                                       : host::AskRectSize(width, height);
  if (!accepted) return host::kNotDoneResult;
  params.radius = radius;
  if (host::IsNearlyEqual(width, 0.0, kZeroSize) || host::IsNearlyEqual(height, 0.0, kZeroSize)) {
    host::ShowMessageNumber(host::Message::kSizeNotPositive);
    return host::kNotDoneResult;
  }
  params.width = width;
  params.height = height;
  RoundBox box;
  box.centre = centre;
  box.half_sizes = {width * 0.5, height * 0.5};
  box.radii = {radius, radius};
  box.rounded = params.rounded || !host::IsNearlyEqual(radius, 0.0, kZeroSize);
  if (!MakeRoundBox(box, params)) return host::kNotDoneResult;
  return host::kDoneResult;
}

/// A box dragged from one corner to the other, or from its centre with the from-centre flag.
int DragBox(FuncStatus& status, host::RoundRectParams& params) {
  host::ToolContext& tool = host::GetToolContext();
  host::ShowPrompt(kPromptFirstCorner);
  tool.Init();
  tool.SetFlag44();
  Point2D first = host::GetUserPoint(status);
  if (status.status != StatusWord::kPoint) return host::kNotDoneResult;

  const double factor = params.rounded ? params.factor : 0.0;
  host::RoundRectBandRecord proportional_band{&first, &factor, &params.rounded};
  const std::int32_t pixels = host::WorldToPixels(params.radius * 2.0);
  const std::int32_t corner_pixels[2] = {pixels, pixels};
  int work = 0;
  host::RoundRectFixedBandRecord fixed_band{&first, corner_pixels, &work, &params.rounded};
  host::ShowPrompt(kPromptOppositeCorner);
  tool.Init();
  tool.SetReadout(&host::ReadoutBox, &first);
  tool.SetOption(&host::OptionBox, &first);
  if (params.proportional) {
    tool.SetRubberBand(&host::RubRoundRect, &proportional_band);
  } else {
    tool.SetRubberBand(&host::RubRoundRect1, &fixed_band);
  }
  tool.SetFlag2();
  const Point2D second = host::GetUserPoint(status);
  if (status.status != StatusWord::kPoint) return host::kNotDoneResult;

  if (host::IsNearlyEqual(host::PointDistance(first, second), 0.0,
                          host::PixelsToWorld(kClickWithoutDragPixels))) {
    return TypedBox(status, params, first);
  }
  RoundBox box;
  if (params.proportional) {
    const double across = std::fabs(second.x - first.x) * params.factor;
    const double up = std::fabs(second.y - first.y) * params.factor;
    const double radius = std::min(across, up);
    box.radii = {radius, radius};
  } else {
    const double radius = params.rounded ? params.radius : 0.0;
    box.radii = {radius, radius};
  }
  box.centre = status.Has(host::status_flag::kFromCentre)
                   ? first
                   : Point2D{(first.x + second.x) * 0.5, (first.y + second.y) * 0.5};
  box.half_sizes = {std::fabs(second.x - box.centre.x), std::fabs(second.y - box.centre.y)};
  box.rounded = params.rounded;
  params.width = 2.0 * box.half_sizes.x;
  params.height = 2.0 * box.half_sizes.y;
  if (!MakeRoundBox(box, params)) return host::kNotDoneResult;
  return host::Done(status);
}

int RoundRectCommand(FuncStatus& status, host::RoundRectParams& params) {
  return params.size_given ? PlaceStoredBox(status, params) : DragBox(status, params);
}

}  // namespace

}  // namespace tormid::arrange

SARVELLO_EXPORT int HDH_DrawRoundRect(host::RoundRectParams* params) {
  return host::RunRoundRectDialog(*params) ? 1 : 0;
}

SARVELLO_EXPORT int HF_DrawRoundRect(host::FuncStatus* status, host::RoundRectParams* params) {
  return tormid::RunCommand(status,
                            [&] { return tormid::arrange::RoundRectCommand(*status, *params); });
}
