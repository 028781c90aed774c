// Concentric ring stripes: the ring gaps come from the fixed-gap gradient layout, laid over radii
// from the inner radius to the end of the band.

#include <algorithm>
#include <cmath>

#include "kelvra/effects/stripes/cutter_shapes.h"
#include "kelvra/effects/stripes/gradient_layout.h"
#include "kelvra/effects/stripes/radial_stripes.h"
#include "kelvra/effects/stripes/stripe_frame.h"

namespace kelvra {

namespace {

constexpr std::int16_t kWholePercent = 100;
constexpr double kPercent = 0.01;
constexpr std::int16_t kFixedGapMode = 1;
/// The layout from the inner edge outwards; the mirrored one starts at the outer edge.
constexpr std::int16_t kFromInnerEdge = 4;

struct RingPattern {
  Point2D centre;
  double inner = 0.0;     // where the band starts
  double outer = 0.0;     // where it ends
  double farthest = 0.0;  // the farthest corner of the shapes
};

/// The gaps as rings, or with `invert` the rings around and between them.
Code GapRings(const RingPattern& ring, std::vector<GapBox> gaps, bool invert, RegionList& rings,
              const Progress& progress) {
  std::sort(gaps.begin(), gaps.end(),
            [](const GapBox& a, const GapBox& b) { return a.lower.y < b.lower.y; });
  if (!invert) {
    for (const GapBox& gap : gaps) {
      if (const Code code =
              RingRegion(ring.centre, gap.lower.y, gap.upper.y, true, rings, progress);
          Failed(code)) {
        return code;
      }
    }
    return Code::kDone;
  }
  if (const Code code = RingRegion(ring.centre, 0.0, gaps.front().lower.y, false, rings, progress);
      Failed(code)) {
    return code;
  }
  for (std::size_t i = 1; i < gaps.size(); ++i) {
    if (const Code code =
            RingRegion(ring.centre, gaps[i - 1].upper.y, gaps[i].lower.y, true, rings, progress);
        Failed(code)) {
      return code;
    }
  }
  return RingRegion(ring.centre, gaps.back().upper.y, ring.farthest, true, rings, progress);
}

/// The whole band as one ring (a disk from the centre).
Code BandRing(const RingPattern& ring, RegionList& rings, const Progress& progress) {
  return RingRegion(ring.centre, ring.inner, ring.outer, ring.inner != 0.0, rings, progress);
}

Result<RegionList> RingCutters(const CircularStripeOptions& options, const RingPattern& ring,
                               const Progress& progress) {
  RegionList rings;
  const bool invert = options.invert;
  Code code = Code::kDone;
  if (options.gap_percent == kWholePercent) {
    if (invert) {
      code = RingRegion(ring.centre, 0.0, ring.inner, false, rings, progress);
      if (Succeeded(code))
        code = RingRegion(ring.centre, ring.outer, ring.farthest, true, rings, progress);
    } else {
      code = BandRing(ring, rings, progress);
    }
  } else if (options.gap_percent == 0 || options.stripes <= 1) {
    if (invert) code = BandRing(ring, rings, progress);
  } else {
    const double band = ring.outer - ring.inner;
    const double gap = RingGapSize(band, options.stripes, options.gap_percent * kPercent);
    const std::int16_t direction = options.outward ? kFromInnerEdge : kMirroredDirection;
    Result<std::vector<GapBox>> gaps =
        GradientGaps(kFixedGapMode, options.ratio_percent * kPercent, direction, gap,
                     options.stripes, Band{0.0, ring.inner, 0.0, ring.outer});
    if (!gaps) return gaps.code();
    code = GapRings(ring, std::move(*gaps), invert, rings, progress);
  }
  if (Failed(code)) return code;
  return rings;
}

}  // namespace

bool CircularStripesKeepNothing(const CircularStripeOptions& options) {
  return options.inner_radius >= options.band_width && options.invert;
}

Code CircularStripeGroups(const CircularStripeOptions& options, RegionList& groups,
                          const EffectWriter& writer, double& band_width) {
  band_width = options.band_width;
  const Progress& progress = options.progress;
  progress.Step();
  const Result<Box2D> extent = GroupsExtent(groups);
  if (!extent) return extent.code();
  const Point2D centre = options.centre;
  const double farthest = FarthestCornerDistance(centre, extent->min, extent->max);
  if (band_width > farthest) band_width = farthest;
  if (options.inner_radius >= band_width) return PassGroupsUncut(groups, writer);
  const RingPattern ring{centre, options.inner_radius, options.inner_radius + band_width, farthest};
  const Result<RegionList> rings = RingCutters(options, ring, progress);
  if (!rings) return rings.code();
  return CutGroups(groups, *rings, TurnBack{}, progress, writer);
}

double FarthestCornerDistance(Point2D centre, Point2D min, Point2D max) {
  const double corners[][2] = {{min.x, min.y}, {max.x, min.y}, {max.x, max.y}, {min.x, max.y}};
  double farthest = 0.0;
  for (const auto& corner : corners) {
    farthest = std::max(farthest, std::hypot(corner[0] - centre.x, corner[1] - centre.y));
  }
  return farthest;
}

double RingGapSize(double band, std::int16_t n, double gap_fraction) {
  return band * gap_fraction / n;
}

}  // namespace kelvra
