#include "kelvra/effects/shadows/drop_shadow.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "kelvra/effects/shadows/shrink_past_holes.h"
#include "kelvra/kernel/path/rotation.h"
#include "kelvra/kernel/primitives/vectors.h"
#include "kelvra/regions/offset/region_offset.h"
#include "kelvra/regions/offset/region_tree_offset.h"
#include "kelvra/regions/region_copy.h"
#include "kelvra/regions/region_flatten.h"
#include "kelvra/regions/region_orient.h"
#include "kelvra/regions/region_reverse.h"
#include "kelvra/regions/region_rotation.h"
#include "kelvra/regions/set_operations.h"

namespace kelvra {

namespace {

constexpr double kShadowOffsetTolerance = 0.0001;
bool IsStyle(const DropShadowOptions& options, DropStyle style) {
  return options.style == static_cast<std::int16_t>(style);
}

/// The tree offset by d, its shape kept: grown on the right side, shrunk on the left.
Result<RegionList> OffsetTree(const RegionList& regions, double d, OffsetSide side,
                              const Progress& progress) {
  const OffsetArguments args{
      d, kShadowOffsetTolerance, side, CornerMode::kMitre, false, false, progress};
  return OffsetRegionTreeCopy(BandedOffset::kNo, regions, args);
}

Result<RegionList> Grow(const RegionList& regions, double d, const Progress& progress) {
  return OffsetTree(regions, d, OffsetSide::kRight, progress);
}

/// The flat regions shrunk by d, their holes growing past each other and their outline.
Result<RegionList> Shrink(const RegionList& regions, double d, const Progress& progress) {
  const ShapeOffset inwards = [&](const RegionList& shapes) {
    return OffsetTree(shapes, d, OffsetSide::kLeft, progress);
  };
  return ShrinkPastHoles(regions, inwards, progress);
}

/// A copy of the tree translated by v.
Result<RegionList> MovedCopy(const RegionList& regions, Point2D v) {
  RegionList copy = CopyRegionList(CopyDepth::kWholeTree, regions);
  if (const Code code =
          RotateRegionTree(RotateDirection::kForward, false, -v, Matrix2{}, 1.0, copy);
      Failed(code)) {
    return code;
  }
  return copy;
}

/// The flat regions with a band inside them: their own outlines, and reversed within them the
/// regions shrunk by the width. Holes that grow into each other or across their outline close
/// the band there, so that its inner loops never cross or repeat the outer ones.
Code MakeOutlineBand(double width, const Progress& progress, RegionList& regions) {
  Result<RegionList> inner = Shrink(regions, width, progress);
  if (!inner) return inner.code();
  if (const Code code = ReverseRegionList(*inner); Failed(code)) return code;
  regions.splice(std::move(*inner));
  return Code::kDone;
}

/// The style 5 shadow: the moved shapes less the shapes' growth, from a source moved by the drop.
Result<RegionList> AfterMoveShadow(const DropShadowOptions& options, RegionList& regions) {
  const Point2D drop = options.drop;
  const Progress& progress = options.progress;
  Point2D w = -drop;
  if (Failed(NormalizeVector(w))) return Code::kDegenerate;
  w = w * options.spread_width;
  Result<RegionList> moved = MovedCopy(regions, -w);
  if (!moved.ok()) return moved.code();
  // The smaller signed component, narrowed as the record's single-precision growth.
  const double growth = std::abs(static_cast<float>(std::min(w.x, w.y)));
  Result<RegionList> grown = Grow(regions, growth, progress);
  if (!grown.ok()) return grown.code();
  Result<RegionList> source = MovedCopy(*moved, drop);
  if (!source.ok()) return source.code();
  Result<RegionList> difference = SubtractRegionLists(*source, *moved, {progress});
  if (!difference.ok()) return difference.code();
  Result<RegionList> shadow = SubtractRegionLists(*difference, *grown, {progress});
  if (!shadow.ok()) return shadow.code();
  regions = std::move(*difference);
  return shadow;
}

Result<RegionList> SpreadShadow(const DropShadowOptions& options, const RegionList& regions) {
  const Point2D drop = options.drop;
  const Progress& progress = options.progress;
  Result<RegionList> grown = Grow(regions, options.spread_width, progress);
  if (!grown.ok()) return grown.code();
  if (!grown->empty()) {
    if (const Code code = UnionRegionList(*grown, {progress}); Failed(code)) return code;
  }
  Result<RegionList> source = MovedCopy(*grown, drop);
  if (!source.ok()) return source.code();
  switch (static_cast<DropStyle>(options.style)) {
    case DropStyle::kBehind:
      return SubtractRegionLists(*source, regions, {progress});
    case DropStyle::kWelded:
      return UnionOfTwoRegionLists(regions, *source, {progress});
    case DropStyle::kUnder: {
      Result<RegionList> shrunk = Shrink(regions, options.spread_width, progress);
      if (!shrunk.ok()) return shrunk.code();
      return SubtractRegionLists(*source, *shrunk, {progress});
    }
    case DropStyle::kGap:
    case DropStyle::kOutline:
    case DropStyle::kOutlineSources:
      return SubtractRegionLists(*source, *grown, {progress});
    case DropStyle::kSpreadWelded:
      return UnionOfTwoRegionLists(*grown, *source, {progress});
    case DropStyle::kAfterMove:
      break;
  }
  return Code::kBadArgument;
}

Code ShadowOfGroups(const DropShadowOptions& options, RegionList& groups,
                    const EffectWriter& outlines, RegionList& shadows) {
  for (RegionRecord* group : groups) {
    if (const Code code = DropShadowOfGroup(options, group->children, shadows); Failed(code)) {
      return code;
    }
    if (!IsStyle(options, DropStyle::kOutlineSources) || group->children.empty()) continue;
    // The colour's outlines are one compound: shapes that lie over one another are welded
    // first, or their bands would cross and the even-odd fill would empty where they overlap.
    if (const Code code = UnionRegionList(group->children, {options.progress}); Failed(code)) {
      return code;
    }
    if (const Code code = MakeOutlineBand(options.outline_width, options.progress, group->children);
        Failed(code)) {
      return code;
    }
    if (const Code code = outlines.Write(group->children, group->key); Failed(code)) return code;
  }
  return Code::kDone;
}

}  // namespace

Code DropShadowOfGroup(const DropShadowOptions& options, RegionList& group_regions,
                       RegionList& shadows) {
  RegionList open = SeparateOpenPaths(group_regions);
  if (group_regions.empty()) return Code::kDone;
  if (options.style < static_cast<std::int16_t>(DropStyle::kBehind) ||
      options.style > static_cast<std::int16_t>(DropStyle::kOutlineSources)) {
    return Code::kBadArgument;
  }
  if (const Code code = OrientRegionTree(group_regions, Winding::kOutlinesCounterClockwise);
      Failed(code)) {
    return code;
  }
  FlattenRegionTree(group_regions);
  options.progress.Step();
  Result<RegionList> shadow = IsStyle(options, DropStyle::kAfterMove)
                                  ? AfterMoveShadow(options, group_regions)
                                  : SpreadShadow(options, group_regions);
  if (!shadow.ok()) return shadow.code();
  options.progress.Step();
  shadows.splice(std::move(*shadow));
  return Code::kDone;
}

Result<RegionList> DropShadows(const DropShadowOptions& options, RegionList& groups,
                               const EffectWriter& outlines) {
  RegionList shadows;
  if (const Code code = ShadowOfGroups(options, groups, outlines, shadows); Failed(code)) {
    return code;
  }
  if (groups.size() > 1 && !shadows.empty()) {
    if (const Code code = UnionRegionList(shadows, {options.progress}); Failed(code)) return code;
  }
  if (IsStyle(options, DropStyle::kOutline) || IsStyle(options, DropStyle::kOutlineSources)) {
    if (const Code code = MakeOutlineBand(options.outline_width, options.progress, shadows);
        Failed(code)) {
      return code;
    }
  }
  return shadows;
}

}  // namespace kelvra
