#include "kelvra/tracing/photocut/stripe_layout.h"

#include <algorithm>
#include <cmath>

namespace kelvra {

namespace {

constexpr double kHalfUp = 0.500000001;
constexpr double kShare = 0.33;  // of the spacing that the gap and the core take at most
constexpr double kPercent = 0.01;
/// No picture is wider than this many pixels; a longer period is refused before it overflows.
constexpr double kLongestPeriod = 1 << 28;

// The tracing tolerance: a power of the stripe width n = 2o + m below the small limit, another
// above it, and a constant from the large limit on.
constexpr double kSmallStripe = 8.0;
constexpr double kLargeStripe = 300.0;
constexpr double kSmallFactor = 0.0239;
constexpr double kSmallPower = 1.4;
constexpr double kMiddleFactor = 0.083;
constexpr double kMiddlePower = 0.8;
constexpr double kLargeTolerance = 8.0;

}  // namespace

std::int32_t NearestInteger(double value) {
  const double whole = std::trunc(value);
  if (value - whole < 0.5) return static_cast<std::int32_t>(whole);
  return static_cast<std::int32_t>(std::trunc(value + kHalfUp));
}

Result<StripeLayoutRecord> StripeLayout(double pixels_per_unit, int lightness, double spacing) {
  const double spacing_pixels = spacing / (100 * kPercent) * pixels_per_unit;
  if (!(spacing_pixels >= 0.0) || spacing_pixels > kLongestPeriod) return Code::kBadArgument;
  StripeLayoutRecord layout;
  const std::int32_t l0 = NearestInteger(spacing_pixels);
  layout.m = NearestInteger(kShare * (1 - kPercent * lightness) * l0);
  layout.k = NearestInteger(l0 * kShare * lightness * kPercent);
  layout.o = (l0 - layout.m) / 2;
  if ((layout.m == 0 && layout.k == 0) || layout.m < 0 || layout.k < 0 || layout.o == 0) {
    return Code::kBadArgument;
  }
  layout.period = layout.m + layout.k + 2 * layout.o;
  return layout;
}

void BandGeometry(bool invert, std::int32_t width, std::int32_t height,
                  StripeLayoutRecord& layout) {
  layout.width = width;
  layout.height = height;
  layout.first_byte = 0;
  layout.first_bit = 0;
  layout.row_bytes = (width + 7) / 8;
  const double edge_quarter = (2 * layout.o + layout.m) / 4.0;
  layout.update_step = NearestInteger(std::max(edge_quarter, static_cast<double>(layout.k)));
  layout.invert = invert;
}

std::int32_t BarThickness(const StripeLayoutRecord& layout) {
  return layout.k != 0 ? layout.k : layout.m;
}

double StripeTolerance(const StripeLayoutRecord& layout) {
  const double n = 2 * layout.o + layout.m;
  if (n <= kSmallStripe) return kSmallFactor * std::pow(n, kSmallPower);
  if (n >= kLargeStripe) return kLargeTolerance;
  return kMiddleFactor * std::pow(n, kMiddlePower);
}

}  // namespace kelvra
