/*
 * Walks a chain's moves in pixel coordinates and converts each corner to drawing coordinates for
 * the path and its bounding box.
 */
#include "kelvra/tracing/chains/chain_polylines.h"

#include "kelvra/tracing/chains/turn_patterns.h"

namespace kelvra {

host::Point2D PixelToDrawing(const RasterPlacement& image, host::Point2D origin,
                             host::Point2D pixel) {
  const double n = image.resolution;
  const double s = image.scale;
  // Pixel y grows downwards and drawing y upwards, hence the subtraction. With n = 300, s = 2 and
  // origin (1, 5), pixel (150, 75) gives (2, 4.5).
  return {pixel.x / n * s + origin.x, origin.y - s * pixel.y / n};
}

PathRecord ChainPolyline(const TracedChains& traced, std::size_t index,
                         const RasterPlacement& image, host::Point2D origin) {
  const ChainRecord& chain = traced.chains[index];
  const std::vector<ChainMove> moves = traced.Moves(index);
  PathRecord path;
  path.points.reserve(moves.size() + 1);
  path.codes.reserve(moves.size() + 1);
  host::Point2D at{static_cast<double>(chain.start.x), static_cast<double>(chain.start.y)};
  const auto add = [&](ElementCode code) {
    const host::Point2D point = PixelToDrawing(image, origin, at);
    path.points.push_back(point);
    path.codes.push_back(code);
    ExtendBBox(point, path.box);
  };
  add(ElementCode::kStart);
  for (const ChainMove& move : moves) {
    AdvancePoint(move.direction, at, static_cast<double>(move.run));
    add(ElementCode::kLineEnd);
  }
  // Counts lines, not points: four moves give five points and an element count of 4.
  path.element_count = static_cast<std::int32_t>(moves.size());
  return path;
}

}  // namespace kelvra
