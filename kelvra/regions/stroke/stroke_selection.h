#pragma once
// Stroking a drawing's outlines: the objects (the selection, or every object of the visible
// colour layers) are gathered per colour, each colour's shapes welded and cut by every colour
// met after it, each colour written back as one compound path in its layer, and one new compound
// path added that is a band of the stroke width centred on every outline, open paths included.

#include <cstdint>
#include <vector>

#include "host/entity.h"
#include "host/params/stroke.h"
#include "kelvra/kernel/code.h"
#include "kelvra/regions/region_record.h"

namespace kelvra {

/// Half widths below this make no band.
inline constexpr double kNoBandHalfWidth = 1e-4;

/// One colour's shapes, in the order the colours are first met.
struct ColorRegionEntry {
  RegionList closed;
  RegionList open;          // open paths: banded once, written back, never welded or cut
  std::uint16_t index = 0;  // palette position of the colour
  host::Handle layer = host::kNoHandle;  // the layer the first of its objects came from
};
using ColorRegionTable = std::vector<ColorRegionEntry>;

/// Adds an object's regions to the entry of its colour, made when missing.
Code AddToColorTable(host::Handle object, std::uint16_t index, host::Handle layer,
                     ColorRegionTable& table);

/// Gathers the objects per colour. With the record's all-objects flag, every object of the
/// visible colour layers becomes the selection first.
Code CollectStrokeColors(const host::StrokeParams& params, ColorRegionTable& table);

/// Each colour loses what the colours after it cover; then, for a half width of at least 1e-4,
/// the band list receives the outlines moved inward by h (reversed), the outlines moved outward
/// by h (welded, so that touching colours share one outer edge) and the bands of the open paths.
Code StrokeColorTable(double half_width, ColorRegionTable& table, RegionList& band);

/// Gathers, welds, strokes and writes. The band goes into the layer that takes new objects.
Code StrokeSelection(const host::StrokeParams& params);

}  // namespace kelvra
