#pragma once
// The layout of the photo cut's stripes. Across the stripes one period is a gap of m pixels, an
// edge of o pixels, a core of k pixels and another edge of o pixels; the edges' black parts
// grow from the core outward, as wide as the picture under them asks. A band is a slice of the
// picture that is drawn and traced by itself.

#include <cstdint>

#include "kelvra/kernel/result.h"

namespace kelvra {

struct StripeLayoutRecord {
  std::int32_t k = 0;       // core, pixels
  std::int32_t m = 0;       // gap
  std::int32_t o = 0;       // each edge
  std::int32_t period = 0;  // m + o + k + o
  // The band that is drawn, set by BandGeometry.
  std::int32_t width = 0;  // pixels
  std::int32_t height = 0;
  std::int32_t row_bytes = 0;
  std::int32_t first_byte = 0;
  std::int16_t first_bit = 0;
  std::int32_t update_step = 0;  // g: the edges are weighed again every g pixels along
  bool invert = false;
};

/// The nearest whole number of a value of 0 or more, halves up.
std::int32_t NearestInteger(double value);

/// The period at `pixels_per_unit` for a lightness of 0 to 100 (100 - darkness) and a spacing
/// in drawing units. kBadArgument when the period would have nothing to draw: neither gap nor
/// core, or no edge (a spacing too small for the resolution), or when it is beyond any picture.
Result<StripeLayoutRecord> StripeLayout(double pixels_per_unit, int lightness, double spacing);

/// Sets the band's size in pixels, its row bytes, the edges' update step and the invert flag.
void BandGeometry(bool invert, std::int32_t width, std::int32_t height, StripeLayoutRecord& layout);

/// The thickness of the bar that joins the stripes at the band's far end: the core, or the gap
/// when there is no core.
std::int32_t BarThickness(const StripeLayoutRecord& layout);

/// The tracing tolerance in pixels for the stripes of a layout, from its gap and edges: finer
/// for small periods, never above 8.
double StripeTolerance(const StripeLayoutRecord& layout);

}  // namespace kelvra
