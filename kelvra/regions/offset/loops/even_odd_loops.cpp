#include "kelvra/regions/offset/loops/even_odd_loops.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "host/geometry_types.h"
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

/// The region as one loop to cut: a copy with its contours joined into one path, or none when
/// it has no path.
Result<std::unique_ptr<RegionRecord>> CopyAsOneLoop(const RegionRecord& region,
                                                    const Progress& progress) {
  std::unique_ptr<RegionRecord> copy = CopyRegion(CopyDepth::kRegionsOnly, region);
  if (copy->contours.size() > 1) {
    if (const Code code = JoinContourList(copy->contours, progress); Failed(code)) return code;
  }
  if (!copy->contours.front()->path) return std::unique_ptr<RegionRecord>{};
  return copy;
}

/// The loops cut from a region, less those of no area, each with the region's key.
void KeepLoopsOfArea(RegionList& loops, const RegionRecord& region) {
  for (RegionRecord* loop : loops) {
    if (std::abs(loop->area) < kNoLoopArea) {
      loops.remove(loop);
    } else {
      loop->key = region.key;
    }
  }
}

/// Whether a closed region of no area meets itself nowhere by the search: its edge then runs
/// back over itself all along, as a path out along a line and back does.
Result<bool> RetracesItself(const RegionRecord& region) {
  if (std::abs(region.area) >= kNoLoopArea) return false;
  const Result<bool> may_meet = MayMeetItself(region);
  if (!may_meet) return may_meet.code();
  return !*may_meet;
}

/// The loops of the region, or none when its path meets itself nowhere. The cut runs on a
/// copy, since it splits the path's inflected cubics.
Result<std::optional<RegionList>> LoopsOf(const RegionRecord& region, const Progress& progress) {
  if (region.open || region.contours.empty()) return std::optional<RegionList>{};
  const Result<bool> may_meet = MayMeetItself(region);
  if (!may_meet) return may_meet.code();
  if (!*may_meet) return std::optional<RegionList>{};
  Result<std::unique_ptr<RegionRecord>> copy = CopyAsOneLoop(region, progress);
  if (!copy) return copy.code();
  if (!*copy) return std::optional<RegionList>{};
  Result<std::optional<RegionList>> loops = UntanglePathToRegions(
      UntangleNesting::kFlat, copy->get(), UntangleAt::kEveryMeeting, progress);
  if (!loops || !*loops) return loops;
  KeepLoopsOfArea(**loops, region);
  return loops;
}

/// The loops of regions whose outlines cross each other, cut together.
Result<RegionList> LoopsTogether(const std::vector<const RegionRecord*>& members,
                                 const Progress& progress) {
  RegionList copies;
  for (const RegionRecord* member : members) {
    Result<std::unique_ptr<RegionRecord>> copy = CopyAsOneLoop(*member, progress);
    if (!copy) return copy.code();
    if (*copy) copies.push_back(std::move(*copy));
  }
  Result<RegionList> loops = UntangleRegionsTogether(std::move(copies), progress);
  if (!loops) return loops;
  KeepLoopsOfArea(*loops, *members.front());
  return loops;
}

void ListClosedRegions(const RegionList& list, std::vector<const RegionRecord*>& found) {
  for (const RegionRecord* region : list) {
    if (!region->open && !region->contours.empty()) found.push_back(region);
    ListClosedRegions(region->children, found);
  }
}

/// Whether two regions of one object are to be read together: loops of one picture whose
/// outlines truly cross.
Result<bool> ReadTogether(const RegionRecord& a, const RegionRecord& b, const Progress& progress) {
  if (a.key != b.key || a.source != b.source || a.picture != b.picture ||
      !host::BoxesOverlap(a.box, b.box)) {
    return false;
  }
  return ContoursCross(a.contours, b.contours, progress);
}

/// The regions gathered by crossings: regions whose outlines cross, and regions that cross
/// one of those, are one group. Each group in the order of its first member, its members in
/// the order of the list.
Result<std::vector<std::vector<const RegionRecord*>>> CrossingGroups(
    const std::vector<const RegionRecord*>& regions, const Progress& progress) {
  const std::size_t count = regions.size();
  std::vector<std::size_t> first(count);  // the first member of each region's group
  for (std::size_t i = 0; i < count; ++i) first[i] = i;
  const auto group_of = [&first](std::size_t i) {
    while (first[i] != i) i = first[i] = first[first[i]];
    return i;
  };
  std::vector<std::size_t> by_left(count);
  for (std::size_t i = 0; i < count; ++i) by_left[i] = i;
  std::sort(by_left.begin(), by_left.end(), [&](std::size_t a, std::size_t b) {
    return regions[a]->box.min.x < regions[b]->box.min.x;
  });
  for (std::size_t p = 0; p < count; ++p) {
    const RegionRecord& a = *regions[by_left[p]];
    for (std::size_t q = p + 1; q < count && regions[by_left[q]]->box.min.x <= a.box.max.x; ++q) {
      const std::size_t ga = group_of(by_left[p]), gb = group_of(by_left[q]);
      if (ga == gb) continue;
      const Result<bool> together = ReadTogether(a, *regions[by_left[q]], progress);
      if (!together) return together.code();
      if (*together) first[std::max(ga, gb)] = std::min(ga, gb);
    }
  }
  std::vector<std::vector<const RegionRecord*>> groups;
  std::vector<std::size_t> place(count);
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t g = group_of(i);
    if (g == i) {
      place[i] = groups.size();
      groups.emplace_back();
    }
    groups[place[g]].push_back(regions[i]);
  }
  return groups;
}

/// Every region of the tree whose loops are to be cut, with its loops: a region whose path
/// meets itself, or a group of regions whose outlines cross, the first of them with the loops
/// of all and the others with none.
Code FindTangles(const RegionList& tree, std::vector<Tangle>& found, const Progress& progress) {
  std::vector<const RegionRecord*> closed;
  ListClosedRegions(tree, closed);
  // A loop that meets itself nowhere yet has no area runs out and back over its own edge, which
  // the search for meetings does not report (a figure-eight has no area either, but meets
  // itself). It fills nothing, and goes before the crossing groups, so that it cuts nothing.
  std::size_t kept = 0;
  for (const RegionRecord* region : closed) {
    const Result<bool> retraced = RetracesItself(*region);
    if (!retraced) return retraced.code();
    if (*retraced) {
      found.push_back({region, {}});
    } else {
      closed[kept++] = region;
    }
  }
  closed.resize(kept);
  auto each_alone = [&](const std::vector<const RegionRecord*>& group) -> Code {
    for (const RegionRecord* region : group) {
      Result<std::optional<RegionList>> loops = LoopsOf(*region, progress);
      if (!loops) return loops.code();
      if (*loops) found.push_back({region, std::move(**loops)});
    }
    return Code::kDone;
  };
  // A loop alone, as most letters' are, is a group of its own that crosses nothing.
  if (closed.size() <= 1) return each_alone(closed);
  Result<std::vector<std::vector<const RegionRecord*>>> groups = CrossingGroups(closed, progress);
  if (!groups) return groups.code();
  for (const std::vector<const RegionRecord*>& group : *groups) {
    if (group.size() > 1) {
      Result<RegionList> loops = LoopsTogether(group, progress);
      if (loops) {
        found.push_back({group.front(), std::move(*loops)});
        for (std::size_t k = 1; k < group.size(); ++k) found.push_back({group[k], {}});
        continue;
      }
      // A walk over loops that run together, crossing by hairs all along, can break off
      // before it closes: such loops are read one by one, side by side, as they come.
      if (loops.code() != Code::kUndecided) return loops.code();
    }
    if (const Code code = each_alone(group); Failed(code)) return code;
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
