#pragma once
// Cubic curves fitted to runs of exact offset elements, as the callers of the exact offset
// write their results back as curves.

#include <array>
#include <cstddef>
#include <span>

#include "host/geometry_types.h"
#include "kelvra/regions/exact_offset/offset_element.h"

namespace kelvra {

/// Unit tangents whose dot product is at least this continue each other.
inline constexpr double kSmoothJoinDot = 0.99;

/// True when element 2 goes on in the direction in which element 1 ends.
bool ElementsJoinSmoothly(const OffsetElement& first, const OffsetElement& second);

struct BezierFit {
  /// The elements can be written as the cubic (or, for a single arc, as the arc itself).
  bool accepted = false;
  /// 4 when `points` holds P0, C1, C2, P3; 0 when there is no cubic (a single arc, or a fit
  /// that failed).
  std::size_t count = 0;
  std::array<Point2D, 4> points{};
};

/// One cubic for k consecutive elements, within `tolerance` in x and in y at the middle and
/// the end of every element. `lengths` holds k + 1 running lengths: before the first element
/// and after each. A single arc is accepted at once for the caller to convert exactly; a single
/// line, or a run whose end tangents are parallel and that stays within the tolerance of its
/// chord, becomes the straight cubic with controls at 0.3333 and 0.6667 of the way.
BezierFit OFP_ArcToBezierAndMerge(std::span<const OffsetElement> elements,
                                  std::span<const double> lengths, std::size_t k, double tolerance);

}  // namespace kelvra
