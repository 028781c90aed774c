// Connecting open paths: the selected open paths are joined end to end in a scratch list, and
// what comes out replaces them in the layer of the first selected object.
//
// The joins are worked out on the paths' segments in memory and each joined path is written
// once. A path is a chain of segments that turns round without being copied, and the ends of
// the paths still open are kept in cells as wide as the tolerance, so that a path meets its
// partners in list order without looking at every other path.

#include "tormid/arrange/connect_paths.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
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
#include "tormid/editing/curve_node_box.h"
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

/// A sequence that grows at both ends in constant time: what goes in front is kept in a second
/// vector, backwards. Small, since most paths of a list never take on another.
class Segments {
 public:
  bool empty() const { return front_.empty() && back_.empty(); }
  std::size_t size() const { return front_.size() + back_.size(); }
  Segment& First() { return front_.empty() ? back_.front() : front_.back(); }
  Segment& Last() { return back_.empty() ? front_.front() : back_.back(); }
  const Segment& First() const { return front_.empty() ? back_.front() : front_.back(); }
  const Segment& Last() const { return back_.empty() ? front_.front() : back_.back(); }
  void PushFront(const Segment& segment) { front_.push_back(segment); }
  void PushBack(const Segment& segment) { back_.push_back(segment); }
  void clear() {
    front_.clear();
    back_.clear();
  }
  template <class Visit>
  void Forwards(Visit&& visit) const {
    for (auto it = front_.rbegin(); it != front_.rend(); ++it) visit(*it);
    for (const Segment& segment : back_) visit(segment);
  }
  template <class Visit>
  void Backwards(Visit&& visit) const {
    for (auto it = back_.rbegin(); it != back_.rend(); ++it) visit(*it);
    for (const Segment& segment : front_) visit(segment);
  }

 private:
  std::vector<Segment> front_;  // the first segment last
  std::vector<Segment> back_;
};

/// A path under construction: its segments in a sequence that is read backwards once the path
/// is reversed, so that neither a reversal nor an append copies the path.
class Chain {
 public:
  Chain() = default;
  Chain(Handle start_node, Segments segments)
      : segments_(std::move(segments)), start_node_(start_node) {}

  std::size_t size() const { return segments_.size(); }
  Point2D First() const { return flipped_ ? segments_.Last().to : segments_.First().from; }
  Point2D Last() const { return flipped_ ? segments_.First().from : segments_.Last().to; }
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
    const auto logical = [&](const Segment& segment) { visit(Logical(segment)); };
    if (flipped_) {
      segments_.Backwards(logical);
    } else {
      segments_.Forwards(logical);
    }
  }
  /// The same from the last segment to the first.
  void ForEachBackwards(const std::function<void(const Segment&)>& visit) const {
    const auto logical = [&](const Segment& segment) { visit(Logical(segment)); };
    if (flipped_) {
      segments_.Forwards(logical);
    } else {
      segments_.Backwards(logical);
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
      segments_.PushFront(Stored(logical));
    } else {
      segments_.PushBack(Stored(logical));
    }
  }
  void PushFront(const Segment& logical) {
    if (flipped_) {
      segments_.PushBack(Stored(logical));
    } else {
      segments_.PushFront(Stored(logical));
    }
  }
  void SetFirstPoint(Point2D point) {
    if (flipped_) {
      segments_.Last().to = point;
    } else {
      segments_.First().from = point;
    }
  }

  Segments segments_;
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
  std::size_t first_end = 0;  // its ends in the end index
  std::size_t last_end = 0;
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
  Segments segments;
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
    segments.PushBack(segment);
    at = segment.to;
  }
  if (segments.empty()) return std::nullopt;
  return Chain(start, std::move(segments));
}

/// The ends of the open paths by square cells four tolerances wide, so that the ends within the
/// tolerance of a point lie in one to four cells. A join never makes a new end (a path's new end
/// is an end of the path it took on), so the cells are filled once, two ends for each joinable
/// entry in list order, its first end first; what changes is which entry owns an end and whether
/// it is still an end. The cells sit in one open-addressed table, and each cell's ends side by
/// side, so that a look-up touches little memory.
class EndIndex {
 public:
  EndIndex(double tolerance, const std::vector<Entry>& entries)
      : reach_(tolerance > 0.0 ? tolerance * kReachSlack : 0.0),
        cell_(tolerance > kNarrowestCell ? tolerance * kCellTolerances
                                         : kNarrowestCell * kCellTolerances) {
    std::vector<std::pair<Key, std::size_t>> placed;
    for (std::size_t i = 0; i < entries.size(); ++i) {
      if (!entries[i].joinable) continue;
      for (Point2D point : {entries[i].chain.First(), entries[i].chain.Last()}) {
        placed.emplace_back(KeyOf(point), placed.size());
      }
    }
    std::sort(placed.begin(), placed.end());
    ends_.resize(placed.size());
    slot_of_end_.resize(placed.size());
    std::size_t table = 1;
    while (table < 2 * placed.size() + 1) table *= 2;
    table_.resize(table);
    for (std::size_t i = 0; i < placed.size();) {
      std::size_t end = i;
      while (end < placed.size() && placed[end].first == placed[i].first) ++end;
      Cell& cell = Probe(placed[i].first);
      cell = {placed[i].first, i, end, true};
      i = end;
    }
    // Entry numbers follow the end numbers: end 2k and 2k + 1 belong to the k-th joinable entry.
    std::size_t joinable = 0;
    std::vector<std::size_t> owner_of(placed.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
      if (!entries[i].joinable) continue;
      owner_of[2 * joinable] = owner_of[2 * joinable + 1] = i;
      ++joinable;
    }
    for (std::size_t slot = 0; slot < placed.size(); ++slot) {
      ends_[slot] = {owner_of[placed[slot].second], true};
      slot_of_end_[placed[slot].second] = slot;
    }
  }

  void SetOwner(std::size_t end, std::size_t entry) { ends_[slot_of_end_[end]].owner = entry; }
  void Retire(std::size_t end) { ends_[slot_of_end_[end]].alive = false; }

  /// The first entry after `after` (none: from the list's start), in list order, other than
  /// `self`, with an end within reach of either point that `accepts`.
  std::optional<std::size_t> FirstAfter(std::optional<std::size_t> after, std::size_t self,
                                        Point2D a, Point2D b,
                                        const std::function<bool(std::size_t)>& accepts) const {
    std::optional<std::size_t> best;
    for (Point2D point : {a, b}) {
      const Key low = KeyOf({point.x - reach_, point.y - reach_});
      const Key high = KeyOf({point.x + reach_, point.y + reach_});
      for (std::int64_t x = low.x; x <= high.x; ++x) {
        for (std::int64_t y = low.y; y <= high.y; ++y) {
          const Cell& cell = Probe({x, y});
          if (!cell.used) continue;
          for (std::size_t i = cell.begin; i < cell.end; ++i) {
            const End& end = ends_[i];
            if (!end.alive || end.owner == self || (after && end.owner <= *after) ||
                (best && end.owner >= *best)) {
              continue;
            }
            if (accepts(end.owner)) best = end.owner;
          }
        }
      }
    }
    return best;
  }

 private:
  /// Cells four tolerances wide; the reach a hair above the tolerance, so that rounding in
  /// the cell of a point never loses an end that the nearness test would take.
  static constexpr double kCellTolerances = 4.0;
  static constexpr double kReachSlack = 1.01;

  struct Key {
    std::int64_t x = 0;
    std::int64_t y = 0;
    friend bool operator==(const Key&, const Key&) = default;
    friend bool operator<(const Key& a, const Key& b) { return a.x != b.x ? a.x < b.x : a.y < b.y; }
  };
  struct Cell {
    Key key;
    std::size_t begin = 0;
    std::size_t end = 0;
    bool used = false;
  };
  struct End {
    std::size_t owner = 0;
    bool alive = true;
  };

  Key KeyOf(Point2D point) const {
    return {static_cast<std::int64_t>(std::floor(point.x / cell_)),
            static_cast<std::int64_t>(std::floor(point.y / cell_))};
  }
  /// The table's slot of a key: its cell, or the free slot where it would go.
  const Cell& Probe(const Key& key) const {
    constexpr std::uint64_t kMixX = 0x9E3779B97F4A7C15ULL;
    constexpr std::uint64_t kMixY = 0xC2B2AE3D27D4EB4FULL;
    const std::size_t mask = table_.size() - 1;
    std::size_t slot = static_cast<std::size_t>(
        (static_cast<std::uint64_t>(key.x) * kMixX ^ static_cast<std::uint64_t>(key.y) * kMixY) >>
        kHashShift);
    for (slot &= mask;; slot = (slot + 1) & mask) {
      const Cell& cell = table_[slot];
      if (!cell.used || cell.key == key) return cell;
    }
  }
  Cell& Probe(const Key& key) { return const_cast<Cell&>(std::as_const(*this).Probe(key)); }
  static constexpr int kHashShift = 17;

  double reach_;
  double cell_;
  std::vector<End> ends_;  // by cell, the cells' ends side by side
  std::vector<std::size_t> slot_of_end_;
  std::vector<Cell> table_;
};

/// How a path takes on another, by which ends meet, tested in this order.
enum class Join { kNone, kEndToStart, kStartToStart, kStartToEnd, kEndToEnd };

Join JoinOf(const Chain& path, const Chain& other, double tolerance) {
  const auto near = [&](Point2D a, Point2D b) { return host::ArePointsNear(a, b, tolerance); };
  const Point2D p0 = path.First();
  const Point2D p1 = path.Last();
  const Point2D f0 = other.First();
  const Point2D f1 = other.Last();
  if (near(p1, f0)) return Join::kEndToStart;
  if (near(p0, f0)) return Join::kStartToStart;
  if (near(p0, f1)) return Join::kStartToEnd;
  if (near(p1, f1)) return Join::kEndToEnd;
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
  Entry& entry = entries[p];
  Chain& path = entry.chain;
  std::optional<std::size_t> cursor;
  while (true) {
    const std::optional<std::size_t> partner = index.FirstAfter(
        cursor, p, path.First(), path.Last(),
        [&](std::size_t f) { return JoinOf(path, entries[f].chain, tolerance) != Join::kNone; });
    if (!partner) break;
    Entry& other = entries[*partner];
    const Join join = JoinOf(path, other.chain, tolerance);
    if (join == Join::kStartToStart || join == Join::kStartToEnd) {
      std::swap(entry.first_end, entry.last_end);
    }
    if (join == Join::kStartToEnd || join == Join::kEndToEnd) {
      std::swap(other.first_end, other.last_end);
    }
    Apply(join, path, other.chain);
    index.Retire(entry.last_end);
    index.Retire(other.first_end);
    entry.last_end = other.last_end;
    index.SetOwner(entry.last_end, p);
    other.absorbed = true;
    entry.joined = true;
    cursor = partner;
  }
  if (path.size() + 1 >= kFewestNodesToClose &&
      host::ArePointsNear(path.First(), path.Last(), tolerance)) {
    entry.closes = true;
    index.Retire(entry.first_end);
    index.Retire(entry.last_end);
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
    WriteCurveNode(node, {segment.from, segment.control1, segment.control2, segment.to});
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
  EndIndex index(tolerance, entries);
  std::size_t ends = 0;
  for (Entry& entry : entries) {
    if (!entry.joinable) continue;
    entry.first_end = ends++;
    entry.last_end = ends++;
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
