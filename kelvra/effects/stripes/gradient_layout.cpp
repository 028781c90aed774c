#include "kelvra/effects/stripes/gradient_layout.h"

#include <algorithm>
#include <cmath>

namespace kelvra {

namespace {

/// Each period from y0 + iS holds a stripe at its bottom and a gap at its top; the gaps widen by
/// a constant step, and the band ends with a last stripe of r S.
std::vector<GapBox> ProportionalGaps(double r, std::int16_t direction, int n, const Band& band) {
  if (direction == kMirroredDirection) r = 1.0 - r;
  const double length = band.y1 - band.y0;
  const double period = length / ((n - 1) + r);
  const double step = (1.0 - 2.0 * r) / (n - 1);
  std::vector<GapBox> gaps;
  for (int i = 0; i + 1 < n; ++i) {
    const double f = 1.0 - (i + 1) * step - (r - step);
    gaps.push_back({{band.x0, band.y0 + period * (i + f)}, {band.x1, band.y0 + period * (i + 1)}});
  }
  return gaps;
}

/// Stripes falling linearly from s0 to r s0 with fixed gaps between them, filling the band.
std::vector<GapBox> FixedGaps(double r, std::int16_t direction, double gap, int n,
                              const Band& band) {
  const double length = band.y1 - band.y0;
  const double first = 2.0 * (length - (n - 1) * gap) / (n * (1.0 + r));
  const double step = (1.0 - r) * first / (1 - n);
  const double base = (n - r) * first / (n - 1);
  auto stripe = [&](int k) { return k == 0 ? first : (k + 1) * step + base; };
  std::vector<GapBox> gaps;
  if (direction == kMirroredDirection) {
    double y = band.y1;
    for (int i = 0; i + 1 < n; ++i) {
      y -= stripe(i);
      const double upper = y;
      y -= gap;
      gaps.push_back({{band.x0, y}, {band.x1, upper}});
    }
  } else {
    double y = band.y0;
    for (int i = 0; i + 1 < n; ++i) {
      y += stripe(i);
      const double lower = y;
      y += gap;
      gaps.push_back({{band.x0, lower}, {band.x1, y}});
    }
  }
  return gaps;
}

/// Gaps and the stripes between them are all of non-negative, finite height inside the band.
bool FitsTheBand(std::vector<GapBox> gaps, const Band& band) {
  std::sort(gaps.begin(), gaps.end(),
            [](const GapBox& a, const GapBox& b) { return a.lower.y < b.lower.y; });
  double below = band.y0;
  for (const GapBox& gap : gaps) {
    if (!std::isfinite(gap.lower.y) || !std::isfinite(gap.upper.y)) return false;
    if (gap.lower.y < below || gap.upper.y < gap.lower.y) return false;
    below = gap.upper.y;
  }
  return below <= band.y1;
}

/// Rounding in the layout's sums may put an end a few ulps past its neighbour.
constexpr double kLayoutSlack = 1e-9;

}  // namespace

Result<std::vector<GapBox>> GradientGaps(std::int16_t mode, double ratio, std::int16_t direction,
                                         double gap, int n, const Band& band) {
  if (n <= 1) return std::vector<GapBox>{};
  std::vector<GapBox> gaps = mode == static_cast<std::int16_t>(GradientMode::kProportional)
                                 ? ProportionalGaps(ratio, direction, n, band)
                                 : FixedGaps(ratio, direction, gap, n, band);
  const Band slack{band.x0, band.y0 - kLayoutSlack, band.x1, band.y1 + kLayoutSlack};
  if (!FitsTheBand(gaps, slack)) return Code::kBadArgument;
  return gaps;
}

Result<std::vector<GapBox>> CuttingGaps(const Box2D& box, const GradientBandParams& params) {
  const double gap = std::abs(params.gap);
  const bool mirrored = params.direction == kMirroredDirection;
  const double top = box.max.y - (mirrored ? params.first_offset : params.last_offset);
  const double bottom = box.min.y + (mirrored ? params.last_offset : params.first_offset);
  if (top < bottom || top - bottom < gap) return Code::kBadArgument;
  return GradientGaps(params.mode, params.ratio, params.direction, gap, params.n,
                      Band{box.min.x, bottom, box.max.x, top});
}

}  // namespace kelvra
