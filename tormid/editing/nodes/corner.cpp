// The corner command: two points on a path, ends slid along it by the two bands, and the part
// between them replaced by two lines meeting where the tangents cross.

#include "tormid/editing/nodes/corner.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "host/entities.h"
#include "host/entity_buffer.h"
#include "host/export.h"
#include "host/geometry.h"
#include "host/guards.h"
#include "host/message_numbers.h"
#include "host/messages.h"
#include "host/path_builder.h"
#include "host/path_queries.h"
#include "host/point_input.h"
#include "host/tool_context.h"
#include "host/view.h"
#include "tormid/editing/nodes/node_frame.h"
#include "tormid/exchange/command_frame.h"
#include "tormid/exports.h"

namespace tormid::nodes {

using host::FuncStatus;
using host::Handle;
using host::Point2D;
using host::StatusWord;

namespace {

constexpr double kSquaredZero = 1e-16;
constexpr double kStraightDegrees = 5.0;
constexpr double kHandleReach = 5.0;  // times the hit tolerance, beyond the drawn lines
constexpr double kMarkPixels = 2.5;   // the radius of the corner's circle

double Straight() { return host::DegreesToRadians(kStraightDegrees); }

/// The distance of two points, 0 when they are one.
double Distance(Point2D a, Point2D b) {
  const double squared = host::PointPairValue(a, b);
  return squared > kSquaredZero ? std::sqrt(squared) : 0.0;
}

void DrawCornerConstruction(const CornerRecord& record, int style) {
  host::SelectDrawingPen(style);
  const double reach = kHandleReach * host::GetViewRecord().hit_tolerance;
  double h = reach + record.half_length / host::GetViewScale();
  if (record.valid) {
    const double radius = host::PixelsToWorld(kMarkPixels);
    host::DrawWorldArc(record.corner, {radius, radius}, 0.0, 2.0 * std::numbers::pi);
    h = reach + std::max(host::PointDistance(record.corner, record.first.point),
                         host::PointDistance(record.corner, record.second.point));
  }
  for (const TangentPoint* end : {&record.first, &record.second}) {
    host::DrawHandleMark(host::WorldToScreen(end->point));
    host::DrawScreenLine(host::WorldToScreen(end->point + end->tangent * h),
                         host::WorldToScreen(end->point - end->tangent * h));
  }
}

/// The new nodes of the forward side behind `after`: a line to the corner (or `after` itself
/// extended when it is a line that already points there) and a line on to the second point.
Handle InsertCornerNodes(Handle after, Point2D corner, Point2D second) {
  Handle to_corner = host::kNoHandle;
  if (IsLineNode(after) &&
      host::CornerNodeGeometry(host::GetNodePoint(PreviousNode(after)), host::GetNodePoint(after),
                               corner, Straight())) {
    if (SetNodePoint(after, corner)) to_corner = after;
  } else {
    to_corner = host::InsertLineNode(after, corner);
  }
  if (to_corner == host::kNoHandle) return host::kNoHandle;
  return host::InsertLineNode(to_corner, second);
}

bool BuildForwardCorner(Handle path, const CornerRecord& record) {
  const std::optional<ForwardReplacement> made = ReplaceForwardPart(
      path, record.first, record.second,
      [&](Handle after) { return InsertCornerNodes(after, record.corner, record.second.point); });
  if (!made) return false;
  // A straight segment on from the second point takes the corner's second line into itself.
  if (made->kept_line != host::kNoHandle &&
      host::CornerNodeGeometry(record.corner, record.second.point,
                               host::GetNodePoint(made->kept_line), Straight())) {
    return host::DeleteEntity(made->last_made);
  }
  return true;
}

bool BuildWrappedCorner(Handle path, const CornerRecord& record) {
  if (!KeepForwardPart(path, record.first, record.second)) return false;
  const Handle head = record.head;
  const Point2D p1 = record.first.point;
  const Point2D p2 = record.second.point;
  // A straight last segment that points at the corner is extended to it instead.
  const Handle last = NodesOf(path).last;
  const Handle before_last = PreviousNode(last);
  if (IsLineNode(last) && before_last != host::kNoHandle &&
      host::CornerNodeGeometry(host::GetNodePoint(before_last), p2, record.corner, Straight()) &&
      !host::DeleteEntity(last)) {
    return false;
  }
  if (!host::AddLineNode(head, record.corner) || !host::AddLineNode(head, p1)) return false;
  // So is a straight first segment that goes on from the corner's second line.
  const PathNodes nodes = NodesOf(path);
  const Handle first_segment = NextNode(nodes.start);
  const Handle to_corner = PreviousNode(nodes.last);
  if (first_segment == to_corner || first_segment == nodes.last || !IsLineNode(first_segment)) {
    return true;
  }
  const Point2D beyond = host::GetNodePoint(first_segment);
  if (!host::CornerNodeGeometry(record.corner, p1, beyond, Straight())) return true;
  return SetNodePoint(nodes.start, beyond) && SetNodePoint(nodes.last, beyond) &&
         host::DeleteEntity(first_segment);
}

}  // namespace

void TestCornerPoint(CornerRecord& record) {
  const Point2D p1 = record.first.point;
  const Point2D p2 = record.second.point;
  const std::optional<host::LineCrossing> crossing =
      host::IntersectSegments(p1, p1 + record.first.tangent, p2, p2 + record.second.tangent);
  record.valid = false;
  if (crossing) {
    const double nearer = std::min(Distance(crossing->point, p1), Distance(crossing->point, p2));
    record.valid = nearer <= record.max_distance;
  }
  if (!record.valid) {
    record.corner = (p1 + p2) / 2.0;
    record.ahead_of_first = false;
    record.ahead_of_second = false;
    return;
  }
  record.corner = crossing->point;
  const host::CornerSides sides =
      host::ChooseCornerSide(p1, record.first.tangent, p2, record.second.tangent, record.corner);
  record.ahead_of_first = sides.first;
  record.ahead_of_second = sides.second;
}

int PickNearerEnd(Point2D point, const CornerRecord& record) {
  return Distance(point, record.first.point) > Distance(point, record.second.point) ? 2 : 1;
}

void MoveCornerEnd(Point2D point, int which, CornerRecord& record) {
  if (which != 1 && which != 2) return;
  TangentPoint& end = which == 1 ? record.first : record.second;
  const std::optional<TangentPoint> moved =
      SlideTangentPoint(point, end, record.head, record.closed);
  if (!moved) return;
  end = *moved;
  TestCornerPoint(record);
}

bool OrderCornerPoints(CornerRecord& record) {
  const Handle path = host::GetEntityRecord(record.head).owner;
  const std::optional<bool> reversed = ComeReversed(record.first, record.second, path, false);
  if (!reversed) return false;
  if (*reversed) {
    std::swap(record.first, record.second);
    std::swap(record.ahead_of_first, record.ahead_of_second);
  }
  return true;
}

bool BuildCornerLines(const CornerRecord& record) {
  if (IsNothingBetween(record.first, record.second)) return true;
  const Handle path = host::GetEntityRecord(record.head).owner;
  bool built = false;
  if (record.ahead_of_first && !record.ahead_of_second) {
    built = BuildForwardCorner(path, record);
  } else if (!record.ahead_of_first && record.ahead_of_second && record.closed) {
    built = BuildWrappedCorner(path, record);
  }
  return built && host::LoadEntity(path) && host::BeginReplaceGroup(path);
}

namespace {

int Corner(FuncStatus& status) {
  std::optional<TemporarySelection> shown;
  const std::optional<TangentPair> pair = PickTangentPair(status, shown, true);
  if (!pair) return host::kNotDoneResult;
  CornerRecord record;
  record.first = pair->first;
  record.second = pair->second;
  record.closed = pair->nodes.closed;
  record.head = pair->nodes.head;
  TestCornerPoint(record);
  for (;;) {
    const Point2D point = AskClickOrEnd(status, kPromptFinishOrPick, &RubLineCurve1, &record);
    if (status.status == StatusWord::kPoint) {
      record.moving_end = PickNearerEnd(point, record);
      if (!DragWithBand(status, kPromptDragEnd, &RubLineCurve, &record))
        return host::kNotDoneResult;
      continue;
    }
    if (status.status != StatusWord::kEnded) return host::kNotDoneResult;
    if (!record.valid) {
      host::ShowErrorNumber(host::ErrorMessage::kTangentsParallel);
      continue;
    }
    CornerRecord ordered = record;
    if (ordered.ahead_of_first != ordered.ahead_of_second && !OrderCornerPoints(ordered)) {
      return EndWith(status, StatusWord::kNothingDone, host::kNotDoneResult);
    }
    // One side ahead and one behind, and on an open path only the part between them.
    if (ordered.ahead_of_first == ordered.ahead_of_second ||
        (!ordered.closed && !ordered.ahead_of_first)) {
      host::ShowErrorNumber(host::ErrorMessage::kTangentsWrongSide);
      continue;
    }
    return RebuildInOneChange(status, *shown, pair->path,
                              [&] { return BuildCornerLines(ordered); });
  }
}

}  // namespace

}  // namespace tormid::nodes

using tormid::nodes::CornerRecord;

SARVELLO_EXPORT int RubLineCurve(host::ClientPoint cursor, void* data, int /*mode*/, int phase) {
  auto& record = *static_cast<CornerRecord*>(data);
  tormid::nodes::MoveCornerEnd(host::ScreenToWorld(cursor), record.moving_end, record);
  tormid::nodes::DrawCornerConstruction(record, tormid::nodes::kBandStyle);
  return phase;
}

SARVELLO_EXPORT int RubLineCurve1(host::ClientPoint /*cursor*/, void* data, int /*mode*/,
                                  int phase) {
  if (tormid::nodes::RedrawsAtPhase(phase))
    tormid::nodes::DrawCornerConstruction(*static_cast<CornerRecord*>(data),
                                          tormid::nodes::kBandStyle);
  return phase;
}

SARVELLO_EXPORT int HF_Corner(host::FuncStatus* status) {
  return tormid::RunCommand(status, [&] { return tormid::nodes::Corner(*status); });
}
