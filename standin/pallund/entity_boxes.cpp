// Exact boxes, and finishing: boxes and the solid flag brought up to date after a change.

#include <cmath>

#include "host/entities.h"
#include "host/path_builder.h"
#include "standin/pallund/document.h"
#include "standin/pallund/internal.h"
#include "standin/pallund/shape_outline.h"
#include "standin/text/text_outlines.h"

namespace standin::pallund {

Handle FirstTextRun(Handle text) {
  for (Handle member : host::Members(Doc().Read(text).child)) {
    if (Doc().Read(member).kind == EntityKind::kTextRun) return member;
  }
  return host::kNoHandle;
}

}  // namespace standin::pallund

namespace host {

using standin::pallund::Change;
using standin::pallund::Doc;
using standin::pallund::Document;

namespace {

Box2D EllipseBox(const EntityRecord& ellipse) {
  const double c = std::cos(ellipse.angle);
  const double s = std::sin(ellipse.angle);
  const Point2D half{std::hypot(ellipse.x1 * c, ellipse.y1 * s),
                     std::hypot(ellipse.x1 * s, ellipse.y1 * c)};
  return {ellipse.first() - half, ellipse.first() + half};
}

Box2D PathBox(Handle path) {
  Document& doc = Doc();
  if (doc.Meta(path).sums_valid) return doc.Read(path).box();
  Box2D box;
  Point2D end;
  bool first = true;
  for (Handle node : Members(doc.Read(path).child)) {
    const EntityRecord& record = doc.Read(node);
    ExtendBBox(first ? MinMaxOfPoints(record.first(), record.first())
                     : standin::pallund::NodeSegmentBox(end, record),
               box);
    end = standin::pallund::NodeEnd(record);
    first = false;
  }
  return box;
}

Box2D GroupBox(const EntityRecord& group) {
  Box2D box;
  for (Handle layer_list : {lists::kDrawingLayers, lists::kPanelLayers}) {
    for (Handle layer : Members(layer_list)) {
      for (Handle object : Members(layer)) {
        if (Doc().Read(object).group == group.group) ExtendBBox(GetEntityBox(object), box);
      }
    }
  }
  return box;
}

void WriteBox(Handle handle, const Box2D& box) {
  if (Doc().Read(handle).box() == box) return;
  EntityRecord& record = Doc().Write(handle, Change::kAll);
  record.x0 = box.min.x;
  record.y0 = box.min.y;
  record.x1 = box.max.x;
  record.y1 = box.max.y;
}

bool Covers(const Box2D& outer, const Box2D& inner) {
  return inner.IsEmpty() ||
         (!outer.IsEmpty() && outer.min.x <= inner.min.x && outer.min.y <= inner.min.y &&
          inner.max.x <= outer.max.x && inner.max.y <= outer.max.y);
}

/// Moves a flagged end that lies within the closing tolerance exactly onto the start.
void SnapClosingEnd(Handle path) {
  Document& doc = Doc();
  const EntityRecord& head = doc.Read(doc.Read(path).child);
  if (!doc.Exists(head.next) || head.next == head.last) return;
  const EntityRecord& last = doc.Read(head.last);
  if (!last.Has(entity_flag::kClosing)) return;
  const Point2D start = standin::pallund::NodeEnd(doc.Read(head.next));
  const Point2D end = standin::pallund::NodeEnd(last);
  if (end == start || PointDistance(end, start) > standin::pallund::kClosingTolerance) return;
  EntityRecord& record = doc.Write(head.last, Change::kAll);
  if (auto* control = record.As<CurveControl>(); record.kind == EntityKind::kCurveNode && control) {
    control->end = start;
  } else {
    if (record.second() == end) {
      record.x1 = start.x;
      record.y1 = start.y;
    }
    record.x0 = start.x;
    record.y0 = start.y;
  }
  doc.Meta(path).sums_valid = false;
}

void SetSolidFlag(Handle object, bool solid) {
  if (Doc().Read(object).Has(entity_flag::kSolid) == solid) return;
  EntityRecord& record = Doc().Write(object, Change::kAll);
  if (solid) {
    record.flags |= entity_flag::kSolid;
  } else {
    record.flags &= static_cast<std::uint16_t>(~entity_flag::kSolid);
  }
}

/// Brings one record's own box and solid flag up to date; gives its box.
Box2D FinishOne(Handle object) {
  Document& doc = Doc();
  doc.MarkFinished(object);
  const EntityRecord& record = doc.Read(object);
  if (record.IsContainer(SubKind::kPath)) {
    SnapClosingEnd(object);
    standin::pallund::EnsurePathSums(object);
    SetSolidFlag(object, standin::pallund::TwiceSignedArea(object) > 0.0);
    return doc.Read(object).box();
  }
  if (record.kind == EntityKind::kContainer || record.kind == EntityKind::kGroup) {
    for (Handle member : Members(record.child)) {
      if (doc.Meta(member).stale) FinishOne(member);
    }
    const Box2D box = GetEntityBox(object);
    WriteBox(object, box);
    if (record.IsContainer(SubKind::kCompound)) {
      SetSolidFlag(object, standin::pallund::TwiceSignedArea(object) > 0.0);
    }
    return box;
  }
  return GetEntityBox(object);
}

/// Carries a changed box up to the containers and the group that hold the object.
/// Without a box from before the change (`grown` false) the holders' boxes are computed anew.
/// A compound's solid flag follows the area of all its members, so a compound above the object
/// is left to be finished once, when the bracket or the command ends.
void UpdateHolders(Handle object, Box2D before, Box2D after, bool grown) {
  Document& doc = Doc();
  Handle at = object;
  for (Handle parent = doc.Parent(at); doc.Read(parent).kind == EntityKind::kContainer;
       parent = doc.Parent(at)) {
    if (doc.Read(parent).IsContainer(SubKind::kCompound)) doc.MarkStale(parent, /*sums_too=*/false);
    grown = grown && Covers(after, before);
    const Box2D old_box = doc.Read(parent).box();
    Box2D box = old_box;
    if (grown) {
      ExtendBBox(after, box);
    } else {
      box = GetEntityBox(parent);
    }
    WriteBox(parent, box);
    before = old_box;
    after = box;
    at = parent;
  }
  const EntityRecord& top = doc.Read(at);
  if (top.group == 0 || top.kind == EntityKind::kGroup) return;
  const Handle group = standin::pallund::FindGroupRecord(top.group);
  if (group == kNoHandle) return;
  Box2D box = doc.Read(group).box();
  if (grown && Covers(after, before)) {
    ExtendBBox(after, box);
  } else {
    box = GroupBox(doc.Read(group));
  }
  WriteBox(group, box);
}

}  // namespace

Box2D GetEntityBox(Handle object) {
  Document& doc = Doc();
  const EntityRecord& record = doc.Read(object);
  if (record.dead) return Box2D::Empty();
  switch (record.kind) {
    case EntityKind::kStartNode:
    case EntityKind::kLineNode:
      return MinMaxOfPoints(record.first(), record.first());
    case EntityKind::kCurveNode:
    case EntityKind::kArc:
      return record.box();
    case EntityKind::kEllipse:
      return EllipseBox(record);
    case EntityKind::kLine:
    case EntityKind::kBox:
    case EntityKind::kRectangle:
      if (auto outline = standin::pallund::OutlineOfShape(record)) {
        return standin::pallund::OutlineBox(outline->contour);
      }
      return Box2D::Empty();
    case EntityKind::kPanel:
      return MinMaxOfPoints(record.first() - record.second(), record.first() + record.second());
    case EntityKind::kGroup:
      return GroupBox(record);
    case EntityKind::kListHead:
    case EntityKind::kLayer:
      return GetListBox(object);
    case EntityKind::kContainer:
      if (record.IsContainer(SubKind::kPath)) return PathBox(object);
      if (record.IsContainer(SubKind::kText)) {
        const Handle run = standin::pallund::FirstTextRun(object);
        return run ? standin::TextBox(doc.Read(run)) : Box2D::Empty();
      }
      return GetListBox(object);
    default:
      return Box2D::Empty();
  }
}

Box2D GetListBox(Handle list) {
  Box2D box;
  for (Handle member : Members(list)) ExtendBBox(GetEntityBox(member), box);
  return box;
}

bool FinishEntity(Handle object) {
  Document& doc = Doc();
  if (!doc.IsLive(object)) return false;
  // A node or a run of text is finished with the object that holds it.
  if (doc.Read(object).IsNode() || doc.Read(object).kind == EntityKind::kTextRun) {
    const Handle holder = doc.Parent(object);
    if (doc.IsLive(holder)) object = holder;
  }
  // A list head outside a group keeps no box: finishing it would read every member's box for
  // nothing.
  if (standin::pallund::FinishingChangesNothing(doc.Read(object))) {
    doc.MarkFinished(object);
    return true;
  }
  const bool has_box = doc.Read(object).kind == EntityKind::kContainer;
  const Box2D before = doc.Read(object).box();
  const Box2D after = FinishOne(object);
  UpdateHolders(object, before, after, has_box);
  return true;
}

}  // namespace host

namespace standin::pallund {

void FinishStaleObjects() {
  // Finishing may mark nothing new stale, but a caller's walk might; take until none is left.
  for (std::vector<Handle> stale = Doc().TakeStale(); !stale.empty(); stale = Doc().TakeStale()) {
    for (Handle object : stale) {
      if (Doc().IsLive(object)) host::FinishEntity(object);
    }
  }
}

}  // namespace standin::pallund
