#pragma once
// The curve fit of a polygon: the stages in their fixed order, from the dense vertices of a
// traced chain or a given point list to one path of lines and cubic Bézier curves.
//
//   vertex reduction -> corner restoration -> vertex classification into spans ->
//   step smoothing of curved spans -> span refit -> span rebuilding and joining ->
//   path construction
//
// Sizes are in the unit of the points (pixels for a traced image). A pixel mapping turns the
// result into drawing coordinates; the path construction's sizes come from its n alone.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "host/geometry_types.h"
#include "kelvra/kernel/path_record.h"
#include "kelvra/kernel/result.h"
#include "kelvra/tracing/fitting/vertex_list.h"

namespace kelvra {

using host::Point2D;

/// From pixels (x right, y down from the image's top left) to drawing coordinates: n pixels to
/// the unit before the scale s, the top-left corner at `origin`.
struct PixelMapping {
  Point2D origin;
  double n = 300.0;
  double s = 1.0;
};
Point2D PixelToDrawing(const PixelMapping& mapping, Point2D pixel);

/// The options every stage reads.
struct FitOptions {
  double tolerance = 1.0;  // in the unit of the points
  int noise_level = 2;     // 0 .. 3; 0 restores no corners
  int curve_join = 0;      // 1 smooths every junction after a curve or a line span
  bool limit_corners = false;
  bool straight_only = false;
};

/// Where the stages report how far the fit of one polygon has come: `advance` receives shares
/// of it, in percent (8 after the reduction, 15 after the classification, 16 after the span
/// stages).
struct FitProgress {
  void (*advance)(void* data, double percent) = nullptr;
  void* data = nullptr;
  void Advance(double percent) const {
    if (advance != nullptr) advance(data, percent);
  }
};

/// The noise class of a reduced list from its mean edge against the tolerance: 3 for long
/// edges (a clean outline), 1 for short ones; the bounds grow with the vertex count.
int RateVertexNoise(double tolerance, const VertexList& list);

/// What the fit of one polygon needs besides its vertices.
struct PolygonFit {
  FitOptions options;
  int noise_class = 1;  // of the chain, 1 .. 3
  bool closed = true;
  std::optional<PixelMapping> mapping;
  /// Pixels per unit for the sizes of the path construction.
  double path_n = 300.0;
  /// The tolerance of the path construction, in drawing units.
  double path_tolerance = 1.0;
  /// A list that the reduction or the refit leaves with two points gives one line.
  bool two_points_make_a_line = false;
  FitProgress progress;
};

/// The stages from the reduction on, over the vertices of a polygon (for a closed one without
/// a repeated first point).
Result<PathRecord> FitPolygon(const PolygonFit& fit, std::span<const Point2D> vertices);

/// A point list to fit.
struct PolylineFit {
  int noise_level = 2;
  int curve_join = 1;
  bool limit_corners = true;
  double tolerance = 0.006;  // in the unit of the points; above 1e-8
  bool closed = false;
  /// With a mapping the points are pixels and the path comes in drawing coordinates; without
  /// one the path stays in the points' unit and its construction counts 300 pixels a unit.
  std::optional<PixelMapping> mapping;
};

/// Fits lines and cubics to a point list (any length; only read). A list that reduces to two
/// points gives one line, also when closed. kBadArgument for a tolerance at or below 1e-8 or
/// fewer than two points; kDegenerate when the points all coincide.
Result<PathRecord> FitPolylineCurves(const PolylineFit& fit, std::span<const Point2D> points);

}  // namespace kelvra
