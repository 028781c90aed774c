#include "kelvra/regions/offset/region_offset.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <utility>
#include <vector>

#include "kelvra/kernel/fit/curves_to_arcs.h"
#include "kelvra/kernel/fit/refit_curves.h"
#include "kelvra/kernel/fit/segment_reduction.h"
#include "kelvra/kernel/path/path_boxes.h"
#include "kelvra/kernel/path/path_form.h"
#include "kelvra/kernel/path/path_segments.h"
#include "kelvra/regions/contour_join.h"
#include "kelvra/regions/offset/band_sides.h"
#include "kelvra/regions/offset/collapsing_arcs.h"
#include "kelvra/regions/offset/join_offset_segments.h"
#include "kelvra/regions/offset/loops/even_odd_loops.h"
#include "kelvra/regions/offset/loops/offset_loops.h"
#include "kelvra/regions/offset/loops/untangle_path.h"
#include "kelvra/regions/offset/offset_elements.h"
#include "kelvra/regions/offset/offset_filters.h"
#include "kelvra/regions/offset/offset_path_nodes.h"
#include "kelvra/regions/region_copy.h"
#include "kelvra/regions/region_reverse.h"

namespace kelvra {

namespace {

/// An open path's band counts as a counter-clockwise outline of no size for the loop filters.
constexpr double kBandSourceArea = -1e-13;
/// Elements shorter than this share of the tolerance are dropped from the raw offset.
constexpr double kZeroLengthShare = 0.2;

enum class Banding { kOneSide, kBothSides };

/// A closed region too small for a shrinking offset: narrower than twice the distance, or of
/// less area than its disc.
bool VanishesUnderShrink(const RegionRecord& work, double area, const OffsetArguments& args) {
  const Box2D& box = work.box;
  const double narrow = std::min(std::abs(box.Width()), std::abs(box.Height()));
  const double d = args.distance;
  const bool small = 0.5 * narrow < d || std::numbers::pi * d * d > std::abs(area);
  const bool shrinks =
      (!IsRightSide(args.side) && area < 0.0) || (IsRightSide(args.side) && area > 0.0);
  return small && shrinks;
}

/// The raw offset of one side, with its collapsing arcs removed. None when the path has
/// nothing to move.
Result<std::optional<PathRecord>> OffsetOneSide(const PathRecord& source, bool open,
                                                const OffsetArguments& args) {
  Result<std::optional<PathRecord>> moved = OffsetPathNodes(args.side, args.distance, source);
  if (!moved) return moved.code();
  if (!*moved) return std::optional<PathRecord>{};
  args.progress.Step();
  PathRecord offset = std::move(**moved);
  if (args.corner == CornerMode::kBevel) {
    const Result<PathRecord> reduced =
        RemoveCollapsingArcs(CollapseMode::kEverywhere, args.side, args.distance, source, offset);
    if (!reduced) return reduced.code();
  } else if (open) {
    const Result<PathRecord> reduced =
        RemoveCollapsingArcs(CollapseMode::kPathStart, args.side, args.distance, source, offset);
    if (!reduced) return reduced.code();
    const Result<PathRecord> end =
        RemoveCollapsingArcs(CollapseMode::kPathEnd, args.side, args.distance, *reduced, offset);
    if (!end) return end.code();
  }
  return std::optional<PathRecord>{std::move(offset)};
}

/// The raw offset contour of the work region's path: one side, or the band round both sides of
/// an open path. None when nothing is left of it.
Result<std::optional<PathRecord>> RawOffsetContour(const PathRecord& path, bool open,
                                                   Banding banding, const OffsetArguments& args) {
  Result<std::optional<PathRecord>> first = OffsetOneSide(path, open, args);
  if (!first || !*first || banding == Banding::kOneSide) return first;
  PathRecord reversed = path;
  if (const Code code = ReversePath(reversed); Failed(code)) return code;
  Result<std::optional<PathRecord>> second = OffsetOneSide(reversed, open, args);
  if (!second) return second.code();
  if (!*second) return std::optional<PathRecord>{};
  Result<PathRecord> band = JoinBandSides(args.corner, args.distance, reversed, std::move(**first),
                                          std::move(**second), args.progress);
  if (!band) return band.code();
  return std::optional<PathRecord>{std::move(*band)};
}

/// Whether a raw offset element can go before the corners are joined: a line no longer than the
/// threshold, or an arc that collapsed onto its centre. A short arc that keeps a radius stays,
/// however little it spans: it carries the turn round its centre, and without it the join of its
/// neighbours finds no common centre and cuts the corner with a straight bevel.
bool IsZeroLengthOffsetElement(const Segment& segment, double threshold) {
  const Point2D start = segment.start();
  if (const Line* line = segment.line()) return PointDistance(start, line->end) <= threshold;
  const Arc& arc = *segment.arc();
  return PointDistance(start, arc.centre) <= kArcCollapse &&
         PointDistance(start, arc.end) <= threshold;
}

/// Takes the raw offset's elements of no length out of it; false when nothing is left of it.
Result<bool> RemoveZeroLengthOffsetElements(PathRecord& raw, double threshold) {
  // The slots are checked for the long form first, so that a path of any other shape fails as
  // before; the segments are read once, in the same order.
  std::vector<std::size_t> starts;
  starts.reserve(static_cast<std::size_t>(std::max(raw.element_count, 0)));
  for (std::size_t slot = 0; slot < raw.points.size();) {
    const Result<OffsetElementShape> shape = OffsetElementAt(raw, slot);
    if (!shape) return shape.code();
    starts.push_back(slot);
    slot += SlotsOf(*shape);
  }
  if (starts.empty()) return false;
  const Result<std::vector<Segment>> segments = ReadSegments(raw);
  if (!segments) return segments.code();
  std::vector<bool> dropped(segments->size());
  bool any_dropped = false;
  for (std::size_t element = 0; element < segments->size(); ++element) {
    dropped[element] = IsZeroLengthOffsetElement((*segments)[element], threshold);
    any_dropped = any_dropped || dropped[element];
  }
  // A path with every element kept stays as it is.
  if (!any_dropped && segments->size() == starts.size()) return !segments->empty();
  PathRecord kept;
  kept.points.reserve(raw.points.size());
  kept.codes.reserve(raw.codes.size());
  for (std::size_t element = 0; element < segments->size(); ++element) {
    if (dropped[element]) continue;
    const std::size_t slot = starts[element];
    const std::size_t slots = (*segments)[element].is_line() ? kLineSlots : kArcSlots;
    const auto first = static_cast<std::ptrdiff_t>(slot);
    const auto last = static_cast<std::ptrdiff_t>(slot + slots);
    kept.points.insert(kept.points.end(), raw.points.begin() + first, raw.points.begin() + last);
    kept.codes.insert(kept.codes.end(), raw.codes.begin() + first, raw.codes.begin() + last);
    if (raw.has_element_boxes()) kept.element_boxes.push_back(raw.element_boxes[element]);
    ++kept.element_count;
  }
  if (kept.element_count == 0) return false;
  if (kept.points.size() == raw.points.size()) return true;
  const Code boxed =
      kept.has_element_boxes() ? RecomputePathBBox(kept) : ComputeElementBBoxes(kept);
  if (Failed(boxed)) return boxed;
  raw = std::move(kept);
  return true;
}

/// The raw offset with its zero-length elements gone and its corners joined.
Result<std::optional<PathRecord>> JoinedOffsetContour(PathRecord raw, double tolerance, bool open,
                                                      const OffsetArguments& args) {
  const Result<bool> left = RemoveZeroLengthOffsetElements(raw, kZeroLengthShare * tolerance);
  if (!left) return left.code();
  if (!*left) return std::optional<PathRecord>{};
  Result<PathRecord> joined = JoinOffsetSegments({tolerance, open, args.corner, args.side}, raw);
  if (!joined) return joined.code();
  return std::optional<PathRecord>{std::move(*joined)};
}

/// The joined offset of a closed path in the short form whose corners are not bevelled, which
/// has no collapsing arcs to remove: the moved segments go to the joins as they are, with their
/// zero-length elements gone, as the raw offset's path would give them. None when nothing is
/// left of it.
Result<std::optional<PathRecord>> JoinedClosedOffset(PathRecord& path, double tolerance,
                                                     const OffsetArguments& args) {
  Result<std::optional<std::vector<Segment>>> moved =
      OffsetShortPathSegments(args.side, args.distance, path);
  if (!moved) return moved.code();
  if (!*moved) return std::optional<PathRecord>{};
  args.progress.Step();
  std::vector<Segment>& segments = **moved;
  const double threshold = kZeroLengthShare * tolerance;
  std::erase_if(segments, [&](const Segment& segment) {
    return IsZeroLengthOffsetElement(segment, threshold);
  });
  if (segments.empty()) return std::optional<PathRecord>{};
  Result<PathRecord> joined =
      JoinOffsetSegmentList({tolerance, false, args.corner, args.side}, std::move(segments));
  if (!joined) return joined.code();
  return std::optional<PathRecord>{std::move(*joined)};
}

/// The regions that the joined contour of the work region bounds. When a growing offset comes
/// out smaller than its source, the wrong-way loops are cut out of the contour in place and
/// what is left is split at its remaining self-crossings; a contour with none left is itself
/// the result. The split loops are cut again where they touch themselves or run along
/// themselves: a lobe hanging on a stretch walked twice in one direction would cover its
/// ground twice. Cut there before the crossings are, such a stretch that crosses over would
/// be taken at both ends and its crossing lost.
Result<RegionList> ResolveOffsetLoops(std::unique_ptr<RegionRecord> work, double area,
                                      double tolerance, bool open, OffsetSide side,
                                      const Progress& progress) {
  Result<RegionList> loops =
      UntangleOffsetLoopsTwoSided(area, tolerance, work->contours, side, open, progress);
  if (!loops) return loops.code();
  if (!GrownResultTooSmall(side, area, *loops)) return loops;

  if (const Result<bool> untangled = UntangleOffsetLoops(work->contours, side, open); !untangled) {
    return untangled.code();
  }
  Result<std::optional<RegionList>> split =
      UntanglePathToRegions(UntangleNesting::kFlat, work.get(), UntangleAt::kCrossings, progress);
  if (!split) return split.code();
  if (*split) {
    if (const Code code = UntangleLoopList(**split, progress); Failed(code)) return code;
    DropTinyRegions(area, tolerance, **split);
    return std::move(**split);
  }
  work->open = open;
  work->box = Box2D::Empty();
  RegionList alone(std::move(work));
  if (const Code code = UpdateRegionBoxes(alone); Failed(code)) return code;
  return alone;
}

/// Back to the short form, then merged as lines and arcs or refitted with curves.
Code FinishResults(RegionList& results, double tolerance, bool keep_lines) {
  for (RegionRecord* region : results) {
    for (ContourRecord* contour : region->contours) {
      const Code code = keep_lines ? ReduceSegmentsToShortForm(tolerance, *contour->path)
                                   : long2short(*contour->path);
      if (Failed(code)) return code;
    }
  }
  if (keep_lines) return Code::kDone;
  return RefitCurvesInRegions(true, tolerance, results);
}

Result<RegionList> OffsetOneRegion(const RegionRecord& region, const OffsetArguments& args,
                                   Banding banding) {
  const double tolerance = OffsetWorkingTolerance(args.distance, args.max_tolerance);
  if (std::abs(args.distance) < tolerance)
    return RegionList(CopyRegion(CopyDepth::kRegionsOnly, region));

  std::unique_ptr<RegionRecord> work = CopyRegion(CopyDepth::kRegionsOnly, region);
  if (work->contours.empty()) return Code::kEmpty;
  if (const Code code = JoinContourList(work->contours, args.progress); Failed(code)) return code;
  const bool open = region.open;
  const bool band = open && banding == Banding::kBothSides;
  double area = region.area;
  if (!band && VanishesUnderShrink(*work, area, args)) return RegionList{};

  PathRecord& path = *work->contours.front()->path;
  if (!args.skip_arcs) {
    Result<PathRecord> arcs = CurvesToArcs(tolerance, path);
    if (!arcs) return arcs.code();
    path = std::move(*arcs);
  }
  // The source that the filters read: the work copy as it stands now, which is the region
  // itself when neither the join nor the arcs changed anything and it has no children.
  const bool work_as_region = args.skip_arcs && region.contours.front() == region.contours.back() &&
                              region.children.empty();
  const std::unique_ptr<RegionRecord> source_copy =
      work_as_region ? nullptr : CopyRegion(CopyDepth::kRegionsOnly, *work);
  const RegionRecord& source = work_as_region ? region : *source_copy;
  args.progress.Step();

  // A band is closed, and for the loop filters an outline that only grows.
  const bool contour_open = open && !band;
  Result<std::optional<PathRecord>> joined = std::optional<PathRecord>{};
  if (!open && args.corner != CornerMode::kBevel) {
    joined = JoinedClosedOffset(path, tolerance, args);
  } else {
    if (const Code code = short2long(path); Failed(code)) return code;
    Result<std::optional<PathRecord>> raw =
        RawOffsetContour(path, open, band ? Banding::kBothSides : Banding::kOneSide, args);
    if (!raw) return raw.code();
    if (!*raw) return RegionList{};
    if (band) area = kBandSourceArea;
    joined = JoinedOffsetContour(std::move(**raw), tolerance, contour_open, args);
  }
  if (!joined) return joined.code();
  if (!*joined) return RegionList{};
  path = std::move(**joined);

  Result<RegionList> loops =
      ResolveOffsetLoops(std::move(work), area, tolerance, contour_open, args.side, args.progress);
  if (!loops) return loops.code();
  args.progress.Step();
  RegionList results = std::move(*loops);
  if (const Code code =
          DropSpuriousOffsetRegions(args.distance, args.side, open, area, source, results);
      Failed(code)) {
    return code;
  }
  if (const Code code = FinishResults(results, tolerance, args.keep_lines); Failed(code)) {
    return code;
  }
  args.progress.Step();
  return results;
}

}  // namespace

double OffsetWorkingTolerance(double distance, double max_tolerance) {
  const double t = std::min(kToleranceShareOfDistance * std::abs(distance), max_tolerance);
  return t > kMinOffsetTolerance ? t : kMinOffsetTolerance;
}

bool OffsetGrows(OffsetSide side, double area) {
  return IsRightSide(side) ? area <= 0.0 : area > 0.0;
}

Result<RegionList> OffsetRegion(const RegionRecord& region, const OffsetArguments& args) {
  return OffsetOneRegion(region, args, Banding::kOneSide);
}

Result<RegionList> OffsetRegionBanded(const RegionRecord& region, const OffsetArguments& args) {
  return OffsetOneRegion(region, args, Banding::kBothSides);
}

}  // namespace kelvra
