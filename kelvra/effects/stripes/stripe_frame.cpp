#include "kelvra/effects/stripes/stripe_frame.h"

#include <utility>

#include "kelvra/kernel/primitives/angles.h"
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
