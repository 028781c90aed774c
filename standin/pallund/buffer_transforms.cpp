// The work buffer's transforms and the copying walk over the selection: the calls that the
// arrangement commands make for each object a selection walk meets.

#include <cmath>

#include "host/entities.h"
#include "host/entity_buffer.h"
#include "host/geometry.h"
#include "host/path_builder.h"
#include "host/state.h"
#include "standin/pallund/document.h"
#include "standin/pallund/internal.h"

namespace host {

namespace {

/// A point turned counter-clockwise about the centre by the angle of (cosine, sine).
Point2D Turned(Point2D point, Point2D centre, Point2D unit) {
  // The caller passes cosine and sine ready made, so one computation serves all points of a
  // record. With unit (0, 1), an offset of (1, 0) becomes (0, 1).
  const Point2D d = point - centre;
  return {centre.x + d.x * unit.x - d.y * unit.y, centre.y + d.x * unit.y + d.y * unit.x};
}

void TurnFirst(EntityRecord& record, Point2D centre, Point2D unit) {
  const Point2D first = Turned(record.first(), centre, unit);
  record.x0 = first.x;
  record.y0 = first.y;
}
void TurnSecond(EntityRecord& record, Point2D centre, Point2D unit) {
  const Point2D second = Turned(record.second(), centre, unit);
  record.x1 = second.x;
  record.y1 = second.y;
}
/// A stored box turned as its corners; finishing the object makes it exact again.
void TurnBox(EntityRecord& record, Point2D centre, Point2D unit) {
  const Box2D box = record.box();
  // The turned corners of an empty box would make a box that is no longer empty.
  if (box.IsEmpty()) return;
  // All four corners are needed, as any of them can become an extreme: a 2 by 2 box turned by an
  // eighth of a turn grows to about 2.83 each way.
  const std::vector<Point2D> corners = {
      Turned(box.min, centre, unit), Turned({box.max.x, box.min.y}, centre, unit),
      Turned(box.max, centre, unit), Turned({box.min.x, box.max.y}, centre, unit)};
  const Box2D turned = GetPointsBox(corners);
  record.x0 = turned.min.x;
  record.y0 = turned.min.y;
  record.x1 = turned.max.x;
  record.y1 = turned.max.y;
}

}  // namespace

void ShiftEntities(Point2D offset) { standin::pallund::ShiftRecord(EntityBuffer(), offset); }

// Turns only the record in the work buffer, counter-clockwise for a positive angle. What x1, y1
// and the detail mean depends on the kind, so each kind turns its own fields.
void RotateEntities(Point2D centre, double angle) {
  EntityRecord& record = EntityBuffer();
  const Point2D unit = AngleToUnitVector(angle);
  switch (record.kind) {
    case EntityKind::kLine:
    case EntityKind::kStartNode:
    case EntityKind::kLineNode:
      TurnFirst(record, centre, unit);
      TurnSecond(record, centre, unit);
      break;
    case EntityKind::kEllipse:
    case EntityKind::kBox:
    case EntityKind::kRectangle:
      // The turn goes into record.angle, so x1 and y1 must stay as they are.
      TurnFirst(record, centre, unit);
      record.angle = SetNormalizedAngle(record.angle + angle);
      break;
    case EntityKind::kPanel:
      TurnFirst(record, centre, unit);
      break;
    case EntityKind::kArc:
      if (auto* arc = record.As<ArcDetail>()) {
        arc->centre = Turned(arc->centre, centre, unit);
        arc->start = SetNormalizedAngle(arc->start + angle);
        CloseBufferEdit();
      }
      break;
    case EntityKind::kCurveNode:
      if (auto* control = record.As<CurveControl>()) {
        control->control1 = Turned(control->control1, centre, unit);
        control->control2 = Turned(control->control2, centre, unit);
        control->end = Turned(control->end, centre, unit);
      }
      TurnBox(record, centre, unit);
      break;
    case EntityKind::kContainer:
    case EntityKind::kGroup:
      TurnBox(record, centre, unit);
      break;
    case EntityKind::kTextRun:
      TurnFirst(record, centre, unit);
      // In a text run x1 holds an angle, not a coordinate, so TurnSecond would spoil it. The
      // layout angle below is copied from it and must follow this update.
      record.x1 = SetNormalizedAngle(record.x1 + angle);
      if (auto* text = record.As<TextDetail>()) {
        text->arc_centre = Turned(text->arc_centre, centre, unit);
        text->layout.anchor = Turned(text->layout.anchor, centre, unit);
        text->layout.centre = Turned(text->layout.centre, centre, unit);
        text->layout.angle = record.x1;
        if (text->on_arc) text->layout.start_angle += angle;
      }
      break;
    default:
      break;
  }
}

// Notes the source for the next SelectionWalkEnter and returns false when it is dead. Enter tests
// for that again, so a dead source is not copied even if this result is ignored.
bool BeginEntityCopy(CopyTarget& target, Handle source) {
  target.source_ = source;
  return !GetEntityRecord(source).dead;
}

// Copies the buffer's record, with any transform made there; the source supplies only the owner
// list and the dead test. Returns kNoHandle when nothing was copied.
Handle SelectionWalkEnter(CopyTarget& target, WalkMode mode) {
  EntityRecord& buffer = EntityBuffer();
  const Handle source = target.source_;
  // Cleared at once, so each BeginEntityCopy serves one enter; a second enter without it returns
  // kNoHandle.
  target.source_ = kNoHandle;
  if (source == kNoHandle || GetEntityRecord(source).dead) return kNoHandle;
  if (buffer.kind == EntityKind::kGroup) {
    const std::int32_t number = standin::pallund::NextGroupNumber();
    const Handle group = DefineEntityGroup(number);
    if (group == kNoHandle) return kNoHandle;
    // A group level has no list head, which is how the code below tells it from a container. Its
    // number is given to the members copied while it is the innermost level.
    if (mode == WalkMode::kEnter) target.levels_.push_back({group, kNoHandle, number});
    return group;
  }
  const bool in_container = !target.levels_.empty() && target.levels_.back().head != kNoHandle;
  // Inside a copied container the copy joins that container's child list; otherwise it joins the
  // list its source is in. In a group numbered 7, a container joins the source's list and gets
  // group 7, while its own nodes join its child list and get no group.
  const Handle list = in_container ? target.levels_.back().head : GetEntityRecord(source).owner;
  const Handle copy = AddEntityFromBuffer(list);
  if (copy == kNoHandle) return kNoHandle;
  if (!target.levels_.empty() && !in_container) SetEntityGroup(copy, target.levels_.back().group);
  // Only kEnter opens a level, and each opened level needs one SelectionWalkLeave, or later copies
  // land in the wrong list or group.
  if (mode == WalkMode::kEnter) {
    target.levels_.push_back({copy, GetEntityRecord(copy).child, 0});
  }
  return copy;
}

// Closes the innermost level and finishes its copy, which by then has its members. Returns false
// when no level is open.
bool SelectionWalkLeave(CopyTarget& target) {
  if (target.levels_.empty()) return false;
  const Handle copy = target.levels_.back().copy;
  target.levels_.pop_back();
  return FinishEntity(copy);
}

bool EndGroupCopy(Handle source_group) { return !GetEntityRecord(source_group).dead; }

}  // namespace host
