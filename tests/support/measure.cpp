#include "tests/support/measure.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "host/entities.h"
#include "host/path_queries.h"

namespace sarvello::test {

namespace {

/// Five-point Gauss-Legendre quadrature on [-1, 1].
constexpr double kGaussNodes[] = {0.0, -0.5384693101056831, 0.5384693101056831, -0.9061798459386640,
                                  0.9061798459386640};
constexpr double kGaussWeights[] = {0.5688888888888889, 0.4786286704993665, 0.4786286704993665,
                                    0.2369268850561891, 0.2369268850561891};

host::Point2D EndOf(const host::EntityRecord& node) {
  if (const auto* control = node.As<host::CurveControl>()) return control->end;
  return node.first();
}

/// Green's theorem, 1/2 of the integral of (x dy - y dx), by Gauss-Legendre quadrature: five
/// points integrate the degree-five integrand of a cubic exactly.
double CubicArea(const host::Cubic& c) {
  double sum = 0.0;
  for (int i = 0; i < 5; ++i) {
    const double t = 0.5 * (kGaussNodes[i] + 1.0);
    sum += kGaussWeights[i] * 0.5 * host::Cross2D(c.At(t), c.DerivativeAt(t));
  }
  return 0.5 * sum;
}

/// Calls `line(from, to)` or `curve(cubic)` for each segment of a path in order, and gives the
/// path's start and end.
template <class Line, class Curve>
std::pair<host::Point2D, host::Point2D> ForEachSegment(host::Handle path, Line&& line,
                                                       Curve&& curve) {
  bool first = true;
  host::Point2D start;
  host::Point2D from;
  for (host::Handle node : host::Members(path)) {
    const host::EntityRecord& record = host::GetEntityRecord(node);
    const host::Point2D end = EndOf(record);
    if (first) {
      start = from = end;
      first = false;
      continue;
    }
    if (const auto* control = record.As<host::CurveControl>()) {
      curve(host::Cubic{from, control->control1, control->control2, end});
    } else {
      line(from, end);
    }
    from = end;
  }
  return {start, from};
}

double PathArea(host::Handle path) {
  double area = 0.0;
  const auto chord = [&](host::Point2D from, host::Point2D to) {
    area += 0.5 * host::Cross2D(from, to);
  };
  const auto [start, end] =
      ForEachSegment(path, chord, [&](const host::Cubic& cubic) { area += CubicArea(cubic); });
  chord(end, start);
  return area;
}

/// Gauss-Legendre quadrature of the speed over equal pieces of the parameter: plenty for the
/// smooth cubics of outlines.
double CubicLength(const host::Cubic& c) {
  constexpr int kPieces = 16;
  double length = 0.0;
  for (int piece = 0; piece < kPieces; ++piece) {
    for (int i = 0; i < 5; ++i) {
      const double t = (piece + 0.5 * (kGaussNodes[i] + 1.0)) / kPieces;
      length += kGaussWeights[i] * 0.5 / kPieces * host::Length(c.DerivativeAt(t));
    }
  }
  return length;
}

double PathLength(host::Handle path) {
  double length = 0.0;
  ForEachSegment(
      path, [&](host::Point2D from, host::Point2D to) { length += host::PointDistance(from, to); },
      [&](const host::Cubic& cubic) { length += CubicLength(cubic); });
  return length;
}

}  // namespace

double ShortestSegment(host::Handle object) {
  const host::EntityRecord& record = host::GetEntityRecord(object);
  double shortest = INFINITY;
  if (record.IsContainer(host::SubKind::kPath)) {
    ForEachSegment(
        object,
        [&](host::Point2D from, host::Point2D to) {
          shortest = std::min(shortest, host::PointDistance(from, to));
        },
        [&](const host::Cubic& cubic) { shortest = std::min(shortest, CubicLength(cubic)); });
  } else if (record.IsContainer(host::SubKind::kCompound)) {
    for (host::Handle member : host::Members(object)) {
      shortest = std::min(shortest, ShortestSegment(member));
    }
  }
  return shortest;
}

double OutlineLength(host::Handle object) {
  const host::EntityRecord& record = host::GetEntityRecord(object);
  if (record.IsContainer(host::SubKind::kPath)) return PathLength(object);
  if (!record.IsContainer(host::SubKind::kCompound)) return 0.0;
  double length = 0.0;
  for (host::Handle member : host::Members(object)) length += OutlineLength(member);
  return length;
}

double SignedArea(host::Handle object) {
  const host::EntityRecord& record = host::GetEntityRecord(object);
  if (record.IsContainer(host::SubKind::kPath)) return PathArea(object);
  if (!record.IsContainer(host::SubKind::kCompound)) return 0.0;
  double area = 0.0;
  for (host::Handle member : host::Members(object)) area += SignedArea(member);
  return area;
}

double AbsoluteArea(host::Handle object) { return std::fabs(SignedArea(object)); }

host::Box2D BoxOf(host::Handle object) { return host::GetEntityBox(object); }

bool IsClosed(host::Handle path) {
  const host::EntityRecord& head = host::GetEntityRecord(host::ListHeadOf(path));
  return head.last != 0 && host::GetEntityRecord(head.last).Has(host::entity_flag::kClosing);
}

std::size_t NodeCount(host::Handle path) { return host::CountChain(path); }

std::vector<host::Point2D> NodePoints(host::Handle path) {
  std::vector<host::Point2D> points;
  for (host::Handle node : host::Members(path)) points.push_back(host::GetNodePoint(node));
  return points;
}

std::vector<host::Handle> MembersOf(host::Handle list) {
  std::vector<host::Handle> members;
  for (host::Handle member : host::Members(list)) members.push_back(member);
  return members;
}

}  // namespace sarvello::test
