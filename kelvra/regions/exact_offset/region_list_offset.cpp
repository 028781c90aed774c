/*
 * Offsets region lists by taking each outline through lines and arcs and back to cubic paths.
 * OffsetRegionList sends every top-level region and its direct holes to OffsetContourExact, which
 * fills a fresh element buffer, runs the passes and has BuildOffsetRegions turn the resulting
 * loops into flat, separate regions. These gather in one working list, which is nested only after
 * the last region is done, and then moved to the caller's result.
 */
#include "kelvra/regions/exact_offset/region_list_offset.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "host/geometry.h"
#include "kelvra/regions/boolean/containment.h"
#include "kelvra/regions/exact_offset/offset_buffers.h"
#include "kelvra/regions/exact_offset/offset_input.h"
#include "kelvra/regions/exact_offset/result_curves.h"
#include "kelvra/regions/nesting.h"
#include "kelvra/regions/region_copy.h"
#include "kelvra/regions/region_measure.h"
#include "kelvra/regions/region_nodes.h"

namespace kelvra {

namespace {

/// The step factor is at most this share of the distance.
constexpr double kStepFactorShare = 0.2;

// The cubic's p0 is not stored, because it is already the last point in the path. Points and codes
// must grow together, three each per cubic, while boxes and the element count grow by one.
void AppendCubicSlots(const Cubic& cubic, PathRecord& path) {
  path.points.insert(path.points.end(), {cubic.p1, cubic.p2, cubic.p3});
  path.codes.insert(path.codes.end(),
                    {ElementCode::kControl, ElementCode::kControl, ElementCode::kCubicEnd});
  const Box2D box = host::GetCurveBox(cubic);
  path.element_boxes.push_back(box);
  ExtendBBox(box, path.box);
  ++path.element_count;
}

// The loop must hold at least one cubic, since its first p0 becomes the start point. With n cubics
// the path has 3n + 1 points and codes: two cubics give 7 points and 2 boxes.
PathRecord LoopPath(const CubicLoop& loop) {
  PathRecord path;
  path.points.reserve(3 * loop.cubics.size() + 1);
  path.codes.reserve(3 * loop.cubics.size() + 1);
  path.element_boxes.reserve(loop.cubics.size());
  path.points.push_back(loop.cubics.front().p0);
  path.codes.push_back(ElementCode::kStart);
  ExtendBBox(loop.cubics.front().p0, path.box);
  for (const Cubic& cubic : loop.cubics) AppendCubicSlots(cubic, path);
  return path;
}

/// Every loop path becomes a region of its own.
Code LoopPathsToRegions(const std::vector<CubicLoop>& loops, RegionList& result) {
  for (const CubicLoop& loop : loops) {
    if (loop.cubics.empty()) continue;
    Result<std::unique_ptr<RegionRecord>> region = PathToRegion(LoopPath(loop));
    if (!region) return region.code();
    result.push_back(std::move(*region));
  }
  return Code::kDone;
}

// Compares the start of the first contour with the end of the last, so the list must not be empty.
// A chain with either point missing counts as open.
bool ChainCloses(const ContourList& contours) {
  const std::optional<Point2D> first = ContourStart(*contours.front());
  const std::optional<Point2D> last = ContourEnd(*contours.back());
  return first && last && host::VectorLengthSquared(*last - *first) < kRegionClosesSq;
}

/// Offsets the region and its holes into `working`.
Code OffsetRegionAndHoles(const RegionRecord& region, double distance, double step_factor,
                          OffsetSign sign, int count, JoinStyle join_style, CapStyle cap_style,
                          RegionList& working) {
  auto offset = [&](const RegionRecord& one) {
    if (one.contours.empty()) return Code::kDone;
    const RegionOffsetSign signed_offset = RegionOffsetSignOf(one, sign, distance);
    return OffsetContourExact(one.contours, signed_offset.distance, step_factor, signed_offset.turn,
                              count, join_style, cap_style, working);
  };
  if (const Code code = offset(region); Failed(code)) return code;
  // Each hole goes through the same lambda as its parent, so its direction comes from its own area
  // and not from the parent's.
  for (const RegionRecord* hole : region.children) {
    if (const Code code = offset(*hole); Failed(code)) return code;
  }
  return Code::kDone;
}

}  // namespace

RegionOffsetSign RegionOffsetSignOf(const RegionRecord& region, OffsetSign sign, double distance) {
  return {sign == OffsetSign::kNegated ? -distance : distance,
          region.area <= 0.0 ? PathTurn::kCounterClockwise : PathTurn::kClockwise};
}

Code BuildOffsetRegions(std::span<const OffsetElement> results, double curve_tolerance,
                        RegionList& result) {
  if (results.empty()) return Code::kDone;
  return LoopPathsToRegions(FitResultLoops(results, curve_tolerance), result);
}

Code OffsetContourExact(const ContourList& contours, double distance, double step_factor,
                        PathTurn turn, int count, JoinStyle join_style, CapStyle cap_style,
                        RegionList& result) {
  if (contours.empty() || !contours.front()->path) return Code::kDone;
  const double curve_tolerance = OffsetCurveTolerance(distance);
  OffsetBuffers buffers;
  if (const Code code = FillElementBuffer(buffers, *contours.front()->path, curve_tolerance);
      Failed(code)) {
    return code;
  }
  if (buffers.elements().empty()) return Code::kDone;
  // Whether the outline is closed is judged over the whole chain, although the elements come from
  // the first contour's path alone.
  const OffsetPathOptions options{.closed = ChainCloses(contours),
                                  .turn = turn,
                                  .join_style = join_style,
                                  .cap_style = cap_style};
  const OffsetPasses passes{.distance = distance, .count = count, .step_factor = step_factor};
  // The results are read inside the callback, so each call converts the loops the buffers hold at
  // that moment. All passes share the curve tolerance derived from the single distance.
  return OffsetInPasses(buffers, passes, options, [&](double) {
    return BuildOffsetRegions(buffers.results(), curve_tolerance, result);
  });
}

Code OffsetRegionList(const RegionList& list, double distance, double factor_limit, OffsetSign sign,
                      int count, JoinStyle join_style, CapStyle cap_style, RegionList& result,
                      const Progress& progress) {
  if (list.empty()) return Code::kDone;
  // Sign and count play no part here: a count of 3 still appends one copy.
  if (host::IsNearlyEqual(distance, 0.0, kNoOffsetDistance)) {
    result.splice(CopyRegionList(CopyDepth::kWholeTree, list));
    return Code::kDone;
  }
  // With a limit of 0.01, a distance of 0.02 gives 0.004, while a distance of 1 would give 0.2 and
  // is held to 0.01.
  const double step_factor = std::min(kStepFactorShare * distance, factor_limit);
  // Collecting here instead of in the caller's list is what keeps `result` untouched when a later
  // region or the nesting fails.
  RegionList working;
  for (const RegionRecord* region : list) {
    if (const Code code = OffsetRegionAndHoles(*region, distance, step_factor, sign, count,
                                               join_style, cap_style, working);
        Failed(code)) {
      return code;
    }
    progress.Step(ProgressKind::kRestart);
  }
  if (working.empty()) return Code::kDone;
  // Outlines and holes come back as unrelated regions, so their parent links have to be rebuilt
  // from how the new loops lie. Nesting the whole list at once also covers loops from different
  // source regions.
  if (const Code code = NestRegionsBySize({RegionRelation, progress}, working); Failed(code)) {
    return code;
  }
  result.splice(std::move(working));
  return Code::kDone;
}

}  // namespace kelvra
