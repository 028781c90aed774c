#pragma once
// Trapping a drawing's colours: the objects (the selection, or every object of the visible
// colour layers) are gathered into one group per colour, each group welded, the overlaps
// between colours resolved in palette order, and each colour written back as one compound path
// in its layer. Open paths take no part in the overlaps and go back into their colour's compound.

#include <cstdint>

#include "host/entity.h"
#include "host/params/trapping.h"
#include "kelvra/kernel/code.h"
#include "kelvra/regions/region_record.h"

namespace kelvra {

/// The colour index of a layer not found in the palette.
inline constexpr std::uint16_t kNoColourIndex = 0xFFFF;
/// Widths within this of 0 make the trap and the spread a knock-out.
inline constexpr double kNoTrapWidth = 1e-4;

/// The palette position of a layer's colour, from 0; kNoColourIndex when it has none.
std::uint16_t ColorListIndex(host::Handle layer);

/// Orders groups by the palette position of their layers' colours; equal ones keep no order.
void SortGroupsByColor(RegionList& groups);

/// Gathers the objects into colour groups, oriented and with islands lifted. With the record's
/// all-objects flag, every object of the visible colour layers (of the two chosen colours, when
/// not all) becomes the selection first.
Code CollectTrapGroups(const host::TrappingParams& params, RegionList& groups);

/// Normalises the record (a width of 0 knocks out; the orientation flag set), gathers, resolves
/// and writes the colours. kDone for nothing to trap.
Code TrapSelection(host::TrappingParams& params);

}  // namespace kelvra
