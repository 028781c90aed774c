// The chain services that the host calls by name: conversions between pixels, the drawing and
// the screen, and the drawing, selection and finding of the chains of the tracing under way.

#include <algorithm>
#include <cmath>
#include <limits>

#include "host/export.h"
#include "host/messages.h"
#include "host/rovix.h"
#include "host/state.h"
#include "host/view.h"
#include "kelvra/kernel/module.h"
#include "kelvra/tracing/chains/chain_services.h"

// Divides by n pixels per drawing unit, so n must not be 0, and flips y because rows count
// downwards. With n = 100 and origin (2, 5), pixel (250, 100) becomes (4.5, 4).
SARVELLO_EXPORT void BitMapToDrawing(std::uint16_t n, double x0, double y0, std::int32_t px,
                                     std::int32_t py, double* x, double* y) {
  *x = px / static_cast<double>(n) + x0;
  *y = y0 - py / static_cast<double>(n);
}

namespace kelvra {

namespace {

constexpr int kRedrawMode = 5;

/// A pixel count as a whole number, held within the 32-bit range so that a far point still
/// converts.
std::int32_t WholePixels(double pixels) {
  // Both limits are exact as doubles, and clamping comes before the cast because converting an
  // out-of-range double to an integer is undefined.
  constexpr double kLowest = std::numeric_limits<std::int32_t>::min();
  constexpr double kHighest = std::numeric_limits<std::int32_t>::max();
  // NaN needs its own test, since it fails every comparison and would pass through the clamp.
  if (std::isnan(pixels)) return 0;
  return static_cast<std::int32_t>(std::trunc(std::clamp(pixels, kLowest, kHighest)));
}

host::Point2D ChainPointToDrawing(std::uint16_t n, double x0, double y0, PixelPoint pixel) {
  double x = 0;
  double y = 0;
  BitMapToDrawing(n, x0, y0, pixel.x, pixel.y, &x, &y);
  return {x, y};
}

/// Draws one chain on the XOR drawing context.
void DrawChain(std::uint16_t n, double x0, double y0, const TracedChains& traced,
               std::size_t index) {
  // The record holds only the start corner; each later corner follows from adding up the moves, so
  // they must be taken in order.
  PixelPoint at = traced.chains[index].start;
  host::ClientPoint from = host::WorldToScreen(ChainPointToDrawing(n, x0, y0, at));
  for (const ChainMove& move : traced.Moves(index)) {
    at = StepChainPoint(move.direction, at, move.run);
    const host::ClientPoint to = host::WorldToScreen(ChainPointToDrawing(n, x0, y0, at));
    host::XorLine(from, to);
    from = to;
  }
}

}  // namespace

}  // namespace kelvra

// The inverse of BitMapToDrawing, cut towards zero: with n = 100 and origin (2, 5), the point
// (4.509, 3.996) gives pixel (250, 100). Points less than a pixel left of or above the origin also
// give 0.
SARVELLO_EXPORT void DrawingToBitMap(std::uint16_t n, double x0, double y0, double x, double y,
                                     std::int32_t* px, std::int32_t* py) {
  *px = kelvra::WholePixels(n * (x - x0));
  *py = kelvra::WholePixels(n * (y0 - y));
}

// Converts by size alone, with no origin and no flip of y, so the inputs act as distances from
// pixel (0, 0). With n = 100 and a view scale of 50, 25 screen units are 50 pixels.
SARVELLO_EXPORT void ScreenToBitMap(std::uint16_t n, std::int32_t sx, std::int32_t sy,
                                    std::int32_t* px, std::int32_t* py) {
  const double scale = kelvra::GetViewScale(*kelvra::Bound().view);
  *px = kelvra::WholePixels(n * (sx / scale));
  *py = kelvra::WholePixels(n * (sy / scale));
}

// Draws the chains whether selected or not, and returns 1 with no tracing under way too.
SARVELLO_EXPORT std::int16_t RetrieveChain2(double x0, double y0, std::uint16_t n) {
  return host::GuardExport<std::int16_t>(1, 1, [&]() -> std::int16_t {
    const kelvra::TracedChains* traced = kelvra::CurrentTracing().chains;
    if (traced == nullptr) return 1;
    for (std::size_t i = 0; i < traced->chains.size(); ++i) {
      kelvra::DrawChain(n, x0, y0, *traced, i);
    }
    return 1;
  });
}

// Works in phase 1 alone and hands the phase back unchanged. The band holds pointers, so the
// values are read afresh on each call. A nonzero flag skips one drawing and is then reset to 0, so
// the next call draws.
SARVELLO_EXPORT int RubChainCode(host::ClientPoint /*cursor*/, void* data, int /*mode*/,
                                 int phase) {
  constexpr int kDrawPhase = 1;
  if (phase != kDrawPhase) return phase;
  auto* band = static_cast<kelvra::ChainBand*>(data);
  host::GuardExport(0, 0, [&] {
    const kelvra::TracedChains* traced = kelvra::CurrentTracing().chains;
    const host::RasterImageRecord* raster = kelvra::Bound().state->current_raster;
    if (*band->flag == 0 && traced != nullptr) {
      // Without a raster there is no box to redraw, but the selected chains are still drawn.
      if (raster != nullptr) {
        // Pixels times scale over resolution gives drawing units: 600 pixels at scale 1 and
        // resolution 300 are 2 units. The box hangs down from y0, the image's top.
        const double width = raster->width * raster->scale / raster->resolution;
        const double height = raster->height * raster->scale / raster->resolution;
        host::RedrawWorldBox({{*band->x0, *band->y0 - height}, {*band->x0 + width, *band->y0}},
                             kelvra::kRedrawMode);
      }
      for (std::size_t i = 0; i < traced->chains.size(); ++i) {
        if (traced->chains[i].selected())
          kelvra::DrawChain(*band->n, *band->x0, *band->y0, *traced, i);
      }
    }
    *band->flag = 0;
    return 0;
  });
  return phase;
}

// Returns 1 in every case, so the return value does not tell whether a chain was toggled. `result`
// is written only when ToggleChain yields a state, 1 for selected and 0 for not; a caller has to
// preset it to notice the other case.
SARVELLO_EXPORT std::int16_t SetOneChain(std::int32_t chain, std::int16_t* result) {
  kelvra::TracedChains* traced = kelvra::CurrentTracing().chains;
  if (traced == nullptr) return 1;
  if (const std::optional<bool> selected = kelvra::ToggleChain(*traced, chain)) {
    *result = *selected ? 1 : 0;
  }
  return 1;
}

// Searches the run table, not the chain records. `chain` is written only on a hit, and the return
// value is 1 with or without one, so a caller has to preset `chain` to recognise a miss.
SARVELLO_EXPORT std::int16_t GetRunBoundary(std::int32_t first_row, std::int32_t end_row,
                                            const kelvra::BitmapPoint* click, std::int32_t* chain,
                                            std::int32_t x_tolerance, std::int32_t reach) {
  return host::GuardExport<std::int16_t>(0, 0, [&]() -> std::int16_t {
    const kelvra::RunTable* runs = kelvra::CurrentTracing().runs;
    if (runs == nullptr) return 1;
    if (const std::optional<std::int32_t> found =
            kelvra::FindChainAtPixel(*runs, first_row, end_row, *click, x_tolerance, reach)) {
      *chain = *found;
    }
    return 1;
  });
}
