#include "tormid/arrange/cutting/slot_io.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "host/entities.h"
#include "host/entity_buffer.h"
#include "host/geometry.h"
#include "host/messages.h"
#include "host/path_builder.h"
#include "tormid/arrange/cutting/containment.h"

namespace tormid::cutting {

namespace {

using host::EntityKind;
using host::EntityRecord;
using host::Handle;
using host::SubKind;

constexpr Handle kConvertedCutter = host::lists::kFirstScratch + 2;  // list 25

bool IsPlainPath(Handle object) {
  return host::GetEntityRecord(object).IsContainer(SubKind::kPath);
}

/// A contour read once for many containment questions.
struct Contour {
  Handle path = host::kNoHandle;
  std::vector<Point2D> points;
  Box2D box;
  Container container;
};

Contour ReadContour(Handle path, std::shared_ptr<FlatteningCache> flattenings = nullptr) {
  Contour contour{path, EntityToBezierPoints(path), host::GetEntityBox(path), {}};
  contour.container = MakeContainer(contour.points, contour.box, std::move(flattenings));
  return contour;
}

/// Whether the inner box may lie in the outer one: a candidate outside the container's box is
/// never inside it.
bool MayLieWithin(const Box2D& inner, const Box2D& outer) {
  return !(inner.min.x < outer.min.x || inner.min.y < outer.min.y || inner.max.x > outer.max.x ||
           inner.max.y > outer.max.y);
}

/// With `answers`, an answer that a vote without the last point would share is kept there.
bool Inside(const Contour& container, const Contour& candidate,
            std::unordered_map<std::uint64_t, NestingAnswer>* answers = nullptr) {
  if (container.path == candidate.path) return false;
  if (!MayLieWithin(candidate.box, container.box)) return false;
  const VoteAnswer vote =
      VoteInsideTellingLast(container.container, candidate.points, BoxArea(candidate.box), true);
  const bool inside = vote.vote == Vote::kInside;
  if (answers && vote.same_without_last) {
    (*answers)[NestingKey(container.path, candidate.path)] = {container.box, candidate.box, inside};
  }
  return inside;
}

/// For every contour, in ascending order, the others whose boxes may lie in its box or hold it:
/// the only ones that a containment question between the two can find inside. Boxes that are
/// not plain finite ones are taken as related to every other.
std::vector<std::vector<std::size_t>> RelatedContours(const std::vector<Contour>& contours) {
  const std::size_t n = contours.size();
  std::vector<std::vector<std::size_t>> related(n);
  auto plain = [&](std::size_t k) {
    const Box2D& box = contours[k].box;
    return std::isfinite(box.min.x) && std::isfinite(box.min.y) && std::isfinite(box.max.x) &&
           std::isfinite(box.max.y) && box.min.x <= box.max.x && box.min.y <= box.max.y;
  };
  auto relate = [&](std::size_t a, std::size_t b) {
    if (MayLieWithin(contours[a].box, contours[b].box) ||
        MayLieWithin(contours[b].box, contours[a].box)) {
      related[a].push_back(b);
      related[b].push_back(a);
    }
  };
  std::vector<std::size_t> order;
  std::vector<std::size_t> odd;
  for (std::size_t k = 0; k < n; ++k) (plain(k) ? order : odd).push_back(k);
  // Plain boxes of which one holds the other overlap along x: a sweep finds every such pair.
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return contours[a].box.min.x < contours[b].box.min.x;
  });
  for (std::size_t i = 0; i < order.size(); ++i) {
    const double reach = contours[order[i]].box.max.x;
    for (std::size_t j = i + 1; j < order.size() && contours[order[j]].box.min.x <= reach; ++j) {
      relate(order[i], order[j]);
    }
  }
  for (std::size_t k : odd) {
    for (std::size_t m = 0; m < n; ++m) {
      if (m != k && (plain(m) || m < k)) {
        related[k].push_back(m);
        related[m].push_back(k);
      }
    }
  }
  for (std::vector<std::size_t>& list : related) std::sort(list.begin(), list.end());
  return related;
}

/// A path's nodes as a Bézier point array (EntityToBezierPoints), each node also handed to
/// `take(node, first)`; the reading stops, incomplete, where `take` returns false.
template <class Take>
std::vector<Point2D> ReadBezierPoints(Handle path, Take&& take) {
  std::vector<Point2D> points;
  const EntityRecord& record = host::GetEntityRecord(path);
  points.reserve(3 * host::CountChain(record.child) + 1);
  // Records stay where they are, so each node is looked up once, for itself and its successor.
  for (Handle node = *host::Members(record.child).begin(); node != host::kNoHandle;) {
    const EntityRecord& n = host::GetEntityRecord(node);
    node = n.next;
    if (!take(n, points.empty())) break;
    if (points.empty()) {
      points.push_back(n.first());
      continue;
    }
    if (n.kind == EntityKind::kCurveNode) {
      if (const host::CurveControl* control = n.As<host::CurveControl>()) {
        points.insert(points.end(), {control->control1, control->control2, control->end});
      }
    } else if (n.kind == EntityKind::kLineNode) {
      const Point2D previous = points.back();
      points.insert(points.end(), {previous, n.first(), n.first()});
    }
  }
  return points;
}

/// A path read against its sense, as its copy by CopyCutterReversed would read: nothing where
/// the copy would differ from the path's own points run backwards.
std::optional<ReversedPath> ReadPathReversed(Handle path) {
  std::vector<bool> curved;  // for each segment
  bool plain = true;
  std::vector<Point2D> points = ReadBezierPoints(path, [&](const EntityRecord& node, bool first) {
    // The copy starts each segment where the node before ended, which is the point read
    // only for lines and curves with their controls, after a start that is not a curve.
    const bool curve = node.kind == EntityKind::kCurveNode;
    plain = first ? !curve
                  : (curve ? node.As<host::CurveControl>() != nullptr
                           : node.kind == EntityKind::kLineNode);
    if (!first) curved.push_back(curve);
    return plain;
  });
  // A copy whose ends do not meet exactly may have its end moved onto its start as it is
  // finished, and its building calls refuse points that are not finite.
  if (!plain || points.size() < 4 || !(points.front() == points.back()) ||
      !std::all_of(points.begin(), points.end(), [](Point2D p) { return host::IsFinite(p); })) {
    return std::nullopt;
  }
  std::reverse(points.begin(), points.end());
  // The copy's box: its start, then each segment's as its nodes are appended, a curve's box
  // taken in the copy's own sense.
  Box2D box = host::MinMaxOfPoints(points[0], points[0]);
  const std::size_t segments = curved.size();
  for (std::size_t j = 0; j < segments; ++j) {
    const std::size_t k = 3 * j;
    host::ExtendBBox(curved[segments - 1 - j] ? host::GetCurveBox({points[k], points[k + 1],
                                                                   points[k + 2], points[k + 3]})
                                              : host::MinMaxOfPoints(points[k + 3], points[k + 3]),
                     box);
  }
  return ReversedPath{path, std::move(points), box};
}

}  // namespace

std::vector<Point2D> EntityToBezierPoints(Handle path) {
  return ReadBezierPoints(path, [](const EntityRecord&, bool) { return true; });
}

std::optional<ReversedCutter> ReadCutterReversed(Handle object) {
  const EntityRecord& record = host::GetEntityRecord(object);
  ReversedCutter cutter;
  auto read = [&](Handle path) {
    std::optional<ReversedPath> reversed = ReadPathReversed(path);
    if (!reversed) return false;
    host::ExtendBBox(reversed->box, cutter.box);
    cutter.paths.push_back(std::move(*reversed));
    return true;
  };
  if (record.IsContainer(SubKind::kPath)) {
    if (!read(object)) return std::nullopt;
    return cutter;
  }
  if (!record.IsContainer(SubKind::kCompound)) return std::nullopt;
  cutter.compound = true;
  for (Handle child : host::Members(record.child)) {
    if (!IsPlainPath(child) || !read(child)) return std::nullopt;
  }
  return cutter;
}

bool IsClosedContour(Handle path) {
  // The first and the last point of the array, read from the path's ends: the start node's
  // point, and the end of the last node that adds a segment.
  const Handle head_handle = host::ListHeadOf(host::GetEntityRecord(path).child);
  if (head_handle == host::kNoHandle) return false;
  const EntityRecord& head = host::GetEntityRecord(head_handle);
  const Handle first = head.next;
  if (first == host::kNoHandle) return false;
  for (Handle at = head.last; at != first && at != host::kNoHandle;
       at = host::GetEntityRecord(at).previous) {
    const EntityRecord& n = host::GetEntityRecord(at);
    if (n.kind == EntityKind::kCurveNode) {
      if (const host::CurveControl* control = n.As<host::CurveControl>()) {
        return host::IsSamePoint(host::GetEntityRecord(first).first(), control->end);
      }
    } else if (n.kind == EntityKind::kLineNode) {
      return host::IsSamePoint(host::GetEntityRecord(first).first(), n.first());
    }
  }
  return false;
}

bool IsClosedContour(std::span<const Point2D> points) {
  return points.size() >= 4 && host::IsSamePoint(points.front(), points.back());
}

bool LoadCurveSlot(Handle path, std::vector<Point2D> points, PieceTag tag,
                   CurveWorkspace& workspace) {
  const EntityRecord& record = host::GetEntityRecord(path);
  return LoadCurveSlot(std::move(points), tag, record.Has(host::entity_flag::kSolid) ? 1 : -1,
                       record.box(), workspace);
}

bool LoadCurveSlot(std::vector<Point2D> points, PieceTag tag, int direction, const Box2D& box,
                   CurveWorkspace& workspace) {
  if (workspace.Full()) return false;
  CurveSlot slot;
  slot.points = std::move(points);
  slot.notes.assign(slot.SegmentCount(),
                    SegmentNote::Of(tag == PieceTag::kCutter ? Origin::kCutter : Origin::kSubject));
  slot.tag = tag;
  slot.closed = true;
  slot.direction = direction;
  slot.box = box;
  workspace.slots.push_back(std::move(slot));
  return true;
}

bool StoreCoordPath(Handle list, std::span<const Point2D> points) {
  if (points.size() < 4) {
    host::TraceText("one point curve was discarded in StoreCoordPath routine");
    return true;
  }
  if (points.size() == 4 && host::IsSamePoint(points.front(), points.back())) return true;
  const std::optional<host::PathBuild> build = host::BeginPathEntity(list, SubKind::kPath, 0);
  if (!build || !host::AddFirstNode(build->head, points[0])) return false;
  std::vector<host::NodeStep> steps;
  steps.reserve(points.size() / 3);
  for (std::size_t k = 0; k + 3 < points.size(); k += 3) {
    const bool straight = host::IsSamePoint(points[k], points[k + 1]) &&
                          host::IsSamePoint(points[k + 2], points[k + 3]);
    steps.push_back(straight ? host::NodeStep{false, {}, {}, points[k + 3]}
                             : host::NodeStep{true, points[k + 1], points[k + 2], points[k + 3]});
  }
  return host::AddNodeRun(build->head, steps) && host::FinishEntity(build->object);
}

bool StoreCurveSlots(const CurveWorkspace& workspace, Handle list) {
  for (const CurveSlot& slot : workspace.slots) {
    if (!StoreCoordPath(list, slot.points)) return false;
  }
  return true;
}

bool EntityInsideEntity(Handle container, Handle candidate) {
  if (container == candidate) return false;
  return Inside(ReadContour(container), ReadContour(candidate));
}

std::vector<std::vector<Handle>> IslandsByNesting(
    Handle compound, const std::shared_ptr<FlatteningCache>& flattenings,
    std::unordered_map<std::uint64_t, NestingAnswer>* answers,
    std::unordered_map<Handle, std::vector<Point2D>>* read) {
  std::vector<Contour> contours;
  for (Handle child : host::Members(host::GetEntityRecord(compound).child)) {
    host::SetBusyState(host::BusyState::kStep);
    if (IsPlainPath(child)) contours.push_back(ReadContour(child, flattenings));
  }
  std::vector<bool> marked(contours.size(), false);
  auto next_unmarked = [&](std::size_t from) {
    while (from < contours.size() && marked[from]) ++from;
    return from;
  };
  // The contours that can answer a question about the outer one, from an index on: any other
  // would answer no both ways.
  const std::vector<std::vector<std::size_t>> related = RelatedContours(contours);
  auto next_related = [&](std::size_t outer, std::size_t from) {
    const std::vector<std::size_t>& list = related[outer];
    for (auto at = std::lower_bound(list.begin(), list.end(), from); at != list.end(); ++at) {
      if (!marked[*at]) return *at;
    }
    return contours.size();
  };
  std::vector<std::vector<Handle>> islands;
  std::size_t outer = next_unmarked(0);
  while (outer < contours.size()) {
    std::vector<Handle> island;
    bool exchanged = false;
    auto add_to_island = [&](std::size_t k) {
      marked[k] = true;
      island.push_back(contours[k].path);
    };
    std::size_t inner = next_related(outer, outer + 1);
    while (inner < contours.size()) {
      if (inner != outer && Inside(contours[outer], contours[inner], answers)) {
        add_to_island(inner);
        inner = next_related(outer, inner + 1);
      } else if (inner != outer && Inside(contours[inner], contours[outer], answers)) {
        add_to_island(outer);
        outer = inner;
        exchanged = true;
        inner = next_related(outer, 0);
      } else {
        inner = next_related(outer, inner + 1);
      }
    }
    marked[outer] = true;
    island.push_back(contours[outer].path);
    islands.push_back(std::move(island));
    outer = next_unmarked(exchanged ? 0 : outer + 1);
  }
  // Each container holds its own copy of the points.
  if (read) {
    for (Contour& contour : contours) (*read)[contour.path] = std::move(contour.points);
  }
  return islands;
}

/// Copies every path of the converted list into the copy, against its sense.
bool CopyConverted(Handle copy) {
  for (Handle converted : host::Members(kConvertedCutter)) {
    if (!CopyCutterReversed(copy, converted)) return false;
  }
  host::ClearEntityList(kConvertedCutter);
  return true;
}

bool CopyCutterReversed(Handle list, Handle object) {
  const EntityRecord& record = host::GetEntityRecord(object);
  host::SetBusyState(host::BusyState::kStep);
  if (record.kind == EntityKind::kContainer) {
    if (!host::LoadEntity(object)) return false;
    host::SetBufferDirection(!record.Has(host::entity_flag::kSolid));
    const Handle copy = host::AddEntityFromBuffer(list);
    if (copy == host::kNoHandle) return false;
    bool done = true;
    switch (record.sub_kind()) {
      case SubKind::kPath:
        done = host::AppendPathNodes(object, copy);
        break;
      case SubKind::kCompound:
        for (Handle child : host::Members(record.child)) {
          if (done) done = CopyCutterReversed(copy, child);
        }
        break;
      case SubKind::kText: {
        // The text's outlines, in a compound in its place.
        host::ClearEntityList(kConvertedCutter);
        done = host::CopyEntityAsPaths(object, kConvertedCutter);
        if (host::EntityRecord* edited = host::EditEntityRecord(copy)) {
          edited->flags =
              static_cast<std::uint16_t>((edited->flags & ~host::entity_flag::kSubKindMask) |
                                         static_cast<std::uint16_t>(SubKind::kCompound));
        }
        done = done && CopyConverted(copy);
        break;
      }
      default:
        break;  // the record copy alone
    }
    return done && host::FinishEntity(copy);
  }
  // Groups and shapes: as the paths they show.
  host::ClearEntityList(kConvertedCutter);
  if (!host::CopyEntityAsPaths(object, kConvertedCutter)) return false;
  const std::optional<host::PathBuild> copy = host::BeginPathEntity(list, SubKind::kCompound, 0);
  return copy && CopyConverted(copy->object) && host::FinishEntity(copy->object);
}

}  // namespace tormid::cutting
