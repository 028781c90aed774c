#include "kelvra/regions/offset/join_offset_segments.h"

#include <algorithm>
#include <array>
#include <cmath>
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

/// What closes one corner: up to two connectors with their boxes, held in the record rather than
/// on the heap, as nearly every corner of an offset has one; the box of them all; and whether a
/// mitre moved a point.
struct Corner {
  std::array<Segment, 2> held = {Line{}, Line{}};
  std::array<Box2D, 2> boxes;
  Box2D box;
  std::size_t count = 0;
  bool mitre_applied = false;
  /// A gap that runs back, whose connector waits until it is known whether the loop that it
  /// would close is cut out instead.
  bool deferred = false;

  void Add(const Segment& connector) {
    boxes[count] = connector.Bounds();
    ExtendBBox(boxes[count], box);
    held[count++] = connector;
  }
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

/// Which way an element runs at one of its points, unscaled: along a line, or square to the
/// point's direction from an arc's centre in the sense of its sweep. For the sign of a dot
/// product, read without an angle.
Point2D HeadingAt(const Segment& element, Point2D at) {
  if (const Line* line = element.line()) return line->end - line->start;
  const Arc& arc = *element.arc();
  const Point2D radial = at - arc.centre;
  return arc.sweep > 0.0 ? Perpendicular(radial) : -Perpendicular(radial);
}

/// Whether two boxes meet, touching included. An empty box meets none: its minimum lies beyond
/// every coordinate of a drawing.
bool Meet(const Box2D& a, const Box2D& b) {
  return a.min.x <= b.max.x && b.min.x <= a.max.x && a.min.y <= b.max.y && b.min.y <= a.max.y;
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
  SegmentJoiner(double tolerance, CornerMode mode, bool defer_back_gaps)
      : tolerance_sq_(tolerance * tolerance),
        large_gap_sq_(kLargeGapTolerances * kLargeGapTolerances * tolerance * tolerance),
        mode_(mode),
        defer_back_gaps_(defer_back_gaps) {}

  /// The connectors between `current` and `next`, whose ends a mitre or a cut moves. Unless the
  /// mode is mitre, a gap longer than the tolerance that runs back is left deferred when asked.
  Code MakeCorner(Segment& current, Segment& next, Corner& corner) const;
  /// The connector of a corner whose elements no mitre or cut moved (any mode but mitre).
  Code Connect(const Segment& current, const Segment& next, Corner& corner) const;
  /// Whether a corner's connector would be a bevel, the gap being as measured.
  bool Bevels(const Segment& current, const Segment& next, double gap_sq) const {
    const bool round = mode_ == CornerMode::kRound || (current.is_arc() && next.is_arc());
    return !round || gap_sq <= large_gap_sq_;
  }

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
  Code MitreCorner(Segment& current, Segment& next, const Gap& gap, Corner& corner) const;

  double tolerance_sq_;
  double large_gap_sq_;
  CornerMode mode_;
  bool defer_back_gaps_;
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

Code SegmentJoiner::MakeCorner(Segment& current, Segment& next, Corner& corner) const {
  Gap gap{current.end(), next.start()};
  gap.sq = DistSquared(gap.end, gap.start);
  if (gap.sq <= kNoGapSq) return Code::kDone;
  const Result<bool> cut = CutAtInnerCrossing(current, next, gap);
  if (!cut) return cut.code();
  if (*cut) return Code::kDone;
  // Neither element has moved: the gap stands as measured.
  if (mode_ == CornerMode::kMitre) return MitreCorner(current, next, gap, corner);
  if (defer_back_gaps_ && gap.sq >= tolerance_sq_ &&
      Dot2D(gap.start - gap.end, HeadingAt(current, gap.end)) < 0.0) {
    corner.deferred = true;
    return Code::kDone;
  }
  return Connect(current, next, corner);
}

Code SegmentJoiner::Connect(const Segment& current, const Segment& next, Corner& corner) const {
  Gap gap{current.end(), next.start()};
  gap.sq = DistSquared(gap.end, gap.start);
  corner.deferred = false;
  Result<Segment> connector = Bevels(current, next, gap.sq)
                                  ? Result<Segment>(BevelJoin(gap.end, gap.start))
                                  : RoundOrBevel(current, next, gap);
  if (!connector) return connector.code();
  corner.Add(*connector);
  return Code::kDone;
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

Code SegmentJoiner::MitreCorner(Segment& current, Segment& next, const Gap& gap,
                                Corner& corner) const {
  if (current.is_line() && next.is_line()) {
    Line first = *current.line();
    Line second = *next.line();
    corner.mitre_applied = MitreLines(first.start, first.end, second.start, second.end);
    if (!corner.mitre_applied) {
      corner.Add(BevelJoin(first.end, second.start));
    }
    current = first;
    next = second;
    return Code::kDone;
  }
  if (current.is_arc() && next.is_arc()) {
    const Result<std::optional<Point2D>> meeting = MitreArcs(*current.arc(), *next.arc());
    if (!meeting) return meeting.code();
    if (*meeting) {
      corner.mitre_applied = true;
      AddArcMitreLines(current.end(), **meeting, next.start(), corner);
      return Code::kDone;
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
      return Code::kDone;
    }
  }
  // No mitre moved either element: the gap stands as measured.
  const Result<Segment> connector = RoundOrBevel(current, next, gap);
  if (!connector) return connector.code();
  corner.Add(*connector);
  return Code::kDone;
}

/// Where a corner's loop is cut out: the crossing of the element before the corner with the
/// one after it.
struct LoopCut {
  std::size_t corner = 0;
  Hit crossing;
};

/// Two cuts on one element, the first at its start and the second at its end, that leave no
/// length of it between them.
bool CutsOverlap(const LoopCut& first, const LoopCut& second) {
  return first.crossing.t_b >= second.crossing.t_a ||
         DistSquared(first.crossing.point, second.crossing.point) <= kNoGapSq;
}

/// The cosine of the turn between the tangents at a round connector's ends, at least, for the
/// connector to be bounded without being made: it then turns the short way about the meeting of
/// their normals, well short of a half turn.
constexpr double kShortTurnCosine = -0.9;

/// How far, as the sine of their angle, the elements at a corner's crossing must turn toward
/// the offset side for the loop there to be cut out.
constexpr double kLoopTurnShare = 1e-6;

enum class Part { kHead, kTail };

/// The box of an element's part before or after its point `at`, at t: that of the part that
/// HeadAt or TailAt gives, up to the rounding of an arc's radius, with no middle worked out.
Box2D PartBox(const Segment& element, double t, Point2D at, Part part) {
  const bool head = part == Part::kHead;
  if (const Line* line = element.line())
    return MinMaxOfPoints(head ? line->start : at, head ? at : line->end);
  const Arc& arc = *element.arc();
  if (head)
    return ArcBoxThrough(arc.start, at, arc.centre, arc.radius, arc.start_angle, t * arc.sweep);
  return ArcBoxThrough(at, arc.end, arc.centre, arc.radius, arc.AngleAt(t), (1.0 - t) * arc.sweep);
}

/// The common part of two boxes.
Box2D CommonPart(const Box2D& a, const Box2D& b) {
  return {{std::max(a.min.x, b.min.x), std::max(a.min.y, b.min.y)},
          {std::min(a.max.x, b.max.x), std::min(a.max.y, b.max.y)}};
}

/// The loops that the corners of a closed offset close, cut out where they stand alone; the
/// connectors of the deferred corners.
///
/// Where a corner turns toward the offset side by more than the tolerance, the element before
/// it runs on past the one after it and they cross before the gap: the corner's connector would
/// close a small loop, the part of the offset that covers the corner twice over. The loop
/// resolution finds every such loop and drops it, cutting both elements at their crossing. A
/// loop that no other part of the contour comes near is cut out here instead, as the loop
/// resolution would: its elements cross once, their tangents there turn toward the offset side,
/// and its box, grown by the tolerance, meets no other element's box nor any other corner's
/// connectors. A loop with anything else near it keeps its connector for the loop resolution,
/// which alone can tell what it encloses.
///
/// A connector that may be cut out is not made until that is known: the loop's box holds it
/// without it. A bevel is the line across the gap; a round connector turns the short way about
/// the meeting of the normals at the gap's ends, so it lies in the triangle of those ends and
/// the meeting of their tangents.
class CornerLoops {
 public:
  CornerLoops(const SegmentJoin& join, const SegmentJoiner& joiner, std::vector<Segment>& elements,
              std::vector<Box2D>& element_boxes, std::vector<Corner>& corners)
      : join_(join),
        joiner_(joiner),
        elements_(elements),
        element_boxes_(element_boxes),
        corners_(corners) {}

  /// Cuts out the loops that stand alone and gives every other deferred corner its connector.
  Code Resolve();

 private:
  std::size_t After(std::size_t corner) const { return (corner + 1) % elements_.size(); }
  Code Connect(std::size_t corner) {
    return joiner_.Connect(elements_[corner], elements_[After(corner)], corners_[corner]);
  }
  /// The crossing of a deferred corner's elements when they cross once, turning toward the
  /// offset side, and leave a length of both; none otherwise.
  std::optional<Hit> LoopCrossing(std::size_t corner) const;
  /// A box that holds the connector the deferred corner would get; none where it must be made
  /// to be measured.
  std::optional<Box2D> ConnectorBound(std::size_t corner) const;
  /// The box of the loop cut out at the crossing with the corner's connectors, grown by the
  /// tolerance.
  Box2D LoopBox(const LoopCut& cut) const;
  /// Whether anything but the loop's own elements and connectors meets the box.
  bool OthersMeet(std::size_t corner, const Box2D& box) const;
  /// The cuts that stand alone and keep a length of every element, in order of the corners.
  std::vector<LoopCut> StandingAlone(std::span<const LoopCut> candidates) const;
  /// Cuts the loops out: the element before each corner ends at the crossing and the one after
  /// it starts there, and the boxes of both follow.
  void Cut(std::span<const LoopCut> cuts);

  const SegmentJoin& join_;
  const SegmentJoiner& joiner_;
  std::vector<Segment>& elements_;
  std::vector<Box2D>& element_boxes_;
  std::vector<Corner>& corners_;
};

std::optional<Hit> CornerLoops::LoopCrossing(std::size_t corner) const {
  const Segment& before = elements_[corner];
  const Segment& after = elements_[After(corner)];
  if (!Meet(element_boxes_[corner], element_boxes_[After(corner)])) return std::nullopt;
  std::optional<Hit> found;
  for (const Hit& hit : ElementCrossings(before, after)) {
    if (hit.t_a <= 0.0 || hit.t_a >= 1.0 || hit.t_b <= 0.0 || hit.t_b >= 1.0) continue;
    if (found) return std::nullopt;
    found = hit;
  }
  if (!found) return std::nullopt;
  // What is left of either element must keep a length.
  if (DistSquared(before.start(), found->point) <= kNoGapSq ||
      DistSquared(found->point, after.end()) <= kNoGapSq) {
    return std::nullopt;
  }
  const Point2D arriving = HeadingAt(before, found->point);
  const Point2D leaving = HeadingAt(after, found->point);
  const double turn = Dot2D(OffsetNormal(arriving, join_.side), leaving);
  if (!(turn > kLoopTurnShare * Length(arriving) * Length(leaving))) return std::nullopt;
  return found;
}

std::optional<Box2D> CornerLoops::ConnectorBound(std::size_t corner) const {
  const Segment& before = elements_[corner];
  const Segment& after = elements_[After(corner)];
  const Point2D end = before.end();
  const Point2D start = after.start();
  Box2D chord = MinMaxOfPoints(end, start);
  if (joiner_.Bevels(before, after, DistSquared(end, start))) return chord;
  // The round connector lies on the circle about the meeting of the normals at the gap's ends.
  const Point2D arriving = HeadingAt(before, end);
  const Point2D leaving = HeadingAt(after, start);
  // Near a half turn it may go either way round: it is then made and measured.
  if (!(Dot2D(arriving, leaving) > kShortTurnCosine * Length(arriving) * Length(leaving))) {
    return std::nullopt;
  }
  const LineIntersection normals =
      IntersectLines(end, end + Perpendicular(arriving), start + Perpendicular(leaving), start);
  const LineIntersection tangents = IntersectLines(end, end + arriving, start, start + leaving);
  if (normals.kind != LineMeeting::kCrossing || tangents.kind != LineMeeting::kCrossing) {
    return std::nullopt;
  }
  const double radius =
      std::sqrt(std::max(DistSquared(end, normals.point), DistSquared(start, normals.point)));
  ExtendBBox(tangents.point, chord);
  return CommonPart(Box2D{normals.point, normals.point}.Grown(radius), chord);
}

Box2D CornerLoops::LoopBox(const LoopCut& cut) const {
  Box2D box = PartBox(elements_[cut.corner], cut.crossing.t_a, cut.crossing.point, Part::kTail);
  ExtendBBox(
      PartBox(elements_[After(cut.corner)], cut.crossing.t_b, cut.crossing.point, Part::kHead),
      box);
  ExtendBBox(corners_[cut.corner].box, box);
  return box.Grown(join_.tolerance);
}

bool CornerLoops::OthersMeet(std::size_t corner, const Box2D& box) const {
  const std::size_t after = After(corner);
  for (std::size_t other = 0; other < elements_.size(); ++other) {
    if (other == corner) continue;
    if (other != after && Meet(element_boxes_[other], box)) return true;
    if (Meet(corners_[other].box, box)) return true;
  }
  return false;
}

std::vector<LoopCut> CornerLoops::StandingAlone(std::span<const LoopCut> candidates) const {
  std::vector<LoopCut> cuts;
  for (const LoopCut& cut : candidates) {
    if (OthersMeet(cut.corner, LoopBox(cut))) continue;
    if (!cuts.empty() && After(cuts.back().corner) == cut.corner && CutsOverlap(cuts.back(), cut)) {
      continue;
    }
    cuts.push_back(cut);
  }
  if (cuts.size() >= 2 && After(cuts.back().corner) == cuts.front().corner &&
      CutsOverlap(cuts.back(), cuts.front())) {
    cuts.pop_back();
  }
  return cuts;
}

void CornerLoops::Cut(std::span<const LoopCut> cuts) {
  // Heads go first; a cut at the same element's end then reads its crossing's parameter from
  // the new start.
  std::vector<double> head_cut(elements_.size(), 0.0);
  for (const LoopCut& cut : cuts) {
    Segment& after = elements_[After(cut.corner)];
    after = after.TailAt(cut.crossing.t_b, cut.crossing.point);
    head_cut[After(cut.corner)] = cut.crossing.t_b;
  }
  for (const LoopCut& cut : cuts) {
    Segment& before = elements_[cut.corner];
    const double from = head_cut[cut.corner];
    before = before.HeadAt((cut.crossing.t_a - from) / (1.0 - from), cut.crossing.point);
    corners_[cut.corner] = Corner{};
  }
  for (const LoopCut& cut : cuts) {
    element_boxes_[cut.corner] = elements_[cut.corner].Bounds();
    element_boxes_[After(cut.corner)] = elements_[After(cut.corner)].Bounds();
  }
}

Code CornerLoops::Resolve() {
  // Every deferred corner that may have a loop to cut gets a box that holds its connector, and
  // every other one its connector, so that each loop's neighbourhood is known before any is cut.
  std::vector<LoopCut> candidates;
  for (std::size_t corner = 0; corner < corners_.size(); ++corner) {
    if (!corners_[corner].deferred) continue;
    const std::optional<Hit> crossing = LoopCrossing(corner);
    const std::optional<Box2D> bound = crossing ? ConnectorBound(corner) : std::nullopt;
    if (bound) {
      corners_[corner].box = *bound;
    } else if (const Code code = Connect(corner); Failed(code)) {
      return code;
    }
    if (crossing) candidates.push_back({corner, *crossing});
  }
  if (candidates.empty()) return Code::kDone;
  const std::vector<LoopCut> cuts = StandingAlone(candidates);
  std::size_t next_cut = 0;
  for (const LoopCut& candidate : candidates) {
    if (next_cut < cuts.size() && cuts[next_cut].corner == candidate.corner) {
      ++next_cut;
      continue;
    }
    Corner& kept = corners_[candidate.corner];
    if (!kept.deferred) continue;
    kept.box = Box2D::Empty();
    if (const Code code = Connect(candidate.corner); Failed(code)) return code;
  }
  Cut(cuts);
  return Code::kDone;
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

  // Every corner is made first, in order: a mitre or a cut moves the ends of the elements on
  // either side of it, the closing corner the first element's start. A closed path's corners
  // whose gaps run back wait for their loops to be looked at.
  const std::size_t count = elements.size();
  const std::size_t corner_count = join.open ? count - 1 : count;
  const SegmentJoiner joiner(join.tolerance, join.corner, !join.open && count >= 2);
  std::vector<Corner> corners(corner_count);
  for (std::size_t index = 0; index < corner_count; ++index) {
    const Code code =
        joiner.MakeCorner(elements[index], elements[(index + 1) % count], corners[index]);
    if (Failed(code)) return code;
  }
  std::vector<Box2D> element_boxes;
  element_boxes.reserve(count);
  for (const Segment& element : elements) element_boxes.push_back(element.Bounds());
  if (const Code code = CornerLoops(join, joiner, elements, element_boxes, corners).Resolve();
      Failed(code)) {
    return code;
  }

  // The elements and connectors go into the path in order.
  PathRecord result;
  std::size_t slots = 0;
  std::size_t pieces = count;
  for (const Segment& element : elements) slots += element.is_line() ? kLineSlots : kArcSlots;
  for (const Corner& corner : corners) {
    pieces += corner.count;
    for (const Segment& connector : corner.connectors()) {
      slots += connector.is_line() ? kLineSlots : kArcSlots;
    }
  }
  result.points.reserve(slots);
  result.codes.reserve(slots);
  result.element_boxes.reserve(pieces);
  for (std::size_t index = 0; index < count; ++index) {
    AppendLongSegment(result, elements[index], element_boxes[index]);
    if (index >= corner_count) continue;
    const Corner& corner = corners[index];
    for (std::size_t connector = 0; connector < corner.count; ++connector) {
      AppendLongSegment(result, corner.held[connector], corner.boxes[connector]);
    }
  }
  return result;
}

}  // namespace kelvra
