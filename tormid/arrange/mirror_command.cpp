// Mirroring the selection, or a copy of it, across an axis of one or two clicks.

#include <cmath>
#include <optional>

#include "host/command_frame.h"
#include "host/dialogs.h"
#include "host/export.h"
#include "host/geometry.h"
#include "host/params/arrange.h"
#include "host/point_input.h"
#include "host/selection.h"
#include "host/state.h"
#include "tormid/arrange/arrange_frame.h"
#include "tormid/arrange/arrange_geometry.h"
#include "tormid/arrange/selection_walk.h"
#include "tormid/exchange/command_frame.h"

namespace tormid::arrange {

namespace {

using host::Box2D;
using host::FuncStatus;
using host::Point2D;
using host::StatusWord;

constexpr double kSamePoint = 1e-8;
enum class Axis : int { kVertical = 0, kHorizontal = 1, kLine = 2 };

std::optional<Point2D> AskPoint(FuncStatus& status) {
  const Point2D point = host::GetUserPoint(status);
  if (status.status != StatusWord::kPoint) return std::nullopt;
  return point;
}

/// The nearer of the two places beside the box's sides, at the distance from them.
double BesideSide(double clicked, double low, double high, double distance) {
  const double below = low - distance;
  const double above = high + distance;
  return std::abs(clicked - below) <= std::abs(clicked - above) ? below : above;
}

int Mirror(FuncStatus& status, const host::MirrorParams& params) {
  if (host::GetHostState().selection_count == 0) return host::kNotDoneResult;
  const Box2D box = OrderedSelectionBox();
  host::ToolContext& tool = host::GetToolContext();
  tool.Init();
  const Axis axis = params.axis == static_cast<int>(Axis::kVertical)     ? Axis::kVertical
                    : params.axis == static_cast<int>(Axis::kHorizontal) ? Axis::kHorizontal
                                                                         : Axis::kLine;
  if (axis == Axis::kLine) tool.SetFlag44();
  std::optional<Point2D> first = AskPoint(status);
  if (!first) return host::NothingDone(status);
  Point2D second;
  if (axis == Axis::kLine) {
    tool.Init();
    const std::optional<Point2D> end = AskPoint(status);
    if (!end) return host::NothingDone(status);
    second = *end;
    // Two clicks on one spot give no axis.
    if (host::PointDistance(*first, second) < kSamePoint) return host::NothingDone(status);
  } else if (params.beside) {
    if (axis == Axis::kVertical) {
      first->x = BesideSide(first->x, box.min.x, box.max.x, params.distance);
    } else {
      first->y = BesideSide(first->y, box.min.y, box.max.y, params.distance);
    }
  }
  ArrangeFrame frame(status);
  if (params.copy && !CopySelectionByOffset({0.0, 0.0})) return frame.Failed();
  const Point2D axis_point = *first;
  return frame.Finish(ChangeSelection(WalkWord::kCopy, [&](bool /*text_path*/) {
    if (axis == Axis::kLine) {
      MirrorCurrentEntityAcrossLine(axis_point, second);
    } else {
      MirrorCurrentEntity(axis_point, static_cast<int>(axis));
    }
  }));
}

}  // namespace

}  // namespace tormid::arrange

SARVELLO_EXPORT int HDH_MirrorHoriz(host::MirrorParams* params) {
  return host::RunMirrorDialog(*params) ? 1 : 0;
}

SARVELLO_EXPORT int HF_MirrorHoriz(host::FuncStatus* status, host::MirrorParams* params) {
  return tormid::RunCommand(status, [&] { return tormid::arrange::Mirror(*status, *params); });
}

SARVELLO_EXPORT int HF_MirrorVert(host::FuncStatus* status, host::MirrorParams* /*params*/) {
  return host::Done(*status);
}

SARVELLO_EXPORT void TransformMirror(double* x, double* y, double* data) {
  const host::Point2D mirrored =
      host::MirrorPoint({*x, *y}, {data[0], data[1]}, static_cast<int>(data[2]));
  *x = mirrored.x;
  *y = mirrored.y;
}
