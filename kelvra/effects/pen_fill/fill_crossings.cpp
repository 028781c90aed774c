/*
 * Finds where hatch lines pass through the outlines of a region and its nested regions.
 * BuildFillCrossings lays one serpentine path over the region's box, gathers its meetings with the
 * outlines in one list, sorts them, drops duplicates and chains the rest into rings. Heights of
 * ring neighbours settle the clear cases; the others stay kFree and are settled by the outline's
 * direction. A failure code from any step ends the run without a list.
 */
#include "kelvra/effects/pen_fill/fill_crossings.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "kelvra/effects/pen_fill/crossing_check.h"
#include "kelvra/kernel/intersect/path_intersection.h"
#include "kelvra/kernel/path/element_walk.h"
#include "kelvra/kernel/path/path_segments.h"

namespace kelvra {

namespace {

constexpr double kSmallestSpacing = 1e-8;
constexpr double kDuplicateDistance = 1e-6;
constexpr double kDuplicatePosition = 0.0001;
// Limits a product of two height differences, so it is a squared length: 0.01 on both sides
// reaches it.
constexpr double kSideProductTolerance = 0.0001;
constexpr Point2D kHatchDirection{1.0, 0.0};
/// The line steps a serpentine may not reach: it has two elements a line, counted in 32 bits.
constexpr std::int32_t kLineStepLimit = std::numeric_limits<std::int32_t>::max() / 2;

/// Where a line of the serpentine lies, rounded as the plotter's line table holds it.
float Single(double value) { return static_cast<float>(value); }

Code CollectRegionCrossings(const PathRecord& serpentine, RegionRecord& region,
                            FillCrossingList& list, const Progress& progress) {
  if (region.contours.empty() || !region.contours.front()->path) return Code::kBadArgument;
  const ContourRecord* outline = region.contours.front();
  Result<std::vector<PathCrossing>> hits = IntersectPaths(serpentine, *outline->path, progress);
  if (!hits.ok()) return hits.code();
  const Result<std::vector<std::int32_t>> line_starts =
      hits->empty() ? std::vector<std::int32_t>{} : ElementStartSlots(serpentine);
  if (!line_starts.ok()) return line_starts.code();
  const Result<std::vector<std::int32_t>> outline_starts =
      hits->empty() ? std::vector<std::int32_t>{} : ElementStartSlots(*outline->path);
  if (!outline_starts.ok()) return outline_starts.code();
  for (const PathCrossing& hit : *hits) {
    auto crossing = std::make_unique<FillCrossing>();
    crossing->point = hit.point;
    crossing->outline = outline;
    // Hits count segments while records hold element start slots; the two tables translate, and
    // stay empty when there is no hit to look up.
    crossing->on_outline = {(*outline_starts)[static_cast<std::size_t>(hit.on_b.segment)],
                            hit.on_b.t};
    crossing->on_line = {(*line_starts)[static_cast<std::size_t>(hit.on_a.segment)], hit.on_a.t};
    list.push_back(std::move(crossing));
  }
  // Tells of this region's own outline, not its children's, and stays set even if its records are
  // dropped later.
  region.crossed = !hits->empty();
  for (RegionRecord* child : region.children) {
    if (const Code code = CollectRegionCrossings(serpentine, *child, list, progress);
        Failed(code)) {
      return code;
    }
  }
  return Code::kDone;
}

}  // namespace

Result<std::optional<PathRecord>> BuildSerpentinePath(const FillPathParams& params,
                                                      const RegionRecord& region) {
  const Box2D& box = region.box;
  const double width = box.Width();
  const double height = box.Height();
  const double least = params.LineSpacing();
  // A box smaller than one spacing gives no path, which counts as success.
  if (width < least || height < least) return std::optional<PathRecord>();
  if (2.0 * params.half_width - kSmallestSpacing <= params.line_overlap) {
    return Code::kBadArgument;
  }
  const float spacing = Single(params.LineSpacing());
  const double line_steps = std::trunc(height / spacing);
  // Tested before the cast below, which could not hold a larger value.
  if (line_steps >= kLineStepLimit) return Code::kOutOfMemory;
  const auto last_line = static_cast<std::int32_t>(line_steps);
  // Half the height left over goes above the first line: height 10 and spacing 3 give 3 steps, so
  // four lines, with 0.5 free above and below.
  const float offset = Single((height - line_steps * spacing) / 2.0);
  const float top = Single(box.max.y - offset);
  const float left = Single(box.min.x - kSerpentineOverhang);
  const float right = Single(box.max.x + kSerpentineOverhang);

  std::vector<Segment> lines;
  lines.reserve(2 * static_cast<std::size_t>(last_line) + 1);
  Point2D at{left, top};
  const auto line_to = [&](Point2D to) {
    lines.push_back(Line{at, to});
    at = to;
  };
  for (std::int32_t k = 0; k <= last_line; ++k) {
    // Taken from the top each time, so rounding does not add up, and by the same expression as the
    // end of the link before it, which keeps the line exactly level.
    const double y = Single(top - k * static_cast<double>(spacing));
    const double far_end = k % 2 == 0 ? right : left;
    line_to({far_end, y});
    if (k < last_line) line_to({far_end, Single(top - (k + 1) * static_cast<double>(spacing))});
  }
  Result<PathRecord> path = WritePath(lines);
  if (!path.ok()) return path.code();
  return std::optional<PathRecord>(std::move(*path));
}

Result<FillCrossingList> CollectFillCrossings(const PathRecord& serpentine, RegionRecord& region,
                                              const Progress& progress) {
  FillCrossingList list;
  if (const Code code = CollectRegionCrossings(serpentine, region, list, progress); Failed(code)) {
    return code;
  }
  SortFillCrossings(list);
  RemoveDuplicateCrossings(kDuplicateDistance, kDuplicatePosition, list);
  return list;
}

void ClassifyCrossingsByNeighbours(FillCrossingList& list) {
  for (FillCrossing* crossing : list) {
    const double y = crossing->point.y;
    // Opposite signs mean the outline changes sides: at y 5, neighbours at 8 and 2 give -9, a
    // crossing, while 8 and 8 give 9, a turn back, and the record goes. A neighbour on the same
    // line, or no other record in the ring, gives 0 and leaves it undecided. Later records are
    // measured against the ring as removals have left it.
    const double sides =
        (crossing->outline_next->point.y - y) * (crossing->outline_prev->point.y - y);
    if (sides < -kSideProductTolerance) {
      crossing->set(CrossingState::kUsed);
    } else if (sides > kSideProductTolerance) {
      UnlinkCrossing(list, crossing);
    } else {
      crossing->set(CrossingState::kFree);
    }
  }
}

Code CheckUndecidedCrossings(FillCrossingList& list) {
  if (list.empty()) return Code::kDone;
  std::vector<FillCrossing*> visits = CrossingsInOrder(list);
  // The first record is visited last. The walk uses this copy of the order, because records are
  // freed from the list on the way.
  std::rotate(visits.begin(), visits.begin() + 1, visits.end());
  // Lives for the whole walk: the check stores a side where a stretch along the line starts,
  // calling that a touch, and compares it at the far end, so a stretch that changes sides keeps
  // only its end record.
  LeftSide left_side;
  for (FillCrossing* crossing : visits) {
    if (!crossing->is(CrossingState::kFree)) continue;
    const Result<MeetingKind> meeting =
        VC_CrossChkOnIntPt(*crossing, kHatchDirection, kCrossingCheckTolerance, left_side);
    if (!meeting.ok()) return meeting.code();
    if (*meeting != MeetingKind::kCross) UnlinkCrossing(list, crossing);
  }
  return Code::kDone;
}

Result<FillCrossingList> BuildFillCrossings(const FillPathParams& params, RegionRecord& region) {
  Result<std::optional<PathRecord>> serpentine = BuildSerpentinePath(params, region);
  if (!serpentine.ok()) return serpentine.code();
  if (!*serpentine) return FillCrossingList();
  Result<FillCrossingList> list = CollectFillCrossings(**serpentine, region, params.progress);
  if (!list.ok()) return list.code();
  PairCrossings(*list);
  ClassifyCrossingsByNeighbours(*list);
  if (const Code code = CheckUndecidedCrossings(*list); Failed(code)) return code;
  // Removals leave gaps in the ranks, such as 0, 2, 3, which this closes.
  RankCrossings(*list);
  return list;
}

}  // namespace kelvra
