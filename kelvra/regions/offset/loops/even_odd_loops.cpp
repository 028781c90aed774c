#include "kelvra/regions/offset/loops/even_odd_loops.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "kelvra/regions/boolean/containment.h"
#include "kelvra/regions/contour_join.h"
#include "kelvra/regions/nesting.h"
#include "kelvra/regions/offset/loops/self_crossings.h"
#include "kelvra/regions/offset/loops/untangle_path.h"
#include "kelvra/regions/region_copy.h"
#include "kelvra/regions/region_flatten.h"
#include "kelvra/regions/region_orient.h"

namespace kelvra {

namespace {

/// A region whose path meets itself, and the loops that it comes apart into.
struct Tangle {
  const RegionRecord* region = nullptr;
  RegionList loops;
};

/// Whether the search must go on: the path meets itself somewhere, or holds a cubic that could
/// loop onto itself. Most paths answer no without being copied.
Result<bool> MayMeetItself(const RegionRecord& region) {
  if (region.contours.size() != 1) return true;
  if (!region.contours.front()->path) return false;
  return MayMeetItself(region.contours.front());
}

/// The loops of the region, or none when its path meets itself nowhere. The cut runs on a
/// copy, since it splits the path's inflected cubics.
Result<std::optional<RegionList>> LoopsOf(const RegionRecord& region, const Progress& progress) {
  if (region.open || region.contours.empty()) return std::optional<RegionList>{};
  const Result<bool> may_meet = MayMeetItself(region);
  if (!may_meet) return may_meet.code();
  if (!*may_meet) return std::optional<RegionList>{};
  const std::unique_ptr<RegionRecord> copy = CopyRegion(CopyDepth::kRegionsOnly, region);
  if (copy->contours.size() > 1) {
    if (const Code code = JoinContourList(copy->contours, progress); Failed(code)) return code;
  }
  if (!copy->contours.front()->path) return std::optional<RegionList>{};
  Result<std::optional<RegionList>> loops = UntanglePathToRegions(
      UntangleNesting::kFlat, copy.get(), UntangleAt::kEveryMeeting, progress);
  if (!loops || !*loops) return loops;
  for (RegionRecord* loop : **loops) {
    if (std::abs(loop->area) < kNoLoopArea) {
      (*loops)->remove(loop);
    } else {
      loop->key = region.key;
    }
  }
  return loops;
}

Code FindTangles(const RegionList& list, std::vector<Tangle>& found, const Progress& progress) {
  for (const RegionRecord* region : list) {
    Result<std::optional<RegionList>> loops = LoopsOf(*region, progress);
    if (!loops) return loops.code();
    if (*loops) found.push_back({region, std::move(**loops)});
    if (const Code code = FindTangles(region->children, found, progress); Failed(code)) {
      return code;
    }
  }
  return Code::kDone;
}

}  // namespace

Result<bool> UntangleObjectLoops(RegionList& tree, NestList nest, const Progress& progress) {
  std::vector<Tangle> tangles;
  if (const Code code = FindTangles(tree, tangles, progress); Failed(code)) return code;
  if (tangles.empty()) return false;
  FlattenRegionList(tree);
  RegionList loops;
  while (std::unique_ptr<RegionRecord> region = tree.pop_front()) {
    auto tangle = std::find_if(tangles.begin(), tangles.end(),
                               [&](const Tangle& t) { return t.region == region.get(); });
    if (tangle == tangles.end()) {
      loops.push_back(std::move(region));
    } else {
      loops.splice(std::move(tangle->loops));
    }
  }
  if (const Code code = nest({RegionRelation, progress}, loops); Failed(code)) return code;
  tree = std::move(loops);
  return true;
}

Code UntangleResultLoops(RegionList& result, const Progress& progress) {
  RegionList untangled;
  while (std::unique_ptr<RegionRecord> region = result.pop_front()) {
    RegionList own(std::move(region));
    const Result<bool> changed = UntangleObjectLoops(own, NestRegions, progress);
    if (!changed) return changed.code();
    if (*changed) {
      if (const Code code = OrientRegionTree(own, Winding::kOutlinesCounterClockwise);
          Failed(code)) {
        return code;
      }
      FlattenRegionChildren(own);
    }
    untangled.splice(std::move(own));
  }
  result = std::move(untangled);
  return Code::kDone;
}

Code UntangleLoopList(RegionList& loops, const Progress& progress) {
  RegionList untangled;
  while (std::unique_ptr<RegionRecord> loop = loops.pop_front()) {
    Result<std::optional<RegionList>> parts = LoopsOf(*loop, progress);
    if (!parts) return parts.code();
    if (*parts) {
      untangled.splice(std::move(**parts));
    } else {
      untangled.push_back(std::move(loop));
    }
  }
  loops = std::move(untangled);
  return Code::kDone;
}

}  // namespace kelvra
