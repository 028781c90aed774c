/*
 * Finds where one straight line truly crosses the outlines of a set of regions and of the regions
 * below them. Each outline is handled alone: its hits are sorted, freed of duplicates and tested,
 * and the crossings that stay are appended to one shared list. Ranks are given at the end, once
 * that list is complete.
 */
#include "kelvra/effects/pen_fill/line_crossings.h"

#include <vector>

#include "kelvra/effects/pen_fill/crossing_check.h"
#include "kelvra/kernel/intersect/path_intersection.h"
#include "kelvra/kernel/path/element_walk.h"
#include "kelvra/kernel/path/path_segments.h"
#include "kelvra/kernel/primitives/vectors.h"

namespace kelvra {

namespace {

constexpr double kDuplicateDistance = 1e-7;
constexpr double kDuplicatePosition = 0.0001;

Code IntersectLineWithRegion(const PathRecord& line, Point2D direction, RegionRecord& region,
                             FillCrossingList& out) {
  if (region.contours.empty() || !region.contours.front()->path) return Code::kBadArgument;
  const ContourRecord* outline = region.contours.front();
  Result<std::vector<PathCrossing>> hits = IntersectPaths(line, *outline->path, Progress{});
  if (!hits.ok()) return hits.code();
  // Hits count segments while the records count slots, so a table translates; without hits it is
  // not needed.
  const Result<std::vector<std::int32_t>> starts =
      hits->empty() ? std::vector<std::int32_t>{} : ElementStartSlots(*outline->path);
  if (!starts.ok()) return starts.code();
  FillCrossingList crossings;
  for (const PathCrossing& hit : *hits) {
    auto crossing = std::make_unique<FillCrossing>();
    crossing->point = hit.point;
    crossing->outline = outline;
    crossing->on_outline = {(*starts)[static_cast<std::size_t>(hit.on_b.segment)], hit.on_b.t};
    // The line is taken as a single element, so its slot is 0 and t alone gives the order along
    // it.
    crossing->on_line = {0, hit.on_a.t};
    crossings.push_back(std::move(crossing));
  }
  // Sorting must come before the test, which carries its side state from one crossing to the next.
  SortCrossings(crossings, SortOrder::kAscending);
  RemoveDuplicateCrossings(kDuplicateDistance, kDuplicatePosition, crossings);
  if (const Code code = CheckLineCrossings(direction, crossings); Failed(code)) return code;
  // Only an outline that keeps a crossing counts as cut; one the line merely touches stays
  // whole for the caller to keep.
  region.crossed = !crossings.empty();
  out.splice(std::move(crossings));
  // Holes and islands are searched even when this outline was not crossed.
  for (RegionRecord* child : region.children) {
    if (const Code code = IntersectLineWithRegion(line, direction, *child, out); Failed(code)) {
      return code;
    }
  }
  return Code::kDone;
}

}  // namespace

Code CheckLineCrossings(Point2D direction, FillCrossingList& list) {
  // One state is shared by the tests of one list and starts anew with the next outline.
  LeftSide left_side;
  for (FillCrossing* crossing : list) {
    const Result<MeetingKind> meeting =
        VC_CrossChkOnIntPt(*crossing, direction, kCrossingCheckTolerance, left_side);
    if (!meeting.ok()) return meeting.code();
    if (*meeting != MeetingKind::kCross) list.remove(crossing);
  }
  return Code::kDone;
}

Result<FillCrossingList> IntersectLineWithRegions(const PathRecord& line, RegionList& regions) {
  if (line.slot_count() < 2) return Code::kDegenerate;
  const Result<std::vector<Segment>> segments = ReadSegments(line);
  if (!segments.ok()) return segments.code();
  // Start to end gives the direction at every crossing only because the line is straight.
  Point2D direction = segments->back().end() - segments->front().start();
  if (const Code code = NormalizeVector(direction); Failed(code)) return code;
  FillCrossingList crossings;
  for (RegionRecord* region : regions) {
    if (const Code code = IntersectLineWithRegion(line, direction, *region, crossings);
        Failed(code)) {
      return code;
    }
  }
  RankCrossings(crossings);
  return crossings;
}

}  // namespace kelvra
