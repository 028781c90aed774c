// Questions about paths and their nodes.

#include "host/path_queries.h"

#include <cmath>
#include <optional>

#include "host/entities.h"
#include "host/geometry.h"
#include "standin/pallund/document.h"
#include "standin/pallund/internal.h"

namespace host {

bool IsPathEntity(Handle object) { return standin::pallund::IsPath(object); }

bool IsClosedPath(Handle path) {
  if (!IsPathEntity(path)) return false;
  const EntityRecord& head = GetEntityRecord(GetEntityRecord(path).child);
  return GetEntityRecord(head.last).Has(entity_flag::kClosing);
}

Point2D GetNodePoint(Handle node) { return standin::pallund::NodeEnd(GetEntityRecord(node)); }

namespace {

/// Whether an arm from `from` to `to` is of no length or within the angle of the chord.
bool ArmAlongChord(Point2D from, Point2D to, Point2D chord, double angle) {
  if (IsSamePoint(from, to)) return true;
  const Point2D arm = to - from;
  const double turn =
      std::atan2((chord.x * arm.y) - (chord.y * arm.x), (chord.x * arm.x) + (chord.y * arm.y));
  return std::fabs(turn) <= angle;
}

}  // namespace

std::optional<Point2D> GetSegmentPointAt(Handle node, double angle) {
  const EntityRecord& record = GetEntityRecord(node);
  if (record.dead) return std::nullopt;
  if (record.kind == EntityKind::kLineNode) return record.first();
  const CurveControl* curve = record.As<CurveControl>();
  if (record.kind != EntityKind::kCurveNode || curve == nullptr || record.previous == kNoHandle) {
    return std::nullopt;
  }
  const Point2D start = GetNodePoint(record.previous);
  if (IsSamePoint(start, curve->end)) return std::nullopt;
  const Point2D chord = curve->end - start;
  if (!ArmAlongChord(start, curve->control1, chord, angle) ||
      !ArmAlongChord(curve->control2, curve->end, chord, angle)) {
    return std::nullopt;
  }
  return curve->end;
}

}  // namespace host
