#include "kelvra/effects/pen_fill/generate_fill_path.h"

#include "host/guards.h"
#include "host/messages.h"
#include "host/pen_fill.h"
#include "kelvra/effects/pen_fill/fill_order.h"
#include "kelvra/effects/pen_fill/hatch_region.h"
#include "kelvra/effects/pen_fill/plot_contours.h"
#include "kelvra/kernel/module.h"
#include "kelvra/kernel/report_status.h"
#include "kelvra/regions/boolean/containment.h"
#include "kelvra/regions/contour_join.h"
#include "kelvra/regions/conversion.h"
#include "kelvra/regions/nesting.h"
#include "kelvra/regions/region_copy.h"
#include "kelvra/regions/region_flatten.h"
#include "kelvra/regions/region_orient.h"

namespace kelvra {

namespace {

constexpr double kFillZeroLength = 1e-5;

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
Code PlotOutlines(const RegionRecord& region, const Progress& progress) {
  RegionList outlines(CopyRegion(CopyDepth::kWholeTree, region));
  if (const Code code = RemoveZeroLengthInRegions(kFillZeroLength, outlines); Failed(code)) {
    return code;
  }
  progress.Step();
  const Code code = PlotRegionTreeOutlines(outlines);
  progress.Step();
  return code;
}

/// The region is the only member of its list.
Code FillRegion(const FillPathParams& params, RegionList& region) {
  if (const Code code = HatchInset(params, region); Failed(code)) return code;
  if (params.progress.StopRequested()) return Code::kCancelled;
  return PlotOutlines(*region.front(), params.progress);
}

}  // namespace

Code FillRegions(const FillPathParams& params, RegionList& regions) {
  RegionList filled;
  Code code = Code::kDone;
  while (!regions.empty()) {
    RegionList region(regions.pop_front());
    code = FillRegion(params, region);
    filled.splice(std::move(region));
    if (Failed(code)) break;
  }
  filled.splice(std::move(regions));
  regions = std::move(filled);
  return code;
}

Code PenFillObject(host::Handle object, double pen_width, double angle) {
  Result<EntityRegions> found = SplitEntityRegions(object, ConversionMode::kFlat);
  if (!found) return found.code();
  RegionList& regions = found->closed;
  FillPathParams params = InitFillPathParams(angle, pen_width, kFillToleranceCeiling);
  params.progress = HostProgress();
  if (const Code code = PlotRegionTreeOutlines(found->open); Failed(code)) return code;
  // Open paths alone are a complete fill.
  if (regions.empty()) return Code::kDone;
  if (const Code code = NestRegions({RegionRelation, params.progress}, regions); Failed(code))
    return code;
  if (const Code code = OrientRegionTree(regions, Winding::kOutlinesCounterClockwise);
      Failed(code)) {
    return code;
  }
  params.progress.Step();
  if (const Code code = OrderFillRegions(regions); Failed(code)) return code;
  if (params.progress.StopRequested()) return Code::kCancelled;
  return FillRegions(params, regions);
}

}  // namespace kelvra

SARVELLO_EXPORT std::int16_t GenerateFillPath(host::Handle object, double pen_width, double angle) {
  using kelvra::Code;
  const Code code = host::GuardExport(Code::kOutOfMemory, Code::kGeometryError, [&] {
    host::BusyScope busy;
    return kelvra::PenFillObject(object, pen_width, angle);
  });
  kelvra::ReportStatus(code);
  return kelvra::Succeeded(code) ? 1 : 0;
}
