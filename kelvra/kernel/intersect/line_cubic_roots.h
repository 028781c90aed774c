#pragma once
// A line element against a cubic in closed form: the cubic's signed distance from the line is a
// cubic polynomial in t, and its real roots in 0..1 are the crossings.

#include <array>
#include <vector>

#include "host/geometry_types.h"
#include "kelvra/kernel/intersect/hits.h"
#include "kelvra/kernel/result.h"
#include "kelvra/kernel/segment/line.h"

namespace kelvra {

using host::Cubic;

/// Where the line meets the cubic, in the order the roots are found; t_a on the cubic,
/// t_b on the line. Parameters may lie up to 0.01 * tol outside 0..1, and a point counts only
/// within 20 * tol of the line. Kind 2 (no hits, done) for a cubic that is a point or a line
/// shorter than sqrt(1e-13); a cubic lying along the line is left to the subdivision search,
/// whose kind and failures pass up.
Result<Hits> IntersectLineCubicRoots(const Cubic& cubic, const Line& line, double tol);

/// Coefficients of t^3, t^2, t and 1, in that order.
using PolynomialCoefficients = std::array<double, 4>;

/// The cross product of the line's direction with P(t) - a, a the line's start, or the x
/// coordinate of P(t) - a for a line too short to have a direction.
PolynomialCoefficients CubicInLineCoordinates(const Cubic& cubic, const Line& line);

/// Which terms matter: 3, 2 or 1; 0 when the cubic lies along the line (every coefficient read
/// as a distance from the line is below tol); -7 when only the constant is left, so no root.
int PolynomialDegree(const PolynomialCoefficients& k, double line_length, double tol);

/// Roots within -h .. 1 + h, h = 0.01 * tol, each polished on `full`, the whole polynomial.
std::vector<double> SolveLinearInRange(double k1, double k0, const PolynomialCoefficients& full,
                                       double tol);
std::vector<double> SolveQuadraticInRange(double k2, double k1, double k0,
                                          const PolynomialCoefficients& full, double tol);
std::vector<double> SolveCubicInRange(const PolynomialCoefficients& k, double tol);

/// The cubic t^3 + b t^2 + c t + d as u^3 + p u + q with t = u + shift; delta is the
/// discriminant q^2 / 4 + p^3 / 27 (negative for three real roots).
struct DepressedCubic {
  double p = 0.0;
  double q = 0.0;
  double delta = 0.0;
  double shift = 0.0;
};
DepressedCubic DepressCubic(const PolynomialCoefficients& k);

/// The three real roots of a depressed cubic with delta < 0, in the order 2o, -o - r, r - o
/// (plus the shift).
std::array<double, 3> SolveCubicThreeRoots(const DepressedCubic& cubic);

/// The points of the cubic at the roots, with their line parameters; roots whose points lie
/// off the line are dropped.
Hits RootsToLinePositions(const std::vector<double>& roots, const Cubic& cubic, const Line& line,
                          double tol);

Point2D LerpPoint(Point2D a, Point2D b, double s);

}  // namespace kelvra
