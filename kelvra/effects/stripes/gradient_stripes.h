#pragma once
// Gradient stripes: the selected shapes cut into stripes whose widths change linearly from one
// side of the selection to the other, in a frame turned by the record's angle.

#include <cstdint>
#include <vector>

#include "host/export.h"
#include "host/params/stripes.h"
#include "host/records.h"
#include "kelvra/effects/stripes/gradient_layout.h"
#include "kelvra/kernel/result.h"
#include "kelvra/regions/region_record.h"

namespace kelvra {

/// The angle that directions 0 and 1 store into the record, to the nine decimals it was always
/// written with.
inline constexpr double kGradientUpAngle = 1.570796327;

/// The cutters over the extent: the gaps, or with `invert` the stripes between and around
/// them. Rectangles without area are left out; none at all for no gaps.
Result<RegionList> GradientCutters(std::vector<GapBox> gaps, const Box2D& extent, bool invert);

/// Cuts the selection colour by colour and writes one compound per colour into its layer. Sets
/// the record's angle for directions 0 and 1.
Code GradientStripeObjects(host::GradientStripeParams& params);

}  // namespace kelvra

SARVELLO_EXPORT int STP_GradientStripe(host::FuncStatus* status,
                                       host::GradientStripeParams* params);

/// The selection's extent in the frame turned by minus the angle, and that extent's centre in
/// the drawing. 0 for an empty selection (nothing written), else 10 or a failure code.
SARVELLO_EXPORT std::int16_t Getlinkrotatedextend(double* centreX, double* centreY, double angle,
                                                  host::Point2D* extentMin,
                                                  host::Point2D* extentMax);
