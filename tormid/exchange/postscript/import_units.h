#pragma once
// The scale and placement of a PostScript-family import: file coordinates are points (1/72
// inch), document coordinates inches, and every converted point is shifted by the offset that
// the user chose when placing the drawing.

#include "host/geometry_types.h"

namespace tormid::postscript {

inline constexpr double kPointsPerInch = 72.0;

struct ImportUnits {
  double scale = kPointsPerInch;  // points per document unit
  host::Point2D offset;           // placement, in document units

  /// A length: dash elements, font sizes, leading, spacing.
  double PointsToUnits(double v) const { return v / scale; }
  double PointsToUnitsX(double x) const { return x / scale + offset.x; }
  double PointsToUnitsY(double y) const { return y / scale + offset.y; }
  host::Point2D ToDocument(host::Point2D p) const {
    return {PointsToUnitsX(p.x), PointsToUnitsY(p.y)};
  }
  /// A box of the file (points) in document units, before any placement.
  host::Box2D ScaledBox(const host::Box2D& points) const {
    return {points.min / scale, points.max / scale};
  }
};

}  // namespace tormid::postscript
