#include "kelvra/regions/commands/hole_reach.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "kelvra/kernel/intersect/box_index.h"
#include "kelvra/regions/boolean/containment.h"
#include "kelvra/regions/region_box_index.h"

namespace kelvra {

namespace {

/// Whether nesting by RegionRelation may make `child` a child of `parent`. It only ever does
/// for boxes that nest, where the midpoints find `child` inside, which takes it not to be the
/// larger by area, or find the two running together, which puts an outline below a hole.
Result<bool> MayNestBelow(const RegionRecord& child, const RegionRecord& parent) {
  if (BoxRelation(child.box, parent.box) != BoxRelationKind::kHolds) return false;
  if (!(std::fabs(child.area) > std::fabs(parent.area))) return true;
  if (!(child.area > 0.0 && parent.area < 0.0)) return false;
  // The larger by area is the same in either order of the test, so are the midpoints.
  const Result<Relation> midpoints = RegionInRegion(child, parent);
  if (!midpoints) return midpoints.code();
  return *midpoints == Relation::kCoincident;
}

}  // namespace

bool AnyHoleWithinReach(const RegionList& units, const RegionList& open, double distance) {
  // A sheet of lettering holds thousands of shapes: their grown boxes are looked up, not walked.
  std::vector<const RegionRecord*> others;
  std::vector<host::Box2D> grown;
  for (const RegionRecord* unit : units) {
    others.push_back(unit);
    grown.push_back(unit->box.Grown(distance));
  }
  const BoxIndex index(std::move(grown));
  std::vector<std::int32_t> found;
  for (const RegionRecord* unit : units) {
    for (const RegionRecord* hole : unit->children) {
      index.Query(hole->box, found);
      for (const std::int32_t other : found) {
        if (others[static_cast<std::size_t>(other)] != unit) return true;
      }
      for (const RegionRecord* path : open) {
        if (BoxesOverlap(hole->box, path->box.Grown(distance))) return true;
      }
    }
  }
  return false;
}

bool ClearlyNoHoleWithinReach(const RegionList& list, double distance) {
  std::vector<const RegionRecord*> closed;
  std::vector<const RegionRecord*> open;
  for (const RegionRecord* region : list) {
    if (!IndexableBox(region->box) || !region->children.empty()) return false;
    (region->open ? open : closed).push_back(region);
  }
  // The boxes grown by the larger of the distance and twice the box relation's tolerance meet
  // every region that a grown box of the reach reaches and every one whose box is not apart.
  const double near_reach = std::max(distance, 2.0 * kBoxRelationTolerance);
  std::vector<host::Box2D> grown;
  grown.reserve(closed.size());
  for (const RegionRecord* region : closed) grown.push_back(region->box.Grown(near_reach));
  std::vector<host::Box2D> plain;
  plain.reserve(closed.size());
  for (const RegionRecord* region : closed) plain.push_back(region->box);
  const BoxMeetings meetings = BoxIndex(std::move(grown)).QueryEach(plain);
  std::vector<const RegionRecord*> near;
  for (std::size_t i = 0; i < closed.size(); ++i) {
    const RegionRecord& region = *closed[i];
    near.clear();
    for (const std::int32_t j : meetings.Of(i)) {
      if (static_cast<std::size_t>(j) != i) near.push_back(closed[static_cast<std::size_t>(j)]);
    }
    if (near.size() <= 1 && open.empty()) continue;
    bool may_be_hole = false;
    for (const RegionRecord* other : near) {
      const Result<bool> below = MayNestBelow(region, *other);
      if (!below) return false;
      if (*below) {
        may_be_hole = true;
        break;
      }
    }
    if (!may_be_hole) continue;
    if (near.size() > 1) return false;
    for (const RegionRecord* path : open) {
      if (BoxesOverlap(region.box, path->box.Grown(distance))) return false;
    }
  }
  return true;
}

}  // namespace kelvra
