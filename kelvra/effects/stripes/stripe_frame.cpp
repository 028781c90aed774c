#include "kelvra/effects/stripes/stripe_frame.h"

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include "host/geometry_types.h"
#include "kelvra/kernel/primitives/angles.h"
#include "kelvra/regions/boolean/containment.h"
#include "kelvra/regions/offset/loops/self_crossings.h"
#include "kelvra/regions/region_flatten.h"
#include "kelvra/regions/region_measure.h"
#include "kelvra/regions/region_orient.h"
#include "kelvra/regions/region_rotation.h"
#include "kelvra/regions/set_operations.h"

namespace kelvra {

namespace {

constexpr Point2D kOrigin{0.0, 0.0};
constexpr double kNoScale = 1.0;

/// A group's members as outlines with their direct holes, outlines counter-clockwise.
Result<RegionList> PreparedMembers(RegionRecord& group) {
  RegionList regions = std::move(group.children);
  FlattenRegionTree(regions);
  if (const Code code = OrientRegionTree(regions, Winding::kOutlinesCounterClockwise);
      Failed(code)) {
    return code;
  }
  return regions;
}

/// A group's members welded into one set of regions. The result is written as one compound,
/// where members that overlap would cancel each other's common area; and a cut through
/// overlapping members would leave their outlines crossing inside the shape.
Result<RegionList> WeldedMembers(RegionRecord& group, const Progress& progress) {
  Result<RegionList> regions = PreparedMembers(group);
  if (!regions || regions->empty()) return regions;
  if (const Code code = UnionRegionList(*regions, {progress}); Failed(code)) return code;
  return regions;
}

/// Crossings of a loop with itself this close along it are one.
constexpr double kSameCrossing = 1e-8;

void ListLoops(const RegionList& regions, std::vector<const RegionRecord*>& loops) {
  for (const RegionRecord* region : regions) {
    loops.push_back(region);
    ListLoops(region->children, loops);
  }
}

/// Whether a loop of the pieces truly crosses itself or another: touching points do not count.
/// The quick search clears most loops of meeting themselves at all, and pairs are tried only
/// where their boxes overlap, found by a sweep along x.
Result<bool> LoopsCross(const RegionList& pieces) {
  std::vector<const RegionRecord*> loops;
  ListLoops(pieces, loops);
  for (const RegionRecord* loop : loops) {
    for (const ContourRecord* contour : loop->contours) {
      const Result<bool> may_meet = MayMeetItself(contour);
      if (!may_meet) return may_meet.code();
      if (!*may_meet) continue;
      const Result<CrossingList> crossings = FindRealSelfCrossings(contour, kSameCrossing);
      if (!crossings) return crossings.code();
      if (!crossings->empty()) return true;
    }
  }
  std::sort(loops.begin(), loops.end(), [](const RegionRecord* a, const RegionRecord* b) {
    return a->box.min.x < b->box.min.x;
  });
  for (std::size_t i = 0; i < loops.size(); ++i) {
    for (std::size_t j = i + 1; j < loops.size() && loops[j]->box.min.x <= loops[i]->box.max.x;
         ++j) {
      if (!host::BoxesOverlap(loops[i]->box, loops[j]->box)) continue;
      const Result<bool> cross = ContoursCross(loops[i]->contours, loops[j]->contours);
      if (!cross) return cross.code();
      if (*cross) return true;
    }
  }
  return false;
}

}  // namespace

Result<Box2D> GroupsExtent(const RegionList& groups) {
  Box2D extent = Box2D::Empty();
  for (const RegionRecord* group : groups) {
    if (group->children.empty()) continue;
    const Result<Box2D> box = RegionListBBox(group->children);
    if (!box) return box.code();
    ExtendBBox(*box, extent);
  }
  if (extent.IsEmpty()) return Code::kEmpty;
  return extent;
}

Code TurnGroups(RegionList& groups, const Matrix2& m) {
  for (RegionRecord* group : groups) {
    if (group->children.empty()) continue;
    if (const Code code = RotateRegionTree(RotateDirection::kForward, false, kOrigin, m, kNoScale,
                                           group->children);
        Failed(code)) {
      return code;
    }
  }
  return Code::kDone;
}

Result<StripeFrame> TurnIntoStripeFrame(RegionList& groups, double angle) {
  const Matrix2 m = RotationMatrix(WrapAngle2Pi(angle));
  if (const Code code = TurnGroups(groups, m); Failed(code)) return code;
  const Result<Box2D> extent = GroupsExtent(groups);
  if (!extent) return extent.code();
  return StripeFrame{TurnBack{true, m}, *extent};
}

Code CutGroups(RegionList& groups, const RegionList& cutters, const TurnBack& back,
               const Progress& progress, const EffectWriter& writer) {
  for (RegionRecord* group : groups) {
    Result<RegionList> regions = WeldedMembers(*group, progress);
    if (!regions) return regions.code();
    Result<RegionList> rest = SubtractRegionLists(*regions, cutters, {progress});
    if (!rest) return rest.code();
    const Result<bool> crossed = LoopsCross(*rest);
    if (!crossed) return crossed.code();
    if (*crossed) return Code::kGeometryError;
    if (back.turned && !rest->empty()) {
      if (const Code code =
              RotateRegionTree(RotateDirection::kInverse, false, kOrigin, back.m, kNoScale, *rest);
          Failed(code)) {
        return code;
      }
    }
    if (const Code code = writer.Write(*rest, group->key); Failed(code)) return code;
    progress.Step();
  }
  return Code::kDone;
}

Code PassGroupsUncut(RegionList& groups, const EffectWriter& writer) {
  for (RegionRecord* group : groups) {
    Result<RegionList> regions = PreparedMembers(*group);
    if (!regions) return regions.code();
    if (const Code code = writer.Write(*regions, group->key); Failed(code)) return code;
  }
  return Code::kDone;
}

}  // namespace kelvra
