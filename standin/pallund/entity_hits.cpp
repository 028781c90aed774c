// What lies at a point on one object: its frame's handles, its nodes, its body.

#include "host/entities.h"
#include "host/geometry.h"
#include "host/selection.h"
#include "host/state.h"
#include "host/text.h"
#include "host/view.h"
#include "standin/pallund/document.h"
#include "standin/pallund/internal.h"

namespace host {

namespace {

Box2D FrameBoxOf(const Frame& frame) {
  return {frame.centre - frame.half_sizes, frame.centre + frame.half_sizes};
}

/// A node of the object's paths within the near tolerance of the point, first in order.
Handle NodeAt(Handle object, Point2D point, double tolerance) {
  const standin::pallund::Document& doc = standin::pallund::Doc();
  Handle found = kNoHandle;
  doc.ForSubtree(object, [&](Handle at) {
    if (found == kNoHandle && doc.Read(at).IsNode() &&
        PointDistance(standin::pallund::NodeEnd(doc.Read(at)), point) <= tolerance) {
      found = at;
    }
  });
  return found;
}

/// The frame that a selected object's handles stand on: its box, turned by the angle about its
/// centre; none for what has no frame.
struct HandleFrame {
  Box2D box;
  double angle = 0.0;
};

std::optional<HandleFrame> GetHandleFrame(Handle object) {
  const EntityRecord& record = GetEntityRecord(object);
  if (record.dead) return std::nullopt;
  switch (record.kind) {
    case EntityKind::kEllipse:
    case EntityKind::kBox:
    case EntityKind::kRectangle:
      if (const auto frame = GetRotatedFrame(object)) {
        return HandleFrame{FrameBoxOf(*frame), frame->angle};
      }
      return std::nullopt;
    case EntityKind::kContainer:
      if (record.sub_kind() == SubKind::kText) {
        if (const auto frame = GetTextGeometry(object)) {
          return HandleFrame{FrameBoxOf(*frame), frame->angle};
        }
        return std::nullopt;
      }
      return HandleFrame{record.box(), 0.0};
    case EntityKind::kGroup:
      return HandleFrame{record.box(), 0.0};
    default: {
      const Box2D box = GetEntityBox(object);
      if (box.IsEmpty()) return std::nullopt;
      return HandleFrame{box, 0.0};
    }
  }
}

}  // namespace

int HitTestEntity(Handle object, ClientPoint point, int mode) {
  const Point2D at = ScreenToWorld(point);
  const double near = GetViewRecord().near_tolerance;
  if (const std::optional<int> arc = standin::pallund::HitTestArcText(object, at)) return *arc;
  if (const auto frame = GetHandleFrame(object)) {
    if (HitTestHandles(at, OffsetPointsByAngle(frame->box, frame->angle))) {
      return static_cast<int>(EntityHit::kFrameHandle);
    }
  }
  if (mode == 1) {
    if (const Handle node = NodeAt(object, at, near)) {
      GetHostState().current_node = node;
      return static_cast<int>(EntityHit::kNode);
    }
  }
  if (GetEntityBox(object).Grown(near).Contains(at)) return static_cast<int>(EntityHit::kBody);
  return static_cast<int>(EntityHit::kMiss);
}

}  // namespace host
