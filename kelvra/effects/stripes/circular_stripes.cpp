// Concentric ring stripes: the ring gaps come from the fixed-gap gradient layout, laid over radii
// from the inner radius to the end of the band.

#include <algorithm>
#include <cmath>

#include "kelvra/effects/stripes/cutter_shapes.h"
#include "kelvra/effects/stripes/gradient_layout.h"
#include "kelvra/effects/stripes/radial_stripes.h"
#include "kelvra/effects/stripes/stripe_frame.h"
#include "kelvra/kernel/command_frame.h"
#include "kelvra/kernel/module.h"

namespace kelvra {

namespace {

constexpr std::int16_t kWholePercent = 100;
constexpr double kPercent = 0.01;
constexpr std::int16_t kFixedGapMode = 1;
/// The layout from the inner edge outwards; the mirrored one starts at the outer edge.
constexpr std::int16_t kFromInnerEdge = 4;

// Radii about `centre`, with `inner` below `outer` once CircularStripeObjects fills it. `outer`
// can pass `farthest`: an inner radius of 20 and a band of 100 over shapes reaching 100 give 120.
struct RingPattern {
  Point2D centre;
  double inner = 0.0;     // where the band starts
  double outer = 0.0;     // where it ends
  double farthest = 0.0;  // the farthest corner of the shapes
};

/// The gaps as rings, or with `invert` the rings around and between them.
Code GapRings(const RingPattern& ring, std::vector<GapBox> gaps, bool invert, RegionList& rings,
              const Progress& progress) {
  // The mirrored layout lists its gaps from the outer edge inwards, while the inverted branch
  // pairs each gap with the next one out. Here y holds a radius.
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
  // front() needs at least one gap, which RingCutters ensures by coming here only with two or more
  // stripes. This disk starts at the centre, so it also covers what lies inside the band's inner
  // radius.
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
  // Adds nothing when the last gap already ends at or past the farthest corner.
  return RingRegion(ring.centre, gaps.back().upper.y, ring.farthest, true, rings, progress);
}

/// The whole band as one ring (a disk from the centre).
Code BandRing(const RingPattern& ring, RegionList& rings, const Progress& progress) {
  return RingRegion(ring.centre, ring.inner, ring.outer, ring.inner != 0.0, rings, progress);
}

Result<RegionList> RingCutters(const host::CircularStripeParams& params, const RingPattern& ring,
                               const Progress& progress) {
  RegionList rings;
  const bool invert = params.invertFlag != 0;
  Code code = Code::kDone;
  // At 100 percent the band is all gap, whatever the stripe count, so this test comes before the
  // one for a single stripe. Inverted, the cutters are what lies inside and outside the band.
  if (params.gapPercent == kWholePercent) {
    if (invert) {
      code = RingRegion(ring.centre, 0.0, ring.inner, false, rings, progress);
      if (Succeeded(code))
        code = RingRegion(ring.centre, ring.outer, ring.farthest, true, rings, progress);
    } else {
      code = BandRing(ring, rings, progress);
    }
  } else if (params.gapPercent == 0 || params.nStripes <= 1) {
    if (invert) code = BandRing(ring, rings, progress);
  } else {
    const double band = ring.outer - ring.inner;
    // For a band of 100, 5 stripes and 40 percent the gap is 8. The four gaps take 32 and leave 68
    // for the stripes to share by the ratio.
    const double gap = CcStripeGetGapSize(band, params.ratioPercent * kPercent, params.nStripes,
                                          params.gapPercent * kPercent);
    const std::int16_t direction = params.outwardFlag ? kFromInnerEdge : kMirroredDirection;
    // The radii go in as the band's y range, so lower.y and upper.y of each box are the two radii
    // of one gap; x plays no part and stays 0.
    Result<std::vector<GapBox>> gaps =
        GradientGaps(kFixedGapMode, params.ratioPercent * kPercent, direction, gap, params.nStripes,
                     Band{0.0, ring.inner, 0.0, ring.outer});
    if (!gaps) return gaps.code();
    code = GapRings(ring, std::move(*gaps), invert, rings, progress);
  }
  if (Failed(code)) return code;
  return rings;
}

double FarthestCorner(Point2D centre, const Box2D& box) {
  double farthest = 0.0;
  CcStripeGetMaxR(centre.x, centre.y, box.min.x, box.min.y, box.max.x, box.max.y, &farthest);
  return farthest;
}

std::int16_t ClampPercent(std::int16_t percent) {
  return std::clamp<std::int16_t>(percent, 0, kWholePercent);
}

}  // namespace

Code CircularStripeObjects(host::CircularStripeParams& params) {
  const bool invert = params.invertFlag != 0;
  // A band that starts past its own width keeps nothing of an inverted pattern.
  if (params.innerRadius >= params.bandWidth && invert) return Code::kDone;
  const Progress progress = HostProgress();
  Result<RegionList> groups = StripeGroupsOfSelection();
  if (!groups) return groups.code();
  progress.Step();
  const Result<Box2D> extent = GroupsExtent(*groups);
  if (!extent) return extent.code();
  const Point2D centre{params.centreX, params.centreY};
  const double farthest = FarthestCorner(centre, *extent);
  // This changes the caller's record, so the lowered width is visible after the command.
  if (params.bandWidth > farthest) params.bandWidth = farthest;
  // Tested again because the width may just have dropped: with an inner radius of 60, a band of 80
  // and a farthest corner at 50, the width becomes 50 and no longer exceeds the inner radius. This
  // exit holds for inverted patterns too.
  if (params.innerRadius >= params.bandWidth) return WriteGroupsUnchanged(*groups);
  const RingPattern ring{centre, params.innerRadius, params.innerRadius + params.bandWidth,
                         farthest};
  const Result<RegionList> rings = RingCutters(params, ring, progress);
  if (!rings) return rings.code();
  return CutAndWriteGroups(*groups, *rings, TurnBack{});
}

}  // namespace kelvra

SARVELLO_EXPORT int STP_CircularStripe(host::FuncStatus* status,
                                       host::CircularStripeParams* params) {
  using namespace kelvra;
  return RunCommand(status, [&] {
    return RunStripeCommand(*status, [&] {
      params->ratioPercent = ClampPercent(params->ratioPercent);
      // RingCutters compares with exactly 100 and 0, so 130 or -5 has to become one of these
      // first.
      params->gapPercent = ClampPercent(params->gapPercent);
      return CircularStripeObjects(*params);
    });
  });
}

SARVELLO_EXPORT void CcStripeGetMaxR(double cx, double cy, double x0, double y0, double x1,
                                     double y1, double* maxR) {
  const double corners[][2] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
  double farthest = 0.0;
  for (const auto& corner : corners) {
    farthest = std::max(farthest, std::hypot(corner[0] - cx, corner[1] - cy));
  }
  *maxR = farthest;
}

// The ratio has no effect on the gap. n must not be 0; RingCutters calls this only with n above 1.
SARVELLO_EXPORT double CcStripeGetGapSize(double band, double /*ignored*/, std::int16_t n,
                                          double gapFraction) {
  return band * gapFraction / n;
}
