#include "kelvra/effects/knife/cut_regions.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "kelvra/effects/pen_fill/fill_crossing.h"
#include "kelvra/effects/pen_fill/line_crossings.h"
#include "kelvra/kernel/intersect/path_intersection.h"
#include "kelvra/kernel/path/cut_join.h"
#include "kelvra/kernel/path/element_walk.h"
#include "kelvra/kernel/path/path_lifetime.h"
#include "kelvra/kernel/path/path_measure.h"
#include "kelvra/kernel/path/path_segments.h"
#include "kelvra/kernel/path/sub_path.h"
#include "kelvra/regions/boolean/containment.h"
#include "kelvra/regions/contour_join.h"
#include "kelvra/regions/nesting.h"
#include "kelvra/regions/region_copy.h"
#include "kelvra/regions/region_measure.h"
#include "kelvra/regions/region_nodes.h"
#include "kelvra/regions/region_orient.h"

namespace kelvra {

namespace {

// What is still to be used at a crossing while the pieces are traced; kept in its state word.
namespace side {
constexpr std::int16_t kToNext = 1;      // the line segment to the next crossing along the line
constexpr std::int16_t kToPrevious = 2;  // the line segment to the previous crossing
constexpr std::int16_t kOutline = 4;     // the outline piece to the outline's next crossing
}  // namespace side

bool Has(const FillCrossing& crossing, std::int16_t bit) { return (crossing.state & bit) != 0; }
void Clear(FillCrossing& crossing, std::int16_t bit) {
  crossing.state = static_cast<std::int16_t>(crossing.state & ~bit);
}

enum class TraceMode { kForward, kBackward };

/// The classified crossings of the segment with every outline of the tree, along the line.
Result<FillCrossingList> CrossingsOfSegment(Point2D p, Point2D q, RegionList& region) {
  return IntersectLineWithRegions(MakeLinePath(p, q), region);
}

/// Along the line the crossings enter and leave in turn: an entering crossing leads on to the
/// next, a leaving one back to the previous, and every one starts an outline piece.
void MarkCrossingSides(const std::vector<FillCrossing*>& order) {
  for (std::size_t i = 0; i < order.size(); ++i) {
    const std::int16_t line_side = i % 2 == 0 ? side::kToNext : side::kToPrevious;
    order[i]->state = static_cast<std::int16_t>(line_side | side::kOutline);
  }
}

FillCrossing* FindMarkedCrossing(const std::vector<FillCrossing*>& order, std::int16_t bit) {
  for (FillCrossing* crossing : order) {
    if (Has(*crossing, bit)) return crossing;
  }
  return nullptr;
}

/// The outline from a crossing to the outline's next crossing; the whole outline reopened there
/// when the crossing is the only one on it.
Result<PathRecord> OutlinePiece(const FillCrossing& from) {
  const PathRecord& outline = from.outline_path();
  const FillCrossing& to = *from.outline_next;
  if (&to == &from) return CutPathBetween(outline, from.on_outline, from.point);
  Result<std::optional<PathRecord>> piece =
      ExtractSubPath(outline, false, from.on_outline, from.point, to.on_outline, to.point);
  if (!piece) return piece.code();
  if (!*piece) return Code::kUndecided;
  return std::move(**piece);
}

/// A closed piece from its contours: the box of their paths, its signed area, short elements
/// dropped and the contours joined into one path.
Result<std::unique_ptr<RegionRecord>> ClosedPiece(ContourList contours, const Progress& progress) {
  Box2D box;
  for (const ContourRecord* contour : contours) ExtendBBox(contour->path->box, box);
  const Result<ContourMeasure> measure = ContourArea(contours);
  if (!measure.ok()) return measure.code();
  if (const Code code = RemoveZeroLengthInContours(kKnifeZeroLength, contours); Failed(code)) {
    return code;
  }
  if (const Code code = JoinContourList(contours, progress); Failed(code)) return code;
  auto region = NewRegionNode(std::move(contours), {}, false);
  region->box = box;
  region->area = measure->area;
  return region;
}

/// Takes a line step from the crossing in the walk's direction, turning round when only the
/// other way is still open; null when neither is.
FillCrossing* LineStep(const std::vector<FillCrossing*>& order, FillCrossing& at, bool& forward) {
  if (!Has(at, forward ? side::kToNext : side::kToPrevious)) {
    if (!Has(at, forward ? side::kToPrevious : side::kToNext)) return nullptr;
    forward = !forward;
  }
  Clear(at, forward ? side::kToNext : side::kToPrevious);
  const auto index = static_cast<std::size_t>(at.rank);
  if (forward) return index + 1 < order.size() ? order[index + 1] : nullptr;
  return index > 0 ? order[index - 1] : nullptr;
}

/// Walks one closed piece from its start crossing: line segment, outline piece, and so on
/// until an outline piece comes back to the start.
Result<std::unique_ptr<RegionRecord>> TraceOnePiece(const std::vector<FillCrossing*>& order,
                                                    FillCrossing& start, TraceMode mode,
                                                    const Progress& progress) {
  ContourList contours;
  bool forward = mode == TraceMode::kForward;
  FillCrossing* at = &start;
  // Every step uses up one outline piece, so a walk longer than the crossings is broken.
  for (std::size_t steps = 0; steps <= order.size(); ++steps) {
    FillCrossing* reached = LineStep(order, *at, forward);
    if (!reached || !Has(*reached, side::kOutline)) return Code::kUndecided;
    contours.push_back(NewContourNode(MakeLinePath(at->point, reached->point)));
    Clear(*reached, side::kOutline);
    Result<PathRecord> piece = OutlinePiece(*reached);
    if (!piece.ok()) return piece.code();
    contours.push_back(NewContourNode(std::move(*piece)));
    at = reached->outline_next;
    if (at == &start) return ClosedPiece(std::move(contours), progress);
  }
  return Code::kUndecided;
}

Code TraceCutPieces(const std::vector<FillCrossing*>& order, TraceMode mode, RegionList& out,
                    const Progress& progress) {
  const std::int16_t start_bit = mode == TraceMode::kForward ? side::kToNext : side::kToPrevious;
  while (FillCrossing* start = FindMarkedCrossing(order, start_bit)) {
    Result<std::unique_ptr<RegionRecord>> piece = TraceOnePiece(order, *start, mode, progress);
    if (!piece.ok()) return piece.code();
    out.push_back(std::move(*piece));
  }
  return Code::kDone;
}

/// Childless copies of every region of the trees that no crossing touched.
Code CopyUntouchedRegions(const RegionList& list, RegionList& out) {
  for (const RegionRecord* region : list) {
    if (!region->crossed && !region->contours.empty()) {
      out.push_back(CopyRegion(CopyDepth::kRegionsOnly, *region));
    }
    if (const Code code = CopyUntouchedRegions(region->children, out); Failed(code)) return code;
  }
  return Code::kDone;
}

std::optional<Containment> EndAgainst(Point2D end, const RegionList& region) {
  const Result<Containment> where = PointInRegionList(end, region);
  if (!where.ok()) return std::nullopt;
  return *where;
}

/// The region whose first contour is `outline`, anywhere in the tree; null when none is.
RegionRecord* RegionOfContour(RegionList& list, const ContourRecord* outline) {
  for (RegionRecord* region : list) {
    if (!region->contours.empty() && region->contours.front() == outline) return region;
    if (RegionRecord* found = RegionOfContour(region->children, outline)) return found;
  }
  return nullptr;
}

/// The list that holds `target` as a member, anywhere in the tree.
RegionList* ListHolding(RegionList& list, const RegionRecord* target) {
  for (RegionRecord* region : list) {
    if (region == target) return &list;
    if (RegionList* found = ListHolding(region->children, target)) return found;
  }
  return nullptr;
}

/// Takes the region out of the tree; its children stay in the tree in its place.
std::unique_ptr<RegionRecord> DetachRegionOfContour(RegionList& tree, RegionRecord* region) {
  RegionList* holder = ListHolding(tree, region);
  RegionRecord* anchor = region;
  while (std::unique_ptr<RegionRecord> child = region->children.pop_front()) {
    anchor = holder->insert_after(anchor, std::move(child));
  }
  return holder->remove(region);
}

/// The one crossing opens the outline it lies on: that region becomes an open path that starts
/// and ends at the slit, and the rest of the tree stays closed.
Result<RegionList> ReopenAtSingleCrossing(RegionList region, const FillCrossing& crossing) {
  RegionRecord* hit = RegionOfContour(region, crossing.outline);
  if (!hit) return Code::kUndecided;
  Result<PathRecord> opened =
      CutPathBetween(crossing.outline_path(), crossing.on_outline, crossing.point);
  if (!opened.ok()) return opened.code();
  std::unique_ptr<RegionRecord> slit = DetachRegionOfContour(region, hit);
  slit->contours.clear();
  slit->box = opened->box;
  slit->contours.push_back(NewContourNode(std::move(*opened)));
  slit->open = true;
  slit->area = 0.0;
  if (const Code code = OrientRegionTree(region, Winding::kOutlinesCounterClockwise);
      Failed(code)) {
    return code;
  }
  region.push_back(std::move(slit));
  return region;
}

/// The pieces of the regions, oriented first, cut along pq; the regions whole when the line
/// misses them.
Result<RegionList> CutOrientedOrWhole(Point2D p, Point2D q, RegionList region,
                                      const Progress& progress) {
  if (const Code code = OrientRegionTree(region, Winding::kOutlinesCounterClockwise);
      Failed(code)) {
    return code;
  }
  Result<std::optional<RegionList>> pieces = CutRegionsByLine(p, q, region, progress);
  if (!pieces) return pieces.code();
  if (*pieces) return std::move(**pieces);
  return region;
}

Result<RegionList> CutWithOneEndInside(Point2D p, Point2D q, bool p_inside, RegionList region,
                                       const Progress& progress) {
  Result<FillCrossingList> crossings = CrossingsOfSegment(p, q, region);
  if (!crossings.ok()) return crossings.code();
  const std::size_t count = crossings->size();
  if (count == 1) return ReopenAtSingleCrossing(std::move(region), *crossings->front());
  if (count % 2 == 0) return kOddCrossingCount;
  // Moving the inside end between its two nearest crossings puts both ends outside.
  SortCrossings(*crossings, SortOrder::kAscending);
  const std::vector<FillCrossing*> order = CrossingsInOrder(*crossings);
  if (p_inside) {
    p = (order[0]->point + order[1]->point) * 0.5;
  } else {
    q = (order[count - 1]->point + order[count - 2]->point) * 0.5;
  }
  return CutOrientedOrWhole(p, q, std::move(region), progress);
}

}  // namespace

Result<std::optional<RegionList>> CutRegionsByLine(Point2D p, Point2D q, RegionList& region,
                                                   const Progress& progress) {
  Result<FillCrossingList> crossings = CrossingsOfSegment(p, q, region);
  if (!crossings.ok()) return crossings.code();
  if (crossings->empty()) return std::optional<RegionList>();
  if (crossings->size() % 2 != 0) return kOddCrossingCount;
  SortCrossings(*crossings, SortOrder::kAscending);
  PairCrossings(*crossings);
  const std::vector<FillCrossing*> order = CrossingsInOrder(*crossings);
  MarkCrossingSides(order);
  RegionList pieces;
  for (TraceMode mode : {TraceMode::kForward, TraceMode::kBackward}) {
    if (const Code code = TraceCutPieces(order, mode, pieces, progress); Failed(code)) return code;
  }
  if (const Code code = CopyUntouchedRegions(region, pieces); Failed(code)) return code;
  if (const Code code = NestRegions({RegionInRegion, progress}, pieces); Failed(code)) return code;
  return std::optional<RegionList>(std::move(pieces));
}

Result<RegionList> CutClosedRegion(Point2D p, Point2D q, RegionList region,
                                   const Progress& progress) {
  const std::optional<Containment> p_at = EndAgainst(p, region);
  const std::optional<Containment> q_at = EndAgainst(q, region);
  const bool undecided =
      !p_at || !q_at || *p_at == Containment::kOnContour || *q_at == Containment::kOnContour;
  if (!undecided && *p_at != *q_at) {
    return CutWithOneEndInside(p, q, *p_at == Containment::kInside, std::move(region), progress);
  }
  return CutOrientedOrWhole(p, q, std::move(region), progress);
}

Result<RegionList> CutOpenPath(Point2D p, Point2D q, RegionList region, const Progress& progress) {
  if (region.empty() || region.front()->contours.empty()) return Code::kBadArgument;
  const PathRecord& path = *region.front()->contours.front()->path;
  const PathRecord line = MakeLinePath(p, q);
  Result<std::vector<PathCrossing>> hits = IntersectPaths(path, line, progress);
  if (!hits.ok()) return hits.code();
  if (hits->empty()) return region;
  // The pieces follow the path, so the meetings are taken in its order.
  std::stable_sort(hits->begin(), hits->end(), [](const PathCrossing& a, const PathCrossing& b) {
    return a.on_a.segment != b.on_a.segment ? a.on_a.segment < b.on_a.segment : a.on_a.t < b.on_a.t;
  });
  const Result<std::vector<Segment>> segments = ReadSegments(path);
  if (!segments.ok()) return segments.code();
  // The sub-path cut still reads slots: each segment's first slot, read once.
  const Result<std::vector<std::int32_t>> starts = ElementStartSlots(path);
  if (!starts.ok()) return starts.code();
  auto position = [&](PathPlace place) -> PathPosition {
    return {(*starts)[static_cast<std::size_t>(place.segment)], place.t};
  };
  RegionList pieces;
  PathPlace start{0, 0.0};
  Point2D start_point = segments->front().start();
  auto add_piece = [&](PathPlace end, Point2D end_point) -> Code {
    Result<std::optional<PathRecord>> piece =
        ExtractSubPath(path, true, position(start), start_point, position(end), end_point);
    if (!piece) return piece.code();
    if (!*piece) return Code::kUndecided;
    Result<std::unique_ptr<RegionRecord>> open = PathToRegion(std::move(**piece));
    if (!open.ok()) return open.code();
    pieces.push_back(std::move(*open));
    start = end;
    start_point = end_point;
    return Code::kDone;
  };
  for (const PathCrossing& hit : *hits) {
    if (PlacesCoincide(*segments, start, hit.on_a, kKnifePositionTolerance)) continue;
    if (const Code code = add_piece(hit.on_a, hit.point); Failed(code)) return code;
  }
  const PathPlace end{static_cast<std::int32_t>(segments->size()) - 1, 1.0};
  if (!PlacesCoincide(*segments, start, end, kKnifePositionTolerance)) {
    if (const Code code = add_piece(end, segments->back().end()); Failed(code)) return code;
  }
  return pieces;
}

}  // namespace kelvra
