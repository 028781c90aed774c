/*
 * Builds a uniform cubic B-spline through given points and converts it to power-basis spans.
 * SplineThroughPoints estimates the end controls, solves a tridiagonal system for the inner ones
 * and then rewrites both ends into B-spline form; SplineSpans turns the n + 2 controls into n - 1
 * cubics.
 */
#include "kelvra/distortion/interpolating_spline.h"

#include <cstddef>

namespace kelvra {

namespace {

using host::Point2D;

/// The weight of a neighbour in a row of the system; an end row gives part of it to the known
/// end control.
constexpr double kRowDiagonal = 4.0;
// SplineEnds later replaces C1 by 1.5 C1 - 0.5 C2. Putting that into the first row leaves 3.5 on
// the diagonal and 1.5 on C1; the last row mirrors it.
constexpr double kEndShare = 0.5;
constexpr double kEndWeight = 1.5;
constexpr double kRowSum = 6.0;

/// Solves the rows C(i) + 4 C(i+1) + C(i+2) = 6 P(i) for the inner controls C2 to Cn-1, the
/// first and last rows taking the known C1 and Cn with weight 1.5.
void SolveInnerControls(std::span<const Point2D> points, std::vector<Point2D>& controls) {
  const std::size_t n = points.size();
  if (n < 3) return;
  const std::size_t rows = n - 2;
  std::vector<double> upper(rows);
  std::vector<Point2D> right(rows);
  for (std::size_t row = 0; row < rows; ++row) {
    const bool first = row == 0;
    const bool last = row + 1 == rows;
    double diagonal = kRowDiagonal - (first ? kEndShare : 0.0) - (last ? kEndShare : 0.0);
    Point2D value = kRowSum * points[row + 1];
    if (first) value = value - kEndWeight * controls[1];
    if (last) value = value - kEndWeight * controls[n];
    // Forward elimination: the neighbour weights are 1, so the previous row is subtracted as it
    // stands.
    if (!first) {
      diagonal -= upper[row - 1];
      value = value - right[row - 1];
    }
    upper[row] = 1.0 / diagonal;
    right[row] = value / diagonal;
  }
  controls[rows + 1] = right[rows - 1];
  // The test precedes the decrement, so the unsigned index stops at 0, and a single row skips the
  // loop.
  for (std::size_t row = rows - 1; row-- > 0;) {
    controls[row + 2] = right[row] - upper[row] * controls[row + 3];
  }
}

}  // namespace

std::vector<Point2D> SplineEndEstimates(std::span<const Point2D> points) {
  const std::size_t n = points.size();
  std::vector<Point2D> controls(n + 2);
  if (n < 2) return controls;
  controls[0] = points[0];
  controls[n + 1] = points[n - 1];
  if (n == 2) {
    controls[1] = (2.0 * points[0] + points[1]) / 3.0;
    controls[2] = (points[0] + 2.0 * points[1]) / 3.0;
    return controls;
  }
  // d is the middle control of the parabola through the first three points. For 0, 3, 6 it is 3,
  // which makes controls[1] = 1.
  const Point2D d = 2.0 * points[1] - (points[0] + points[2]) / 2.0;
  controls[1] = (d + 2.0 * points[0]) / 3.0;
  const Point2D e = 2.0 * points[n - 2] - (points[n - 3] + points[n - 1]) / 2.0;
  controls[n] = (e + 2.0 * points[n - 1]) / 3.0;
  return controls;
}

void SplineEnds(std::vector<Point2D>& controls) {
  if (controls.size() < 4) return;
  const std::size_t last = controls.size() - 1;
  // On entry the first two controls hold the start point and a Bezier-style tangent control. The
  // new pair keeps that start, with derivative 3 (C1 - C0): 0, 1, 3 becomes -3, 0, 3.
  const Point2D g = 1.5 * (controls[1] - controls[2] / 3.0);
  controls[0] = 3.0 * (2.0 * controls[0] - controls[1]) - 2.0 * g;
  controls[1] = g;
  const Point2D h = 1.5 * (controls[last - 1] - controls[last - 2] / 3.0);
  controls[last] = 3.0 * (2.0 * controls[last] - controls[last - 1]) - 2.0 * h;
  controls[last - 1] = h;
}

std::vector<Point2D> SplineThroughPoints(std::span<const Point2D> points) {
  if (points.size() < 2) return {};
  std::vector<Point2D> controls = SplineEndEstimates(points);
  // Must run before SplineEnds, which overwrites the end controls these rows read.
  SolveInnerControls(points, controls);
  SplineEnds(controls);
  return controls;
}

std::vector<host::PowerBasis> SplineSpans(std::span<const Point2D> controls) {
  std::vector<host::PowerBasis> spans;
  // Adding to i avoids unsigned wrap-around when there are fewer than three controls.
  for (std::size_t i = 0; i + 3 < controls.size(); ++i) {
    const Point2D c0 = controls[i];
    const Point2D c1 = controls[i + 1];
    const Point2D c2 = controls[i + 2];
    const Point2D c3 = controls[i + 3];
    host::PowerBasis span;
    span.a3 = (3.0 * (c1 - c2) - c0 + c3) / 6.0;
    span.a2 = (c2 + c0 - 2.0 * c1) / 2.0;
    span.a1 = (c2 - c0) / 2.0;
    span.a0 = (c2 + c0 + 4.0 * c1) / 6.0;
    spans.push_back(span);
  }
  return spans;
}

}  // namespace kelvra
