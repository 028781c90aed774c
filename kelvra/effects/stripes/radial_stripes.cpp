#include "kelvra/effects/stripes/radial_stripes.h"

#include <algorithm>
#include <cmath>

#include "kelvra/effects/stripes/cutter_shapes.h"
#include "kelvra/effects/stripes/stripe_frame.h"
#include "kelvra/kernel/primitives/tolerances.h"
#include "kelvra/regions/region_orient.h"

namespace kelvra {

namespace {

constexpr int kWholePercent = 100;
constexpr int kHalfPercent = 50;
/// The share of the whole that one percent is.
constexpr double kPerPercent = 0.01;
/// The inner corners lie this far from the centre, or a hundredth of a small extent's side.
constexpr double kInnerOffset = 0.001;
constexpr double kInnerShare = 0.01;
constexpr double kSameLength = 1e-8;
/// Triangle corners closer than this (squared) make no triangle.
constexpr double kCornersMeetSq = 1e-8;

double DistanceSq(Point2D a, Point2D b) {
  const Point2D d = b - a;
  return d.x * d.x + d.y * d.y;
}

Code AddTriangle(Point2D p1, Point2D p2, Point2D apex, const Progress& progress,
                 RegionList& cutters) {
  if (DistanceSq(p1, p2) < kCornersMeetSq || DistanceSq(p1, apex) < kCornersMeetSq ||
      DistanceSq(p2, apex) < kCornersMeetSq) {
    return Code::kDone;
  }
  Result<std::unique_ptr<RegionRecord>> triangle = TriangleRegion(p1, p2, apex);
  if (!triangle) return triangle.code();
  cutters.push_back(std::move(*triangle));
  progress.Step();
  return Code::kDone;
}

/// What is left of the pattern when it keeps all or nothing of each shape.
enum class Whole { kNothing, kEverything, kCut };

/// All or nothing when the stripe takes none or all of each sector; a single sector keeps
/// its shapes up to half and loses them above. An inverted pattern keeps the other part.
Whole WholeOrNothing(int n, int percent, bool invert) {
  Whole kept = Whole::kCut;
  if (percent == 0) {
    kept = Whole::kNothing;
  } else if (percent == kWholePercent) {
    kept = Whole::kEverything;
  } else if (n == 1) {
    kept = percent > kHalfPercent ? Whole::kNothing : Whole::kEverything;
  }
  if (kept == Whole::kCut || !invert) return kept;
  return kept == Whole::kNothing ? Whole::kEverything : Whole::kNothing;
}

Result<RegionList> SectorCutters(const SectorPoints& s, bool invert, const Progress& progress) {
  RegionList cutters;
  const std::size_t n = s.inner.size();
  for (std::size_t i = 0; i < n; ++i) {
    const Code code =
        invert ? AddTriangle(s.outer_start[i], s.outer_end[i], s.inner[i], progress, cutters)
               : AddTriangle(s.outer_end[i], s.outer_start[(i + 1) % n], s.inner[i], progress,
                             cutters);
    if (Failed(code)) return code;
  }
  if (const Code code = OrientRegionTree(cutters, Winding::kOutlinesCounterClockwise);
      Failed(code)) {
    return code;
  }
  return cutters;
}

}  // namespace

std::optional<SectorPoints> RadialSectorPoints(double w, Box2D extent, Point2D centre, int n,
                                               int percent, bool invert) {
  ExtendBBox(centre, extent);
  const double diagonal = std::hypot(extent.Width(), extent.Height());
  if (std::abs(diagonal - w) <= kSameLength) return std::nullopt;
  const double sector = kTwoPi / n;
  const double stripe = percent * sector * kPerPercent;
  const double inner_angle = invert ? stripe / 2 : sector - stripe / 2;
  // The triangle's far side must clear the diagonal all along: its corners lie at the
  // diagonal over the cosine of half the triangle's own apex angle.
  const double half_apex = invert ? stripe / 2 : (sector - stripe) / 2;
  const double outer = std::abs(diagonal / std::cos(half_apex));
  SectorPoints points;
  double phi = 0.0;
  double theta = inner_angle;
  for (int i = 0; i < n; ++i) {
    points.outer_start.push_back(centre + Point2D{std::cos(phi), std::sin(phi)} * outer);
    points.outer_end.push_back(centre +
                               Point2D{std::cos(phi + stripe), std::sin(phi + stripe)} * outer);
    points.inner.push_back(centre + Point2D{std::cos(theta), std::sin(theta)} * w);
    phi += sector;
    theta += sector;
  }
  return points;
}

Code RadialStripeGroups(const RadialStripeOptions& options, RegionList& groups,
                        const EffectWriter& writer) {
  const int n = options.stripes;
  if (n < 1) return Code::kBadArgument;
  const Result<Box2D> extent = GroupsExtent(groups);
  if (!extent) return extent.code();
  const bool invert = options.invert;
  switch (WholeOrNothing(n, options.stripe_percent, invert)) {
    case Whole::kNothing:
      return Code::kDone;
    case Whole::kEverything:
      return PassGroupsUncut(groups, writer);
    case Whole::kCut:
      break;
  }
  const double side = std::min(extent->Width(), extent->Height());
  const double w = kInnerShare * side < kInnerOffset ? kInnerShare * side : kInnerOffset;
  const std::optional<SectorPoints> sectors =
      RadialSectorPoints(w, *extent, options.centre, n, options.stripe_percent, invert);
  if (!sectors) return PassGroupsUncut(groups, writer);
  const Result<RegionList> cutters = SectorCutters(*sectors, invert, options.progress);
  if (!cutters) return cutters.code();
  return CutGroups(groups, *cutters, TurnBack{}, options.progress, writer);
}

}  // namespace kelvra
