#include "kelvra/regions/offset/join_offset_segments.h"

#include <optional>
#include <span>
#include <vector>

#include "kelvra/kernel/path/path_append.h"
#include "kelvra/kernel/path/path_boxes.h"
#include "kelvra/kernel/primitives/distances.h"
#include "kelvra/regions/offset/offset_corners.h"
#include "kelvra/regions/offset/offset_elements.h"

namespace kelvra {

namespace {

/// The result is sized for this share more elements than the input.
constexpr double kGrowthRoom = 1.2;

std::size_t Room(std::size_t count) {
  return static_cast<std::size_t>(kGrowthRoom * static_cast<double>(count));
}

/// What closes one corner: up to two connectors, and whether a mitre moved a point.
struct Corner {
  std::vector<Connector> connectors;
  bool mitre_applied = false;
};

/// The lines of an arc-to-arc mitre: from the first arc's end to the tangents' meeting and on to
/// the next arc's start. A meeting no further from either end than a gap that needs no
/// connector leaves a leg of no length, which the curve refit cannot measure; the corner is
/// then the one line across the gap, which has a length since the gap needed a connector.
std::vector<Connector> ArcMitreLines(Point2D end, Point2D meeting, Point2D start) {
  if (DistSquared(end, meeting) <= kNoGapSq || DistSquared(meeting, start) <= kNoGapSq) {
    return {BevelJoin(end, start)};
  }
  return {BevelJoin(end, meeting), BevelJoin(meeting, start)};
}

class SegmentJoiner {
 public:
  SegmentJoiner(double tolerance, CornerMode mode, PathRecord& path)
      : large_gap_sq_(kLargeGapTolerances * kLargeGapTolerances * tolerance * tolerance),
        mode_(mode),
        path_(path) {}

  /// The connectors between the element at `current` and the one at `next`.
  Result<Corner> MakeCorner(std::size_t current, const NextElement& next);

 private:
  Point2D EndOf(std::size_t slot, bool is_arc) const {
    return path_.points[slot + (is_arc ? kArcEndSlot : 1)];
  }
  /// Round when the gap is large, else a bevel.
  Result<Connector> RoundOrBevel(std::size_t current, std::size_t next, bool current_is_arc,
                                 double gap_sq) const {
    const Point2D p1 = EndOf(current, current_is_arc);
    const Point2D p2 = path_.points[next];
    if (gap_sq <= large_gap_sq_) return BevelJoin(p1, p2);
    const Result<Point2D> t1 = OffsetElementTangent(path_, current, 1.0);
    if (!t1) return t1.code();
    const Result<Point2D> t2 = OffsetElementTangent(path_, next, 0.0);
    if (!t2) return t2.code();
    return RoundJoin(p1, p2, *t1, *t2);
  }
  Result<Corner> MitreCorner(std::size_t current, const NextElement& next, double gap_sq);
  std::vector<Connector> LineArcMitreConnectors(std::size_t current, const NextElement& next);

  double large_gap_sq_;
  CornerMode mode_;
  PathRecord& path_;
};

Result<Corner> SegmentJoiner::MakeCorner(std::size_t current, const NextElement& next) {
  const double gap_sq = DistSquared(EndOf(current, next.current_is_arc), path_.points[next.slot]);
  if (gap_sq <= kNoGapSq) return Corner{};
  if (mode_ == CornerMode::kMitre) return MitreCorner(current, next, gap_sq);
  const bool both_arcs = next.current_is_arc && next.next_is_arc;
  Result<Connector> connector =
      (mode_ == CornerMode::kRound || both_arcs)
          ? RoundOrBevel(current, next.slot, next.current_is_arc, gap_sq)
          : Result<Connector>(
                BevelJoin(EndOf(current, next.current_is_arc), path_.points[next.slot]));
  if (!connector) return connector.code();
  return Corner{{*connector}, false};
}

Result<Corner> SegmentJoiner::MitreCorner(std::size_t current, const NextElement& next,
                                          double gap_sq) {
  Corner corner;
  const bool arc1 = next.current_is_arc;
  const bool arc2 = next.next_is_arc;
  if (!arc1 && !arc2) {
    corner.mitre_applied = MitreLines(path_.points[current], path_.points[current + 1],
                                      path_.points[next.slot], path_.points[next.slot + 1]);
    if (!corner.mitre_applied) {
      corner.connectors.push_back(BevelJoin(path_.points[current + 1], path_.points[next.slot]));
    }
    return corner;
  }
  if (arc1 && arc2) {
    const Result<std::optional<Point2D>> meeting = MitreArcs(path_, current, next.slot);
    if (!meeting) return meeting.code();
    if (*meeting) {
      corner.mitre_applied = true;
      corner.connectors = ArcMitreLines(EndOf(current, true), **meeting, path_.points[next.slot]);
      return corner;
    }
  } else {
    const Result<bool> applied = MitreLineAndArc(path_, current, next.slot, !arc1);
    if (!applied) return applied.code();
    if (*applied) {
      corner.mitre_applied = true;
      corner.connectors = LineArcMitreConnectors(current, next);
      return corner;
    }
  }
  const Result<Connector> connector = RoundOrBevel(current, next.slot, arc1, gap_sq);
  if (!connector) return connector.code();
  corner.connectors.push_back(*connector);
  return corner;
}

/// The line across what a line-arc mitre leaves between the line's moved end and the arc. A
/// meeting within the no-gap distance of the arc would leave a line of no length, a stray node
/// in the cut: the line's moved end goes onto the arc's instead, and the corner needs nothing.
std::vector<Connector> SegmentJoiner::LineArcMitreConnectors(std::size_t current,
                                                             const NextElement& next) {
  Point2D& end = path_.points[current + (next.current_is_arc ? kArcEndSlot : 1)];
  Point2D& start = path_.points[next.slot];
  if (DistSquared(end, start) > kNoGapSq) return {BevelJoin(end, start)};
  if (next.current_is_arc) {
    start = end;
  } else {
    end = start;
  }
  return {};
}

/// The element's box, from the path's boxes unless a mitre moved one of its points.
Box2D ElementBoxAt(const PathRecord& path, std::size_t slot, bool is_arc) {
  const Point2D* p = &path.points[slot];
  if (!is_arc) return MinMaxOfPoints(p[0], p[1]);
  return ArcBox(std::span<const Point2D>(p, kArcSlots));
}

Code AppendElement(PathRecord& result, const PathRecord& path, std::size_t slot, bool is_arc) {
  const std::size_t count = is_arc ? kArcSlots : kLineSlots;
  const Box2D box = ElementBoxAt(path, slot, is_arc);
  return AppendSlotsToPath(result, std::span<const Point2D>(&path.points[slot], count),
                           std::span<const ElementCode>(&path.codes[slot], count),
                           std::span<const Box2D>(&box, 1), 1);
}

Code AppendConnector(PathRecord& result, const Connector& connector) {
  return AppendSlotsToPath(result, connector.slots(), connector.slot_codes(),
                           std::span<const Box2D>(&connector.box, 1), 1);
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

Result<PathRecord> JoinOffsetSegments(const SegmentJoin& join, PathRecord path) {
  if (path.points.empty() || path.element_count <= 0) return Code::kBadArgument;
  PathRecord result;
  result.points.reserve(Room(path.points.size()));
  result.codes.reserve(Room(path.points.size()));
  result.element_boxes.reserve(Room(static_cast<std::size_t>(path.element_count)));

  SegmentJoiner joiner(join.tolerance, join.corner, path);
  bool closing_mitre = false;
  for (std::size_t slot = 0;;) {
    const Result<NextElement> next = NextOffsetElement(path, slot);
    if (!next) return next.code();
    const bool last = next->slot == 0;
    if (last && join.open) {
      if (const Code code = AppendElement(result, path, slot, next->current_is_arc); Failed(code)) {
        return code;
      }
      break;
    }
    const Result<Corner> corner = joiner.MakeCorner(slot, *next);
    if (!corner) return corner.code();
    if (const Code code = AppendElement(result, path, slot, next->current_is_arc); Failed(code)) {
      return code;
    }
    for (const Connector& connector : corner->connectors) {
      if (const Code code = AppendConnector(result, connector); Failed(code)) return code;
    }
    if (last) {
      closing_mitre = corner->mitre_applied;
      break;
    }
    slot = next->slot;
  }
  if (join.corner == CornerMode::kMitre && closing_mitre &&
      path.codes[0] == ElementCode::kLineStart) {
    // The closing mitre moved the first point after the first element was written.
    result.points[0] = path.points[0];
    result.element_boxes[0] = MinMaxOfPoints(result.points[0], result.points[1]);
  }
  if (const Code code = RecomputePathBBox(result); Failed(code)) return code;
  return result;
}

}  // namespace kelvra
