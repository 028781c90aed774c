#include "kelvra/effects/stripes/gradient_stripes.h"

#include <algorithm>

#include "kelvra/effects/stripes/stripe_frame.h"
#include "kelvra/regions/region_nodes.h"

namespace kelvra {

namespace {

/// Corners this close have no area between them.
constexpr double kCornersMeet = 1e-8;
/// The cutters reach this far past the shapes, where cutting changes nothing, so that their
/// edges never lie on the shapes' own.
constexpr double kCutterOverhang = 0.001;

Code AddRectangle(Point2D min, Point2D max, RegionList& cutters) {
  if (max.x - min.x <= kCornersMeet || max.y - min.y <= kCornersMeet) return Code::kDone;
  Result<std::unique_ptr<RegionRecord>> box = MakeRectangleRegion(min, max);
  if (!box) return box.code();
  cutters.push_back(std::move(*box));
  return Code::kDone;
}

}  // namespace

Result<RegionList> GradientCutters(std::vector<GapBox> gaps, const Box2D& extent, bool invert) {
  RegionList cutters;
  if (gaps.empty()) return cutters;
  // The mirrored layouts come from the top; the stripes between them are read bottom up.
  std::sort(gaps.begin(), gaps.end(),
            [](const GapBox& a, const GapBox& b) { return a.lower.y < b.lower.y; });
  const double left = extent.min.x - kCutterOverhang;
  const double right = extent.max.x + kCutterOverhang;
  if (!invert) {
    for (const GapBox& gap : gaps) {
      if (const Code code = AddRectangle({left, gap.lower.y}, {right, gap.upper.y}, cutters);
          Failed(code)) {
        return code;
      }
    }
    return cutters;
  }
  std::vector<std::pair<double, double>> stripes;
  stripes.emplace_back(extent.min.y - kCutterOverhang, gaps.front().lower.y);
  for (std::size_t i = 0; i + 1 < gaps.size(); ++i) {
    stripes.emplace_back(gaps[i].upper.y, gaps[i + 1].lower.y);
  }
  stripes.emplace_back(gaps.back().upper.y, extent.max.y + kCutterOverhang);
  for (const auto& [bottom, top] : stripes) {
    if (const Code code = AddRectangle({left, bottom}, {right, top}, cutters); Failed(code)) {
      return code;
    }
  }
  return cutters;
}

Code GradientStripeGroups(const GradientStripeOptions& options, RegionList& groups,
                          const EffectWriter& writer) {
  options.progress.Step();
  const Result<StripeFrame> frame = TurnIntoStripeFrame(groups, options.angle);
  if (!frame) return frame.code();
  Result<std::vector<GapBox>> gaps = CuttingGaps(frame->extent, options.band);
  if (!gaps) return gaps.code();
  const Result<RegionList> cutters =
      GradientCutters(std::move(*gaps), frame->extent, options.invert);
  if (!cutters) return cutters.code();
  options.progress.Step();
  return CutGroups(groups, *cutters, frame->back, options.progress, writer);
}

}  // namespace kelvra
