/*
 * Derives the attributes of a polygon's edges and vertices in one walk over the points. Code and
 * direction come from the edge itself, while angle and turn sense compare it with the edge before.
 * Vertex 0 has the last edge as its incoming one, so its angle and sense are written after the
 * walk. The list's count must be set first, since the computations read the number of points from
 * it.
 */
#include "kelvra/tracing/fitting/vertex_list.h"

#include <cmath>

#include "kelvra/kernel/primitives/angles.h"

namespace kelvra {
namespace {

constexpr double kAxisZero = 1e-8;
/// tan(5 degrees): a slope below this lies on the axis.
const double kAxisSlope = std::tan(0.087266462);
constexpr double kStraightTurn = 1e-8;
constexpr double kNoLength = 1e-8;

template <class T>
void Ensure(std::vector<T>& array, std::int32_t count) {
  if (array.size() < static_cast<std::size_t>(count)) array.resize(static_cast<std::size_t>(count));
}

/// The unit direction of the edge from a to b of the given length; (0, 0) for no length.
Point2D EdgeDirection(Point2D a, Point2D b, double length) {
  // The result has unit length only when `length` is the distance from a to b, which matters where
  // a stored length is passed.
  return std::fabs(length) <= kNoLength ? Point2D{} : (b - a) / length;
}

}  // namespace

// The two near-zero cases come first so that neither quotient divides by zero. For example, (0.05,
// 0.99) gives 0.051, below the slope limit of about 0.087, hence code 2. The zero vector falls
// into the first case and gets code 6.
DirectionCode DirectionCodeOf(Point2D d) {
  if (std::fabs(d.x) <= kAxisZero) return d.y > 0 ? 2 : 6;
  if (std::fabs(d.y) <= kAxisZero) return d.x > 0 ? 0 : 4;
  if (std::fabs(d.x / d.y) < kAxisSlope) return d.y > 0 ? 2 : 6;
  if (std::fabs(d.y / d.x) < kAxisSlope) return d.x > 0 ? 0 : 4;
  if (d.x > 0) return d.y > 0 ? 1 : 7;
  return d.y > 0 ? 3 : 5;
}

// For unit vectors z is the sine of the turn. It is also 0 on a full reversal and beside an edge
// of no length, so both count as straight here.
TurnSense TurnSenseOf(Point2D u, Point2D v) {
  const double z = u.x * v.y - v.x * u.y;
  if (std::fabs(z) <= kStraightTurn) return TurnSense::kStraight;
  return z > 0 ? TurnSense::kLeft : TurnSense::kRight;
}

Point2D UnitOrZero(Point2D v) {
  const double length = host::Length(v);
  if (std::fabs(length) <= kNoLength) return {0.0, 0.0};
  return v / length;
}

void ResetVertexList(VertexList& list, std::int32_t count) {
  // Arrays that survive thus keep room for `count` entries; ComputeVertexAttributes relies on
  // this, as it sizes only the arrays asked for.
  if (count > list.count) list = VertexList(count);
  list.count = count;
  list.mean_edge = 0.0;
}

void ComputeVertexAttributes(VertexList& list, std::span<const Point2D> points, unsigned flags,
                             bool closed) {
  const std::int32_t n = list.count;
  if (n <= 0) return;
  const bool measure = list.lengths.empty() || (flags & kEdgeLengths) != 0;
  if ((flags & kEdgeLengths) != 0) Ensure(list.lengths, n);
  if ((flags & kVertexAngles) != 0) Ensure(list.angles, n);
  if ((flags & kDirectionCodes) != 0) Ensure(list.codes, n);
  if ((flags & kTurnSenses) != 0) Ensure(list.senses, n);
  if ((flags & kUnitDirections) != 0) Ensure(list.directions, n);
  const bool shape =
      (flags & (kVertexAngles | kDirectionCodes | kTurnSenses | kUnitDirections)) != 0;

  double sum = 0.0;
  Point2D first{};
  Point2D previous{};
  for (std::int32_t i = 0; i < n; ++i) {
    const std::size_t at = static_cast<std::size_t>(i);
    const std::size_t next = static_cast<std::size_t>(i + 1 < n ? i + 1 : 0);
    double length = 0.0;
    if (measure) {
      length = host::PointDistance(points[at], points[next]);
      if (!list.lengths.empty()) list.lengths[at] = length;
    } else {
      length = list.lengths[at];
    }
    sum += length;
    if (!shape) continue;
    const Point2D d = EdgeDirection(points[at], points[next], length);
    if (!list.directions.empty()) list.directions[at] = d;
    if (!list.codes.empty()) list.codes[at] = DirectionCodeOf(d);
    if (i == 0) {
      first = d;
    } else {
      // The minus reverses the incoming edge: equal directions give acos(-1) = pi, a right-angled
      // corner acos(0) = pi/2.
      if (!list.angles.empty()) list.angles[at] = AcosClamped(-Dot2D(previous, d));
      if (!list.senses.empty()) list.senses[at] = TurnSenseOf(previous, d);
    }
    previous = d;
  }
  if (shape) {
    if (!list.angles.empty()) list.angles[0] = AcosClamped(-Dot2D(previous, first));
    if (!list.senses.empty()) list.senses[0] = TurnSenseOf(previous, first);
  }
  if (closed) {
    list.mean_edge = sum / n;
  } else {
    // The sum includes the wrapping edge, which an open list leaves out: edges 3, 4, 5 have mean 4
    // when closed but (12 - 5) / 2 = 3.5 when open.
    const double last =
        list.lengths.empty()
            ? host::PointDistance(points[static_cast<std::size_t>(n - 1)], points[0])
            : list.lengths[static_cast<std::size_t>(n - 1)];
    list.mean_edge = n > 1 ? (sum - last) / (n - 1) : 0.0;
  }
}

void ComputeTurnSenses(VertexList& list, std::span<const Point2D> points) {
  const std::int32_t n = list.count;
  if (n <= 0) return;
  Ensure(list.senses, n);
  Point2D first{};
  Point2D previous{};
  for (std::int32_t i = 0; i < n; ++i) {
    const std::size_t at = static_cast<std::size_t>(i);
    const std::size_t next = static_cast<std::size_t>(i + 1 < n ? i + 1 : 0);
    const double length = host::PointDistance(points[at], points[next]);
    const Point2D d = EdgeDirection(points[at], points[next], length);
    if (i == 0) {
      first = d;
    } else {
      list.senses[at] = TurnSenseOf(previous, d);
    }
    previous = d;
  }
  list.senses[0] = TurnSenseOf(previous, first);
}

}  // namespace kelvra
