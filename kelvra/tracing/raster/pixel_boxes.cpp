/*
 * Converts drawing boxes into pixel rectangles by scaling offsets from the image's origin, then
 * holding and rounding each edge. The two converters take the same steps and differ in the
 * rounding: nearest edge against truncation. The y axis flips on the way, so a box's highest y
 * gives the top row. A separate helper builds an ordered box from points.
 */
#include "kelvra/tracing/raster/pixel_boxes.h"

#include <algorithm>
#include <cmath>

namespace kelvra {

namespace {

// Slightly more than a half, so a value just short of a half still rounds away from zero:
// 2.4999999995 gives 3.
constexpr double kHalfUp = 0.500000001;

/// The pixel edge nearest to `pixels` from the image's first edge, held a pixel beyond either
/// end of [0, size] so that a far box still converts to a whole number.
std::int32_t EdgeNear(double pixels, std::int32_t size) {
  // The extra pixel keeps a miss visible after the clamp: with size 100, an edge at 250 becomes
  // 101 and one at -40 becomes -1, which the converters test for.
  const double held = std::clamp(pixels, -1.0, static_cast<double>(size) + 1.0);
  return static_cast<std::int32_t>(NearestPixel(held));
}

/// The whole pixels toward zero, held a pixel beyond either end of [0, size].
std::int32_t EdgeBelow(double pixels, std::int32_t size) {
  const double held = std::clamp(pixels, -1.0, static_cast<double>(size) + 1.0);
  return static_cast<std::int32_t>(std::trunc(held));
}

// A NaN would pass through the clamp, and converting it to an integer is undefined, so the
// converters refuse such boxes first.
bool IsFiniteBox(const host::Box2D& box) {
  return std::isfinite(box.min.x) && std::isfinite(box.min.y) && std::isfinite(box.max.x) &&
         std::isfinite(box.max.y);
}

}  // namespace

double NearestPixel(double value) {
  return value >= 0 ? std::trunc(value + kHalfUp) : -std::trunc(-value + kHalfUp);
}

std::optional<PixelRect> DrawingBoxToPixels(const RasterPlacement& image, const host::Box2D& box) {
  if (!IsFiniteBox(box)) return std::nullopt;
  const double k = image.resolution / image.scale;
  const std::int32_t left = std::max(EdgeNear(k * (box.min.x - image.origin.x), image.width), 0);
  if (left > image.width) return std::nullopt;
  const std::int32_t top = std::max(EdgeNear(k * (image.origin.y - box.max.y), image.height), 0);
  if (top > image.height) return std::nullopt;
  const std::int32_t right =
      std::min(EdgeNear(k * (box.max.x - image.origin.x), image.width), image.width);
  if (right < 0) return std::nullopt;
  const std::int32_t bottom =
      std::min(EdgeNear(k * (image.origin.y - box.min.y), image.height), image.height);
  if (bottom < 0) return std::nullopt;
  return PixelRect{left, right, top, bottom};
}

std::optional<PixelRect> ImageBoxToPixels(const RasterPlacement& image, const host::Box2D& box) {
  if (!IsFiniteBox(box)) return std::nullopt;
  const double p = image.resolution / image.scale;
  // With truncation, edges at 2.9 and 5.9 give left 2 and right 5: the partly covered first pixel
  // stays in, the last drops out.
  const std::int32_t left = std::max(EdgeBelow((box.min.x - image.origin.x) * p, image.width), 0);
  if (left > image.width) return std::nullopt;
  const std::int32_t top = std::max(EdgeBelow((image.origin.y - box.max.y) * p, image.height), 0);
  if (top > image.height) return std::nullopt;
  const std::int32_t right =
      std::min(EdgeBelow((box.max.x - image.origin.x) * p, image.width), image.width);
  if (right < 0) return std::nullopt;
  const std::int32_t bottom =
      std::min(EdgeBelow((image.origin.y - box.min.y) * p, image.height), image.height);
  if (bottom < 0) return std::nullopt;
  return PixelRect{left, right, top, bottom};
}

host::Box2D PointListBox(std::span<const host::Point2D> points) {
  host::Box2D box{{0, 0}, {0, 0}};
  if (points.size() == 2) {
    box = {points[0], points[1]};
  } else if (points.size() > 2) {
    box = {points[0], points[0]};
    for (const host::Point2D& point : points) {
      box.min = {std::min(box.min.x, point.x), std::min(box.min.y, point.y)};
      box.max = {std::max(box.max.x, point.x), std::max(box.max.y, point.y)};
    }
  }
  // Only the two-point case can arrive here unordered: (4, 1) and (2, 3) swap x alone and give (2,
  // 1) to (4, 3).
  if (box.min.x > box.max.x) std::swap(box.min.x, box.max.x);
  if (box.min.y > box.max.y) std::swap(box.min.y, box.max.y);
  return box;
}

}  // namespace kelvra
