/*
 * Takes the regions off the list one at a time, hatches a shrunk version of each and then plots
 * the outlines of the unshrunk one. Both passes work on regions of their own, so the list comes
 * back with its members in the same order. The first failure or a stop request ends the run, and
 * its code is returned.
 */
#include "kelvra/effects/pen_fill/fill_regions.h"

#include "kelvra/effects/pen_fill/hatch_region.h"
#include "kelvra/effects/pen_fill/plot_contours.h"
#include "kelvra/regions/contour_join.h"
#include "kelvra/regions/offset/region_tree_offset.h"
#include "kelvra/regions/region_copy.h"

namespace kelvra {

namespace {

constexpr double kFillZeroLength = 1e-5;

// Tidies the inset regions before hatching, then gives each piece away to HatchRegion. When no
// piece is left the loop does nothing and the code is kDone, so the outlines are still plotted.
Code HatchInset(const FillPathParams& params, RegionList& region) {
  Result<RegionList> inset = InsetFillRegion(params, region);
  if (!inset.ok()) return inset.code();
  if (const Code code = RemoveZeroLengthInRegions(kFillZeroLength, *inset); Failed(code)) {
    return code;
  }
  params.progress.Step();
  while (std::unique_ptr<RegionRecord> piece = inset->pop_front()) {
    if (const Code code = HatchRegion(params, std::move(piece)); Failed(code)) return code;
    params.progress.Step();
  }
  return Code::kDone;
}

/// The region's outlines as it stood before the inset, holes and islands first.
Code PlotOutlines(const RegionRecord& region, const Progress& progress, const PenPlotter& plotter) {
  // The clean-up edits what it is given, so it runs on a copy.
  RegionList outlines(CopyRegion(CopyDepth::kWholeTree, region));
  if (const Code code = RemoveZeroLengthInRegions(kFillZeroLength, outlines); Failed(code)) {
    return code;
  }
  progress.Step();
  const Code code = PlotRegionTreeOutlines(outlines, plotter);
  progress.Step();
  return code;
}

/// The region is the only member of its list.
Code FillRegion(const FillPathParams& params, RegionList& region) {
  if (const Code code = HatchInset(params, region); Failed(code)) return code;
  if (params.progress.StopRequested()) return Code::kCancelled;
  return PlotOutlines(*region.front(), params.progress, params.plotter);
}

}  // namespace

Result<RegionList> InsetFillRegion(const FillPathParams& params, RegionList& region) {
  // No inset: the region as it is.
  if (params.inset == 0.0) return CopyRegionList(CopyDepth::kWholeTree, region);
  OffsetArguments args;
  args.progress = params.progress;
  args.distance = params.inset;
  args.max_tolerance = params.tolerance;
  args.corner = static_cast<CornerMode>(params.frame_word);
  return OffsetRegionsInFrame(BandedOffset::kYes, region, args, FrameMode::kMerge);
}

Code FillRegions(const FillPathParams& params, RegionList& regions) {
  RegionList filled;
  Code code = Code::kDone;
  while (!regions.empty()) {
    RegionList region(regions.pop_front());
    code = FillRegion(params, region);
    // The region goes back before the code is looked at, so a failing one is kept too; the regions
    // not yet reached follow it after the loop.
    filled.splice(std::move(region));
    if (Failed(code)) break;
  }
  filled.splice(std::move(regions));
  regions = std::move(filled);
  return code;
}

}  // namespace kelvra
