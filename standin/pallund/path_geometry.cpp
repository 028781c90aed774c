// The running sums of paths: their boxes and signed areas, segment by segment.

#include "host/entities.h"
#include "host/geometry.h"
#include "standin/pallund/document.h"
#include "standin/pallund/internal.h"

namespace standin::pallund {

namespace {

/// The shoelace terms of a cubic: twice the area that its segment adds, integrated exactly.
double TwiceCubicAreaTerm(const host::Cubic& c) {
  // The weights add up so that a straight cubic matches a line: with controls at the thirds of the
  // chord, the six terms come to 10 times Cross2D(p0, p3), and the division leaves the line's own
  // term.
  constexpr double kOuter = 6.0;
  constexpr double kInner = 3.0;
  constexpr double kDenominator = 10.0;
  using host::Cross2D;
  return (kOuter * Cross2D(c.p0, c.p1) + kInner * Cross2D(c.p0, c.p2) + Cross2D(c.p0, c.p3) +
          kInner * Cross2D(c.p1, c.p2) + kInner * Cross2D(c.p1, c.p3) +
          kOuter * Cross2D(c.p2, c.p3)) /
         kDenominator;
}

// A node stores no start point, so `from` must be the end of the node before it. Moving one node
// therefore also changes the box and area term of the next.
host::Cubic CubicOf(Point2D from, const host::CurveControl& control) {
  return {from, control.control1, control.control2, control.end};
}

void WriteBox(Handle handle, const Box2D& box) {
  const EntityRecord& record = Doc().Read(handle);
  // An unchanged box causes no Write on the document.
  if (record.box() == box) return;
  EntityRecord& written = Doc().Write(handle, Change::kPoints);
  written.x0 = box.min.x;
  written.y0 = box.min.y;
  written.x1 = box.max.x;
  written.y1 = box.max.y;
}

}  // namespace

// The end of a curve node comes from its controls, because its first point holds the lower corner
// of the segment's box.
Point2D NodeEnd(const EntityRecord& node) {
  if (const auto* control = node.As<host::CurveControl>();
      node.kind == EntityKind::kCurveNode && control != nullptr) {
    return control->end;
  }
  return node.first();
}

// The term is measured against the origin, so a sum of these is an area only once the closing term
// is added, as TwiceSignedArea does.
double TwiceAreaTerm(Point2D from, const EntityRecord& node) {
  if (const auto* control = node.As<host::CurveControl>();
      node.kind == EntityKind::kCurveNode && control != nullptr) {
    return TwiceCubicAreaTerm(CubicOf(from, *control));
  }
  return host::Cross2D(from, node.first());
}

// For a line this is just its end point. `from` is left out, which works because the running box
// already holds the end of the node before.
Box2D NodeSegmentBox(Point2D from, const EntityRecord& node) {
  if (const auto* control = node.As<host::CurveControl>();
      node.kind == EntityKind::kCurveNode && control != nullptr) {
    return host::GetCurveBox(CubicOf(from, *control));
  }
  return MinMaxOfPoints(node.first(), node.first());
}

bool IsPath(Handle object) {
  const EntityRecord& record = Doc().Read(object);
  return !record.dead && record.IsContainer(host::SubKind::kPath);
}

bool IsCompound(Handle object) {
  const EntityRecord& record = Doc().Read(object);
  return !record.dead && record.IsContainer(host::SubKind::kCompound);
}

// Walks the whole path once and rewrites the curve nodes' boxes, the path's box and the sums. It
// also keeps the sums as they stood before the last node, which lets UpdateLastNodeSums and
// DropLastNodeSums work without another walk.
void RecomputePathSums(Handle path) {
  Document& doc = Doc();
  const Handle head = doc.Read(path).child;
  Box2D box;
  double twice_area = 0.0;
  bool left_start = false;
  Point2D start;
  Point2D end;
  bool first = true;
  PathSums& sums = doc.Sums(path);
  // Stays unset when the path has no node after its start, so there is no prefix to go back to.
  sums.prefix_for = host::kNoHandle;
  for (Handle node : host::Members(head)) {
    const EntityRecord& record = doc.Read(node);
    if (first) {
      start = end = NodeEnd(record);
      ExtendBBox(start, box);
      first = false;
      continue;
    }
    // Overwritten at each node, so the values left at the end are those before the last one. For
    // (0,0), (4,0), (4,3) the prefix area is 0 and the full sum 12.
    sums.prefix_for = node;
    sums.prefix_box = box;
    sums.prefix_twice_area = twice_area;
    sums.prefix_left_start = left_start;
    const Box2D segment = NodeSegmentBox(end, record);
    if (record.kind == EntityKind::kCurveNode) {
      WriteBox(node, segment);
      const auto* control = record.As<host::CurveControl>();
      if (control != nullptr) {
        // Controls count as leaving the start too, so a single curve that loops back to its start
        // point is still seen as having left it. Once true, the flag stays true for the rest of
        // the walk.
        for (Point2D p : {control->control1, control->control2}) {
          left_start = left_start || host::PointDistance(p, start) > kClosingTolerance;
        }
      }
    }
    ExtendBBox(segment, box);
    twice_area += TwiceAreaTerm(end, record);
    end = NodeEnd(record);
    left_start = left_start || host::PointDistance(end, start) > kClosingTolerance;
  }
  WriteBox(path, box);
  sums.twice_area = twice_area;
  sums.left_start = left_start;
  doc.Meta(path).sums_valid = true;
}

namespace {

/// Whether the sums without `node` are at hand: it is the path's last node, not its start.
bool HasPrefixFor(Handle path, Handle node) {
  // The prefix is one node deep and can outlive its node's place at the end, so the node must be
  // both the one it was taken for and the list's present last.
  Document& doc = Doc();
  if (!doc.Meta(path).sums_valid || node == host::kNoHandle) return false;
  const PathSums* sums = doc.FindSums(path);
  return sums != nullptr && sums->prefix_for == node && doc.Read(doc.Read(path).child).last == node;
}

}  // namespace

// Call this after the last node's record has changed. The sums become the prefix plus the node's
// new segment, and the prefix itself is left alone, so the same node can be updated repeatedly. On
// false nothing has been altered.
bool UpdateLastNodeSums(Handle path, Handle node) {
  if (!IsPath(path) || !HasPrefixFor(path, node)) return false;
  Document& doc = Doc();
  const EntityRecord& record = doc.Read(node);
  const Handle before = record.previous;
  if (record.kind != EntityKind::kLineNode && record.kind != EntityKind::kCurveNode) return false;
  const Point2D start = NodeEnd(doc.Read(doc.Read(doc.Read(path).child).next));
  const Point2D from = NodeEnd(doc.Read(before));
  PathSums& sums = doc.Sums(path);
  Box2D box = sums.prefix_box;
  bool left_start = sums.prefix_left_start;
  const Box2D segment = NodeSegmentBox(from, record);
  if (record.kind == EntityKind::kCurveNode) {
    WriteBox(node, segment);
    if (const auto* control = doc.Read(node).As<host::CurveControl>()) {
      for (Point2D p : {control->control1, control->control2}) {
        left_start = left_start || host::PointDistance(p, start) > kClosingTolerance;
      }
    }
  }
  ExtendBBox(segment, box);
  const Point2D end = NodeEnd(doc.Read(node));
  WriteBox(path, box);
  sums.twice_area = sums.prefix_twice_area + TwiceAreaTerm(from, doc.Read(node));
  sums.left_start = left_start || host::PointDistance(end, start) > kClosingTolerance;
  return true;
}

// Call this while the node is still linked as the last one, since HasPrefixFor checks that. The
// path falls back to its prefix sums.
bool DropLastNodeSums(Handle path, Handle node) {
  if (!IsPath(path) || !HasPrefixFor(path, node)) return false;
  Document& doc = Doc();
  PathSums& sums = doc.Sums(path);
  WriteBox(path, sums.prefix_box);
  sums.twice_area = sums.prefix_twice_area;
  sums.left_start = sums.prefix_left_start;
  // The prefix is used up: what came before the new last node is not known. A second drop gives
  // false until an append or a recompute sets a new prefix.
  sums.prefix_for = host::kNoHandle;
  return true;
}

// Needs both the valid mark and stored sums; if either is lacking, the path is walked again.
PathSums& EnsurePathSums(Handle path) {
  Document& doc = Doc();
  if (doc.Meta(path).sums_valid) {
    if (PathSums* kept = doc.FindSums(path)) return *kept;
  }
  RecomputePathSums(path);
  return doc.Sums(path);
}

// The running sum leaves out the way from the last point back to the start, so that term is added
// here and open paths are measured as if closed. For (1,0), (4,0), (4,4) the sum is 16 and the
// closing term -4, giving 12 for an area of 6.
double TwiceSignedArea(Handle object) {
  Document& doc = Doc();
  if (IsPath(object)) {
    const double twice_area = EnsurePathSums(object).twice_area;
    const EntityRecord& head = doc.Read(doc.Read(object).child);
    if (!doc.Exists(head.next)) return 0.0;
    const Point2D start = NodeEnd(doc.Read(head.next));
    const Point2D end = NodeEnd(doc.Read(head.last));
    return twice_area + host::Cross2D(end, start);
  }
  double sum = 0.0;
  if (IsCompound(object)) {
    // Signed areas are added, so members that turn opposite ways cancel each other. Objects that
    // are neither path nor compound give 0.
    for (Handle member : host::Members(doc.Read(object).child)) sum += TwiceSignedArea(member);
  }
  return sum;
}

}  // namespace standin::pallund
