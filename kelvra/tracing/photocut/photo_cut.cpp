/*
 * Turns one image's pixel rectangle into traced stripes, band by band. `PhotoCutImage` checks the
 * rectangle, derives the stripe layout, splits the extent across the stripes and steps a `Band`
 * along it, each step starting where the previous one ended. `PhotoCutBand` draws such a band in
 * memory, copies the pixels into an extracted image and hands that to the tracer. The first
 * failure ends the walk, and one document change spans the whole of it.
 */
#include "kelvra/tracing/photocut/photo_cut.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include "host/guards.h"
#include "host/messages.h"
#include "kelvra/kernel/module.h"
#include "kelvra/tracing/photocut/band_bits.h"
#include "kelvra/tracing/photocut/stripes.h"
#include "kelvra/tracing/vectorize.h"

namespace kelvra {

namespace {

/// The box's smaller side in pixels below each limit, and the spacing offered for it.
struct SpacingStep {
  double below;
  double pixels;
};
// The limits must stay in ascending order, because `DefaultStripeSpacing` takes the first step
// whose limit lies above the box's side.
constexpr SpacingStep kSpacingSteps[] = {{100, 4}, {250, 6}, {500, 8}, {1200, 10}};
constexpr double kLargestSpacing = 12;
/// At most this many periods, and at most one drawing unit, make one band.
constexpr double kPeriodsPerBand = 8;

/// The band under way: its pixels in the image and its drawing box.
struct Band {
  PixelRect rect;
  host::Box2D box;
};

using BandImage = std::unique_ptr<host::RasterImageRecord, void (*)(host::RasterImageRecord*)>;

/// The band after `previous` (the picked box and rectangle before the first), `size` pixels
/// across the stripes.
Band NextBandBox(const Band& previous, bool first, std::int32_t size, double p, bool horizontal,
                 host::Point2D origin) {
  // The side along the stripes is carried over unchanged from the picked box and rectangle.
  Band band = previous;
  if (horizontal) {
    if (!first) {
      band.rect.top = previous.rect.bottom;
      band.box.max.y = previous.box.min.y;
    }
    band.rect.bottom = band.rect.top + size;
    // Pixel rows count downward while drawing y grows upward, so the band's lower side is a
    // subtraction. A box that reaches above the image is measured from the image's top: with max.y
    // 20, origin.y 18, 40 pixels and p = 10 the lower side is 14.
    band.box.min.y = std::min(band.box.max.y, origin.y) - size / p;
  } else {
    if (!first) {
      band.rect.left = previous.rect.right;
      band.box.min.x = previous.box.max.x;
    }
    band.rect.right = band.rect.left + size;
    // The same for columns: a box that starts left of the image is measured from the image's left
    // side.
    band.box.max.x = std::max(band.box.min.x, origin.x) + size / p;
  }
  return band;
}

/// The band's box with the image's scale taken out, about the image's corner.
host::Box2D UnscaledBox(const host::Box2D& box, const host::RasterImageRecord& image) {
  // The corner is the fixed point: with corner.x 10 and scale 2, an x of 14 becomes 12.
  const host::Point2D corner = image.origin;
  const double s = image.scale;
  return {{corner.x + (box.min.x - corner.x) / s, corner.y + (box.min.y - corner.y) / s},
          {corner.x + (box.max.x - corner.x) / s, corner.y + (box.max.y - corner.y) / s}};
}

/// Writes the drawn pixels into the band image, row by row through the host's row calls.
bool WriteBandRows(const BandBits& bits, host::RasterImageRecord& band) {
  for (std::int32_t y = 0; y < bits.height(); ++y) {
    // The bits run from the top while the image's row numbers run the other way, so row 0 goes to
    // height - 1.
    if (!host::SetRasterRow(band, band.height - 1 - y, bits.Row(y))) return false;
  }
  return true;
}

/// Draws one band into a band image of its own and traces it. The last band's image has one
/// more pixel across the stripes, which only inversion fills.
Code PhotoCutBand(bool last, const host::RasterImageRecord& image, const Band& band,
                  const host::PhotoCutParams& params, StripeLayoutRecord layout) {
  const bool horizontal = !VerticalStripes(params);
  // The band's top left corner, held inside the image where the picked box reaches past its left
  // or top side.
  const host::Point2D origin{std::max(image.origin.x, band.box.min.x),
                             std::min(image.origin.y, band.box.max.y)};
  host::Box2D unscaled = UnscaledBox(band.box, image);
  const std::int32_t draw_width = band.rect.right - band.rect.left;
  const std::int32_t draw_height = band.rect.bottom - band.rect.top;
  std::int32_t width = draw_width;
  std::int32_t height = draw_height;
  if (last) {
    // The box has its scale taken out, so a pixel measures 1 / resolution here and not scale /
    // resolution. Box and pixel count grow together to keep the two in step.
    const double unscaled_pixel = 1.0 / image.resolution;
    if (horizontal) {
      ++height;
      unscaled.min.y -= unscaled_pixel;
    } else {
      ++width;
      unscaled.max.x += unscaled_pixel;
    }
  }
  // The pointer owns the extracted image and frees it on every return below, failures included.
  const BandImage band_image(host::ExtractBandImage(image, width, height, unscaled),
                             &host::FreeExtractedImage);
  if (!band_image) return Code::kUndecided;

  // `layout` is this call's own copy, so the band sizes set here do not reach the next band. It
  // gets the size without the extra pixel, while `bits` has room for it.
  BandGeometry(params.invert != 0, draw_width, draw_height, layout);
  BandBits bits(width, height);
  GreyLines source;
  source.progress = HostProgress();
  const PixelRect& rect = band.rect;
  if (horizontal) {
    // Horizontal stripes are crossed by an image column, so one grey line is the column at `x`
    // along the stripes; vertical stripes take a row instead. Positions are relative to the band
    // and are shifted by its rectangle.
    source.read = [&](std::int32_t x) {
      return host::ReadImageColumn(image, rect.left + x, rect.top, rect.top + draw_height);
    };
  } else {
    source.read = [&](std::int32_t y) {
      return host::ReadImageRowBytes(image, rect.top + y, rect.left, rect.left + draw_width);
    };
  }
  const Code drawn = horizontal ? DrawHorizontalStripes(last, layout, source, bits)
                                : DrawVerticalStripes(last, layout, source, bits);
  if (Failed(drawn)) return drawn;
  if (layout.invert) {
    // The layout grows to the full image here so that the inversion covers the extra pixel too.
    if (last) {
      layout.width = width;
      layout.height = height;
    }
    InvertBand(layout, bits);
  }
  // The bar comes after the inversion, which would otherwise turn its black pixels white.
  if (horizontal) {
    DrawBarColumns(layout, BarThickness(layout), bits);
  } else {
    DrawBarRows(layout, BarThickness(layout), bits);
  }
  if (!WriteBandRows(bits, *band_image)) return Code::kUndecided;

  // The size of one pixel in drawing units. The traced area covers the whole band image, from its
  // top left corner down and to the right, including a last band's extra pixel.
  const double pixel = band_image->scale / band_image->resolution;
  const host::Point2D corner = band_image->origin;
  return VectorizeForPhotoCut({0, width, 0, height}, origin, {corner.x, corner.y - height * pixel},
                              {corner.x + width * pixel, corner.y}, host::kNoHandle, *band_image,
                              StripeTolerance(layout));
}

}  // namespace

double DefaultStripeSpacing(double pixels_per_unit, const host::Box2D& box) {
  // The sides are compared in whole pixels. At 10 pixels per unit a box of 30 by 80 units has a
  // smaller side of 300, which takes the step of 8 pixels and gives a spacing of 0.8; a side of
  // exactly 100 takes 6 pixels, not 4.
  const double across = std::trunc(box.Width() * pixels_per_unit);
  const double down = std::trunc(box.Height() * pixels_per_unit);
  const double smaller = std::min(across, down);
  double pixels = kLargestSpacing;
  for (const SpacingStep& step : kSpacingSteps) {
    if (smaller < step.below) {
      pixels = step.pixels;
      break;
    }
  }
  return pixels / pixels_per_unit;
}

BandSplit SplitBands(std::int32_t extent, const StripeLayoutRecord& layout,
                     double pixels_per_unit) {
  const double one_band = std::min(kPeriodsPerBand * layout.period, pixels_per_unit);
  // Period 12 at 100 pixels per unit gives min(96, 100) = 96: an extent of 90 is one last band,
  // while 250 gives two full bands of 96 and a last one of 58.
  if (one_band >= extent) return {extent, 0, extent};
  // A period longer than one drawing unit still makes bands of one period.
  const auto periods = static_cast<std::int32_t>(std::trunc(one_band) / layout.period);
  // Whole periods make each full band end where a period ends, so the next can start with a fresh
  // one. With period 30 and 20 pixels per unit the quotient is 0, and the band is 30 pixels.
  const std::int32_t size = layout.period * std::max(periods, 1);
  return {size, extent / size, extent % size};
}

bool PixelRectUsable(const PixelRect& rect, const host::RasterImageRecord& image) {
  // A rectangle that merely overhangs the image passes, such as left -5 and right 10; one wholly
  // beyond a side does not.
  if (rect.right < rect.left || rect.bottom < rect.top) return false;
  if (rect.left <= 0 && rect.right <= 0) return false;
  if (rect.top <= 0 && rect.bottom <= 0) return false;
  if (rect.left >= image.width && rect.right >= image.width) return false;
  return !(rect.top >= image.height && rect.bottom >= image.height);
}

Code PhotoCutImage(const host::RasterImageRecord& image, const PixelRect& rect,
                   const host::Box2D& box, double pixels_per_unit,
                   const host::PhotoCutParams& params) {
  host::DocumentChangeScope change;
  // The work sits in a lambda so that every exit from it passes through the single decision about
  // the document change below.
  const auto cut = [&]() -> Code {
    if (!PixelRectUsable(rect, image)) {
      host::TraceText("*********  Not Valid Image Area, Bye! *****************");
      return Code::kBadArgument;
    }
    const Result<StripeLayoutRecord> layout =
        StripeLayout(pixels_per_unit, params.lightness, params.spacing);
    if (!layout) return layout.code();
    const bool horizontal = !VerticalStripes(params);
    const std::int32_t extent = horizontal ? rect.bottom - rect.top : rect.right - rect.left;
    const BandSplit split = SplitBands(extent, *layout, pixels_per_unit);
    Band band{rect, box};
    for (std::int32_t index = 0; index <= split.full_bands; ++index) {
      const bool last = index == split.full_bands;
      const std::int32_t size = last ? split.last_band : split.size;
      // An extent of 192 in bands of 96 leaves nothing for the last band, and the walk ends after
      // the two full ones.
      if (size == 0) break;
      // Each band is built from the one before, so the bands have to be taken in order.
      band = NextBandBox(band, index == 0, size, pixels_per_unit, horizontal, image.origin);
      if (const Code code = PhotoCutBand(last, image, band, params, *layout); Failed(code)) {
        return code;
      }
    }
    return Code::kDone;
  };
  const Code code = cut();
  if (Succeeded(code)) {
    // Success closes the change and a failed host call leaves it; after any other failure neither
    // is called and the scope's own end settles it.
    change.Close();
  } else if (code == Code::kHostCallFailed) {
    change.Leave();
  }
  return code;
}

}  // namespace kelvra
