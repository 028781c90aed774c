// 3 by 3 matrices of row vectors, and the matrix of a text's frame.

#include <cmath>

#include "host/geometry.h"
#include "host/text.h"

namespace host {

// Builds, multiplies and applies 3 by 3 matrices for points written as rows: the left factor of a
// product acts first, and the third row holds the shift.
Matrix3 SetIdentityMatrix() { return {{{1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}, {0.0, 0.0, 1.0}}}; }

Matrix3 MultiplyMatrices(const Matrix3& a, const Matrix3& b) {
  Matrix3 product{};
  for (std::size_t row = 0; row < 3; ++row) {
    for (std::size_t column = 0; column < 3; ++column) {
      double sum = 0.0;
      for (std::size_t k = 0; k < 3; ++k) sum += a[row][k] * b[k][column];
      product[row][column] = sum;
    }
  }
  return product;
}

// The third column is ignored and nothing is divided by it, so only affine matrices are applied
// fully.
Point2D TransformPoint(Point2D point, const Matrix3& matrix) {
  return {point.x * matrix[0][0] + point.y * matrix[1][0] + matrix[2][0],
          point.x * matrix[0][1] + point.y * matrix[1][1] + matrix[2][1]};
}

Matrix3 BuildTransformMatrix(double angle, double slant, double width_ratio, bool mirrored) {
  Matrix3 stretch = SetIdentityMatrix();
  stretch[0][0] = width_ratio;
  Matrix3 shear = SetIdentityMatrix();
  shear[1][0] = std::tan(slant);
  Matrix3 mirror = SetIdentityMatrix();
  if (mirrored) mirror[1][1] = -1.0;
  Matrix3 turn = SetIdentityMatrix();
  const double c = std::cos(angle);
  const double s = std::sin(angle);
  turn[0][0] = c;
  turn[0][1] = s;
  turn[1][0] = -s;
  turn[1][1] = c;
  // Stretch acts first and turn last. With width ratio 1, slant 45 degrees, mirroring and a
  // quarter turn, (0, 1) goes to (1, 1), (1, -1) and then (1, 1).
  return MultiplyMatrices(MultiplyMatrices(MultiplyMatrices(stretch, shear), mirror), turn);
}

Matrix3 DeriveTextMatrix(const Matrix3& matrix) { return matrix; }

}  // namespace host
