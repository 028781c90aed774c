#include "kelvra/effects/stripes/gradient_stripes.h"

#include <algorithm>

#include "host/guards.h"
#include "host/messages.h"
#include "kelvra/effects/stripes/stripe_command.h"
#include "kelvra/kernel/command_frame.h"
#include "kelvra/kernel/module.h"
#include "kelvra/kernel/primitives/angles.h"
#include "kelvra/regions/conversion.h"
#include "kelvra/regions/region_nodes.h"

namespace kelvra {

namespace {

constexpr std::int16_t kDirectionUp = 0;
constexpr std::int16_t kDirectionDown = 1;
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

void TraceRecord(const host::GradientStripeParams& p) {
  host::TraceText("hf para:");
  host::TraceText("firstOffset=%f", p.firstOffset);
  host::TraceText("lastOffset=%f", p.lastOffset);
  host::TraceText("gapSize=%f", p.gapSize);
  host::TraceText("gapPercent=%f", p.gapPercent);
  host::TraceText("angle=%f", p.angle);
  host::TraceText("nStripes=%d", p.nStripes);
  host::TraceText("gradientDirection=%d", p.gradientDirection);
  host::TraceText("gradientMode=%d", p.gradientMode);
  host::TraceText("hStripeFlag=%d", p.hStripeFlag);
  host::TraceText("byPercent=%d", p.byPercent);
  host::TraceText("invertFlag=%d", p.invertFlag);
}

void SetAngleByDirection(host::GradientStripeParams& params) {
  if (params.gradientDirection == kDirectionUp) params.angle = kGradientUpAngle;
  if (params.gradientDirection == kDirectionDown) params.angle = -kGradientUpAngle;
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

Code GradientStripeObjects(host::GradientStripeParams& params) {
  Result<RegionList> groups = StripeGroupsOfSelection();
  if (!groups) return groups.code();
  SetAngleByDirection(params);
  host::SetBusyState(host::BusyState::kStep);
  const Matrix2 m = RotationMatrix(WrapAngle2Pi(params.angle));
  if (const Code code = TurnGroups(*groups, m); Failed(code)) return code;
  const Result<Box2D> extent = GroupsExtent(*groups);
  if (!extent) return extent.code();
  const GradientBandParams band{params.nStripes,     params.firstOffset,       params.lastOffset,
                                params.gradientMode, params.gradientDirection, params.gapSize,
                                params.gapPercent};
  Result<std::vector<GapBox>> gaps = CuttingGaps(*extent, band);
  if (!gaps) return gaps.code();
  const Result<RegionList> cutters =
      GradientCutters(std::move(*gaps), *extent, params.invertFlag != 0);
  if (!cutters) return cutters.code();
  host::SetBusyState(host::BusyState::kStep);
  return CutAndWriteGroups(*groups, *cutters, TurnBack{true, m});
}

}  // namespace kelvra

SARVELLO_EXPORT int STP_GradientStripe(host::FuncStatus* status,
                                       host::GradientStripeParams* params) {
  using namespace kelvra;
  return RunCommand(status, [&] {
    return RunStripeCommand(*status, [&] {
      TraceRecord(*params);
      return GradientStripeObjects(*params);
    });
  });
}

SARVELLO_EXPORT std::int16_t Getlinkrotatedextend(double* centreX, double* centreY, double angle,
                                                  host::Point2D* extentMin,
                                                  host::Point2D* extentMax) {
  using namespace kelvra;
  constexpr auto kOutOfMemory = static_cast<std::int16_t>(Code::kOutOfMemory);
  constexpr auto kFailure = static_cast<std::int16_t>(Code::kGeometryError);
  return host::GuardExport(kOutOfMemory, kFailure, [&]() -> std::int16_t {
    if (Bound().state->selection_count == 0) return 0;
    Result<RegionList> groups = StripeGroupsOfSelection();
    if (!groups) return static_cast<std::int16_t>(groups.code());
    const Matrix2 m = RotationMatrix(WrapAngle2Pi(angle));
    if (const Code code = TurnGroups(*groups, m); Failed(code)) {
      return static_cast<std::int16_t>(code);
    }
    const Result<Box2D> extent = GroupsExtent(*groups);
    if (!extent) return static_cast<std::int16_t>(extent.code());
    const Result<Point2D> centre = InverseRotatePoint({0.0, 0.0}, m, 1.0, extent->Centre());
    if (!centre) return static_cast<std::int16_t>(centre.code());
    *centreX = centre->x;
    *centreY = centre->y;
    *extentMin = extent->min;
    *extentMax = extent->max;
    return static_cast<std::int16_t>(Code::kDone);
  });
}
