// The smoothen command: two points on a path, the candidate curve between them shaped by its
// two bands (ends slid along the path, control points along the tangents, Tab for the other
// side of a closed path), and the part between the points replaced by it.

#include "tormid/editing/nodes/smoothen.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "host/entities.h"
#include "host/entity_buffer.h"
#include "host/export.h"
#include "host/geometry.h"
#include "host/guards.h"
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

using host::Cubic;
using host::FuncStatus;
using host::Handle;
using host::Point2D;
using host::StatusWord;

namespace {

constexpr double kLargerShare = 0.96;
constexpr double kSmallerShare = 0.38;
constexpr double kZero = 1e-8;
constexpr double kHandleReach = 5.0;  // times the hit tolerance, beyond the drawn lines
constexpr int kWholeNodeMode = 3;
constexpr int kWholeNodeColour = 0xFFFFFF;
constexpr int kBezierMode = -1;

std::array<host::ClientPoint, 4> OnScreen(const Cubic& curve) {
  return {host::WorldToScreen(curve.p0), host::WorldToScreen(curve.p1),
          host::WorldToScreen(curve.p2), host::WorldToScreen(curve.p3)};
}

/// The part of a node's segment before or after a point on it, drawn.
void DrawPartOfNode(Handle node, Point2D point, bool before) {
  if (IsLineNode(node)) {
    const Point2D other =
        before ? host::GetNodePoint(PreviousNode(node)) : host::GetNodePoint(node);
    host::DrawScreenLine(host::WorldToScreen(other), host::WorldToScreen(point));
  } else if (IsCurveNode(node)) {
    host::DrawBezier(OnScreen(host::BuildNodeCurve(point, node, before)), kBezierMode);
  }
}

void DrawWholeNodes(Handle from, Handle until) {
  for (Handle node = from; node != until && node != host::kNoHandle; node = NextNode(node)) {
    host::DrawEntity(node, kWholeNodeMode, kWholeNodeColour, 0);
  }
}

/// The part of the path that the candidate would replace.
void DrawReplacedSection(const SmoothenRecord& record) {
  const Handle node1 = record.first.node;
  const Handle node2 = record.second.node;
  const Point2D p1 = record.first.point;
  const Point2D p2 = record.second.point;
  if (!record.wrapped || !record.closed) {
    if (node1 == node2) {
      if (IsCurveNode(node1)) {
        host::DrawBezier(OnScreen(host::BuildCornerCurve(p1, p2, node1)), kBezierMode);
      }
      return;
    }
    DrawPartOfNode(node1, p1, false);
    DrawWholeNodes(NextNode(node1), node2);
    DrawPartOfNode(node2, p2, true);
    return;
  }
  const Handle start = host::GetEntityRecord(record.head).next;
  DrawPartOfNode(node2, p2, false);
  DrawWholeNodes(NextNode(node2), host::kNoHandle);
  DrawWholeNodes(NextNode(start), node1);
  DrawPartOfNode(node1, p1, true);
}

void DrawSmoothCandidate(const SmoothenRecord& record, int style) {
  host::SelectDrawingPen(style);
  const Point2D p1 = record.first.point;
  const Point2D p2 = record.second.point;
  const double arm1 = ApproxLength(record.control1 - p1);
  const double arm2 = ApproxLength(record.control2 - p2);
  double h = record.crossing_reach / host::GetViewScale();
  if (arm1 > kZero || arm2 > kZero) {
    h = kHandleReach * host::GetViewRecord().hit_tolerance + std::max(arm1, arm2);
  }
  const Cubic curve{p1, record.control1, record.control2, p2};
  host::DrawBezier(OnScreen(curve), kBezierMode);
  for (Point2D point : {p1, record.control1, record.control2, p2}) {
    host::DrawHandleMark(host::WorldToScreen(point));
  }
  for (const TangentPoint* end : {&record.first, &record.second}) {
    host::DrawScreenLine(host::WorldToScreen(end->point + end->tangent * h),
                         host::WorldToScreen(end->point - end->tangent * h));
  }
  DrawReplacedSection(record);
}

/// Moves a control point along its tangent line by the cursor's offset from it, projected.
void SlideControl(Point2D point, Point2D tangent, Point2D& control) {
  const Point2D offset = point - control;
  if (host::IsNearlyEqual(ApproxLength(offset), 0.0, kZero)) return;
  control += tangent * host::Dot2D(tangent, offset);
}

}  // namespace

double ApproxLength(Point2D v) {
  const double x = std::fabs(v.x);
  const double y = std::fabs(v.y);
  return kLargerShare * std::max(x, y) + kSmallerShare * std::min(x, y);
}

bool OrderSmoothEnds(SmoothenRecord& record) {
  const Handle path = host::GetEntityRecord(record.head).owner;
  const std::optional<bool> reversed = ComeReversed(record.first, record.second, path, true);
  if (!reversed) return false;
  if (*reversed) {
    std::swap(record.first, record.second);
    std::swap(record.control1, record.control2);
    if (record.dragged == SmoothHandle::kFirst) {
      record.dragged = SmoothHandle::kSecond;
    } else if (record.dragged == SmoothHandle::kSecond) {
      record.dragged = SmoothHandle::kFirst;
    }
  }
  return true;
}

void DefaultSmoothHandles(SmoothenRecord& record) {
  const Point2D p1 = record.first.point;
  const Point2D p2 = record.second.point;
  const Point2D t1 = record.first.tangent;
  const Point2D t2 = record.second.tangent;
  const double chord = ApproxLength(p2 - p1);
  const double h = chord * record.handle_share;
  if (const std::optional<host::LineCrossing> crossing =
          host::IntersectSegments(p1, p1 + t1, p2, p2 + t2)) {
    const double a = ApproxLength(crossing->point - p1);
    const double b = ApproxLength(crossing->point - p2);
    const double reach = record.crossing_reach * chord;
    if (reach >= a || reach >= b) {
      record.control1 = p1 + t1 * (a * 0.5);
      record.control2 = p2 - t2 * (b * 0.5);
      return;
    }
  }
  record.control1 = p1 + t1 * h;
  record.control2 = p2 - t2 * h;
}

void ReflectSmoothHandles(SmoothenRecord& record) {
  record.control1 = 2.0 * record.first.point - record.control1;
  record.control2 = 2.0 * record.second.point - record.control2;
}

bool ShorterSideIsWrapped(const SmoothenRecord& record) {
  const Handle node1 = record.first.node;
  const Handle node2 = record.second.node;
  double forward = 0.0;
  double other = 0.0;
  bool between = false;
  for (Handle node = host::GetEntityRecord(record.head).next; node != host::kNoHandle;
       node = NextNode(node)) {
    const double length = host::GetCurveNodeLength(node);
    if (node1 == node2 && node == node1) {
      const double part = length * (record.second.t - record.first.t);
      forward += part;
      other += length - part;
    } else if (node == node1) {
      forward += length * (1.0 - record.first.t);
      other += length * record.first.t;
      between = true;
    } else if (node == node2) {
      forward += length * record.second.t;
      other += length * (1.0 - record.second.t);
      between = false;
    } else if (between) {
      forward += length;
    } else {
      other += length;
    }
  }
  return other < forward;
}

SmoothHandle PickSmoothHandle(Point2D point, const SmoothenRecord& record) {
  const double from_first = host::PointPairValue(point, record.first.point);
  const double from_second = host::PointPairValue(point, record.second.point);
  const double tolerance = host::GetViewRecord().near_tolerance;
  if (std::min(from_first, from_second) <= tolerance * tolerance) {
    return from_first > from_second ? SmoothHandle::kSecond : SmoothHandle::kFirst;
  }
  const Cubic curve{record.first.point, record.control1, record.control2, record.second.point};
  if (host::NearestPointOnCurve(curve, point).hit != host::HitResult::kMiss) {
    return SmoothHandle::kCurve;
  }
  return ApproxLength(point - record.control1) > ApproxLength(point - record.control2)
             ? SmoothHandle::kSecondControl
             : SmoothHandle::kFirstControl;
}

void MoveSmoothHandle(Point2D point, SmoothHandle handle, SmoothenRecord& record) {
  if (handle == SmoothHandle::kCurve || handle == SmoothHandle::kFirstControl) {
    SlideControl(point, record.first.tangent, record.control1);
  }
  if (handle == SmoothHandle::kCurve || handle == SmoothHandle::kSecondControl) {
    SlideControl(point, record.second.tangent, record.control2);
  }
  if (handle != SmoothHandle::kFirst && handle != SmoothHandle::kSecond) return;
  const bool first = handle == SmoothHandle::kFirst;
  TangentPoint& end = first ? record.first : record.second;
  const std::optional<TangentPoint> moved =
      SlideTangentPoint(point, end, record.head, record.closed);
  if (!moved) return;
  end = *moved;
  (first ? record.control1 : record.control2) = moved->point;
  if (!OrderSmoothEnds(record)) return;
  DefaultSmoothHandles(record);
  if (record.closed && record.wrapped) ReflectSmoothHandles(record);
}

bool BuildSmoothSection(const SmoothenRecord& record) {
  if (IsNothingBetween(record.first, record.second)) return true;
  const Handle path = host::GetEntityRecord(record.head).owner;
  if (!record.wrapped || !record.closed) {
    const std::optional<ForwardReplacement> made =
        ReplaceForwardPart(path, record.first, record.second, [&](Handle after) {
          return host::InsertCurveNode(after, record.control1, record.control2,
                                       record.second.point);
        });
    if (!made) return false;
  } else if (!KeepForwardPart(path, record.first, record.second) ||
             !host::AddCurveNode(record.head, record.control2, record.control1,
                                 record.first.point)) {
    return false;
  }
  return host::LoadEntity(path) && host::BeginReplaceGroup(path);
}

namespace {

int Smoothen(FuncStatus& status) {
  std::optional<TemporarySelection> shown;
  const std::optional<TangentPair> pair = PickTangentPair(status, shown, false);
  if (!pair) return host::kNotDoneResult;
  SmoothenRecord record;
  record.first = pair->first;
  record.second = pair->second;
  record.control1 = record.first.point;
  record.control2 = record.second.point;
  record.closed = pair->nodes.closed;
  record.head = pair->nodes.head;
  if (!OrderSmoothEnds(record)) {
    return EndWith(status, StatusWord::kNothingDone, host::kNotDoneResult);
  }
  DefaultSmoothHandles(record);
  if (record.closed && ShorterSideIsWrapped(record)) {
    record.wrapped = true;
    ReflectSmoothHandles(record);
  }
  for (;;) {
    const Point2D point =
        AskClickOrEnd(status, kPromptFinishOrPick, &RubLineCurve12, &record, true);
    if (status.status == StatusWord::kKey) {
      if (record.closed) {
        record.wrapped = !record.wrapped;
        ReflectSmoothHandles(record);
      }
      continue;
    }
    if (status.status == StatusWord::kPoint) {
      record.dragged = PickSmoothHandle(point, record);
      if (!DragWithBand(status, kPromptDragEnd, &RubLineCurve11, &record))
        return host::kNotDoneResult;
      continue;
    }
    if (status.status != StatusWord::kEnded) return host::kNotDoneResult;
    return RebuildInOneChange(status, *shown, pair->path,
                              [&] { return BuildSmoothSection(record); });
  }
}

}  // namespace

}  // namespace tormid::nodes

using tormid::nodes::SmoothenRecord;

SARVELLO_EXPORT int RubLineCurve11(host::ClientPoint cursor, void* data, int /*mode*/, int phase) {
  auto& record = *static_cast<SmoothenRecord*>(data);
  tormid::nodes::MoveSmoothHandle(host::ScreenToWorld(cursor), record.dragged, record);
  tormid::nodes::DrawSmoothCandidate(record, tormid::nodes::kBandStyle);
  return phase;
}

SARVELLO_EXPORT int RubLineCurve12(host::ClientPoint /*cursor*/, void* data, int /*mode*/,
                                   int phase) {
  if (tormid::nodes::RedrawsAtPhase(phase))
    tormid::nodes::DrawSmoothCandidate(*static_cast<SmoothenRecord*>(data),
                                       tormid::nodes::kBandStyle);
  return phase;
}

SARVELLO_EXPORT int HF_Smoothen(host::FuncStatus* status) {
  return tormid::RunCommand(status, [&] { return tormid::nodes::Smoothen(*status); });
}
