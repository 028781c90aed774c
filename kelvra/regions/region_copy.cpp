/*
 * Copies region trees by mutual recursion: CopyRegion copies a node's own fields and contours and
 * passes its children to CopyRegionList, which calls CopyRegion for each. ChildDepth lowers the
 * depth on the way down and so ends the recursion.
 */
#include "kelvra/regions/region_copy.h"

#include <optional>
#include <utility>

namespace kelvra {

namespace {

/// The depth that a region's children are copied to.
std::optional<CopyDepth> ChildDepth(CopyDepth depth) {
  // With kWithChildren, children are copied as kRegionsOnly, which yields no depth in turn, so
  // grandchildren are left out. kWholeTree passes itself down and stops at regions without
  // children.
  switch (depth) {
    case CopyDepth::kRegionsOnly:
      return std::nullopt;
    case CopyDepth::kWithChildren:
      return CopyDepth::kRegionsOnly;
    case CopyDepth::kWholeTree:
      break;
  }
  return CopyDepth::kWholeTree;
}

bool IsEmptyRecord(const PathRecord& path) {
  return path.slot_count() == 0 && path.element_count == 0;
}

}  // namespace

ContourList CopyContourList(const ContourList& contours) {
  ContourList copy;
  for (const ContourRecord* contour : contours) {
    auto node = std::make_unique<ContourRecord>();
    node->fill_stroke = contour->fill_stroke;
    // A path without slots or elements is not copied: the copy's contour has none.
    if (contour->path && !IsEmptyRecord(*contour->path)) {
      node->path = std::make_unique<PathRecord>(*contour->path);
    }
    copy.push_back(std::move(node));
  }
  return copy;
}

std::unique_ptr<RegionRecord> CopyRegion(CopyDepth depth, const RegionRecord& region) {
  auto copy = std::make_unique<RegionRecord>();
  copy->contours = CopyContourList(region.contours);
  copy->box = region.box;
  copy->open = region.open;
  copy->area = region.area;
  copy->key = region.key;
  copy->source = region.source;
  copy->picture = region.picture;
  // The other working fields, piece_list, crossed and group_position, keep their defaults. Fields
  // are copied one by one, so a field added to RegionRecord reaches copies only if it is named
  // here.
  copy->walk_mark = region.walk_mark;
  if (const std::optional<CopyDepth> child_depth = ChildDepth(depth)) {
    copy->children = CopyRegionList(*child_depth, region.children);
  }
  return copy;
}

RegionList CopyRegionList(CopyDepth depth, const RegionList& list) {
  RegionList copy;
  for (const RegionRecord* region : list) copy.push_back(CopyRegion(depth, *region));
  return copy;
}

// Two groups with 2 and 3 children give one list of five regions, in order, with nothing to tell
// which group each came from.
RegionList CopyChildren(const RegionList& list) {
  RegionList children;
  for (const RegionRecord* region : list) {
    for (const RegionRecord* child : region->children) {
      children.push_back(CopyRegion(CopyDepth::kRegionsOnly, *child));
    }
  }
  return children;
}

}  // namespace kelvra
