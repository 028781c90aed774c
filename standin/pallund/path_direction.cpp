// Reversing paths in place: the same object and node handles, the nodes rewritten back to front.

#include <vector>

#include "host/entities.h"
#include "host/path_builder.h"
#include "standin/pallund/document.h"
#include "standin/pallund/internal.h"

namespace host {

using standin::pallund::Change;
using standin::pallund::Doc;
using standin::pallund::Document;

namespace {

/// The flags and code bits that belong to a vertex, not to the segment that reaches it.
constexpr std::uint16_t kVertexFlags = entity_flag::kSmooth;
constexpr std::uint8_t kVertexCode = node_code::kMark;

// What is kept of a node while its record is rewritten. All vertices and segments are gathered
// before the first write, because the new front nodes take their values from the old back ones.
struct Vertex {
  Point2D point;
  Point2D pen;  // outgoing pen handle of a start or line node
  std::uint16_t flags = 0;
  std::uint8_t mark = 0;
};

/// The segment reaching a vertex: straight, or a cubic with its two control points.
struct Segment {
  bool curve = false;
  Point2D control1;
  Point2D control2;
};

// Handles and their list order stay, and only the contents move. Start A, line to B, curve to C
// with controls c1, c2 becomes start C, curve to B with c2, c1, line to A. Node i takes vertex
// count-1-i and the segment that used to leave that vertex.
bool ReversePath(Handle path) {
  Document& doc = Doc();
  const Handle head = doc.Read(path).child;
  std::vector<Handle> nodes;
  for (Handle node : Members(head)) nodes.push_back(node);
  // A start node alone, or an empty list, is its own reverse, so nothing is written.
  if (nodes.size() < 2) return true;

  std::vector<Vertex> vertices;
  std::vector<Segment> segments;  // segments[i] reaches vertices[i + 1]
  for (Handle node : nodes) {
    const EntityRecord& record = doc.Read(node);
    const Point2D point = standin::pallund::NodeEnd(record);
    // A curve node's second point is a corner of its box, not a pen. Its vertex point stands in,
    // and mirroring that below gives the same point again.
    const bool has_pen = record.kind != EntityKind::kCurveNode;
    vertices.push_back({point, has_pen ? record.second() : point,
                        static_cast<std::uint16_t>(record.flags & kVertexFlags),
                        static_cast<std::uint8_t>(record.code & kVertexCode)});
    if (node == nodes.front()) continue;
    const auto* control = record.As<CurveControl>();
    segments.push_back(record.kind == EntityKind::kCurveNode && control != nullptr
                           ? Segment{true, control->control1, control->control2}
                           : Segment{});
  }
  // These two bits belong to the last place in the list, not to a vertex. They are picked up here
  // because the loop overwrites the flags of every node, and are set again on the same handle
  // afterwards.
  const EntityRecord& last = doc.Read(nodes.back());
  const std::uint16_t closing_bits =
      last.flags & (entity_flag::kClosing | entity_flag::kSmoothClosingJoin);

  const std::size_t count = vertices.size();
  for (std::size_t i = 0; i < count; ++i) {
    const Vertex& vertex = vertices[count - 1 - i];
    EntityRecord& record = doc.Write(nodes[i], Change::kAll);
    record.flags = vertex.flags;
    record.x0 = vertex.point.x;
    record.y0 = vertex.point.y;
    // The outgoing handle now points the other way along the path.
    const Point2D pen = vertex.point * 2.0 - vertex.pen;
    // The pen is mirrored through the vertex: point (10, 0) with pen (13, 1) gives (7, -1).
    record.x1 = pen.x;
    record.y1 = pen.y;
    // Drops the old controls, so a curve node that becomes a line or start node does not keep
    // them.
    record.detail = std::monostate{};
    if (i == 0) {
      record.kind = EntityKind::kStartNode;
      record.code = node_code::kStart | vertex.mark;
      continue;
    }
    const Segment& segment = segments[count - 1 - i];
    if (segment.curve) {
      record.kind = EntityKind::kCurveNode;
      record.code = node_code::kCurve | vertex.mark;
      // The controls swap because the cubic is now run from its old end. The points written above
      // are provisional for a curve node: RecomputePathSums replaces them with the segment's box.
      record.detail = CurveControl{segment.control2, segment.control1, vertex.point};
    } else {
      record.kind = EntityKind::kLineNode;
      record.code = node_code::kLine | vertex.mark;
    }
  }
  doc.Write(nodes.back(), Change::kAll).flags |= closing_bits;
  // The area changes sign and the prefix sums now belong to a different last segment, so all sums
  // are rebuilt. That is why MarkStale is told to leave them out.
  standin::pallund::RecomputePathSums(path);
  doc.MarkStale(path, /*sums_too=*/false);
  return true;
}

// Each path in a compound is judged by its own area, not by the compound's total, so after a
// clockwise or counter-clockwise request outer and inner paths all turn the same way. A positive
// area counts as counter-clockwise: the square (0,0), (1,0), (1,1), (0,1) gives 2 and is reversed
// only for kClockwise or kReverse. A zero area satisfies both turning directions.
bool Orient(Handle object, PathDirection direction) {
  Document& doc = Doc();
  if (standin::pallund::IsCompound(object)) {
    for (Handle member : Members(doc.Read(object).child)) {
      if (!Orient(member, direction)) return false;
    }
    return true;
  }
  if (!standin::pallund::IsPath(object)) return true;
  const double twice_area = standin::pallund::TwiceSignedArea(object);
  const bool reverse = direction == PathDirection::kReverse ||
                       (direction == PathDirection::kCounterClockwise && twice_area < 0.0) ||
                       (direction == PathDirection::kClockwise && twice_area > 0.0);
  return !reverse || ReversePath(object);
}

}  // namespace

// False means the handle is not live. Orient ends in true on all its branches, also for objects
// that are neither path nor compound, which stay as they are.
bool SetPathDirection(Handle object, PathDirection direction) {
  if (!Doc().IsLive(object)) return false;
  return Orient(object, direction);
}

// Takes a single path only. A compound gives false here, while SetPathDirection with kReverse goes
// through its members.
bool ReversePathEntity(Handle object) {
  if (!standin::pallund::IsPath(object)) return false;
  return ReversePath(object);
}

}  // namespace host
