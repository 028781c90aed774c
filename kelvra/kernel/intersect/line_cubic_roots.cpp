#include "kelvra/kernel/intersect/line_cubic_roots.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "kelvra/kernel/intersect/curve_intersection.h"
#include "kelvra/kernel/path/path_measure.h"
#include "kelvra/kernel/primitives/angles.h"
#include "kelvra/kernel/primitives/distances.h"
#include "kelvra/kernel/primitives/tolerances.h"

namespace kelvra {

namespace {

/// A line shorter than this has no direction; its polynomial is read along x.
constexpr double kShortLine = 1e-8;
/// A leading coefficient this much smaller than another no longer counts.
constexpr double kCoefficientRatio = 100000.0;
/// A small leading coefficient is brought up by this before dividing by it.
constexpr double kRescale = 1000.0;
/// The parameter margin h, as a share of the tolerance.
constexpr double kMarginShare = 0.01;
/// A root's point lies on the line within this many tolerances.
constexpr double kOnLineTolerances = 20.0;
/// No root is found for this degree code.
constexpr int kNoRoot = -7;
constexpr int kPolishSteps = 4;

double Margin(double tol) { return kMarginShare * tol; }

bool InRange(double t, double tol) { return t >= -Margin(tol) && t <= 1.0 + Margin(tol); }

double Evaluate(const PolynomialCoefficients& k, double t) {
  return ((k[0] * t + k[1]) * t + k[2]) * t + k[3];
}
double Derivative(const PolynomialCoefficients& k, double t) {
  return (3.0 * k[0] * t + 2.0 * k[1]) * t + k[2];
}

/// Newton steps on the whole polynomial, kept only while they bring the value down: a root
/// found from a reduced or depressed form is brought back onto the curve's true crossing.
double Polish(const PolynomialCoefficients& k, double t) {
  double value = std::fabs(Evaluate(k, t));
  for (int step = 0; step < kPolishSteps && value > 0.0; ++step) {
    const double slope = Derivative(k, t);
    if (slope == 0.0 || !std::isfinite(slope)) break;
    const double next = t - Evaluate(k, t) / slope;
    const double next_value = std::fabs(Evaluate(k, next));
    if (!std::isfinite(next) || !(next_value < value)) break;
    t = next;
    value = next_value;
  }
  return t;
}

/// Polishes a root and keeps it when it lies in range.
void Keep(std::vector<double>& roots, double t, const PolynomialCoefficients& full, double tol) {
  t = Polish(full, t);
  if (InRange(t, tol)) roots.push_back(t);
}

Point2D EvalPowerCubic(const host::PowerBasis& c, double t) {
  return ((c.a3 * t + c.a2) * t + c.a1) * t + c.a0;
}

bool IsPointCubic(const Cubic& cubic) {
  return DistSquared(cubic.p0, cubic.p1) < kPointsMeetSq &&
         DistSquared(cubic.p0, cubic.p2) < kPointsMeetSq &&
         DistSquared(cubic.p0, cubic.p3) < kPointsMeetSq;
}

/// A cubic along the line: its polynomial means nothing, so the subdivision search decides.
Result<Hits> AlongTheLine(const Cubic& cubic, const Line& line, double tol) {
  Result<Hits> found = IntersectLineCurve(line, cubic, tol, Progress{});
  if (!found.ok()) return found;
  for (Hit& hit : found->hits) std::swap(hit.t_a, hit.t_b);
  return found;
}

}  // namespace

Point2D LerpPoint(Point2D a, Point2D b, double s) { return (1.0 - s) * a + s * b; }

PolynomialCoefficients CubicInLineCoordinates(const Cubic& cubic, const Line& line) {
  const host::PowerBasis c = CubicCoefficients(cubic);
  const Point2D a = line.start;
  const Point2D d = line.end - a;
  if (host::Length(d) >= kShortLine) {
    return {Cross2D(c.a3, d), Cross2D(c.a2, d), Cross2D(c.a1, d), Cross2D(c.a0 - a, d)};
  }
  return {c.a3.x, c.a2.x, c.a1.x, c.a0.x - a.x};
}

int PolynomialDegree(const PolynomialCoefficients& k, double line_length, double tol) {
  const double a3 = std::fabs(k[0]);
  const double a2 = std::fabs(k[1]);
  const double a1 = std::fabs(k[2]);
  const double a0 = std::fabs(k[3]);
  // The coefficients are distances from the line scaled by its length.
  const double scale = line_length >= kShortLine ? line_length : 1.0;
  if (std::max({a3, a2, a1, a0}) < tol * scale) return 0;
  const double m = kCoefficientRatio;
  if (a2 <= m * a3 && a1 <= m * a3 && a0 <= m * a3) return 3;
  if (a1 <= m * a2 && a0 <= m * a2) return 2;
  if (a0 > m * a1) return kNoRoot;
  return 1;
}

std::vector<double> SolveLinearInRange(double k1, double k0, const PolynomialCoefficients& full,
                                       double tol) {
  std::vector<double> roots;
  Keep(roots, -k0 / k1, full, tol);
  return roots;
}

std::vector<double> SolveQuadraticInRange(double k2, double k1, double k0,
                                          const PolynomialCoefficients& full, double tol) {
  std::vector<double> roots;
  const double disc = k1 * k1 - 4.0 * k2 * k0;
  if (disc < 0.0) return roots;
  const double s = std::sqrt(disc);
  if (s < tol) {
    Keep(roots, -k1 * 0.5 / k2, full, tol);  // a double root: the line touches
    return roots;
  }
  Keep(roots, (s - k1) * 0.5 / k2, full, tol);
  Keep(roots, (-k1 - s) * 0.5 / k2, full, tol);
  return roots;
}

DepressedCubic DepressCubic(const PolynomialCoefficients& k) {
  const double b = k[1] / k[0];
  const double c = k[2] / k[0];
  const double d = k[3] / k[0];
  DepressedCubic depressed;
  depressed.p = c - b * b / 3.0;
  depressed.q = 2.0 * b * b * b / 27.0 - b * c / 3.0 + d;
  depressed.delta =
      depressed.q * depressed.q / 4.0 + depressed.p * depressed.p * depressed.p / 27.0;
  depressed.shift = -k[1] / (3.0 * k[0]);
  return depressed;
}

std::array<double, 3> SolveCubicThreeRoots(const DepressedCubic& cubic) {
  const double g = std::sqrt(std::fabs(cubic.p / 3.0));
  const double theta = Atan2Guarded(std::sqrt(std::fabs(cubic.delta)), -cubic.q / 2.0, 0.0);
  const double o = g * std::cos(theta / 3.0);
  const double r = g * std::numbers::sqrt3 * std::sin(theta / 3.0);
  return {2.0 * o + cubic.shift, cubic.shift - o - r, cubic.shift + r - o};
}

std::vector<double> SolveCubicInRange(const PolynomialCoefficients& coefficients, double tol) {
  PolynomialCoefficients k = coefficients;
  if (std::fabs(k[0]) < kRescale * tol) {
    for (double& value : k) value *= kRescale;
  }
  const DepressedCubic cubic = DepressCubic(k);
  const double h = Margin(tol);
  std::vector<double> roots;
  if (cubic.delta > h) {
    const double root = std::sqrt(cubic.delta);
    Keep(roots, std::cbrt(-cubic.q / 2.0 + root) + std::cbrt(-cubic.q / 2.0 - root) + cubic.shift,
         k, tol);
    return roots;
  }
  if (cubic.delta <= -h) {
    for (double t : SolveCubicThreeRoots(cubic)) Keep(roots, t, k, tol);
    return roots;
  }
  // Near a double root. Below zero the three roots are real and two of them close: both are
  // crossings. At or above zero the close pair is one touching point.
  if (cubic.delta < 0.0) {
    const std::array<double, 3> three = SolveCubicThreeRoots(cubic);
    std::array<double, 3> polished{};
    std::transform(three.begin(), three.end(), polished.begin(),
                   [&](double t) { return Polish(k, t); });
    // The last two are the close pair; polished onto one point they are one touch.
    const bool one_touch = std::fabs(polished[1] - polished[2]) <= h;
    for (std::size_t i = 0; i < polished.size(); ++i) {
      if (one_touch && i == 2) break;
      if (InRange(polished[i], tol)) roots.push_back(polished[i]);
    }
    return roots;
  }
  const double c = std::cbrt(-cubic.q / 2.0);
  Keep(roots, 2.0 * c + cubic.shift, k, tol);
  if (c != 0.0) Keep(roots, cubic.shift - c, k, tol);
  return roots;
}

Hits RootsToLinePositions(const std::vector<double>& roots, const Cubic& cubic, const Line& line,
                          double tol) {
  const Point2D a = line.start;
  const Point2D b = line.end;
  const host::PowerBasis c = CubicCoefficients(cubic);
  const Point2D d = b - a;
  const double on_line_sq = kOnLineTolerances * kOnLineTolerances * tol * tol;
  Hits positions;
  for (double t : roots) {
    const Point2D p = EvalPowerCubic(c, t);
    if (host::VectorLengthSquared(d) >= on_line_sq) {
      const double s = std::fabs(d.x) > std::fabs(d.y) ? (p.x - a.x) / d.x : (p.y - a.y) / d.y;
      const Point2D q = LerpPoint(a, b, s);
      if (InRange(s, tol) && DistSquared(q, p) < on_line_sq) positions.hits.push_back({t, s, p});
    } else if (DistSquared(a, p) < kPointsMeetSq) {
      positions.hits.push_back({t, 0.0, p});
    }
  }
  return positions;
}

Result<Hits> IntersectLineCubicRoots(const Cubic& cubic, const Line& line, double tol) {
  if (IsPointCubic(cubic) || DistSquared(line.start, line.end) < kPointsMeetSq) {
    return Hits{{}, HitKind::kDegenerate};
  }
  const PolynomialCoefficients k = CubicInLineCoordinates(cubic, line);
  std::vector<double> roots;
  switch (PolynomialDegree(k, host::Length(line.end - line.start), tol)) {
    case 0:
      return AlongTheLine(cubic, line, tol);
    case 3:
      roots = SolveCubicInRange(k, tol);
      break;
    case 2:
      roots = SolveQuadraticInRange(k[1], k[2], k[3], k, tol);
      break;
    case 1:
      roots = SolveLinearInRange(k[2], k[3], k, tol);
      break;
    default:
      return Hits{};
  }
  Hits positions = RootsToLinePositions(roots, cubic, line, tol);
  positions.kind = positions.empty() ? HitKind::kNone : HitKind::kCrossing;
  return positions;
}

}  // namespace kelvra
