#pragma once
// Stripes about a centre: sectors radiating from it (a sunburst), and concentric rings whose
// widths change linearly across a band of radii. Neither turns the shapes.

#include <cstdint>
#include <optional>
#include <vector>

#include "host/geometry_types.h"
#include "kelvra/effects/effect_writer.h"
#include "kelvra/kernel/progress.h"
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

/// The sunburst: the number of sectors about the centre, the share of each sector its stripe
/// takes (percent, 0 to 100), and whether the gaps are kept instead.
struct RadialStripeOptions {
  Point2D centre;
  int stripes = 8;
  int stripe_percent = 50;
  bool invert = false;
  Progress progress;  // a step for each cutting sector, and one per group
};

/// Cuts the colour groups (each group's members in its children) into sectors and hands each
/// group's remainder to the writer; a pattern that keeps all of every shape hands them on
/// uncut, one that keeps nothing hands on nothing. kBadArgument for no sectors.
Code RadialStripeGroups(const RadialStripeOptions& options, RegionList& groups,
                        const EffectWriter& writer);

/// The rings: `stripes` rings over the band from the inner radius outwards, the last ring's
/// width `ratio_percent` of the first's and the gaps `gap_percent` of the band (each 0 to 100),
/// laid from the inner edge or from the outer one, the gaps kept instead when inverted.
struct CircularStripeOptions {
  Point2D centre;
  std::int16_t stripes = 3;
  double inner_radius = 0.0;
  double band_width = 1.0;
  std::int16_t ratio_percent = 50;
  std::int16_t gap_percent = 50;
  bool invert = false;
  bool outward = true;
  Progress progress;  // a step once the extent is known, the rings' own, and one per group
};

/// Whether the pattern keeps nothing whatever the shapes: an inverted band that starts past its
/// own width.
bool CircularStripesKeepNothing(const CircularStripeOptions& options);

/// Cuts the colour groups into rings and hands each group's remainder to the writer. The band
/// is narrowed to the farthest corner of the shapes; `band_width` is what it came to. A band
/// that starts past its width hands the shapes on uncut.
Code CircularStripeGroups(const CircularStripeOptions& options, RegionList& groups,
                          const EffectWriter& writer, double& band_width);

/// The largest distance from the centre to a corner of the box.
double FarthestCornerDistance(Point2D centre, Point2D min, Point2D max);

/// The width of each ring gap: band times gap_fraction over n.
double RingGapSize(double band, std::int16_t n, double gap_fraction);

}  // namespace kelvra
