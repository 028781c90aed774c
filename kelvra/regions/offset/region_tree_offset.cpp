#include "kelvra/regions/offset/region_tree_offset.h"

#include <cmath>
#include <utility>

#include "kelvra/kernel/path/path_boxes.h"
#include "kelvra/kernel/progress.h"
#include "kelvra/regions/boolean/containment.h"
#include "kelvra/regions/boolean/piece_linking.h"
#include "kelvra/regions/nesting.h"
#include "kelvra/regions/region_copy.h"
#include "kelvra/regions/region_flatten.h"
#include "kelvra/regions/region_measure.h"
#include "kelvra/regions/region_nodes.h"
#include "kelvra/regions/region_orient.h"
#include "kelvra/regions/set_operations.h"

namespace kelvra {

namespace {

void BusyStep() { ReportProgress(); }

bool Skipped(BandedOffset banded, const RegionRecord& region, const OffsetArguments& args) {
  return region.open && banded == BandedOffset::kYes && !IsRightSide(args.side);
}

/// One region by the walk's offset; a skipped region gives nothing.
Code OffsetOne(BandedOffset banded, const RegionRecord& region, const OffsetArguments& args,
               RegionList& result) {
  if (Skipped(banded, region, args)) return Code::kDone;
  return banded == BandedOffset::kYes ? OffsetRegionBanded(region, args, result)
                                      : OffsetRegion(region, args, result);
}

Code OffsetTopRegionsInto(BandedOffset banded, const RegionList& list, const OffsetArguments& args,
                          RegionList& into) {
  for (const RegionRecord* region : list) {
    if (const Code code = OffsetOne(banded, *region, args, into); Failed(code)) return code;
    BusyStep();
  }
  return Code::kDone;
}

Code OffsetTreeInto(BandedOffset banded, const RegionList& list, const OffsetArguments& args,
                    RegionList& into) {
  for (const RegionRecord* region : list) {
    if (const Code code = OffsetTreeInto(banded, region->children, args, into); Failed(code)) {
      return code;
    }
    if (const Code code = OffsetOne(banded, *region, args, into); Failed(code)) return code;
    BusyStep();
  }
  return Code::kDone;
}

Code OffsetTreeCopyInto(BandedOffset banded, const RegionList& list, const OffsetArguments& args,
                        RegionList& into) {
  for (const RegionRecord* region : list) {
    RegionList children;
    if (const Code code = OffsetTreeCopyInto(banded, region->children, args, children);
        Failed(code)) {
      return code;
    }
    RegionList own;
    if (const Code code = OffsetOne(banded, *region, args, own); Failed(code)) return code;
    if (own.empty()) {
      into.splice(std::move(children));
    } else {
      own.front()->children = std::move(children);
      into.splice(std::move(own));
    }
    BusyStep();
  }
  return Code::kDone;
}

/// A walk's result goes to the caller only when the walk succeeded.
template <class Walk>
Code Collect(Walk walk, RegionList& result) {
  RegionList found;
  if (const Code code = walk(found); Failed(code)) return code;
  result.splice(std::move(found));
  return Code::kDone;
}

/// The offsets of one top-level region and its direct holes, united.
Code MergedOffsetOf(BandedOffset banded, std::unique_ptr<RegionRecord> region,
                    const OffsetArguments& args, RegionList& into) {
  RegionList flat(std::move(region));
  FlattenRegionList(flat);
  OffsetArguments left = args;
  left.side = OffsetSide::kLeft;
  RegionList offset;
  if (const Code code = OffsetTopRegions(banded, flat, left, offset); Failed(code)) return code;
  if (offset.empty()) return Code::kDone;
  if (const Code code = NestRegions(RegionRelation, offset); Failed(code)) return code;
  if (const Code code = RemoveSelfOverlaps(offset); Failed(code)) return code;
  if (offset.empty()) return Code::kDone;
  if (const Code code = UnionRegionList(offset); Failed(code)) return code;
  DropPositiveRegions(offset);
  FlattenRegionList(offset);
  into.splice(std::move(offset));
  return Code::kDone;
}

Result<Box2D> TopLevelBox(const RegionList& list) {
  Box2D box;
  for (const RegionRecord* region : list) ExtendBBox(region->box, box);
  return box;
}

}  // namespace

Code OffsetTopRegions(BandedOffset banded, const RegionList& list, const OffsetArguments& args,
                      RegionList& result) {
  return Collect([&](RegionList& found) { return OffsetTopRegionsInto(banded, list, args, found); },
                 result);
}

Code OffsetRegionsAndHoles(BandedOffset banded, const RegionList& list, const OffsetArguments& args,
                           RegionList& result) {
  return Collect(
      [&](RegionList& found) {
        for (const RegionRecord* region : list) {
          if (const Code code = OffsetOne(banded, *region, args, found); Failed(code)) return code;
          if (const Code code = OffsetTopRegionsInto(banded, region->children, args, found);
              Failed(code)) {
            return code;
          }
          BusyStep();
        }
        return Code::kDone;
      },
      result);
}

Code OffsetRegionTree(BandedOffset banded, const RegionList& list, const OffsetArguments& args,
                      RegionList& result) {
  return Collect([&](RegionList& found) { return OffsetTreeInto(banded, list, args, found); },
                 result);
}

Code OffsetRegionTreeCopy(BandedOffset banded, const RegionList& list, const OffsetArguments& args,
                          RegionList& result) {
  return Collect([&](RegionList& found) { return OffsetTreeCopyInto(banded, list, args, found); },
                 result);
}

Code OffsetRegionsInFrame(BandedOffset banded, RegionList& list, const OffsetArguments& args,
                          FrameMode frame, RegionList& result) {
  if (list.empty()) return Code::kDone;
  return frame == FrameMode::kMerge ? OffsetAndMergeRegions(banded, list, args, result)
                                    : OffsetRegionsAsFrameHoles(banded, list, args, result);
}

Code OffsetAndMergeRegions(BandedOffset banded, const RegionList& list, const OffsetArguments& args,
                           RegionList& result) {
  RegionList work = CopyRegionList(CopyDepth::kWholeTree, list);
  if (std::abs(args.distance) < args.max_tolerance) {
    result.splice(std::move(work));
    return Code::kDone;
  }
  FlattenRegionTree(work);
  RegionList merged;
  while (std::unique_ptr<RegionRecord> region = work.pop_front()) {
    if (const Code code = MergedOffsetOf(banded, std::move(region), args, merged); Failed(code)) {
      return code;
    }
  }
  if (const Code code = NestRegions(RegionInRegion, merged); Failed(code)) return code;
  result.splice(std::move(merged));
  return Code::kDone;
}

Code OffsetRegionsAsFrameHoles(BandedOffset banded, RegionList& list, const OffsetArguments& args,
                               RegionList& result) {
  if (list.empty()) return Code::kDone;
  if (std::abs(args.distance) < args.max_tolerance) {
    result.splice(CopyRegionList(CopyDepth::kWholeTree, list));
    return Code::kDone;
  }
  const Result<Box2D> box = TopLevelBox(list);
  if (!box) return box.code();
  Result<std::unique_ptr<RegionRecord>> frame =
      MakeFrameRegion(box->min, box->max, kFrameMarginDistances * args.distance);
  if (!frame) return frame.code();
  RegionList framed(std::move(*frame));
  RegionRecord& rectangle = *framed.front();
  rectangle.children = std::move(list);
  Code code = OrientRegionTree(framed, Winding::kOutlinesCounterClockwise);
  RegionList merged;
  if (Succeeded(code)) code = OffsetAndMergeRegions(banded, framed, args, merged);
  // The list comes back to the caller whatever happened.
  list = std::move(rectangle.children);
  const Code reoriented = OrientRegionTree(list, Winding::kOutlinesCounterClockwise);
  if (Failed(code)) return code;
  if (Failed(reoriented)) return reoriented;
  if (merged.empty()) return Code::kDone;
  RegionList holes = std::move(merged.front()->children);
  if (const Code oriented = OrientRegionTree(holes, Winding::kOutlinesCounterClockwise);
      Failed(oriented)) {
    return oriented;
  }
  result.splice(std::move(holes));
  return Code::kDone;
}

Result<std::unique_ptr<RegionRecord>> MakeFrameRegion(Point2D min, Point2D max, double margin) {
  const Point2D low{min.x - margin, min.y - margin};
  const Point2D high{max.x + margin, max.y + margin};
  PathRecord path;
  path.points = {low, {low.x, high.y}, high, {high.x, low.y}, low};
  path.codes = {ElementCode::kStart, ElementCode::kLineEnd, ElementCode::kLineEnd,
                ElementCode::kLineEnd, ElementCode::kLineEnd};
  path.element_count = 4;
  for (std::size_t i = 0; i + 1 < path.points.size(); ++i) {
    path.element_boxes.push_back(MinMaxOfPoints(path.points[i], path.points[i + 1]));
  }
  if (const Code code = RecomputePathBBox(path); Failed(code)) return code;
  return PathToRegion(std::move(path));
}

void DropPositiveRegions(RegionList& list) {
  for (RegionRecord* region : list) {
    if (region->area > kPositiveAreaLimit) list.remove(region);
  }
}

}  // namespace kelvra
