// Connecting open paths: the selected open paths are joined end to end in a scratch list, and
// what comes out replaces them in the layer of the first selected object.
//
// The joins are worked out on the paths' segments in memory and each joined path is written
// once. A path is a chain of segments that turns round without being copied, and the ends of
// the paths still open are kept in cells as wide as the tolerance, so that a path meets its
// partners in list order without looking at every other path.

#include "tormid/arrange/connect_paths.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "host/command_frame.h"
#include "host/dialogs.h"
#include "host/entities.h"
#include "host/entity_buffer.h"
#include "host/export.h"
#include "host/geometry.h"
#include "host/layers.h"
#include "host/params/layers_guides.h"
#include "host/path_builder.h"
#include "host/path_queries.h"
#include "host/selection.h"
#include "host/state.h"
#include "tormid/exchange/command_frame.h"
#include "tormid/exports.h"

namespace tormid::arrange {

namespace {

using host::EntityKind;
using host::EntityRecord;
using host::Handle;
using host::kNoHandle;
using host::Point2D;

/// The host's scratch list that holds the working copies.
constexpr Handle kWorkList = host::lists::kFirstScratch;

/// The narrowest cell of the end index: tolerances below it (and 0) still find equal points.
constexpr double kNarrowestCell = 1e-6;

/// The fewest nodes, the start node included, of a path that its meeting ends close.
constexpr std::size_t kFewestNodesToClose = 3;

/// One segment of a path being joined, as its chain stores it: the node it came from, its ends
/// and, for a curve, its control points. A segment that has kept its direction is written as a
/// copy of its node's record; one that was turned round is written anew from its points, as
/// the host rebuilds the nodes of a reversed path.
struct Segment {
  Handle node = kNoHandle;
  bool curve = false;
  Point2D from;
  Point2D control1;
  Point2D control2;
  Point2D to;
  bool rebuilt = false;
  int stamp = 0;  // the chain's reversal count when it was stored

  Segment Reversed() const {
    Segment reversed = *this;
    reversed.from = to;
    reversed.to = from;
    reversed.control1 = control2;
    reversed.control2 = control1;
    return reversed;
  }
};

/// A path under construction: its segments in a double-ended queue that is read backwards once
/// the path is reversed, so that neither a reversal nor an append copies the path.
class Chain {
 public:
  Chain() = default;
  Chain(Handle start_node, std::deque<Segment> segments)
      : segments_(std::move(segments)), start_node_(start_node) {}

  std::size_t size() const { return segments_.size(); }
  Point2D First() const { return Logical(flipped_ ? segments_.back() : segments_.front()).from; }
  Point2D Last() const { return Logical(flipped_ ? segments_.front() : segments_.back()).to; }
  /// The start node of the path that the chain began as, while the chain runs its way.
  Handle start_node() const { return start_node_; }

  void Reverse() {
    flipped_ = !flipped_;
    ++reversals_;
    start_node_ = kNoHandle;
  }

  /// Appends the other chain, its first point dropped: its first segment starts at this
  /// chain's end. The other chain is left empty. The shorter of the two is the one moved.
  void Append(Chain&& other) {
    const Point2D junction = Last();
    if (size() >= other.size()) {
      bool first = true;
      other.ForEach([&](Segment segment) {
        if (first) segment.from = junction;
        first = false;
        PushBack(segment);
      });
    } else {
      other.SetFirstPoint(junction);
      ForEachBackwards([&](const Segment& segment) { other.PushFront(segment); });
      segments_ = std::move(other.segments_);
      flipped_ = other.flipped_;
      reversals_ = other.reversals_;
    }
    other.segments_.clear();
  }

  /// Each segment in path order, as it is to be written.
  void ForEach(const std::function<void(const Segment&)>& visit) const {
    if (flipped_) {
      for (auto it = segments_.rbegin(); it != segments_.rend(); ++it) visit(Logical(*it));
    } else {
      for (const Segment& segment : segments_) visit(Logical(segment));
    }
  }
  /// The same from the last segment to the first.
  void ForEachBackwards(const std::function<void(const Segment&)>& visit) const {
    if (flipped_) {
      for (const Segment& segment : segments_) visit(Logical(segment));
    } else {
      for (auto it = segments_.rbegin(); it != segments_.rend(); ++it) visit(Logical(*it));
    }
  }

 private:
  Segment Logical(const Segment& stored) const {
    Segment segment = flipped_ ? stored.Reversed() : stored;
    segment.rebuilt = stored.rebuilt || stored.stamp != reversals_;
    return segment;
  }
  Segment Stored(const Segment& logical) const {
    Segment segment = flipped_ ? logical.Reversed() : logical;
    segment.stamp = reversals_;
    return segment;
  }
  void PushBack(const Segment& logical) {
    if (flipped_) {
      segments_.push_front(Stored(logical));
    } else {
      segments_.push_back(Stored(logical));
    }
  }
  void PushFront(const Segment& logical) {
    if (flipped_) {
      segments_.push_back(Stored(logical));
    } else {
      segments_.push_front(Stored(logical));
    }
  }
  void SetFirstPoint(Point2D point) {
    if (flipped_) {
      segments_.back().to = point;
    } else {
      segments_.front().from = point;
    }
  }

  std::deque<Segment> segments_;
  bool flipped_ = false;
  int reversals_ = 0;
  Handle start_node_ = kNoHandle;
};

/// An entry of the work list: its object and, for an open simple path that can be joined, its
/// chain.
struct Entry {
  Handle object = kNoHandle;
  bool joinable = false;
  bool absorbed = false;  // taken on by another path
  bool joined = false;    // took on another path
  bool closes = false;    // its own ends meet
  Chain chain;
};

/// The chain of an open simple path whose last node is a line or a curve; none for anything
/// else.
std::optional<Chain> ReadChain(Handle object) {
  if (!host::IsPathEntity(object) || host::IsClosedPath(object)) return std::nullopt;
  const EntityRecord& path = host::GetEntityRecord(object);
  const Handle head = path.child;
  const Handle start = host::GetEntityRecord(head).next;
  if (start == kNoHandle) return std::nullopt;
  const EntityKind last = host::GetEntityRecord(host::GetEntityRecord(head).last).kind;
  if (last != EntityKind::kLineNode && last != EntityKind::kCurveNode) return std::nullopt;
  std::deque<Segment> segments;
  Point2D at = host::GetNodePoint(start);
  for (Handle node : host::Members(head)) {
    if (node == start) continue;
    const EntityRecord& record = host::GetEntityRecord(node);
    Segment segment;
    segment.node = node;
    segment.from = at;
    segment.to = host::GetNodePoint(node);
    if (const auto* curve = record.As<host::CurveControl>();
        curve && record.kind == EntityKind::kCurveNode) {
      segment.curve = true;
      segment.control1 = curve->control1;
      segment.control2 = curve->control2;
    }
    segments.push_back(segment);
    at = segment.to;
  }
  if (segments.empty()) return std::nullopt;
  return Chain(start, std::move(segments));
}

/// The ends of the open paths by cells of the tolerance's width: every end within the
/// tolerance of a point lies in the point's cell or one of its eight neighbours.
class EndIndex {
 public:
  explicit EndIndex(double tolerance)
      : cell_(tolerance > kNarrowestCell ? tolerance : kNarrowestCell) {}

  void Add(std::size_t entry, const Chain& chain) {
    Cell(chain.First())[entry]++;
    Cell(chain.Last())[entry]++;
  }
  void Remove(std::size_t entry, const Chain& chain) {
    RemoveEnd(entry, chain.First());
    RemoveEnd(entry, chain.Last());
  }

  /// The first entry after `after` (none: from the list's start), in list order, with an end
  /// in a cell near either point that `accepts`.
  std::optional<std::size_t> FirstAfter(std::optional<std::size_t> after, Point2D a, Point2D b,
                                        const std::function<bool(std::size_t)>& accepts) {
    std::optional<std::size_t> best;
    for (Point2D point : {a, b}) {
      const Key centre = KeyOf(point);
      for (std::int64_t dx = -1; dx <= 1; ++dx) {
        for (std::int64_t dy = -1; dy <= 1; ++dy) {
          const auto found = cells_.find({centre.x + dx, centre.y + dy});
          if (found == cells_.end()) continue;
          const Members& members = found->second;
          auto it = after ? members.upper_bound(*after) : members.begin();
          for (; it != members.end() && (!best || it->first < *best); ++it) {
            if (accepts(it->first)) {
              best = it->first;
              break;
            }
          }
        }
      }
    }
    return best;
  }

 private:
  struct Key {
    std::int64_t x = 0;
    std::int64_t y = 0;
    friend bool operator==(const Key&, const Key&) = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& key) const {
      return std::hash<std::int64_t>()(key.x) * 0x9E3779B97F4A7C15ULL ^
             std::hash<std::int64_t>()(key.y);
    }
  };
  /// The entries with an end in a cell, in list order, each with how many of its ends lie there.
  using Members = std::map<std::size_t, int>;

  Key KeyOf(Point2D point) const {
    return {static_cast<std::int64_t>(std::floor(point.x / cell_)),
            static_cast<std::int64_t>(std::floor(point.y / cell_))};
  }
  Members& Cell(Point2D point) { return cells_[KeyOf(point)]; }
  void RemoveEnd(std::size_t entry, Point2D point) {
    const auto found = cells_.find(KeyOf(point));
    if (found == cells_.end()) return;
    const auto member = found->second.find(entry);
    if (member == found->second.end()) return;
    if (--member->second == 0) found->second.erase(member);
    if (found->second.empty()) cells_.erase(found);
  }

  double cell_;
  std::unordered_map<Key, Members, KeyHash> cells_;
};

/// How a path takes on another, by which ends meet, tested in this order.
enum class Join { kNone, kEndToStart, kStartToStart, kStartToEnd, kEndToEnd };

Join JoinOf(const Chain& path, const Chain& other, double tolerance) {
  const auto near = [&](Point2D a, Point2D b) { return host::ArePointsNear(a, b, tolerance); };
  if (near(path.Last(), other.First())) return Join::kEndToStart;
  if (near(path.First(), other.First())) return Join::kStartToStart;
  if (near(path.First(), other.Last())) return Join::kStartToEnd;
  if (near(path.Last(), other.Last())) return Join::kEndToEnd;
  return Join::kNone;
}

void Apply(Join join, Chain& path, Chain& other) {
  if (join == Join::kStartToStart || join == Join::kStartToEnd) path.Reverse();
  if (join == Join::kStartToEnd || join == Join::kEndToEnd) other.Reverse();
  path.Append(std::move(other));
}

/// Takes on, for the path of entry `p`, every partner in list order; then sees whether its own
/// ends meet.
void JoinPathEnds(std::vector<Entry>& entries, std::size_t p, EndIndex& index, double tolerance) {
  Chain& path = entries[p].chain;
  std::optional<std::size_t> cursor;
  while (true) {
    const std::optional<std::size_t> partner =
        index.FirstAfter(cursor, path.First(), path.Last(), [&](std::size_t f) {
          return f != p && JoinOf(path, entries[f].chain, tolerance) != Join::kNone;
        });
    if (!partner) break;
    Entry& other = entries[*partner];
    index.Remove(p, path);
    index.Remove(*partner, other.chain);
    Apply(JoinOf(path, other.chain, tolerance), path, other.chain);
    other.absorbed = true;
    entries[p].joined = true;
    index.Add(p, path);
    cursor = partner;
  }
  if (path.size() + 1 >= kFewestNodesToClose &&
      host::ArePointsNear(path.First(), path.Last(), tolerance)) {
    entries[p].closes = true;
    index.Remove(p, path);
  }
}

/// A new node last in a path, copied from a node's record or rebuilt from the segment's points.
bool WriteSegment(Handle head, const Segment& segment) {
  if (!segment.rebuilt) {
    return host::LoadEntity(segment.node) && host::AddEntityFromBuffer(head) != kNoHandle;
  }
  host::LoadNodeAs(head, segment.curve ? EntityKind::kCurveNode : EntityKind::kLineNode,
                   segment.curve ? host::node_code::kCurve : host::node_code::kLine);
  EntityRecord& node = host::EntityBuffer();
  node.x0 = node.x1 = segment.to.x;
  node.y0 = node.y1 = segment.to.y;
  if (segment.curve) {
    const host::Box2D box =
        host::GetCurveBox({segment.from, segment.control1, segment.control2, segment.to});
    node.x0 = box.min.x;
    node.y0 = box.min.y;
    node.x1 = box.max.x;
    node.y1 = box.max.y;
    node.detail = host::CurveControl{segment.control1, segment.control2, segment.to};
  }
  return host::AddEntityFromBuffer(head) != kNoHandle;
}

/// The joined path, written once behind the object it began as, which keeps its record.
Handle WriteJoinedPath(Handle list, const Entry& entry) {
  if (!host::LoadEntity(entry.object)) return kNoHandle;
  const Handle path = host::CreateEntityFromBuffer(list, entry.object);
  if (path == kNoHandle) return kNoHandle;
  const Handle head = host::GetEntityRecord(path).child;
  const Chain& chain = entry.chain;
  const bool started =
      chain.start_node() != kNoHandle
          ? host::LoadEntity(chain.start_node()) && host::AddEntityFromBuffer(head) != kNoHandle
          : host::AddFirstNode(head, chain.First());
  if (!started) return kNoHandle;
  bool written = true;
  chain.ForEach([&](const Segment& segment) { written = written && WriteSegment(head, segment); });
  return written ? path : kNoHandle;
}

/// Closes a path whose ends meet with a line from its last node to its start.
bool ClosePath(Handle path) {
  const EntityRecord& record = host::GetEntityRecord(path);
  const Handle head = record.child;
  const Point2D start = host::GetNodePoint(host::GetEntityRecord(head).next);
  const Handle closing = host::InsertLineNode(host::GetEntityRecord(head).last, start);
  if (closing == kNoHandle) return false;
  EntityRecord* node = host::EditEntityRecord(closing);
  if (node == nullptr) return false;
  node->flags |= host::entity_flag::kClosing;
  return host::FinishEntity(path);
}

/// Writes what the joins made: joined paths in place of the paths they began as, the paths
/// taken on gone, meeting ends closed.
bool WriteJoins(Handle list, const std::vector<Entry>& entries) {
  std::vector<Handle> gone;
  for (const Entry& entry : entries) {
    if (entry.absorbed) {
      gone.push_back(entry.object);
      continue;
    }
    Handle path = entry.object;
    if (entry.joined) {
      path = WriteJoinedPath(list, entry);
      if (path == kNoHandle || !host::FinishEntity(path)) return false;
      gone.push_back(entry.object);
    }
    if (entry.closes && !ClosePath(path)) return false;
  }
  for (Handle object : gone) {
    if (!host::DeleteEntity(object)) return false;
  }
  return true;
}

/// Whether an object is an open simple path, the only kind that is joined.
bool IsOpenPath(Handle object) { return host::IsPathEntity(object) && !host::IsClosedPath(object); }

/// The work list, emptied when the command starts and on every way out.
class WorkList {
 public:
  WorkList() { host::ClearEntityList(kWorkList); }
  ~WorkList() { host::ClearEntityList(kWorkList); }
  WorkList(const WorkList&) = delete;
  WorkList& operator=(const WorkList&) = delete;
};

int ConnectPaths(host::FuncStatus& status, const host::ConnectPathsParams& params) {
  if (host::GetHostState().selection_count == 0) return host::NothingDone(status);
  const Handle layer = host::GetEntityLayer(host::GetSelectionSlot(0));
  if (layer == kNoHandle) return host::NothingDone(status);
  WorkList work;
  {
    host::BusyScope busy;
    for (Handle object : host::SelectedObjects()) {
      if (IsOpenPath(object) && host::CopyEntity(object, kWorkList) == kNoHandle) {
        return host::NothingDone(status);
      }
    }
    if (!ConnectPathsInList(kWorkList, params.tolerance)) {
      host::NothingDone(status);
      return host::kDoneResult;
    }
  }
  host::CommandFrame frame(status, host::FailurePolicy::kAbortChange);
  for (Handle object : host::Members(kWorkList)) {
    host::BusyScope::Step();
    if (host::CopyEntity(object, layer) == kNoHandle) return frame.Failed();
  }
  host::ClearEntityList(kWorkList);
  for (Handle object : host::SelectedObjects()) {
    host::BusyScope::Step();
    if (IsOpenPath(object) && !host::DeleteEntity(object)) return frame.Failed();
  }
  return frame.Done();
}

}  // namespace

bool ConnectPathsInList(Handle list, double tolerance) {
  std::vector<Entry> entries;
  for (Handle object : host::Members(list)) {
    Entry entry;
    entry.object = object;
    if (std::optional<Chain> chain = ReadChain(object)) {
      entry.joinable = true;
      entry.chain = std::move(*chain);
    }
    entries.push_back(std::move(entry));
  }
  EndIndex index(tolerance);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].joinable) index.Add(i, entries[i].chain);
  }
  for (std::size_t i = 0; i < entries.size(); ++i) {
    host::BusyScope::Step();
    if (entries[i].joinable && !entries[i].absorbed && !entries[i].closes) {
      JoinPathEnds(entries, i, index, tolerance);
    }
  }
  return WriteJoins(list, entries);
}

}  // namespace tormid::arrange

SARVELLO_EXPORT int HDH_ConnectPaths(host::ConnectPathsParams* params) {
  return host::RunConnectPathsDialog(params->tolerance) ? 1 : 0;
}

SARVELLO_EXPORT int HF_ConnectPaths(host::FuncStatus* status, host::ConnectPathsParams* params) {
  return tormid::RunCommand(status,
                            [&] { return tormid::arrange::ConnectPaths(*status, *params); });
}
