#pragma once
// Parallel stripes: the selected shapes cut into n equal stripes with n - 1 equal gaps between
// them, across x or y of a frame turned by the record's angle, or only the gaps kept.

#include "host/export.h"
#include "host/params/stripes.h"
#include "host/records.h"
#include "kelvra/kernel/result.h"
#include "kelvra/regions/region_record.h"

namespace kelvra {

/// The extent is grown by this on every side before it is divided, so that the cutters reach
/// past the shapes.
inline constexpr double kStripeExtentMargin = 0.001;

/// The cutting rectangles over the extent (in the turned frame): the gaps, or with `isinvert`
/// the stripes. None for at most one stripe. kBadArgument when the widths come out negative or
/// not finite (a gap, or all gaps together, longer than the extent). Rectangles of no width
/// are left out.
Result<RegionList> StripeGapBoxes(const host::StripeParams& params, Box2D extent);

/// Cuts the selection colour by colour and writes one compound per colour into its layer.
Code StripeObjects(const host::StripeParams& params);

}  // namespace kelvra

SARVELLO_EXPORT int HF_Stripe(host::FuncStatus* status, host::StripeParams* params);
