// Building paths node by node, with the closing rule and the running sums.

#include "host/path_builder.h"

#include <optional>
#include <utility>
#include <vector>

#include "host/entities.h"
#include "host/geometry.h"
#include "standin/pallund/document.h"
#include "standin/pallund/internal.h"

namespace host {

using standin::pallund::Change;
using standin::pallund::Doc;
using standin::pallund::Document;
using standin::pallund::kClosingTolerance;

namespace {

constexpr int kFillBit = 0x1;

/// The path whose node list this is, when it is one.
Handle PathOfHead(Handle head) {
  const Handle path = Doc().Read(head).owner;
  return standin::pallund::IsPath(path) && Doc().Read(path).child == head ? path : kNoHandle;
}

EntityRecord MakeNode(EntityKind kind, std::uint8_t code, Point2D point, Point2D pen) {
  EntityRecord node;
  node.kind = kind;
  node.code = code;
  node.x0 = point.x;
  node.y0 = point.y;
  node.x1 = pen.x;
  node.y1 = pen.y;
  return node;
}

/// Whether every point of the step is finite, as the appending calls require.
bool IsFiniteStep(const NodeStep& step) {
  return IsFinite(step.end) &&
         (!step.curve || (IsFinite(step.control1) && IsFinite(step.control2)));
}

/// Appends line and curve nodes to a path that has a start node, keeping the closing flag and
/// the running box and area. What every append needs of the path (its record, its start, its
/// last node and its sums) is read at the first and then kept; the path's record takes the
/// grown box when the run ends.
class NodeRun {
 public:
  explicit NodeRun(Handle head) : head_(head) {}
  NodeRun(const NodeRun&) = delete;
  NodeRun& operator=(const NodeRun&) = delete;
  ~NodeRun() { Finish(); }

  /// Appends the steps in order up to the first with a point that is not finite; gives whether
  /// all of them went in. Each node comes out as appending it alone would leave it: only the
  /// last of the run can keep the closing flag, since each append clears it on the node before,
  /// so the flag is worked out for that one only.
  bool Append(std::span<const NodeStep> steps) {
    std::size_t count = 0;
    while (count < steps.size() && IsFiniteStep(steps[count])) ++count;
    if (count == 0) return steps.empty();
    if (path_ == kNoHandle && !Open()) return false;
    Document& doc = Doc();
    if (last_closes_) {
      doc.Write(last_, Change::kAll).flags &= static_cast<std::uint16_t>(~entity_flag::kClosing);
    }
    standin::pallund::PathSums sums = *sums_;
    Box2D prefix_box;
    const Handle first = doc.AllocateRunLast(count, head_, [&](std::size_t i, EntityRecord& node) {
      const NodeStep& step = steps[i];
      const Point2D from = end_;
      prefix_box = box_;
      sums.prefix_twice_area = sums.twice_area;
      sums.prefix_left_start = sums.left_start;
      // As MakeNode makes it, with a curve's controls, filled where the node lies.
      node.kind = step.curve ? EntityKind::kCurveNode : EntityKind::kLineNode;
      node.code = step.curve ? node_code::kCurve : node_code::kLine;
      node.x0 = node.x1 = step.end.x;
      node.y0 = node.y1 = step.end.y;
      if (step.curve) {
        node.detail = CurveControl{step.control1, step.control2, step.end};
        for (Point2D p : {step.control1, step.control2}) {
          sums.left_start = sums.left_start || PointDistance(p, start_) > kClosingTolerance;
        }
      }
      sums.left_start = sums.left_start || PointDistance(step.end, start_) > kClosingTolerance;
      end_ = step.end;
      if (i + 1 == count) {
        last_closes_ = sums.left_start && PointDistance(end_, start_) <= kClosingTolerance;
        if (last_closes_) node.flags |= entity_flag::kClosing;
      }
      const Box2D segment = standin::pallund::NodeSegmentBox(from, node);
      if (step.curve) {
        node.x0 = segment.min.x;
        node.y0 = segment.min.y;
        node.x1 = segment.max.x;
        node.y1 = segment.max.y;
      }
      sums.twice_area += standin::pallund::TwiceAreaTerm(from, node);
      ExtendBBox(segment, box_);
    });
    last_ = static_cast<Handle>(first + count - 1);
    sums.prefix_for = last_;
    sums.prefix_box = prefix_box;
    *sums_ = sums;
    appended_ = true;
    return count == steps.size();
  }

 private:
  bool Open() {
    const Handle path = PathOfHead(head_);
    if (path == kNoHandle) return false;
    Document& doc = Doc();
    last_ = doc.Read(head_).last;
    if (!doc.Exists(last_)) return false;  // a path starts with AddFirstNode
    end_ = standin::pallund::NodeEnd(doc.Read(last_));
    last_closes_ = doc.Read(last_).Has(entity_flag::kClosing);
    sums_ = &standin::pallund::EnsurePathSums(path);
    start_ = standin::pallund::NodeEnd(doc.Read(doc.Read(head_).next));
    box_ = doc.Read(path).box();
    path_ = path;
    return true;
  }

  void Finish() {
    if (!appended_) return;
    appended_ = false;
    Document& doc = Doc();
    EntityRecord& record = doc.Write(path_, Change::kAll);
    record.x0 = box_.min.x;
    record.y0 = box_.min.y;
    record.x1 = box_.max.x;
    record.y1 = box_.max.y;
    doc.MarkStale(path_, /*sums_too=*/false);
  }

  Handle head_;
  Handle path_ = kNoHandle;
  Handle last_ = kNoHandle;
  Point2D end_;               // where the last node ends
  bool last_closes_ = false;  // the last node has the closing flag
  standin::pallund::PathSums* sums_ = nullptr;
  Point2D start_;
  Box2D box_;
  bool appended_ = false;
};

bool AppendStep(Handle head, const NodeStep& step) {
  return NodeRun(head).Append(std::span<const NodeStep>(&step, 1));
}

/// Links a new node behind `node` of its path; the closing flag moves to it from a flagged
/// last node.
Handle InsertNode(Handle node, EntityRecord inserted, std::initializer_list<Point2D> points) {
  for (Point2D p : points) {
    if (!IsFinite(p)) return kNoHandle;
  }
  Document& doc = Doc();
  if (!doc.IsLive(node) || !doc.Read(node).IsNode()) return kNoHandle;
  const Handle head = doc.Read(node).owner;
  const Handle path = PathOfHead(head);
  if (path == kNoHandle) return kNoHandle;
  if (doc.Read(head).last == node && doc.Read(node).Has(entity_flag::kClosing)) {
    doc.Write(node, Change::kAll).flags &= static_cast<std::uint16_t>(~entity_flag::kClosing);
    inserted.flags |= entity_flag::kClosing;
  }
  if (inserted.kind == EntityKind::kCurveNode) {
    const Box2D segment =
        standin::pallund::NodeSegmentBox(standin::pallund::NodeEnd(doc.Read(node)), inserted);
    inserted.x0 = segment.min.x;
    inserted.y0 = segment.min.y;
    inserted.x1 = segment.max.x;
    inserted.y1 = segment.max.y;
  }
  const Handle handle = doc.Allocate(std::move(inserted), doc.Meta(head).scratch);
  doc.LinkAfter(handle, head, node);
  doc.MarkStale(path);
  doc.touched_this_command.push_back(doc.TopLevel(path));
  return handle;
}

}  // namespace

Handle InsertLineNode(Handle node, Point2D end) {
  return InsertNode(node, MakeNode(EntityKind::kLineNode, node_code::kLine, end, end), {end});
}

Handle InsertCurveNode(Handle node, Point2D control1, Point2D control2, Point2D end) {
  EntityRecord inserted = MakeNode(EntityKind::kCurveNode, node_code::kCurve, end, end);
  inserted.detail = CurveControl{control1, control2, end};
  return InsertNode(node, std::move(inserted), {control1, control2, end});
}

std::optional<PathBuild> BeginPathEntity(Handle list, SubKind sub_kind, int fill_word) {
  Document& doc = Doc();
  const Handle target = ListHeadOf(list);
  if (!doc.IsLive(target) || sub_kind == SubKind::kNone) return std::nullopt;
  EntityRecord object;
  object.kind = EntityKind::kContainer;
  object.flags = static_cast<std::uint16_t>(sub_kind);
  if ((fill_word & kFillBit) != 0) object.flags |= entity_flag::kFilled;
  const Box2D empty;
  object.x0 = empty.min.x;
  object.y0 = empty.min.y;
  object.x1 = empty.max.x;
  object.y1 = empty.max.y;
  const Handle handle = doc.AllocateLast(std::move(object), target);
  const Handle head = doc.AddListHead(handle, doc.Meta(target).scratch);
  doc.Meta(handle).sums_valid = true;
  if (Handle parent = doc.Parent(handle); doc.Read(parent).kind == EntityKind::kContainer) {
    doc.MarkStale(parent);
  }
  doc.MarkStale(handle, /*sums_too=*/false);
  doc.touched_this_command.push_back(doc.TopLevel(handle));
  return PathBuild{handle, head};
}

bool AddFirstNode(Handle head, Point2D point, Point2D pen_handle) {
  if (!IsFinite(point) || !IsFinite(pen_handle)) return false;
  head = ListHeadOf(head);
  const Handle path = PathOfHead(head);
  Document& doc = Doc();
  if (path == kNoHandle || doc.Exists(doc.Read(head).next)) return false;
  doc.AllocateLast(MakeNode(EntityKind::kStartNode, node_code::kStart, point, pen_handle), head);
  EntityRecord& record = doc.Write(path, Change::kAll);
  record.x0 = record.x1 = point.x;
  record.y0 = record.y1 = point.y;
  doc.Meta(path).sums_valid = true;
  standin::pallund::PathSums& sums = doc.Sums(path);
  sums.left_start = false;
  sums.twice_area = 0.0;
  sums.prefix_for = kNoHandle;
  doc.MarkStale(path, /*sums_too=*/false);
  return true;
}

bool AddLineNode(Handle head, Point2D point) {
  return AppendStep(ListHeadOf(head), {false, {}, {}, point});
}

bool AddCurveNode(Handle head, Point2D control1, Point2D control2, Point2D end) {
  return AppendStep(ListHeadOf(head), {true, control1, control2, end});
}

bool AddNodeRun(Handle head, std::span<const NodeStep> steps) {
  if (steps.empty()) return true;
  return NodeRun(ListHeadOf(head)).Append(steps);
}

bool AddArcNodes(Handle head, Point2D centre, double radius, double start, double sweep) {
  if (!IsFinite(centre) || !std::isfinite(radius) || !std::isfinite(start) ||
      !std::isfinite(sweep)) {
    return false;
  }
  const std::vector<Point2D> points = ArcToCurvePoints(centre, radius, start, sweep);
  // 3n + 3 points: the first and the last are unused, each cubic takes three after the start.
  constexpr std::size_t kPerCubic = 3;
  for (std::size_t i = 2; i + kPerCubic <= points.size(); i += kPerCubic) {
    if (!AddCurveNode(head, points[i], points[i + 1], points[i + 2])) return false;
  }
  return true;
}

bool AppendPathNodes(Handle source, Handle target) {
  Document& doc = Doc();
  if (!standin::pallund::IsPath(source) || !standin::pallund::IsPath(target)) return false;
  // The source as a start point and segments, so that it can be walked backwards.
  struct Step {
    Point2D from;
    std::optional<CurveControl> curve;
  };
  std::vector<Step> steps;
  Point2D at;
  bool started = false;
  for (Handle node : Members(doc.Read(source).child)) {
    const EntityRecord& record = doc.Read(node);
    const Point2D end = standin::pallund::NodeEnd(record);
    if (record.kind == EntityKind::kCurveNode && started) {
      steps.push_back({at, *record.As<CurveControl>()});
    } else if (record.kind == EntityKind::kLineNode && started) {
      steps.push_back({at, std::nullopt});
    }
    started = true;
    at = end;
  }
  if (!started) return true;
  const Handle head = doc.Read(target).child;
  const bool empty = !doc.Exists(doc.Read(head).next);
  if (empty ? !AddFirstNode(head, at) : !AddLineNode(head, at)) return false;
  std::vector<NodeStep> reversed;
  reversed.reserve(steps.size());
  for (auto step = steps.rbegin(); step != steps.rend(); ++step) {
    reversed.push_back(
        step->curve ? NodeStep{true, step->curve->control2, step->curve->control1, step->from}
                    : NodeStep{false, {}, {}, step->from});
  }
  return AddNodeRun(head, reversed);
}

bool SetPathFillFlag(Handle object, bool filled) {
  Document& doc = Doc();
  if (!doc.IsLive(object) || doc.Read(object).kind != EntityKind::kContainer) return false;
  if (doc.Read(object).Has(entity_flag::kFilled) == filled) return true;
  EntityRecord& record = doc.Write(object, Change::kAll);
  if (filled) {
    record.flags |= entity_flag::kFilled;
  } else {
    record.flags &= static_cast<std::uint16_t>(~entity_flag::kFilled);
  }
  return true;
}

}  // namespace host
