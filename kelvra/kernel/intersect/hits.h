#pragma once
// What the intersection routines report: for each meeting point its parameter on the first
// input, its parameter on the second, and the point; and a kind that says how the inputs met.

#include <cstdint>
#include <vector>

#include "host/geometry_types.h"

namespace kelvra {

using host::Point2D;

/// How two elements met. The values are shared by the segment, line-cubic and curve routines.
enum class HitKind : std::int16_t {
  kNone = 0,
  kCrossing = 1,    // crossing point(s)
  kDegenerate = 2,  // one input is no larger than the tolerance and lies apart from the other
  kCoincident = 3,  // the inputs coincide, possibly reversed; the hits are their two ends
  kOverlap = 4,     // the inputs share a stretch; the hits are its two ends
};

struct Hit {
  double t_a = 0.0;  // on the first input, 0 at its start and 1 at its end
  double t_b = 0.0;  // on the second input
  Point2D point;
  friend constexpr bool operator==(const Hit&, const Hit&) = default;
};

struct Hits {
  std::vector<Hit> hits;
  HitKind kind = HitKind::kNone;

  std::size_t size() const { return hits.size(); }
  bool empty() const { return hits.empty(); }
};

}  // namespace kelvra
