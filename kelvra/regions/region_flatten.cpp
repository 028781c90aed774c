/*
 * Reshapes region trees by moving nodes. The flattening functions pop regions off the front of a
 * work list and put the regions they lift back into it: at its end for breadth first, ahead of the
 * rest to follow their parent at once. Separating open paths and dropping small regions recurse
 * through the children instead.
 */
#include "kelvra/regions/region_flatten.h"

#include <cmath>
#include <utility>

namespace kelvra {

void FlattenRegionChildren(RegionList& list) {
  for (RegionRecord* top : list) {
    RegionList work = std::move(top->children);
    while (std::unique_ptr<RegionRecord> region = work.pop_front()) {
      // Children wait behind their whole level: from A (with child A1) and B the result is A, B,
      // A1. Splicing them out first leaves each region childless.
      work.splice(std::move(region->children));
      top->children.push_back(std::move(region));
    }
  }
}

void FlattenRegionList(RegionList& list) {
  RegionList work = std::move(list);
  RegionList flat;
  while (std::unique_ptr<RegionRecord> region = work.pop_front()) {
    // The children come next, before the rest of the work list.
    RegionList children = std::move(region->children);
    children.splice(std::move(work));
    work = std::move(children);
    flat.push_back(std::move(region));
  }
  list = std::move(flat);
}

void FlattenRegionTree(RegionList& list) {
  RegionList work = std::move(list);
  RegionList flat;
  while (std::unique_ptr<RegionRecord> region = work.pop_front()) {
    for (RegionRecord* hole : region->children) {
      // Each hole's islands go ahead of what is already waiting, so with island i1 in the first
      // hole and i2 in the second, i2 comes out before i1.
      RegionList islands = std::move(hole->children);
      islands.splice(std::move(work));
      work = std::move(islands);
    }
    flat.push_back(std::move(region));
  }
  list = std::move(flat);
}

void FlattenRegionTreeByDirection(RegionList& list) {
  RegionList work = std::move(list);
  RegionList flat;
  while (std::unique_ptr<RegionRecord> region = work.pop_front()) {
    // An area of 0 counts as an outline, here and for the children below.
    const bool hole = region->area > 0.0;
    RegionList lifted;
    for (RegionRecord* child : region->children) {
      // Under an outline of area -10, a child of -2 is lifted with its own children, which are
      // sorted when it is popped; a child of 3 stays as a hole, and its children are lifted
      // whatever their direction.
      if ((child->area > 0.0) == hole) {
        lifted.push_back(region->children.remove(child));
      } else {
        lifted.splice(std::move(child->children));
      }
    }
    // Lifted regions are gathered first and put ahead of the work list together, which keeps them
    // in tree order.
    lifted.splice(std::move(work));
    work = std::move(lifted);
    flat.push_back(std::move(region));
  }
  list = std::move(flat);
}

namespace {

void SeparateOpenPathsInto(RegionList& list, RegionList& open) {
  RegionList kept;
  while (std::unique_ptr<RegionRecord> region = list.pop_front()) {
    if (region->open) {
      // The subtree goes along unsearched, so closed regions below an open one leave the list too.
      open.push_back(std::move(region));
    } else {
      SeparateOpenPathsInto(region->children, open);
      kept.push_back(std::move(region));
    }
  }
  list = std::move(kept);
}

}  // namespace

RegionList SeparateOpenPaths(RegionList& list) {
  RegionList open;
  SeparateOpenPathsInto(list, open);
  return open;
}

void RemoveSmallRegions(double threshold, RegionList& list) {
  for (RegionRecord* region : list) {
    // With a threshold of 0.01, an area of -0.5 stays and one of 0.005 goes, even if a child of it
    // is larger. Open regions have area 0, so a threshold above 0 drops them.
    if (std::fabs(region->area) >= threshold) {
      RemoveSmallRegions(threshold, region->children);
    } else {
      list.remove(region);
    }
  }
}

}  // namespace kelvra
