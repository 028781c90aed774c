#pragma once
// The affine matrices of PostScript-family files and what a text takes from one: the direction
// of its baseline, whether it is mirrored, its slant and its scales. Points are row vectors:
// (x, y) maps to (a x + c y + e, b x + d y + f), and A * B applies A first.

#include <optional>
#include <span>

#include "host/geometry_types.h"

namespace tormid::postscript {

struct AffineMatrix {
  double a = 1.0;
  double b = 0.0;
  double c = 0.0;
  double d = 1.0;
  double e = 0.0;
  double f = 0.0;

  /// The matrix of six values a b c d e f; the caller gives six.
  static AffineMatrix Of(std::span<const double> values) {
    return {values[0], values[1], values[2], values[3], values[4], values[5]};
  }
  host::Point2D Apply(host::Point2D p) const {
    return {a * p.x + c * p.y + e, b * p.x + d * p.y + f};
  }
  host::Point2D Translation() const { return {e, f}; }
  AffineMatrix WithoutTranslation() const { return {a, b, c, d, 0.0, 0.0}; }
  bool IsFinite() const;
  friend AffineMatrix operator*(const AffineMatrix& m, const AffineMatrix& n) {
    return {m.a * n.a + m.b * n.c, m.a * n.b + m.b * n.d,       m.c * n.a + m.d * n.c,
            m.c * n.b + m.d * n.d, m.e * n.a + m.f * n.c + n.e, m.e * n.b + m.f * n.d + n.f};
  }
};

/// What a text takes from its matrix, through the images P0, P1, P2 of (0, 0), (0, 1), (1, 0).
struct TextFrame {
  host::Point2D origin;         // P0
  double baseline_angle = 0.0;  // of P0 -> P2
  double y_angle = 0.0;         // of P0 -> P1
  bool mirrored = false;        // the y axis lies clockwise of the baseline
  double slant = 0.0;           // radians, [0, 2 pi)
  double scale_x = 1.0;         // |P0 P2|
  double scale_y = 1.0;         // |P0 P1|
};
/// None when the matrix is not finite or flattens either axis to a point.
std::optional<TextFrame> TextFrameOf(const AffineMatrix& matrix);

}  // namespace tormid::postscript
