#include "kelvra/effects/shadows/block_shadow.h"

#include <cmath>
#include <memory>
#include <utility>

#include "kelvra/regions/offset/region_offset.h"
#include "kelvra/regions/offset/region_tree_offset.h"
#include "kelvra/regions/region_copy.h"
#include "kelvra/regions/region_flatten.h"
#include "kelvra/regions/region_orient.h"
#include "kelvra/regions/region_reverse.h"

namespace kelvra {

namespace {

constexpr double kBandTolerance = 0.001;

bool HoleHoldsIsland(const RegionList& list) {
  for (const RegionRecord* region : list) {
    for (const RegionRecord* hole : region->children) {
      if (!hole->children.empty()) return true;
    }
  }
  return false;
}

/// |sum of the signed areas of the top-level regions and their holes|.
double NetArea(const RegionList& list) {
  double sum = 0.0;
  for (const RegionRecord* region : list) {
    sum += region->area;
    for (const RegionRecord* hole : region->children) sum += hole->area;
  }
  return std::fabs(sum);
}

Result<RegionList> OffsetAlone(const RegionList& one, double distance, OffsetSide side,
                               const Progress& progress) {
  const OffsetArguments args{distance, kBandTolerance, side,    CornerMode::kRound,
                             false,    false,          progress};
  return OffsetRegionsAndHoles(BandedOffset::kNo, one, args);
}

/// For every outline the ring between it and its inset, for every hole the ring between it and
/// its outset.
Result<RegionList> InlineBand(const RegionList& source, double distance, const Progress& progress) {
  RegionList copy = CopyRegionList(CopyDepth::kWithChildren, source);
  RegionList band;
  while (std::unique_ptr<RegionRecord> region = copy.pop_front()) {
    RegionList holes = std::move(region->children);
    RegionList alone(std::move(region));
    Result<RegionList> inset = OffsetAlone(alone, distance, OffsetSide::kLeft, progress);
    if (!inset) return inset.code();
    if (const Code code = ReverseRegionList(*inset); Failed(code)) return code;
    std::unique_ptr<RegionRecord> outline = alone.pop_front();
    outline->children = std::move(*inset);
    band.push_back(std::move(outline));
    while (std::unique_ptr<RegionRecord> hole = holes.pop_front()) {
      if (const Code code = ReverseRegionTree(*hole); Failed(code)) return code;
      RegionList hole_alone(std::move(hole));
      Result<RegionList> outset = OffsetAlone(hole_alone, distance, OffsetSide::kRight, progress);
      if (!outset) return outset.code();
      std::unique_ptr<RegionRecord> back = hole_alone.pop_front();
      if (const Code code = ReverseRegionTree(*back); Failed(code)) return code;
      // A hole whose outset vanished leaves nothing to ring it.
      if (RegionRecord* first = outset->front()) first->children.push_back(std::move(back));
      band.splice(std::move(*outset));
    }
  }
  return band;
}

}  // namespace

Result<RegionList> BlockShadowOf(RegionList source, const BlockShadowOptions& options,
                                 const EffectWriter& band_writer) {
  if (source.empty()) return source;
  if (const Code code = OrientRegionTree(source, Winding::kOutlinesCounterClockwise);
      Failed(code)) {
    return code;
  }
  const bool has_islands = options.replace_by_band || HoleHoldsIsland(source);
  FlattenRegionTree(source);
  if (options.replace_by_band) {
    // An outward distance would make the band larger than the shapes.
    if (options.band_width < 0.0) return Code::kOffsetTooLarge;
    Result<RegionList> band = InlineBand(source, options.band_width, options.progress);
    if (!band) return band.code();
    if (NetArea(*band) > NetArea(source)) return Code::kOffsetTooLarge;
    source = std::move(*band);
    if (const Code code = band_writer.Write(source); Failed(code)) return code;
  }
  options.progress.Step();
  Result<RegionList> shadow =
      ExtrudeShadow(options.geometry, has_islands, source, options.progress);
  if (!shadow) return shadow.code();
  options.progress.Step();
  return shadow;
}

}  // namespace kelvra
