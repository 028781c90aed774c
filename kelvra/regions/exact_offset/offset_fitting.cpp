#include "kelvra/regions/exact_offset/offset_fitting.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "host/geometry.h"
#include "kelvra/kernel/trace.h"
#include "kelvra/regions/exact_offset/element_geometry.h"
#include "kelvra/regions/exact_offset/element_intersection.h"

namespace kelvra {

namespace {

/// Where the controls of a straight cubic stand along its chord.
constexpr double kNearThird = 0.3333;
constexpr double kFarThird = 0.6667;
/// End tangents whose cross product is at most this are parallel.
constexpr double kParallelTangents = 1e-7;
/// Runs shorter than this have no length to spread the parameters by.
constexpr double kNoLength = 1e-7;
/// A running length this near the middle falls on an element's end.
constexpr double kAtMiddle = 1e-6;
/// The middle condition of the cubic: 8 M = 4 (P0 + P3) + 3 (C1 + C2) at t = 0.5.
constexpr double kMiddleWeight = 8.0;
constexpr double kEndWeight = 4.0;

BezierFit StraightCubic(Point2D from, Point2D to) {
  BezierFit fit;
  fit.accepted = true;
  fit.count = 4;
  fit.points = {from, from * kFarThird + to * kNearThird, from * kNearThird + to * kFarThird, to};
  return fit;
}

double DistanceToSegment(Point2D p, Point2D a, Point2D b) {
  const Point2D d = b - a;
  const double length_sq = host::VectorLengthSquared(d);
  if (length_sq == 0.0) return host::PointDistance(p, a);
  const double t = std::clamp(host::Dot2D(p - a, d) / length_sq, 0.0, 1.0);
  return host::PointDistance(p, a + d * t);
}

/// The greatest distance of the elements from the chord a -> b: lines by their ends, arcs also
/// by the points of their circle farthest to either side of the chord, where those lie on them.
double FarthestFromChord(std::span<const OffsetElement> elements, Point2D a, Point2D b) {
  double farthest = 0.0;
  auto consider = [&](Point2D p) { farthest = std::max(farthest, DistanceToSegment(p, a, b)); };
  for (const OffsetElement& element : elements) {
    consider(ElementEndPoint(element, ElementEnd::kStart));
    consider(ElementEndPoint(element, ElementEnd::kEnd));
    if (!element.is_arc()) continue;
    const Point2D chord = b - a;
    const double length = host::Length(chord);
    const Point2D across = length > 0.0 ? host::Perpendicular(chord) / length : Point2D{0.0, 1.0};
    for (const double side : {1.0, -1.0}) {
      const Point2D p = element.centre + across * (side * std::fabs(element.radius));
      if (OffsetArcParameter(p, element)) consider(p);
    }
    // Along the chord's line too: an arc may bulge past the chord's ends.
    if (length > 0.0) {
      for (const double side : {1.0, -1.0}) {
        const Point2D p = element.centre + chord / length * (side * std::fabs(element.radius));
        if (OffsetArcParameter(p, element)) consider(p);
      }
    }
  }
  return farthest;
}

bool Within(Point2D a, Point2D b, double tolerance) {
  return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance;
}

/// The elements' running lengths spread over 0 ... 1.
std::vector<double> SpreadParameters(std::span<const double> lengths, std::size_t k) {
  const double total = lengths[k] - lengths[0];
  double factor = total;
  if (total > kNoLength) {
    factor = 1.0 / total;
  } else {
    Trace("Error in OFP_ArcToBezierAndMerge: t_sum = 0");
  }
  std::vector<double> u(k + 1);
  u[0] = 0.0;
  for (std::size_t i = 1; i < k; ++i) u[i] = (lengths[i] - lengths[0]) * factor;
  u[k] = 1.0;
  return u;
}

/// The point of the run halfway along it.
Point2D MiddleOfRun(std::span<const OffsetElement> elements, const std::vector<double>& u,
                    std::size_t k) {
  Point2D middle = EvalOffsetElement(elements[0], 0.5).point;
  for (std::size_t i = 1; i <= k; ++i) {
    if (std::fabs(u[i] - 0.5) <= kAtMiddle) {
      middle = ElementEndPoint(elements[i - 1], ElementEnd::kEnd);
    } else if (u[i - 1] < 0.5 && 0.5 < u[i]) {
      const double s = (0.5 - u[i - 1]) / (u[i] - u[i - 1]);
      middle = EvalOffsetElement(elements[i - 1], s).point;
    }
  }
  return middle;
}

}  // namespace

bool ElementsJoinSmoothly(const OffsetElement& first, const OffsetElement& second) {
  const Point2D end = EvalOffsetElement(first, 1.0).tangent;
  const Point2D start = EvalOffsetElement(second, 0.0).tangent;
  return host::Dot2D(end, start) >= kSmoothJoinDot;
}

BezierFit OFP_ArcToBezierAndMerge(std::span<const OffsetElement> elements,
                                  std::span<const double> lengths, std::size_t k,
                                  double tolerance) {
  BezierFit fit;
  if (k == 0 || elements.size() < k || lengths.size() < k + 1) return fit;
  const OffsetElement& first = elements[0];
  if (k == 1 && first.is_arc()) {
    fit.accepted = true;  // converted exactly by the caller
    return fit;
  }
  if (k == 1) return StraightCubic(first.start, first.end);

  const ElementPoint start = EvalOffsetElement(first, 0.0);
  const ElementPoint end = EvalOffsetElement(elements[k - 1], 1.0);
  const Point2D p0 = start.point;
  const Point2D p3 = end.point;
  const Point2D t0 = start.tangent;
  const Point2D t3 = end.tangent;
  const double cross = host::Cross2D(t0, t3);
  if (std::fabs(cross) <= kParallelTangents) {
    // Parallel end tangents leave only the chord; it must still follow the run.
    if (FarthestFromChord(elements.first(k), p0, p3) > tolerance) return fit;
    return StraightCubic(p0, p3);
  }

  const std::vector<double> u = SpreadParameters(lengths, k);
  const Point2D middle = MiddleOfRun(elements, u, k);
  const Point2D v = middle * kMiddleWeight - (p0 + p3) * kEndWeight;
  const double alpha = host::Cross2D(v, t3) / (3.0 * cross);
  const double beta = host::Cross2D(v, t0) / (3.0 * cross);
  const host::Cubic cubic{p0, p0 + t0 * alpha, p3 - t3 * beta, p3};
  if (!Within(host::EvalCurvePoint(cubic, 0.5), middle, tolerance)) Trace("error");

  for (std::size_t i = 0; i < k; ++i) {
    const Point2D element_middle = EvalOffsetElement(elements[i], 0.5).point;
    const Point2D element_end = ElementEndPoint(elements[i], ElementEnd::kEnd);
    if (!Within(element_middle, host::EvalCurvePoint(cubic, 0.5 * (u[i] + u[i + 1])), tolerance) ||
        !Within(element_end, host::EvalCurvePoint(cubic, u[i + 1]), tolerance)) {
      return fit;
    }
  }
  fit.accepted = true;
  fit.count = 4;
  fit.points = {cubic.p0, cubic.p1, cubic.p2, cubic.p3};
  return fit;
}

}  // namespace kelvra
