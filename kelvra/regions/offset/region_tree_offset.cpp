/*
 * Runs the single-region offset over lists and trees of regions, in forms that differ in which
 * children they visit and whether the tree's shape survives. The plain walks gather results in a
 * local list, so a failure part way hands the caller only the code. The merging path instead
 * splits a copied tree into regions with their holes, offsets and unites each such group to the
 * left, then nests all the pieces together. The frame path wraps the caller's list in a rectangle
 * and sends it through that same merge, lending the list out and taking it back before any result
 * is examined.
 */
#include "kelvra/regions/offset/region_tree_offset.h"

#include <cmath>
#include <utility>

#include "kelvra/kernel/path/path_boxes.h"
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

// A band runs round both sides of an open path, so the side only decides whether it is made: right
// gives the band, left gives nothing. Closed regions are never skipped.
bool Skipped(BandedOffset banded, const RegionRecord& region, const OffsetArguments& args) {
  return region.open && banded == BandedOffset::kYes && !IsRightSide(args.side);
}

/// One region by the walk's offset; a skipped region gives nothing.
Result<RegionList> OffsetOne(BandedOffset banded, const RegionRecord& region,
                             const OffsetArguments& args) {
  if (Skipped(banded, region, args)) return RegionList{};
  return banded == BandedOffset::kYes ? OffsetRegionBanded(region, args)
                                      : OffsetRegion(region, args);
}

/// The offsets of one top-level region and its direct holes, united.
Result<RegionList> MergedOffsetOf(BandedOffset banded, std::unique_ptr<RegionRecord> region,
                                  const OffsetArguments& args) {
  RegionList flat(std::move(region));
  FlattenRegionList(flat);
  OffsetArguments left = args;
  left.side = OffsetSide::kLeft;
  Result<RegionList> offset = OffsetTopRegions(banded, flat, left);
  if (!offset) return offset.code();
  // Ends early when a shrinking offset has consumed the outline and its holes, since the union
  // below refuses an empty operand. Removing self-overlaps can empty the list too, hence the
  // second test.
  if (offset->empty()) return offset;
  if (const Code code = NestRegions({RegionRelation, args.progress}, *offset); Failed(code)) {
    return code;
  }
  if (const Code code = RemoveSelfOverlaps(*offset, args.progress); Failed(code)) return code;
  if (offset->empty()) return offset;
  if (const Code code = UnionRegionList(*offset, {args.progress}); Failed(code)) return code;
  // Must precede the flattening, which brings real holes up to the top level, where their positive
  // area would get them dropped as leftovers.
  DropPositiveRegions(*offset);
  FlattenRegionList(*offset);
  return offset;
}

// Children are not measured, so the box covers them only as far as they lie within their parents.
Result<Box2D> TopLevelBox(const RegionList& list) {
  Box2D box;
  for (const RegionRecord* region : list) ExtendBBox(region->box, box);
  return box;
}

}  // namespace

Result<RegionList> OffsetTopRegions(BandedOffset banded, const RegionList& list,
                                    const OffsetArguments& args) {
  RegionList found;
  for (const RegionRecord* region : list) {
    Result<RegionList> own = OffsetOne(banded, *region, args);
    if (!own) return own.code();
    found.splice(std::move(*own));
    args.progress.Step();
  }
  return found;
}

Result<RegionList> OffsetTopRegions(BandedOffset banded, RegionList&& list,
                                    const OffsetArguments& args) {
  RegionList found;
  // Each popped region is freed at the end of its pass. After a failure the regions already popped
  // are gone and the rest are still in the list.
  while (const std::unique_ptr<RegionRecord> region = list.pop_front()) {
    Result<RegionList> own = OffsetOne(banded, *region, args);
    if (!own) return own.code();
    found.splice(std::move(*own));
    args.progress.Step();
  }
  return found;
}

Result<RegionList> OffsetRegionsAndHoles(BandedOffset banded, const RegionList& list,
                                         const OffsetArguments& args) {
  RegionList found;
  for (const RegionRecord* region : list) {
    Result<RegionList> own = OffsetOne(banded, *region, args);
    if (!own) return own.code();
    found.splice(std::move(*own));
    // Goes one level down only. Progress advances once per hole and once for the region, so a
    // region with three holes makes four steps.
    Result<RegionList> holes = OffsetTopRegions(banded, region->children, args);
    if (!holes) return holes.code();
    found.splice(std::move(*holes));
    args.progress.Step();
  }
  return found;
}

Result<RegionList> OffsetRegionTree(BandedOffset banded, const RegionList& list,
                                    const OffsetArguments& args) {
  RegionList found;
  for (const RegionRecord* region : list) {
    // An outline A with hole B holding island C comes out in the order C, B, A.
    Result<RegionList> below = OffsetRegionTree(banded, region->children, args);
    if (!below) return below.code();
    found.splice(std::move(*below));
    Result<RegionList> own = OffsetOne(banded, *region, args);
    if (!own) return own.code();
    found.splice(std::move(*own));
    args.progress.Step();
  }
  return found;
}

Result<RegionList> OffsetRegionTreeCopy(BandedOffset banded, const RegionList& list,
                                        const OffsetArguments& args) {
  RegionList found;
  for (const RegionRecord* region : list) {
    Result<RegionList> children = OffsetRegionTreeCopy(banded, region->children, args);
    if (!children) return children.code();
    Result<RegionList> own = OffsetOne(banded, *region, args);
    if (!own) return own.code();
    if (own->empty()) {
      // Lifts the child tree one level: if B in the chain A, B, C vanishes, C becomes a child of
      // A.
      found.splice(std::move(*children));
    } else {
      // Single offsets come back without children, so this assignment overwrites nothing.
      own->front()->children = std::move(*children);
      found.splice(std::move(*own));
    }
    args.progress.Step();
  }
  return found;
}

Result<RegionList> OffsetRegionsInFrame(BandedOffset banded, RegionList& list,
                                        const OffsetArguments& args, FrameMode frame) {
  if (list.empty()) return RegionList{};
  return frame == FrameMode::kMerge ? OffsetAndMergeRegions(banded, list, args)
                                    : OffsetRegionsAsFrameHoles(banded, list, args);
}

Result<RegionList> OffsetAndMergeRegions(BandedOffset banded, const RegionList& list,
                                         const OffsetArguments& args) {
  RegionList work = CopyRegionList(CopyDepth::kWholeTree, list);
  // Tested before the flattening, so that the copy returned still has its nesting.
  if (std::abs(args.distance) < args.max_tolerance) return work;
  FlattenRegionTree(work);
  RegionList merged;
  while (std::unique_ptr<RegionRecord> region = work.pop_front()) {
    Result<RegionList> offset = MergedOffsetOf(banded, std::move(region), args);
    if (!offset) return offset.code();
    merged.splice(std::move(*offset));
  }
  // Each group was united only within itself and came back flat; this sorts the pieces of all
  // groups into one tree.
  if (const Code code = NestRegions({RegionInRegion, args.progress}, merged); Failed(code)) {
    return code;
  }
  return merged;
}

Result<RegionList> OffsetRegionsAsFrameHoles(BandedOffset banded, RegionList& list,
                                             const OffsetArguments& args) {
  if (list.empty()) return RegionList{};
  // Returning before the frame is built also leaves the orientation of the caller's list as it
  // was.
  if (std::abs(args.distance) < args.max_tolerance) {
    return CopyRegionList(CopyDepth::kWholeTree, list);
  }
  const Result<Box2D> box = TopLevelBox(list);
  if (!box) return box.code();
  // With distance 0.1 the rectangle lies 0.5 outside the box. Its sides move in by 0.1 and the
  // list's straight edges move out by 0.1, leaving 0.3 between them.
  Result<std::unique_ptr<RegionRecord>> frame =
      MakeFrameRegion(box->min, box->max, kFrameMarginDistances * args.distance);
  if (!frame) return frame.code();
  RegionList framed(std::move(*frame));
  RegionRecord& rectangle = *framed.front();
  // From here until the list is moved back, a failure must be held rather than returned, or the
  // caller would lose its regions.
  rectangle.children = std::move(list);
  const Code oriented_frame = OrientRegionTree(framed, Winding::kOutlinesCounterClockwise);
  Result<RegionList> merged = Failed(oriented_frame) ? Result<RegionList>(oriented_frame)
                                                     : OffsetAndMergeRegions(banded, framed, args);
  // The list comes back to the caller whatever happened.
  list = std::move(rectangle.children);
  // As holes the regions ran against the rectangle; as top-level regions they must run as outlines
  // again. A failed merge is reported ahead of a failure here.
  const Code reoriented = OrientRegionTree(list, Winding::kOutlinesCounterClockwise);
  if (!merged) return merged.code();
  if (Failed(reoriented)) return reoriented;
  if (merged->empty()) return RegionList{};
  RegionList holes = std::move(merged->front()->children);
  if (const Code oriented = OrientRegionTree(holes, Winding::kOutlinesCounterClockwise);
      Failed(oriented)) {
    return oriented;
  }
  return holes;
}

Result<std::unique_ptr<RegionRecord>> MakeFrameRegion(Point2D min, Point2D max, double margin) {
  const Point2D low{min.x - margin, min.y - margin};
  const Point2D high{max.x + margin, max.y + margin};
  PathRecord path;
  // A box from (0, 0) to (2, 1) with margin 0.5 gives (-0.5, -0.5), (-0.5, 1.5), (2.5, 1.5), (2.5,
  // -0.5) and the first point again, which closes the path.
  path.points = {low, {low.x, high.y}, high, {high.x, low.y}, low};
  path.codes = {ElementCode::kStart, ElementCode::kLineEnd, ElementCode::kLineEnd,
                ElementCode::kLineEnd, ElementCode::kLineEnd};
  // Four for five points, because the start point opens the path without being an element.
  path.element_count = 4;
  if (const Code code = ComputeElementBBoxes(path); Failed(code)) return code;
  return PathToRegion(std::move(path));
}

void DropPositiveRegions(RegionList& list) {
  for (RegionRecord* region : list) {
    if (region->area > kPositiveAreaLimit) list.remove(region);
  }
}

}  // namespace kelvra
