#include "kelvra/kernel/intersect/path_intersection.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <span>
#include <tuple>
#include <utility>
#include <vector>

#include "host/geometry.h"
#include "kelvra/kernel/intersect/arc_intersection.h"
#include "kelvra/kernel/intersect/box_index.h"
#include "kelvra/kernel/intersect/contact_point.h"
#include "kelvra/kernel/intersect/curve_intersection.h"
#include "kelvra/kernel/intersect/hit_list.h"
#include "kelvra/kernel/intersect/line_cubic_roots.h"
#include "kelvra/kernel/intersect/segment_intersection.h"
#include "kelvra/kernel/path/element_walk.h"
#include "kelvra/kernel/path/path_boxes.h"
#include "kelvra/kernel/path/path_lifetime.h"
#include "kelvra/kernel/path/path_segments.h"
#include "kelvra/kernel/primitives/distances.h"

namespace kelvra {

namespace {

/// Element routines may return parameters this far outside 0..1; farther is a broken result.
constexpr double kParameterWindow = 1e-4;

/// A path's elements with their boxes, read and checked once. A segment is made only for an
/// element whose box meets one of the other path's: most never do.
struct SegmentTable {
  SegmentTable() = default;
  // The boxes may lie in own_boxes, whose storage a move hands on and a copy would not.
  SegmentTable(SegmentTable&&) = default;
  SegmentTable& operator=(SegmentTable&&) = default;
  SegmentTable(const SegmentTable&) = delete;
  SegmentTable& operator=(const SegmentTable&) = delete;
  ~SegmentTable() = default;

  std::span<const ElementRef> elements;  // the caller's listing, or own_elements
  std::vector<ElementRef> own_elements;
  std::span<const Box2D> boxes;  // the path's stored boxes, or own_boxes
  std::vector<Box2D> own_boxes;

  Segment segment(std::size_t i) const { return SegmentOf(elements[i]); }
};

/// The table of a path, over its elements as the caller listed them, or listed here.
Result<SegmentTable> ReadTable(const ListedPath& listed) {
  const PathRecord& path = listed.path;
  SegmentTable table;
  if (listed.elements) {
    table.elements = *listed.elements;
  } else {
    Result<std::vector<ElementRef>> elements = ListElements(path);
    if (!elements.ok()) return elements.code();
    table.own_elements = std::move(*elements);
    table.elements = table.own_elements;
  }
  if (path.has_element_boxes()) {
    if (table.elements.size() != path.element_boxes.size()) return Code::kBadElement;
    table.boxes = path.element_boxes;
  } else {
    // A path kept without element boxes is valid: its boxes are made here.
    table.own_boxes.reserve(table.elements.size());
    for (const ElementRef& element : table.elements) {
      table.own_boxes.push_back(ElementBox(element));
    }
    table.boxes = table.own_boxes;
  }
  return table;
}

Hits Swapped(Hits hits) {
  for (Hit& hit : hits.hits) std::swap(hit.t_a, hit.t_b);
  return hits;
}

Hits FromArcHits(const ArcHits& found) {
  return {found.hits, found.hits.empty() ? HitKind::kNone : HitKind::kCrossing};
}

/// The hits of one segment pair, t_a on the first path's segment. A degenerate curve apart from
/// the other is no meeting and no failure; for the search, coincident segments are no meeting
/// either (the callers find them by other means).
Result<Hits> MeetSegments(const Segment& a, const Segment& b, bool for_search,
                          const Progress& progress) {
  constexpr double tol = kPathIntersectionTolerance;
  auto drop = [for_search](Result<Hits> found, bool coincident_too) -> Result<Hits> {
    if (IsDegenerateApart(found)) return Hits{};
    if (!found.ok()) return found;
    if (found->kind == HitKind::kDegenerate) return Hits{};
    if (for_search && coincident_too && found->kind == HitKind::kCoincident) return Hits{};
    return found;
  };
  const Line* line_a = a.line();
  const Line* line_b = b.line();
  const Cubic* cubic_a = a.cubic();
  const Cubic* cubic_b = b.cubic();
  const Arc* arc_a = a.arc();
  const Arc* arc_b = b.arc();
  if (line_a && line_b) {
    return drop(IntersectLineSegments({line_a->start, line_a->end}, {line_b->start, line_b->end},
                                      Overlaps::kReport, tol),
                true);
  }
  if (line_a && cubic_b) {
    Result<Hits> found = drop(IntersectLineCubicRoots(*cubic_b, *line_a, tol), false);
    if (!found.ok()) return found;
    return Swapped(std::move(*found));
  }
  if (cubic_a && line_b) return drop(IntersectLineCubicRoots(*cubic_a, *line_b, tol), false);
  if (cubic_a && cubic_b) return drop(IntersectCurves(*cubic_a, *cubic_b, tol, progress), true);
  if (line_a && arc_b) return FromArcHits(IntersectLineArc(*line_a, *arc_b));
  if (arc_a && line_b) return Swapped(FromArcHits(IntersectLineArc(*line_b, *arc_a)));
  if (arc_a && arc_b) {
    const ArcHits found = IntersectArcArc(*arc_a, *arc_b);
    if (for_search && found.found == CircleMeeting::kCoincide) return Hits{};
    return FromArcHits(found);
  }
  return Code::kBadElement;  // a cubic with an arc has no routine
}

bool InWindow(double t) { return t >= -kParameterWindow && t <= 1.0 + kParameterWindow; }

/// Whether the path goes on past an end of its element `i`: the end at `t`.
bool GoesOn(const SegmentTable& table, bool closed, std::size_t i, double t) {
  if (closed) return true;
  return t < 0.5 ? i > 0 : i + 1 < table.elements.size();
}

/// A hit of two curves at a node of one of them, inside the other, where that curve comes
/// within the tolerance of the other but does not cross it on this element: a crossing just
/// past the node is the next element's, which reports it where it lies. Reported here too, it
/// would count twice. So is a hit inside both curves in the band before a node that one of
/// them comes to at a shallow angle a hair off the other (NearOnlyInEndBand).
bool NearOnlyAtNode(const Segment& ea, const Segment& eb, const Hit& hit, bool a_goes_on,
                    bool b_goes_on) {
  const Cubic* a = ea.cubic();
  const Cubic* b = eb.cubic();
  if (!a || !b) return false;
  const bool end_a = AtCurveEnd(hit.t_a), end_b = AtCurveEnd(hit.t_b);
  if (end_a && end_b) return false;
  if (!end_a && !end_b) {
    constexpr double tol = kPathIntersectionTolerance;
    return (a_goes_on && NearOnlyInEndBand(*a, *b, hit, tol)) ||
           (b_goes_on && NearOnlyInEndBand(*b, *a, Hit{hit.t_b, hit.t_a, hit.point}, tol));
  }
  if (end_a) return a_goes_on && !CrossesBeforeEnd(*a, *b, hit, kPathIntersectionTolerance);
  return b_goes_on &&
         !CrossesBeforeEnd(*b, *a, Hit{hit.t_b, hit.t_a, hit.point}, kPathIntersectionTolerance);
}

/// A hit this near a node of one path may be the same crossing as a hit at that node.
constexpr double kNodeBandReach = 1e-4;
/// A side read closer to the other path than this is rounding and tells nothing.
constexpr double kSideFloor = 1e-12;
/// Newton steps that drop a perpendicular onto a segment, and the step that has arrived.
constexpr int kFootSteps = 30;
constexpr double kFootSettled = 1e-14;

/// The distance from `p` to the segment, signed by the side of it on which `p` lies, measured
/// at the foot of the perpendicular found from `t`. None when the foot leaves the segment.
std::optional<double> SideOfSegment(const Segment& segment, double t, Point2D p) {
  for (int i = 0; i < kFootSteps; ++i) {
    const Point2D d = segment.DerivativeAt(t);
    const double speed_sq = host::Dot2D(d, d);
    if (speed_sq == 0.0) return std::nullopt;
    const double step = host::Dot2D(segment.At(t) - p, d) / speed_sq;
    t -= step;
    if (!(t >= 0.0 && t <= 1.0)) return std::nullopt;
    if (std::fabs(step) < kFootSettled) break;
  }
  const Point2D d = segment.DerivativeAt(t);
  const double speed = VectorLength(d);
  if (speed == 0.0) return std::nullopt;
  return host::Cross2D(d, p - segment.At(t)) / speed;
}

/// The element on the other side of element `i`'s end at `t` (0 or 1), if the path goes on.
std::optional<std::size_t> AcrossNode(const SegmentTable& table, bool closed, std::size_t i,
                                      double t) {
  const std::size_t count = table.elements.size();
  if (t == 1.0) {
    if (i + 1 < count) return i + 1;
    return closed ? std::optional<std::size_t>(0) : std::nullopt;
  }
  if (i > 0) return i - 1;
  return closed ? std::optional<std::size_t>(count - 1) : std::nullopt;
}

/// The parameter `length` into a segment from its end at `end` (0 or 1), read by its speed
/// there; none when that lies beyond the segment's middle.
std::optional<double> IntoFromEnd(const Segment& segment, double end, double length) {
  const double speed = VectorLength(segment.DerivativeAt(end));
  if (speed == 0.0) return std::nullopt;
  const double reach = length / speed;
  if (!(reach < 0.5)) return std::nullopt;
  return end == 0.0 ? reach : 1.0 - reach;
}

/// Where one path passes through a node of the other at a shallow angle, the two curves run
/// within the tolerance of each other on both sides of the node, and the element pair on each
/// side may report the crossing: one at the node, the other anywhere in the band beyond it.
/// One crossing there is a change of sides from before the node to past the second hit; two
/// are none. So where the path lies on opposite sides of the other twice as far out on both
/// sides as the second hit lies from the node, with no other meeting in between, the second hit
/// is the node's crossing again and is marked. `x_of` reads the place on the path with the
/// node, `y_of` that on the path whose one element holds both hits.
void MarkSecondReportsAtNodes(const SegmentTable& x, bool closed_x, PathPlace PathCrossing::*x_of,
                              const SegmentTable& y, PathPlace PathCrossing::*y_of,
                              const std::vector<PathCrossing>& crossings,
                              std::vector<bool>& marked) {
  constexpr double kReachSq = kNodeBandReach * kNodeBandReach;
  std::vector<std::vector<std::size_t>> on_element(x.elements.size());
  for (std::size_t i = 0; i < crossings.size(); ++i) {
    on_element[static_cast<std::size_t>((crossings[i].*x_of).segment)].push_back(i);
  }
  for (std::size_t n = 0; n < crossings.size(); ++n) {
    const PathPlace at_node = crossings[n].*x_of;
    if (marked[n] || (at_node.t != 0.0 && at_node.t != 1.0)) continue;
    const auto node_element = static_cast<std::size_t>(at_node.segment);
    const std::optional<std::size_t> across = AcrossNode(x, closed_x, node_element, at_node.t);
    if (!across || *across == node_element) continue;
    const double across_end = at_node.t == 1.0 ? 0.0 : 1.0;
    const Segment own = x.segment(node_element), other = x.segment(*across);
    const Point2D node = at_node.t == 1.0 ? own.end() : own.start();
    const PathPlace on_y = crossings[n].*y_of;
    for (const std::size_t h : on_element[*across]) {
      const PathPlace second = crossings[h].*x_of;
      if (marked[h] || (crossings[h].*y_of).segment != on_y.segment || second.t == across_end ||
          DistSquared(crossings[h].point, node) > kReachSq) {
        continue;
      }
      const double out = 2.0 * VectorLength(crossings[h].point - node);
      const std::optional<double> back = IntoFromEnd(own, at_node.t, out);
      const std::optional<double> past = IntoFromEnd(other, across_end, out);
      if (!back || !past) continue;
      // Another meeting on either side within the span would change the count.
      const auto alone = [&](std::size_t element, double end, double reach) {
        for (const std::size_t k : on_element[element]) {
          if (k == n || k == h || marked[k]) continue;
          if (std::fabs((crossings[k].*x_of).t - end) < std::fabs(reach - end)) return false;
        }
        return true;
      };
      if (!alone(node_element, at_node.t, *back) || !alone(*across, across_end, *past)) continue;
      const Segment holder = y.segment(static_cast<std::size_t>(on_y.segment));
      const std::optional<double> side_back = SideOfSegment(holder, on_y.t, own.At(*back));
      const std::optional<double> side_past =
          SideOfSegment(holder, (crossings[h].*y_of).t, other.At(*past));
      if (!side_back || !side_past || std::fabs(*side_back) <= kSideFloor ||
          std::fabs(*side_past) <= kSideFloor) {
        continue;
      }
      if ((*side_back < 0.0) != (*side_past < 0.0)) marked[h] = true;
    }
  }
}

/// Drops the second reports of crossings at nodes of either path (MarkSecondReportsAtNodes).
void DropSecondReportsAtNodes(const SegmentTable& a, bool closed_a, const SegmentTable& b,
                              bool closed_b, std::vector<PathCrossing>& crossings) {
  // Only a hit at a node, with another beside it, can be such a second report.
  const auto at_node = [](const PathCrossing& c) {
    return c.on_a.t == 0.0 || c.on_a.t == 1.0 || c.on_b.t == 0.0 || c.on_b.t == 1.0;
  };
  if (crossings.size() < 2 || std::none_of(crossings.begin(), crossings.end(), at_node)) return;
  std::vector<bool> marked(crossings.size(), false);
  MarkSecondReportsAtNodes(a, closed_a, &PathCrossing::on_a, b, &PathCrossing::on_b, crossings,
                           marked);
  MarkSecondReportsAtNodes(b, closed_b, &PathCrossing::on_b, a, &PathCrossing::on_a, crossings,
                           marked);
  std::size_t kept = 0;
  for (std::size_t i = 0; i < crossings.size(); ++i) {
    if (!marked[i]) crossings[kept++] = crossings[i];
  }
  crossings.resize(kept);
}

/// What a visit of a segment pair asks of the walk.
enum class Walk { kGoOn, kStop };

/// Up to this many elements of one path that come near the other are read in a row for each
/// query rather than through an index: a query then reads no more boxes than the index's one
/// leaf would, and nothing is built.
constexpr std::size_t kFewNearElements = 8;

/// The few near elements' boxes, answering as BoxIndex::Query does: the places of those that
/// meet the query, ascending, and none for an empty query. Every box was found to overlap the
/// other path's reach, so none is empty or holds a coordinate that is not a number, and the
/// index, whose groups' boxes hold their members', would find just these.
class FewBoxes {
 public:
  bool full() const { return count_ == kFewNearElements; }
  bool empty() const { return count_ == 0; }
  void Add(const Box2D& box, std::int32_t element) {
    boxes_[count_] = box;
    elements_[count_++] = element;
    ExtendBBox(box, all_);
  }
  std::span<const Box2D> boxes() const { return {boxes_.data(), count_}; }
  std::span<const std::int32_t> elements() const { return {elements_.data(), count_}; }
  void Query(const Box2D& query, std::vector<std::int32_t>& found) const {
    found.clear();
    // A query that misses the box of them all, as most do, meets none of them.
    if (query.IsEmpty() || !BoxesMeet(all_, query)) return;
    for (std::size_t i = 0; i < count_; ++i) {
      if (BoxesMeet(boxes_[i], query)) found.push_back(static_cast<std::int32_t>(i));
    }
  }

 private:
  std::array<Box2D, kFewNearElements> boxes_;
  std::array<std::int32_t, kFewNearElements> elements_{};
  Box2D all_;
  std::size_t count_ = 0;
};

/// a's elements are passed over a run of this many at a time where none of them comes near b.
constexpr std::size_t kCandidateRun = 8;

/// Walks the segment pairs whose boxes meet, or come within `margin` of each other, in the
/// order of a double loop over both paths, and hands each pair, with the segments' indexes, to
/// `visit(i, a, j, b)`, which answers a Walk or fails; stops at a failure or at the first kStop.
template <class Visit>
Code ForEachCandidatePair(const SegmentTable& a, const SegmentTable& b, double margin,
                          Visit visit) {
  auto reach_of = [margin](const Box2D& box) { return margin > 0.0 ? box.Grown(margin) : box; };
  // Only b's elements within reach of some element of a can be candidates: on a long path
  // that meets a small one, they are few, and the index holds only them (in b's order, so
  // that the candidates come out ascending as before).
  // Grown once, the union of a's boxes holds each of them grown (rounding moves every side
  // monotonically), and so every element of b that meets one of those: the pairs are the same.
  // So does the union of each run of a's boxes for the run's own.
  std::vector<Box2D> runs;
  runs.reserve((a.boxes.size() + kCandidateRun - 1) / kCandidateRun);
  Box2D reach;
  for (std::size_t first = 0; first < a.boxes.size(); first += kCandidateRun) {
    Box2D run;
    for (std::size_t i = first; i < std::min(first + kCandidateRun, a.boxes.size()); ++i) {
      ExtendBBox(a.boxes[i], run);
    }
    runs.push_back(reach_of(run));
    ExtendBBox(run, reach);
  }
  reach = reach_of(reach);
  // The first few gather without taking memory; more go into an index.
  FewBoxes few;
  std::vector<Box2D> near_boxes;
  std::vector<std::int32_t> near_elements;
  Box2D near_all;  // the box of b's near elements
  for (std::size_t j = 0; j < b.boxes.size(); ++j) {
    if (!BoxesOverlap(b.boxes[j], reach)) continue;
    ExtendBBox(b.boxes[j], near_all);
    const auto element = static_cast<std::int32_t>(j);
    if (near_elements.empty() && !few.full()) {
      few.Add(b.boxes[j], element);
      continue;
    }
    if (near_elements.empty()) {
      near_boxes.assign(few.boxes().begin(), few.boxes().end());
      near_elements.assign(few.elements().begin(), few.elements().end());
    }
    near_boxes.push_back(b.boxes[j]);
    near_elements.push_back(element);
  }
  if (few.empty()) return Code::kDone;
  const std::span<const std::int32_t> places =
      near_elements.empty() ? few.elements() : std::span<const std::int32_t>(near_elements);
  auto walk_through = [&](const auto& index_b) -> Code {
    std::vector<std::int32_t> candidates;
    for (std::size_t i = 0; i < a.elements.size(); ++i) {
      // A run whose grown box misses every near box of b holds no element with a candidate.
      if (i % kCandidateRun == 0 && !BoxesOverlap(runs[i / kCandidateRun], near_all)) {
        i += kCandidateRun - 1;
        continue;
      }
      index_b.Query(reach_of(a.boxes[i]), candidates);
      if (candidates.empty()) continue;
      const Segment segment_a = a.segment(i);
      for (const std::int32_t near : candidates) {
        const auto at = static_cast<std::size_t>(places[static_cast<std::size_t>(near)]);
        const Result<Walk> walk = visit(i, segment_a, at, b.segment(at));
        if (!walk) return walk.code();
        if (*walk == Walk::kStop) return Code::kDone;
      }
    }
    return Code::kDone;
  };
  if (near_elements.empty()) return walk_through(few);
  return walk_through(BoxIndex(std::move(near_boxes)));
}

}  // namespace

Result<PathMeetings> IntersectPathsWithStarts(const PathRecord& a, const PathRecord& b,
                                              const Progress& progress) {
  return IntersectPathsWithStarts(ListedPath{a}, ListedPath{b}, progress);
}

Result<PathMeetings> IntersectPathsWithStarts(const ListedPath& listed_a,
                                              const ListedPath& listed_b,
                                              const Progress& progress) {
  const PathRecord& a = listed_a.path;
  const PathRecord& b = listed_b.path;
  if (PathIsInvalid(a) || PathIsInvalid(b)) return Code::kBadArgument;
  PathMeetings meetings;
  std::vector<PathCrossing>& crossings = meetings.crossings;
  if (!host::BoxesOverlap(a.box, b.box)) return meetings;
  const Result<SegmentTable> table_a = ReadTable(listed_a);
  if (!table_a.ok()) return table_a.code();
  const Result<SegmentTable> table_b = ReadTable(listed_b);
  if (!table_b.ok()) return table_b.code();

  // Elements that come within the tolerance of each other are met as the element routines
  // meet them: an edge that runs a hair beside the other path's edge, its box just apart,
  // still shows where it joins and leaves that edge, as it would if it lay on it.
  const bool closed_a = PathEndsMeet(a), closed_b = PathEndsMeet(b);
  const Code code = ForEachCandidatePair(
      *table_a, *table_b, kPathIntersectionTolerance,
      [&](std::size_t i, const Segment& ea, std::size_t j, const Segment& eb) -> Result<Walk> {
        Result<Hits> found = MeetSegments(ea, eb, true, progress);
        if (!found.ok()) return found.code();
        for (const Hit& hit : found->hits) {
          if (!InWindow(hit.t_a) || !InWindow(hit.t_b)) return Code::kBadArgument;
        }
        for (Hit hit : found->hits) {
          if (found->kind == HitKind::kCrossing &&
              NearOnlyAtNode(ea, eb, hit, GoesOn(*table_a, closed_a, i, hit.t_a),
                             GoesOn(*table_b, closed_b, j, hit.t_b))) {
            continue;
          }
          ClampToUnit(hit.t_a);
          ClampToUnit(hit.t_b);
          crossings.push_back({{static_cast<std::int32_t>(i), hit.t_a},
                               {static_cast<std::int32_t>(j), hit.t_b},
                               hit.point});
        }
        return Walk::kGoOn;
      });
  if (Failed(code)) return code;
  DropSecondReportsAtNodes(*table_a, closed_a, *table_b, closed_b, crossings);
  if (!crossings.empty()) {
    for (const auto& [table, starts, listed] :
         {std::tuple{&*table_a, &meetings.starts_a, listed_a.elements != nullptr},
          std::tuple{&*table_b, &meetings.starts_b, listed_b.elements != nullptr}}) {
      if (listed) continue;
      starts->reserve(table->elements.size());
      for (const ElementRef& element : table->elements) starts->push_back(element.slot);
    }
  }
  return meetings;
}

Result<std::vector<PathCrossing>> IntersectPaths(const PathRecord& a, const PathRecord& b,
                                                 const Progress& progress) {
  Result<PathMeetings> meetings = IntersectPathsWithStarts(a, b, progress);
  if (!meetings.ok()) return meetings.code();
  return std::move(meetings->crossings);
}

Result<bool> PathsIntersect(const PathRecord& a, const PathRecord& b, const Progress& progress) {
  if (PathIsInvalid(a) || PathIsInvalid(b) || !host::BoxesOverlap(a.box, b.box)) return false;
  const Result<SegmentTable> table_a = ReadTable(ListedPath{a});
  if (!table_a.ok()) return table_a.code();
  const Result<SegmentTable> table_b = ReadTable(ListedPath{b});
  if (!table_b.ok()) return table_b.code();

  bool meet = false;
  const Code code = ForEachCandidatePair(
      *table_a, *table_b, 0.0,
      [&](std::size_t, const Segment& ea, std::size_t, const Segment& eb) -> Result<Walk> {
        Result<Hits> found = MeetSegments(ea, eb, false, progress);
        if (!found.ok()) return found.code();
        if (found->empty()) return Walk::kGoOn;
        meet = true;
        return Walk::kStop;
      });
  if (Failed(code)) return code;
  return meet;
}

}  // namespace kelvra
