/*
 * Shrinks a region by the fill's inset, with tolerance and corner mode taken from the same record;
 * an inset of exactly zero skips the offset and gives a deep copy that the caller may consume.
 */
#include "kelvra/effects/pen_fill/generate_fill_path.h"

#include "kelvra/regions/offset/region_tree_offset.h"
#include "kelvra/regions/region_copy.h"

namespace kelvra {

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

}  // namespace kelvra
