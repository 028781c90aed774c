#pragma once
// The vertex list that the stages of the curve fit hand on: the vertices of a traced or given
// polygon and, beside them, the attributes of every vertex and of the edge that leaves it.
//
// Edge i runs from vertex i to vertex i + 1; the last edge runs back to vertex 0, also for an
// open list (its length is then the distance of the two ends). The angle at vertex i lies
// between the reversed incoming edge and the outgoing edge: pi on a straight continuation, 0 on
// a full reversal. Indices of neighbours are taken round the list (WrapVertex).

#include <cstdint>
#include <span>
#include <vector>

#include "host/geometry_types.h"

namespace kelvra {

using host::Point2D;

/// Index i brought into 0 .. n - 1 for a list of n.
constexpr std::int32_t WrapVertex(std::int64_t i, std::int32_t n) {
  if (i >= 0 && i < n) return static_cast<std::int32_t>(i);
  // One turn either way round the list, as most wrapped indices are, needs no division.
  if (n > 0 && i >= n && i - n < n) return static_cast<std::int32_t>(i - n);
  if (n > 0 && i < 0 && i + n >= 0) return static_cast<std::int32_t>(i + n);
  const std::int64_t r = i % n;
  return static_cast<std::int32_t>(r < 0 ? r + n : r);
}

/// The eight-way code of an edge direction: 0 +x, 1 +x+y, 2 +y, 3 -x+y, 4 -x, 5 -x-y, 6 -y,
/// 7 +x-y. Even codes are axis directions; an edge within 5 degrees of an axis counts as on it.
using DirectionCode = std::int16_t;
DirectionCode DirectionCodeOf(Point2D direction);
constexpr bool IsAxisCode(DirectionCode code) { return code % 2 == 0; }

/// How the outline turns at a vertex.
enum class TurnSense : std::int16_t { kLeft = 1, kRight = 2, kStraight = 3 };
/// From the incoming to the outgoing unit direction; straight within 1e-8.
TurnSense TurnSenseOf(Point2D incoming, Point2D outgoing);

/// Which attribute arrays a computation asks for.
enum VertexAttribute : unsigned {
  kEdgeLengths = 1,
  kVertexAngles = 2,
  kDirectionCodes = 4,
  kTurnSenses = 8,
  kUnitDirections = 16,
};

/// The attributes of the current vertices. An empty array is one that does not exist.
struct VertexList {
  std::int32_t count = 0;
  std::vector<Point2D> directions;  // unit vector of edge i; (0, 0) for an edge of no length
  std::vector<double> lengths;
  std::vector<double> angles;
  std::vector<DirectionCode> codes;
  std::vector<TurnSense> senses;
  /// Closed: the mean of all edges; open: of all but the wrapping one.
  double mean_edge = 0.0;

  explicit VertexList(std::int32_t n = 0) : count(n) {}

  bool HasShapeAttributes() const {
    return !lengths.empty() && !angles.empty() && !codes.empty() && !senses.empty();
  }

  /// The attribute of the edge or vertex at index i, taken round the list.
  double L(std::int64_t i) const { return lengths[Index(i)]; }
  double A(std::int64_t i) const { return angles[Index(i)]; }
  DirectionCode D(std::int64_t i) const { return codes[Index(i)]; }
  TurnSense S(std::int64_t i) const { return senses[Index(i)]; }
  std::size_t Index(std::int64_t i) const { return static_cast<std::size_t>(WrapVertex(i, count)); }
};

/// The list now describes `count` vertices. A larger count drops every array; a smaller one
/// keeps them, with their contents, until they are computed again.
void ResetVertexList(VertexList& list, std::int32_t count);

/// Computes the attributes that `flags` names (creating those arrays) for the points, and every
/// other array that exists. Edge lengths are measured when the list has none or kEdgeLengths is
/// asked; otherwise the stored ones are used.
void ComputeVertexAttributes(VertexList& list, std::span<const Point2D> points, unsigned flags,
                             bool closed);

/// Computes the turn senses alone (creating that array) from the points' measured edges, as
/// ComputeVertexAttributes computes them, and leaves every other array as it is: for a stage
/// that reads only the senses before the list is computed again.
void ComputeTurnSenses(VertexList& list, std::span<const Point2D> points);

/// Moves in the unit of the list and small vector helpers of the stages.
inline Point2D Interpolate(Point2D p, Point2D q, double t) { return p + (q - p) * t; }
/// The unit vector of v, or (0, 0) when its length is within 1e-8 of 0.
Point2D UnitOrZero(Point2D v);

}  // namespace kelvra
