#include "kelvra/regions/region_copy.h"

#include <optional>
#include <utility>

#include "kelvra/kernel/path/path_lifetime.h"

namespace kelvra {

namespace {

/// The depth that a region's children are copied to.
std::optional<CopyDepth> ChildDepth(CopyDepth depth) {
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

}  // namespace

Result<ContourList> CopyContourList(const ContourList& contours) {
  ContourList copy;
  for (const ContourRecord* contour : contours) {
    auto node = std::make_unique<ContourRecord>();
    node->reserved_word = contour->reserved_word;
    node->reserved_double = contour->reserved_double;
    if (contour->path) {
      Result<PathRecord> path = CopyPath(contour->path.get());
      if (Failed(path.code())) return path.code();
      if (path) node->path = std::make_unique<PathRecord>(std::move(*path));
    }
    copy.push_back(std::move(node));
  }
  return copy;
}

Result<std::unique_ptr<RegionRecord>> CopyRegion(CopyDepth depth, const RegionRecord& region) {
  Result<ContourList> contours = CopyContourList(region.contours);
  if (!contours) return contours.code();
  auto copy = std::make_unique<RegionRecord>();
  copy->contours = std::move(*contours);
  copy->box = region.box;
  copy->open = region.open;
  copy->area = region.area;
  copy->tag = region.tag;
  if (const std::optional<CopyDepth> child_depth = ChildDepth(depth)) {
    Result<RegionList> children = CopyRegionList(*child_depth, region.children);
    if (!children) return children.code();
    copy->children = std::move(*children);
  }
  return copy;
}

Result<RegionList> CopyRegionList(CopyDepth depth, const RegionList& list) {
  RegionList copy;
  for (const RegionRecord* region : list) {
    Result<std::unique_ptr<RegionRecord>> node = CopyRegion(depth, *region);
    if (!node) return node.code();
    copy.push_back(std::move(*node));
  }
  return copy;
}

}  // namespace kelvra
