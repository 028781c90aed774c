#pragma once
// A straight segment from its start to its end, parameter 0 to 1.

#include <utility>

#include "host/geometry_types.h"

namespace kelvra {

struct Line {
  host::Point2D start;
  host::Point2D end;

  constexpr host::Point2D At(double t) const { return start + (end - start) * t; }
  constexpr host::Point2D DerivativeAt(double /*t*/) const { return end - start; }
  /// Both halves share the point at t exactly.
  constexpr std::pair<Line, Line> SplitAt(double t) const {
    const host::Point2D at = At(t);
    return {{start, at}, {at, end}};
  }
  constexpr host::Box2D Bounds() const { return host::MinMaxOfPoints(start, end); }
  constexpr Line Reversed() const { return {end, start}; }
  friend constexpr bool operator==(const Line&, const Line&) = default;
};

}  // namespace kelvra
