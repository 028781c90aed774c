#pragma once
// The drop shadow: a flat copy of the selected shapes moved by the drop offset behind them,
// optionally spread by a width, trimmed against the shapes by one of eight styles, as one
// compound. Two styles draw the shadow as an outline band, and one of them replaces the shapes
// by outlines in their own colours too.

#include <cstdint>

#include "host/geometry_types.h"
#include "kelvra/effects/effect_writer.h"
#include "kelvra/kernel/code.h"
#include "kelvra/kernel/progress.h"
#include "kelvra/kernel/result.h"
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

/// How the shadow drops: its offset, the style (1 to 8, as DropStyle), and the spread and the
/// outline band's width as sizes, inches.
struct DropShadowOptions {
  host::Point2D drop;
  std::int16_t style = static_cast<std::int16_t>(DropStyle::kBehind);
  double spread_width = 0.0;
  double outline_width = 0.0;
  Progress progress;  // a step before and after each group's shadow, and the engine's own
};

/// The shadow of one colour group's regions, appended to `shadows`. The regions are oriented,
/// their islands lifted and, for the style that starts after a move, replaced by the moved
/// shapes' difference. kBadArgument for a style outside 1 to 8.
Code DropShadowOfGroup(const DropShadowOptions& options, RegionList& group_regions,
                       RegionList& shadows);

/// The shadow of the colour groups (each group's regions in its children, open paths among
/// them passed over), as one list. For the style that replaces the shapes, each group's outline
/// band is handed to the writer with the group's key as soon as it is made.
Result<RegionList> DropShadows(const DropShadowOptions& options, RegionList& groups,
                               const EffectWriter& outlines);

}  // namespace kelvra
