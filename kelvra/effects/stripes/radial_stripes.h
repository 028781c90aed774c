#pragma once
// Stripes about a centre: sectors radiating from it (a sunburst), and concentric rings whose
// widths change linearly across a band of radii. Neither turns the shapes.

#include <cstdint>
#include <optional>
#include <vector>

#include "host/export.h"
#include "host/params/stripes.h"
#include "host/records.h"
#include "kelvra/kernel/result.h"
#include "kelvra/regions/region_record.h"

namespace kelvra {

/// The corners of the n sectors: for sector i, its stripe runs from outer_start[i] to
/// outer_end[i] (counter-clockwise, the first from angle 0), and `inner` lies a short way from
/// the centre inside the part that is cut away.
struct SectorPoints {
  std::vector<Point2D> outer_start;
  std::vector<Point2D> outer_end;
  std::vector<Point2D> inner;
};

/// The sector corners over the extent, grown to hold the centre. The outer corners lie far
/// enough out that each cutting triangle covers its sector up to the extent's diagonal. None
/// when the diagonal is no longer than the inner offset w.
std::optional<SectorPoints> RadialSectorPoints(double w, Box2D extent, Point2D centre, int n,
                                               int percent, bool invert);

Code RadialStripeObjects(host::RadialStripeParams& params);
Code CircularStripeObjects(host::CircularStripeParams& params);

}  // namespace kelvra

SARVELLO_EXPORT int STP_RadientStripe(host::FuncStatus* status, host::RadialStripeParams* params);
SARVELLO_EXPORT int STP_CircularStripe(host::FuncStatus* status,
                                       host::CircularStripeParams* params);

/// The largest distance from the centre to a corner of the box (x0, y0)-(x1, y1).
SARVELLO_EXPORT void CcStripeGetMaxR(double cx, double cy, double x0, double y0, double x1,
                                     double y1, double* maxR);
/// The width of each ring gap: band times gapFraction over n.
SARVELLO_EXPORT double CcStripeGetGapSize(double band, double ignored, std::int16_t n,
                                          double gapFraction);
