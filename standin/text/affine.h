#pragma once
// A plane affine map, p -> linear(p) + offset. It maps Bézier curves exactly, by their control
// points, which is why glyphs are placed with it.

#include <cmath>

#include "host/geometry_types.h"

namespace standin::text {

struct Affine {
  // The images of the unit vectors, then the offset.
  host::Point2D x_axis{1.0, 0.0};
  host::Point2D y_axis{0.0, 1.0};
  host::Point2D offset;

  static constexpr Affine Translation(host::Point2D by) { return {{1.0, 0.0}, {0.0, 1.0}, by}; }
  static constexpr Affine Scaling(double sx, double sy) { return {{sx, 0.0}, {0.0, sy}, {}}; }
  /// x moves by y times the tangent of the angle: a positive angle leans uprights to the right.
  static Affine Shear(double angle) { return {{1.0, 0.0}, {std::tan(angle), 1.0}, {}}; }
  /// Counter-clockwise about the origin, radians.
  static Affine Rotation(double angle) {
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    return {{c, s}, {-s, c}, {}};
  }

  constexpr host::Point2D operator()(host::Point2D p) const {
    return x_axis * p.x + y_axis * p.y + offset;
  }
  /// This map after `first`: (a * b)(p) = a(b(p)).
  constexpr Affine operator*(const Affine& first) const {
    const Affine& then = *this;
    return {then(first.x_axis) - then.offset, then(first.y_axis) - then.offset, then(first.offset)};
  }
  /// Negative when the map mirrors, so that turning directions flip.
  constexpr double Determinant() const { return host::Cross2D(x_axis, y_axis); }
  bool IsFinite() const {
    return host::IsFinite(x_axis) && host::IsFinite(y_axis) && host::IsFinite(offset);
  }
};

}  // namespace standin::text
