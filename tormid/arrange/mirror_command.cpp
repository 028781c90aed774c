// Mirroring the selection, or a copy of it, across an axis of one or two clicks.

#include <cmath>
#include <iterator>
#include <optional>

#include "host/command_frame.h"
#include "host/dialogs.h"
#include "host/export.h"
#include "host/geometry.h"
#include "host/params/arrange.h"
#include "host/point_input.h"
#include "host/selection.h"
#include "host/state.h"
#include "host/view.h"
#include "tormid/arrange/arrange_frame.h"
#include "tormid/arrange/arrange_geometry.h"
#include "tormid/arrange/selection_walk.h"
#include "tormid/exchange/command_frame.h"

namespace tormid::arrange {

namespace {

using host::Box2D;
using host::FuncStatus;
using host::Point2D;

constexpr double kSamePoint = 1e-8;
enum class Axis : int { kVertical = 0, kHorizontal = 1, kLine = 2 };

/// The nearer of the two places beside the box's sides, at the distance from them.
double BesideSide(double clicked, double low, double high, double distance) {
  const double below = low - distance;
  const double above = high + distance;
  return std::abs(clicked - below) <= std::abs(clicked - above) ? below : above;
}

/// What the mirror's band draws from: the selection's box, the axis, the clicked points of a
/// free axis (the band keeps the second at the cursor) and the beside placement.
struct MirrorBand {
  Box2D box;
  Axis axis = Axis::kVertical;
  Point2D first;
  Point2D second;
  bool beside = false;
  double distance = 0.0;

  /// The axis point that a cursor or a click gives: beside the box, the nearer place there.
  Point2D Snapped(Point2D at) const {
    if (!beside || axis == Axis::kLine) return at;
    if (axis == Axis::kVertical) {
      at.x = BesideSide(at.x, box.min.x, box.max.x, distance);
    } else {
      at.y = BesideSide(at.y, box.min.y, box.max.y, distance);
    }
    return at;
  }
};

/// The box's four corners mirrored by the map, as a closed outline in client coordinates.
template <class Map>
void XorMappedBox(const Box2D& box, Map map) {
  const Point2D corners[] = {box.min, {box.max.x, box.min.y}, box.max, {box.min.x, box.max.y}};
  for (std::size_t i = 0; i < std::size(corners); ++i) {
    host::XorLine(host::WorldToScreen(map(corners[i])),
                  host::WorldToScreen(map(corners[(i + 1) % std::size(corners)])));
  }
}

/// The vertical or horizontal axis through the point, across the client area.
void XorAxis(Axis axis, Point2D at) {
  const host::ScreenRect client = host::GetClientRect();
  const host::ClientPoint on = host::WorldToScreen(at);
  if (axis == Axis::kVertical) {
    host::XorLine({on.x, client.top}, {on.x, client.bottom});
  } else {
    host::XorLine({client.left, on.y}, {client.right, on.y});
  }
}

/// The preview of the mirror: the axis and the selection's box mirrored across it. A free axis
/// follows the cursor from the first click, and the band keeps the cursor as its second point.
int RubMirror(host::ClientPoint cursor, void* data, int mode, int phase) {
  constexpr int kFirstPhase = 0;
  constexpr int kLastPhase = 5;
  auto& band = *static_cast<MirrorBand*>(data);
  const Point2D at = band.Snapped(host::ScreenToWorld(cursor));
  const auto across_line = [&](Point2D point) { return MirrorAcrossLine(point, band.first, at); };
  const auto across_axis = [&](Point2D point) {
    return host::MirrorPoint(point, at, static_cast<int>(band.axis));
  };
  const bool has_line = host::PointDistance(band.first, at) >= kSamePoint;
  if (mode == 0) {
    if (band.axis == Axis::kLine) {
      host::XorLine(host::WorldToScreen(band.first), cursor);
      if (has_line) XorMappedBox(band.box, across_line);
    } else {
      XorAxis(band.axis, at);
      XorMappedBox(band.box, across_axis);
    }
    return 1;
  }
  if (band.axis == Axis::kLine) {
    if (phase == kFirstPhase || phase == kLastPhase) return 1;
    band.second = at;
    host::InvalidateScreenRect(host::GetClientRect());
    if (has_line) XorMappedBox(band.box, across_line);
    host::XorLine(host::WorldToScreen(band.first), cursor);
    return 1;
  }
  if (phase == kLastPhase) {
    host::EndRubberDraw();
  } else if (phase == kFirstPhase) {
    XorMappedBox(band.box, across_axis);
  } else {
    host::InvalidateScreenRect(host::WorldBoxToScreenRect(band.box));
    XorAxis(band.axis, at);
  }
  return 1;
}

int Mirror(FuncStatus& status, const host::MirrorParams& params) {
  if (host::GetHostState().selection_count == 0) return host::kNotDoneResult;
  const Axis axis = params.axis == static_cast<int>(Axis::kVertical)     ? Axis::kVertical
                    : params.axis == static_cast<int>(Axis::kHorizontal) ? Axis::kHorizontal
                                                                         : Axis::kLine;
  MirrorBand band{OrderedSelectionBox(), axis, {}, {}, params.beside, params.distance};
  host::ToolContext& tool = host::GetToolContext();
  const auto install_band = [&] {
    tool.Init();
    tool.SetFlag60FromStatus(status);
    tool.SetFlag62FromStatus(status);
    if (!params.copy) tool.SetFlag64FromStatus(status);
    tool.SetRubberBand(&RubMirror, &band);
  };
  std::optional<Point2D> first;
  Point2D second;
  if (axis == Axis::kLine) {
    tool.Init();
    tool.SetFlag44();
    first = AskPoint(status);
    if (!first) return host::NothingDone(status);
    band.first = *first;
    install_band();
    tool.SetFlag2();
    const std::optional<Point2D> end = AskPoint(status);
    if (!end) return host::NothingDone(status);
    second = *end;
    // Two clicks on one spot give no axis.
    if (host::PointDistance(*first, second) < kSamePoint) return host::NothingDone(status);
  } else {
    install_band();
    first = AskPoint(status);
    if (!first) return host::NothingDone(status);
    first = band.Snapped(*first);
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
