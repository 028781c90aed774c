#include "kelvra/effects/pen_fill/generate_fill_path.h"

#include "kelvra/regions/region_copy.h"

#if __has_include("kelvra/regions/offset/region_tree_offset.h")
#include "kelvra/regions/offset/region_tree_offset.h"
#define SARVELLO_HAS_FRAME_OFFSET 1
#endif

namespace kelvra {

bool InsetIsAvailable() {
#ifdef SARVELLO_HAS_FRAME_OFFSET
  return true;
#else
  return false;
#endif
}

Result<RegionList> InsetFillRegion(const FillPathParams& params, RegionList& region) {
  // No inset: the region as it is.
  if (params.inset == 0.0) return CopyRegionList(CopyDepth::kWholeTree, region);
#ifdef SARVELLO_HAS_FRAME_OFFSET
  OffsetArguments args;
  args.distance = params.inset;
  args.max_tolerance = params.tolerance;
  args.corner = static_cast<CornerMode>(params.frame_word);
  RegionList inset;
  const Code code =
      OffsetRegionsInFrame(BandedOffset::kYes, region, args, FrameMode::kMerge, inset);
  if (Failed(code)) return code;
  return inset;
#else
  // This build has no region offset: refuse rather than plot hatching that spills past the
  // outline.
  return Code::kGeometryError;
#endif
}

}  // namespace kelvra
