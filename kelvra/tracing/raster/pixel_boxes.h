#pragma once
// From drawing boxes to the pixel rectangles of a raster image, and back from pixels to the
// drawing. Pixel (px, py), counted from the image's top left, lies at
// origin + (px, -py) * scale / resolution.

#include <optional>
#include <span>

#include "host/geometry_types.h"
#include "kelvra/tracing/raster/bitmap_runs.h"

namespace kelvra {

/// Where a raster image lies in the drawing.
struct RasterPlacement {
  std::int32_t width = 0;    // pixels
  std::int32_t height = 0;   // rows
  double resolution = 72.0;  // n: pixels to the unit before scaling
  double scale = 1.0;        // s
  host::Point2D origin;      // the top-left corner
};

/// The nearest whole pixel, halves away from zero (2.5 gives 3, -2.5 gives -3).
double NearestPixel(double value);

/// The pixels of the box (minimum corner first) inside the image, each edge rounded to the
/// nearest pixel edge and clamped to the image; none when the box lies outside it. Far boxes
/// are clamped before they become whole numbers.
std::optional<PixelRect> DrawingBoxToPixels(const RasterPlacement& image, const host::Box2D& box);

/// The pixels of the box (minimum corner first) inside the image, each edge truncated toward
/// zero and clamped to the image; none when the box misses it. An edge may meet the image's
/// far side, so the rectangle can be empty.
std::optional<PixelRect> ImageBoxToPixels(const RasterPlacement& image, const host::Box2D& box);

/// The box of a list of points: fewer than two give (0, 0, 0, 0), two give their corners as
/// they are, more their extent; the corners are then put in order.
host::Box2D PointListBox(std::span<const host::Point2D> points);

}  // namespace kelvra
