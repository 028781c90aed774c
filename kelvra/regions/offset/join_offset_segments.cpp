#include "kelvra/regions/offset/join_offset_segments.h"

#include <array>
#include <cstring>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "kelvra/kernel/intersect/arc_intersection.h"
#include "kelvra/kernel/path/path_boxes.h"
#include "kelvra/kernel/path/path_segments.h"
#include "kelvra/kernel/primitives/distances.h"
#include "kelvra/kernel/primitives/lines.h"
#include "kelvra/regions/offset/offset_corners.h"
#include "kelvra/regions/offset/offset_elements.h"

namespace kelvra {

namespace {

/// What closes one corner: up to two connectors, held in the record rather than on the heap, as
/// nearly every corner of an offset has one; and whether a mitre moved a point.
struct Corner {
  std::array<Segment, 2> held = {Line{}, Line{}};
  std::size_t count = 0;
  bool mitre_applied = false;

  void Add(const Segment& connector) { held[count++] = connector; }
  std::span<const Segment> connectors() const { return {held.data(), count}; }
};

/// Adds the lines of an arc-to-arc mitre: from the first arc's end to the tangents' meeting and
/// on to the next arc's start. A meeting no further from either end than a gap that needs no
/// connector leaves a leg of no length, which the curve refit cannot measure; the corner is
/// then the one line across the gap, which has a length since the gap needed a connector.
void AddArcMitreLines(Point2D end, Point2D meeting, Point2D start, Corner& corner) {
  if (DistSquared(end, meeting) <= kNoGapSq || DistSquared(meeting, start) <= kNoGapSq) {
    corner.Add(BevelJoin(end, start));
    return;
  }
  corner.Add(BevelJoin(end, meeting));
  corner.Add(BevelJoin(meeting, start));
}

/// Where two moved elements cross, on both of them.
std::vector<Hit> ElementCrossings(const Segment& a, const Segment& b) {
  const Line* line_a = a.line();
  const Line* line_b = b.line();
  if (line_a && line_b) {
    const LineIntersection x =
        IntersectLines(line_a->start, line_a->end, line_b->start, line_b->end);
    if (x.kind != LineMeeting::kCrossing) return {};
    if (x.t_first < 0.0 || x.t_first > 1.0 || x.t_second < 0.0 || x.t_second > 1.0) return {};
    return {Hit{x.t_first, x.t_second, x.point}};
  }
  if (line_a) return IntersectLineArc(*line_a, *b.arc()).hits;
  if (line_b) {
    std::vector<Hit> hits = IntersectLineArc(*line_b, *a.arc()).hits;
    for (Hit& hit : hits) std::swap(hit.t_a, hit.t_b);
    return hits;
  }
  const ArcHits arcs = IntersectArcArc(*a.arc(), *b.arc());
  if (arcs.found != CircleMeeting::kCrossing) return {};
  return arcs.hits;
}

/// The gap at a corner: where the element before it ends, where the one after it starts, and the
/// square of the distance between them.
struct Gap {
  Point2D end;
  Point2D start;
  double sq = 0.0;
};

class SegmentJoiner {
 public:
  SegmentJoiner(double tolerance, CornerMode mode)
      : tolerance_sq_(tolerance * tolerance),
        large_gap_sq_(kLargeGapTolerances * kLargeGapTolerances * tolerance * tolerance),
        mode_(mode) {}

  /// The connectors between `current` and `next`, whose ends a mitre or a cut moves.
  Result<Corner> MakeCorner(Segment& current, Segment& next) const;

 private:
  /// At a corner that turns toward the offset side by so little that the gap is shorter than
  /// the tolerance, the moved elements overlap and cross just before it, and a connector would
  /// fold back along them: a loop too thin for the loop resolution to tell its crossings apart,
  /// and too small ever to be kept. The elements are cut at their crossing instead. False, and
  /// nothing changed, where the gap runs forward or they do not cross before it on both.
  Result<bool> CutAtInnerCrossing(Segment& current, Segment& next, const Gap& gap) const;

  /// Round when the gap is large, else a bevel.
  Result<Segment> RoundOrBevel(const Segment& current, const Segment& next, const Gap& gap) const {
    if (gap.sq <= large_gap_sq_) return BevelJoin(gap.end, gap.start);
    const Result<Point2D> t1 = OffsetElementTangent(current, 1.0);
    if (!t1) return t1.code();
    const Result<Point2D> t2 = OffsetElementTangent(next, 0.0);
    if (!t2) return t2.code();
    return RoundJoin(gap.end, gap.start, *t1, *t2);
  }
  Result<Corner> MitreCorner(Segment& current, Segment& next, const Gap& gap) const;

  double tolerance_sq_;
  double large_gap_sq_;
  CornerMode mode_;
};

Result<bool> SegmentJoiner::CutAtInnerCrossing(Segment& current, Segment& next,
                                               const Gap& gap) const {
  if (gap.sq >= tolerance_sq_ || &current == &next) return false;
  const Point2D end = gap.end;
  const Point2D start = gap.start;
  const Result<Point2D> arriving = OffsetElementTangent(current, 1.0);
  if (!arriving) return arriving.code();
  if (Dot2D(start - end, *arriving) >= 0.0) return false;
  const Point2D gap_middle = (end + start) * 0.5;
  std::optional<Hit> nearest;
  for (const Hit& hit : ElementCrossings(current, next)) {
    if (hit.t_a <= 0.0 || hit.t_a >= 1.0 || hit.t_b <= 0.0 || hit.t_b >= 1.0) continue;
    // What is left of either element must keep a length.
    if (DistSquared(current.start(), hit.point) <= kNoGapSq ||
        DistSquared(hit.point, next.end()) <= kNoGapSq) {
      continue;
    }
    if (!nearest || DistSquared(hit.point, gap_middle) < DistSquared(nearest->point, gap_middle)) {
      nearest = hit;
    }
  }
  if (!nearest) return false;
  current = current.HeadAt(nearest->t_a, nearest->point);
  next = next.TailAt(nearest->t_b, nearest->point);
  return true;
}

Result<Corner> SegmentJoiner::MakeCorner(Segment& current, Segment& next) const {
  Gap gap{current.end(), next.start()};
  gap.sq = DistSquared(gap.end, gap.start);
  if (gap.sq <= kNoGapSq) return Corner{};
  const Result<bool> cut = CutAtInnerCrossing(current, next, gap);
  if (!cut) return cut.code();
  if (*cut) return Corner{};
  // Neither element has moved: the gap stands as measured.
  if (mode_ == CornerMode::kMitre) return MitreCorner(current, next, gap);
  const bool both_arcs = current.is_arc() && next.is_arc();
  Result<Segment> connector = (mode_ == CornerMode::kRound || both_arcs)
                                  ? RoundOrBevel(current, next, gap)
                                  : Result<Segment>(BevelJoin(gap.end, gap.start));
  if (!connector) return connector.code();
  Corner corner;
  corner.Add(*connector);
  return corner;
}

/// Adds the line across what a line-arc mitre leaves between the line's moved end and the arc.
/// A meeting within the no-gap distance of the arc would leave a line of no length, a stray
/// node in the cut: the line's moved end goes onto the arc's instead, and the corner needs
/// nothing.
void AddLineArcMitreConnector(Line& line, const Arc& arc, bool line_first, Corner& corner) {
  const Point2D end = line_first ? line.end : arc.end;
  const Point2D start = line_first ? arc.start : line.start;
  if (DistSquared(end, start) > kNoGapSq) {
    corner.Add(BevelJoin(end, start));
    return;
  }
  if (line_first) {
    line.end = start;
  } else {
    line.start = end;
  }
}

Result<Corner> SegmentJoiner::MitreCorner(Segment& current, Segment& next, const Gap& gap) const {
  Corner corner;
  if (current.is_line() && next.is_line()) {
    Line first = *current.line();
    Line second = *next.line();
    corner.mitre_applied = MitreLines(first.start, first.end, second.start, second.end);
    if (!corner.mitre_applied) {
      corner.Add(BevelJoin(first.end, second.start));
    }
    current = first;
    next = second;
    return corner;
  }
  if (current.is_arc() && next.is_arc()) {
    const Result<std::optional<Point2D>> meeting = MitreArcs(*current.arc(), *next.arc());
    if (!meeting) return meeting.code();
    if (*meeting) {
      corner.mitre_applied = true;
      AddArcMitreLines(current.end(), **meeting, next.start(), corner);
      return corner;
    }
  } else {
    const bool line_first = current.is_line();
    Segment& line_segment = line_first ? current : next;
    const Arc arc = line_first ? *next.arc() : *current.arc();
    Line line = *line_segment.line();
    const Result<bool> applied = MitreLineAndArc(line, arc, line_first);
    if (!applied) return applied.code();
    if (*applied) {
      corner.mitre_applied = true;
      AddLineArcMitreConnector(line, arc, line_first, corner);
      line_segment = line;
      return corner;
    }
  }
  // No mitre moved either element: the gap stands as measured.
  const Result<Segment> connector = RoundOrBevel(current, next, gap);
  if (!connector) return connector.code();
  corner.Add(*connector);
  return corner;
}

/// Whether the slots hold the same points, bit for bit.
bool SamePoints(const SegmentSlots& a, const SegmentSlots& b) {
  const std::span<const Point2D> p = a.points();
  const std::span<const Point2D> q = b.points();
  return p.size() == q.size() && std::memcmp(p.data(), q.data(), p.size_bytes()) == 0;
}

/// The path's elements as segments, each checked to be a long-form line or arc.
Result<std::vector<Segment>> ReadOffsetElements(const PathRecord& path) {
  for (std::size_t slot = 0;;) {
    const Result<NextElement> next = NextOffsetElement(path, slot);
    if (!next) return next.code();
    if (next->slot == 0) break;
    slot = next->slot;
  }
  return ReadSegments(path);
}

}  // namespace

Result<NextElement> NextOffsetElement(const PathRecord& path, std::size_t slot) {
  const Result<OffsetElementShape> current = OffsetElementAt(path, slot);
  if (!current) return current.code();
  const std::size_t after = slot + SlotsOf(*current);
  if (after > path.points.size()) return Code::kUndecided;
  NextElement next;
  next.slot = after % path.points.size();
  const Result<OffsetElementShape> following = OffsetElementAt(path, next.slot);
  if (!following) return following.code();
  next.current_is_arc = *current == OffsetElementShape::kArc;
  next.next_is_arc = *following == OffsetElementShape::kArc;
  return next;
}

Result<PathRecord> JoinOffsetSegments(const SegmentJoin& join, const PathRecord& path) {
  if (path.points.empty() || path.element_count <= 0) return Code::kBadArgument;
  Result<std::vector<Segment>> read = ReadOffsetElements(path);
  if (!read) return read.code();
  return JoinOffsetSegmentList(join, std::move(*read));
}

Result<PathRecord> JoinOffsetSegmentList(const SegmentJoin& join, std::vector<Segment> elements) {
  if (elements.empty()) return Code::kBadArgument;

  // The elements and connectors go into the path in order. A closing mitre or cut moves the
  // first element's start after it was written; it is then written again in its place, with its
  // box and the path's box measured anew.
  const std::size_t count = elements.size();
  PathRecord result;
  // Nearly every corner takes a connector, an arc at most.
  std::size_t slots = count * kArcSlots;
  for (const Segment& element : elements) slots += element.is_line() ? kLineSlots : kArcSlots;
  result.points.reserve(slots);
  result.codes.reserve(slots);
  result.element_boxes.reserve(2 * count + 1);
  const SegmentJoiner joiner(join.tolerance, join.corner);
  SegmentSlots first_written;
  for (std::size_t index = 0; index < count; ++index) {
    const bool last = index + 1 == count;
    if (last && join.open) break;
    Segment& current = elements[index];
    const Result<Corner> corner = joiner.MakeCorner(current, elements[(index + 1) % count]);
    if (!corner) return corner.code();
    AppendLongSegment(result, current);
    if (index == 0) first_written = SlotsOf(current);
    for (const Segment& connector : corner->connectors()) AppendLongSegment(result, connector);
  }
  if (join.open) AppendLongSegment(result, elements.back());
  if (!join.open && !SamePoints(SlotsOf(elements.front()), first_written)) {
    if (const Code code = OverwriteSegment(result, 0, elements.front()); Failed(code)) return code;
    result.element_boxes.front() = elements.front().Bounds();
    if (const Code code = RecomputePathBBox(result); Failed(code)) return code;
  }
  return result;
}

}  // namespace kelvra
