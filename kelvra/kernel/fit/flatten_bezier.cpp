#include "kelvra/kernel/fit/flatten_bezier.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <new>

#include "host/geometry.h"
#include "kelvra/kernel/primitives/distances.h"
#include "kelvra/kernel/primitives/tolerances.h"

namespace kelvra {

namespace {

/// Below this the chord has no direction and the bound is taken across the x axis.
constexpr double kChordZero = 1e-8;
/// e1 e2 above this counts as control points on opposite sides of the chord.
constexpr double kOppositeSidesProduct = -1e-4;
/// Shares of the whole curve's bound that cap the tolerance, for many and for few pieces.
constexpr double kCapManyPieces = 0.07612;
constexpr double kCapFewPieces = 0.29289;
constexpr std::int16_t kFewPiecesCount = 2;
/// No working tolerance is finer than this, nor finer than the rounding of the coordinates.
constexpr double kToleranceFloor = 1e-9;
constexpr double kRoundingShare = 1e-14;
/// The subdivision stack; a piece found at its last level is reported unsplit.
constexpr std::size_t kStackPieces = 64;
constexpr std::size_t kSplitLimit = kStackPieces - 2;

struct Piece {
  Cubic curve;
  double t0 = 0.0;
  double t1 = 1.0;
};

double LargestCoordinate(const Cubic& c) {
  double largest = 0.0;
  for (const Point2D& p : {c.p0, c.p1, c.p2, c.p3}) {
    largest = std::max({largest, std::fabs(p.x), std::fabs(p.y)});
  }
  return largest;
}

}  // namespace

double DeviationBound(const Cubic& piece) {
  Point2D u = piece.p0 - piece.p3;
  const double chord = host::Length(u);
  u = chord <= kChordZero ? Point2D{1.0, 0.0} : u / chord;
  const double e1 = Cross2D(u, piece.p0 - piece.p1);
  const double e2 = Cross2D(piece.p3 - piece.p2, u);
  const double w = std::max(std::fabs(e1), std::fabs(e2));
  // With these orientations e1 e2 is negative when both controls lie on one side of the chord;
  // that case takes 4/9 and opposite sides take 3/4. Kerning results depend on this choice.
  return e1 * e2 > kOppositeSidesProduct ? w * 3.0 / 4.0 : w * 4.0 / 9.0;
}

double ChordOvershoot(const Cubic& piece) {
  Point2D u = piece.p3 - piece.p0;
  const double chord = host::Length(u);
  u = chord <= kChordZero ? Point2D{1.0, 0.0} : u / chord;
  const double a1 = Dot2D(piece.p1 - piece.p0, u);
  const double a2 = Dot2D(piece.p2 - piece.p0, u);
  return std::max({0.0, -a1, -a2, a1 - chord, a2 - chord});
}

bool CurveFlatEnough(const Cubic& piece, double tolerance) {
  // The bound only measures across the chord; a piece that runs back along its chord, past
  // one of its ends, is not flat either.
  return DeviationBound(piece) <= tolerance && ChordOvershoot(piece) <= tolerance;
}

double FlattenToleranceCap(const FlattenRequest& request) {
  const double share = request.resolution_count > kFewPiecesCount ? kCapManyPieces : kCapFewPieces;
  const double cap = DeviationBound(request.curve) * share;
  const double floor = std::max(kToleranceFloor, kRoundingShare * LargestCoordinate(request.curve));
  const double working = std::min(request.tolerance, cap);
  // Also catches a tolerance that is not a number.
  return working >= floor ? working : floor;
}

Result<Flattening> FlattenBezier(const FlattenRequest& request) try {
  const double tolerance = FlattenToleranceCap(request);
  Flattening result;
  const Cubic& curve = request.curve;
  if (CurveFlatEnough(curve, tolerance)) {
    result.points = {curve.p0, curve.p3};
    result.params = {0.0, 1.0};
    return result;
  }

  std::array<Piece, kStackPieces> stack;
  std::size_t depth = 0;
  stack[depth++] = {curve, 0.0, 1.0};
  Piece last;
  while (depth > 0) {
    last = stack[--depth];
    if (depth > kSplitLimit || CurveFlatEnough(last.curve, tolerance)) {
      // A piece at the stack's last level is reported as it is rather than dropped.
      result.points.push_back(last.curve.p0);
      result.params.push_back(last.t0);
      continue;
    }
    const auto [left, right] = host::SplitCubic(last.curve, 0.5);
    const double tm = (last.t0 + last.t1) * 0.5;
    // The right half goes first, so that the left half comes off next and points stay in order.
    stack[depth++] = {right, tm, last.t1};
    stack[depth++] = {left, last.t0, tm};
  }
  result.points.push_back(last.curve.p3);
  result.params.push_back(last.t1);
  return result;
} catch (const std::bad_alloc&) {
  return Code::kOutOfMemory;
}

}  // namespace kelvra
