#pragma once
// The drop shadow: a flat copy of the selected shapes moved by the drop offset behind them,
// optionally spread by a width, trimmed against the shapes by one of eight styles and written
// as one compound into the shadow's colour layer. Two styles draw the shadow as an outline
// band, and one of them replaces the shapes by outlines in their own colours too.

#include <cstdint>

#include "host/entity.h"
#include "host/params/drop_shadow.h"
#include "kelvra/kernel/code.h"
#include "kelvra/regions/region_record.h"

namespace kelvra {

enum class DropStyle : std::int16_t {
  kBehind = 1,          // the spread shadow behind the shapes
  kWelded = 2,          // shapes and shadow welded
  kUnder = 3,           // the shadow reaches under the shapes by the spread
  kGap = 4,             // a gap of the spread between shapes and shadow
  kAfterMove = 5,       // the shadow starts after the shapes moved by the spread
  kSpreadWelded = 6,    // the spread shapes and the shadow welded
  kOutline = 7,         // the gap style drawn as an outline band
  kOutlineSources = 8,  // that, with the shapes replaced by outlines in their colours
};

/// Offsets of this size or less in both directions make no shadow.
inline constexpr double kNoDrop = 1e-5;

/// The shadow of one colour group's regions, appended to `shadows`. The regions are oriented,
/// their islands lifted and, for the style that starts after a move, replaced by the moved
/// shapes' difference. kBadArgument for a style outside 1 to 8.
Code DropShadowOfGroup(const host::DropShadowParams& params, RegionList& group_regions,
                       RegionList& shadows);

/// The shadow of the selection, written into the layer; the spread and outline widths are
/// stored back as their sizes. Reports its result.
Code DropShadowBody(host::DropShadowParams& params, host::Handle shadow_layer, bool undoable);

}  // namespace kelvra
